// The user options of a profile (settings group "preferences_user"). The integer options that
// name an automation enumeration hold its values unchanged.
#pragma once

#include "CFxPreferences.h"
#include "FxPreferenceOptions.h"

// (Type, NAME) in declaration order.
#define FX_PREFERENCES_USER_FIELDS(X)                                                                        \
    X(int, KeyboardAccelerator)                                                                              \
    X(bool, HyperlinkDisplayCursor)                                                                          \
    X(bool, HyperlinkDisplayTooltip)                                                                         \
    X(int, SCMTimeValue)                                                                                     \
    X(CFxString, ToggleLanguages)                                                                            \
    X(CFxString, CmdLinePrompt)                                                                              \
    X(int, UseFullPath)                                                                                      \
    X(int, KeepPaperUnits)

// Combines two lists: the slot list gives the accessors and the field list above gives the
// members. An option therefore has to be in both, with the same type and name, or its accessors
// would refer to a member that doesn't exist.
class CFxPreferencesUserImpl : public CFxPreferencesUser {
public:
    CFxPreferencesUserImpl();
    FX_PREFERENCES_USER_SLOTS(FX_PREFERENCE_ACCESSORS)

    FX_PREFERENCE_EXTRA_ACCESSORS(CFxString, CmdLinePrompt)
    virtual void Load(CFxSettings* settings);
    virtual void Save(CFxSettings* settings);

    static const CFxString& SettingsGroup();

private:
    // CmdLinePrompt is in this list too, which is why it needs no member declaration of its own,
    // unlike the templates of the open-and-save group.
    FX_PREFERENCES_USER_FIELDS(FX_PREFERENCE_MEMBER)
};
