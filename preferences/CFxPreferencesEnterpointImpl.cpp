/*
 * Three switches, all off until a Load replaces them, share one key table. Each row needs a member
 * of the same name, which the class gets from its slot list.
 */
#include "CFxPreferencesEnterpointImpl.h"

// (Type, NAME, DEFAULT, SAVED) in load order.
#define FX_PREFERENCES_ENTERPOINT_KEYS(X)                                                                    \
    X(bool, RemainOnScreen, false, true)                                                                     \
    X(bool, AngDistTogether, false, true)                                                                    \
    X(bool, PresetRelativePoint, false, true)

FX_PREFERENCE_GROUP_DEFAULTS(CFxPreferencesEnterpointImpl, FX_PREFERENCES_ENTERPOINT_KEYS)

FX_PREFERENCE_GROUP_IO(CFxPreferencesEnterpointImpl, FX_PREFERENCES_ENTERPOINT_KEYS,
                       u"preferences_enterpoint")
