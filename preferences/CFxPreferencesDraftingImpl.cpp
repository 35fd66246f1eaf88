/*
 * One key table feeds both macros below, so the default, the settings key and the saved flag of a
 * drafting option come from the same row and can't drift apart.
 */
#include "CFxPreferencesDraftingImpl.h"

// (Type, NAME, DEFAULT, SAVED) in load order.
#define FX_PREFERENCES_DRAFTING_KEYS(X)                                                                      \
    X(int, DynaSnapMarkerColor, 2, true)                                                                     \
    X(int, DynaSnapMarkerSize, 10, true)                                                                     \
    X(int, AlignmentPointAcquisition, 0, true)

FX_PREFERENCE_GROUP_DEFAULTS(CFxPreferencesDraftingImpl, FX_PREFERENCES_DRAFTING_KEYS)

FX_PREFERENCE_GROUP_IO(CFxPreferencesDraftingImpl, FX_PREFERENCES_DRAFTING_KEYS, u"preferences_drafting")
