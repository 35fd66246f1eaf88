/*
 * Takes the defaults and the load and save code of the user options from one key table, in which
 * all rows are saved. CmdLinePrompt has a row like the others, though its accessors are declared
 * separately in the class.
 */
#include "CFxPreferencesUserImpl.h"

// (Type, NAME, DEFAULT, SAVED) in load order.
#define FX_PREFERENCES_USER_KEYS(X)                                                                          \
    X(int, KeyboardAccelerator, 0, true)                                                                     \
    X(bool, HyperlinkDisplayCursor, true, true)                                                              \
    X(bool, HyperlinkDisplayTooltip, true, true)                                                             \
    X(int, SCMTimeValue, 250, true)                                                                          \
    X(CFxString, ToggleLanguages, CFxString(u"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20"), true)  \
    X(CFxString, CmdLinePrompt, CFxString(), true)                                                           \
    X(int, UseFullPath, 0, true)                                                                             \
    X(int, KeepPaperUnits, -1, true)

// ToggleLanguages starts as one string listing the numbers 0 to 20, separated by commas, not as a
// list type.
FX_PREFERENCE_GROUP_DEFAULTS(CFxPreferencesUserImpl, FX_PREFERENCES_USER_KEYS)

FX_PREFERENCE_GROUP_IO(CFxPreferencesUserImpl, FX_PREFERENCES_USER_KEYS, u"preferences_user")
