// The Tool Matrix options of a profile: the palette's view and its open column count.
#pragma once

#include "CFxPreferences.h"
#include "FxPreferenceOptions.h"

// (Type, NAME, DEFAULT)
#define FX_PREFERENCES_MATRIX_TOOLBAR(X)                                                                     \
    X(bool, ExtendedView, true)                                                                              \
    X(int, PreferredColumnCount, 1)

class CFxPreferencesMatrixToolbarImpl : public CFxPreferencesMatrixToolbar {
public:
    FX_PREFERENCES_MATRIX_TOOLBAR(FX_PREFERENCE_ACCESSORS)

    // Every option from the group "preferences_matrixtoolbar", its default when the key is missing.
    void Load(const CFxSettings& settings);
    void Save(CFxSettings& settings) const;

private:
    FX_PREFERENCES_MATRIX_TOOLBAR(FX_PREFERENCE_MEMBER)
};
