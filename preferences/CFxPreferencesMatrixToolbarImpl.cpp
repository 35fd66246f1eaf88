/*
 * Both Tool Matrix options take their defaults, extended view on and one preferred column, and
 * their load and save code from the same key table.
 */
#include "CFxPreferencesMatrixToolbarImpl.h"

// (Type, NAME, DEFAULT, SAVED) in load order.
#define FX_PREFERENCES_MATRIX_TOOLBAR_KEYS(X)                                                                \
    X(bool, ExtendedView, true, true)                                                                        \
    X(int, PreferredColumnCount, 1, true)

FX_PREFERENCE_GROUP_DEFAULTS(CFxPreferencesMatrixToolbarImpl, FX_PREFERENCES_MATRIX_TOOLBAR_KEYS)

FX_PREFERENCE_GROUP_IO(CFxPreferencesMatrixToolbarImpl, FX_PREFERENCES_MATRIX_TOOLBAR_KEYS,
                       u"preferences_matrixtoolbar")
