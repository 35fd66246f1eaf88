// The selection option of a profile (settings group "preferences_selection").
#pragma once

#include "CFxPreferences.h"
#include "FxPreferenceOptions.h"

// The constructor sets the default and Load replaces it, so a group that was never loaded still
// answers, with PickGroup off.
class CFxPreferencesSelectionImpl : public CFxPreferencesSelection {
public:
    CFxPreferencesSelectionImpl();
    FX_PREFERENCES_SELECTION_SLOTS(FX_PREFERENCE_ACCESSORS)

    virtual void Load(CFxSettings* settings);
    virtual void Save(CFxSettings* settings);

    static const CFxString& SettingsGroup();

private:
    FX_PREFERENCES_SELECTION_SLOTS(FX_PREFERENCE_MEMBER)
};
