// The user options of a profile that the shell reads.
#pragma once

#include "CFxPreferences.h"
#include "FxPreferenceOptions.h"

// (Type, NAME, DEFAULT)
#define FX_PREFERENCES_USER(X) X(int, UseFullPath, 0)

class CFxPreferencesUserImpl : public CFxPreferencesUser {
public:
    FX_PREFERENCES_USER(FX_PREFERENCE_ACCESSORS)

    // Every option from the group "preferences_user", its default when the key is missing.
    void Load(const CFxSettings& settings);
    void Save(CFxSettings& settings) const;

private:
    FX_PREFERENCES_USER(FX_PREFERENCE_MEMBER)
};
