#pragma once
// A profile of real preferences with no files or settings behind it, which is also its own
// profile manager: shell widgets read their display options from it in tests.

#include "CFxPreferencesImpl.h"
#include "CFxProfileManager.h"
#include "CFxString.h"

class FxTestProfile : public CFxProfile, public CFxProfileManager {
public:
    CFxString GetName() const override { return CFxString("test"); }
    CFxSystemFiles* GetSystemFiles() override { return nullptr; }
    CFxPreferences* GetPreferences() override { return &preferences; }
    CFxSettings* GetSettings() override { return nullptr; }
    CFxProfile* GetCurrentProfile() override { return this; }
    CFxPreferencesImpl preferences;
};
