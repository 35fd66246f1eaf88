// The Tool Matrix options of a profile (settings group "preferences_matrixtoolbar"). Save writes only its two
// keys and leaves the per-toolbar child groups (FxMatrixToolbarEntries) alone.
#pragma once

#include "CFxPreferences.h"
#include "FxPreferenceOptions.h"

class CFxPreferencesMatrixToolbarImpl : public CFxPreferencesMatrixToolbar {
public:
    CFxPreferencesMatrixToolbarImpl();
    FX_PREFERENCES_MATRIX_TOOLBAR_SLOTS(FX_PREFERENCE_ACCESSORS)

    virtual void Load(CFxSettings* settings);
    virtual void Save(CFxSettings* settings);

    static const CFxString& SettingsGroup();

private:
    FX_PREFERENCES_MATRIX_TOOLBAR_SLOTS(FX_PREFERENCE_MEMBER)
};
