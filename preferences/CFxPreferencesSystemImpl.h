// The system options of a profile that the shell reads when it builds the main window.
#pragma once

#include "CFxPreferences.h"
#include "FxPreferenceOptions.h"

// (Type, NAME, DEFAULT)
#define FX_PREFERENCES_SYSTEM(X) X(bool, TopLevelMode, false)

class CFxPreferencesSystemImpl : public CFxPreferencesSystem {
public:
    FX_PREFERENCES_SYSTEM(FX_PREFERENCE_ACCESSORS)

    // Every option from the group "preferences_system", its default when the key is missing.
    void Load(const CFxSettings& settings);
    void Save(CFxSettings& settings) const;

private:
    FX_PREFERENCES_SYSTEM(FX_PREFERENCE_MEMBER)
};
