// The point-entry options of a profile (settings group "preferences_enterpoint").
#pragma once

#include "CFxPreferences.h"
#include "FxPreferenceOptions.h"

// One slot list is expanded twice in this class, for the accessors and for the members behind
// them, so that an option can't get one without the other.
class CFxPreferencesEnterpointImpl : public CFxPreferencesEnterpoint {
public:
    CFxPreferencesEnterpointImpl();
    FX_PREFERENCES_ENTERPOINT_SLOTS(FX_PREFERENCE_ACCESSORS)

    virtual void Load(CFxSettings* settings);
    virtual void Save(CFxSettings* settings);

    static const CFxString& SettingsGroup();

private:
    FX_PREFERENCES_ENTERPOINT_SLOTS(FX_PREFERENCE_MEMBER)
};
