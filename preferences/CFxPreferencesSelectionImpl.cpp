#include "CFxPreferencesSelectionImpl.h"

// (Type, NAME, DEFAULT, SAVED) in load order.
#define FX_PREFERENCES_SELECTION_KEYS(X) X(bool, PickGroup, false, true)

FX_PREFERENCE_GROUP_DEFAULTS(CFxPreferencesSelectionImpl, FX_PREFERENCES_SELECTION_KEYS)

FX_PREFERENCE_GROUP_IO(CFxPreferencesSelectionImpl, FX_PREFERENCES_SELECTION_KEYS, u"preferences_selection")
