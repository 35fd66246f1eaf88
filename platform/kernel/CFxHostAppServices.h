#pragma once
// The kernel's host-services interface: the drawing SDK's host services, and the program's own
// host variables with the few services around them. The program implements it in its one
// host-services object (CFxSystemServices::GetHostAppServices).

#include "CFxHostVariables.h"
#include "CFxString.h"
#include "OdDbHostAppServices2.h"

class CFxSettings;

class CFxHostAppServices : public OdDbHostAppServices2 {
public:
    // The file that replaces the font, from the substitutions made so far; with fallback, the SDK's
    // own choice among TrueType, shape and big fonts. True when result was set.
    virtual bool MapFontName(const CFxString& fontName, CFxString& result, bool fallback) = 0;

    // Each host variable's getter and, right after it, its setter: an equal value is kept as it
    // is, a refused value changes nothing and answers false.
#define FX_HOST_VARIABLE_ACCESSORS(Type, NAME)                                                               \
    virtual Type get##NAME() const = 0;                                                                      \
    virtual bool set##NAME(Type value) = 0;
    FX_HOST_VARIABLES(FX_HOST_VARIABLE_ACCESSORS)
#undef FX_HOST_VARIABLE_ACCESSORS

    virtual bool AcceptsVariableChange(const CFxString& name, const CFxString& value) = 0;
    virtual CFxString MapVariableName(const CFxString& name) = 0;
    // The key under which the variable persists in the settings section "variables".
    virtual CFxString GetVariableSettingsKey(const CFxString& name) = 0;
    virtual CFxString MapVariableNameBack(const CFxString& mappedName) = 0;
    // Reads every host variable from the section "variables" of a profile's settings, or writes
    // them back into it. The caller has opened the store and closes it again.
    virtual void LoadHostVariables(CFxSettings* settings) = 0;
    virtual void SaveHostVariables(CFxSettings* settings) = 0;
    // Prints the text as a new line on the command window; the first argument is not used.
    virtual void ShowMessage(int unused, const OdString& text, int unusedToo) = 0;
};
