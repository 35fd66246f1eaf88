// The output options of a profile (settings group "preferences_output"). PrinterSpoolAlert holds
// the value of its automation enumeration unchanged.
#pragma once

#include "CFxPreferences.h"
#include "FxPreferenceOptions.h"

class CFxPreferencesOutputImpl : public CFxPreferencesOutput {
public:
    CFxPreferencesOutputImpl();
    FX_PREFERENCES_OUTPUT_SLOTS(FX_PREFERENCE_ACCESSORS)

    virtual void Load(CFxSettings* settings);
    virtual void Save(CFxSettings* settings);

    static const CFxString& SettingsGroup();

private:
    FX_PREFERENCES_OUTPUT_SLOTS(FX_PREFERENCE_MEMBER)
};
