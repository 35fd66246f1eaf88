#pragma once
// Hears of the profile manager's loads, saves, resets and switches. Every operation takes the
// profile's name; those that take a settings store get the profile's open store, into which a
// reactor writes its own keys or from which it reads them.

#include "CFxString.h"

class CFxSettings;

class CFxProfileManagerReactor {
public:
    virtual ~CFxProfileManagerReactor() = default;
    virtual void CurrentProfileWillChange(const CFxString& /*name*/) {}
    virtual void CurrentProfileChanged(const CFxString& /*name*/) {}
    virtual void CurrentProfileWillReset(const CFxString& /*name*/) {}
    virtual void CurrentProfileReset(const CFxString& /*name*/) {}
    virtual void CurrentProfileWillBeSaved(const CFxString& /*name*/, CFxSettings* /*settings*/) {}
    virtual void CurrentProfileWillBeLoaded(const CFxString& /*name*/, CFxSettings* /*settings*/) {}
    virtual void CurrentProfileSaved(const CFxString& /*name*/) {}
    virtual void CurrentProfileLoaded(const CFxString& /*name*/) {}
    virtual void ProfileWillReset(const CFxString& /*name*/) {}
    virtual void ProfileReset(const CFxString& /*name*/) {}
    virtual void ProfileWillBeSaved(const CFxString& /*name*/, CFxSettings* /*settings*/) {}
    virtual void ProfileWillBeLoaded(const CFxString& /*name*/, CFxSettings* /*settings*/) {}
    virtual void ProfileSaved(const CFxString& /*name*/) {}
    virtual void ProfileLoaded(const CFxString& /*name*/) {}
};
