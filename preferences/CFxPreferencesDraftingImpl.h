// The drafting options of a profile (settings group "preferences_drafting"): the object-snap marker and how
// alignment points are acquired.
#pragma once

#include "CFxPreferences.h"
#include "FxPreferenceOptions.h"

class CFxPreferencesDraftingImpl : public CFxPreferencesDrafting {
public:
    CFxPreferencesDraftingImpl();
    FX_PREFERENCES_DRAFTING_SLOTS(FX_PREFERENCE_ACCESSORS)

    virtual void Load(CFxSettings* settings);
    virtual void Save(CFxSettings* settings);

    static const CFxString& SettingsGroup();

private:
    FX_PREFERENCES_DRAFTING_SLOTS(FX_PREFERENCE_MEMBER)
};
