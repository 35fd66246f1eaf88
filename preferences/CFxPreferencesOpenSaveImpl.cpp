/*
 * Defines the defaults and the load and save code of the open-and-save options from one key table.
 * The two templates have rows like the rest, although the class declares their members and
 * accessors apart from its slot list. All rows are marked as saved.
 */
#include "CFxPreferencesOpenSaveImpl.h"

// (Type, NAME, DEFAULT, SAVED) in load order. SaveAsType 36 is the 2007 drawing format.
#define FX_PREFERENCES_OPEN_SAVE_KEYS(X)                                                                     \
    X(bool, FullCRCValidation, false, true)                                                                  \
    X(bool, AutoAudit, false, true)                                                                          \
    X(int, ProxyImage, 1, true)                                                                              \
    X(int, SaveAsType, 36, true)                                                                             \
    X(CFxString, TempFileExtension, CFxString(u"ds$"), true)                                                 \
    X(bool, TryRecovery, true, true)                                                                         \
    X(bool, UseOriginalFormat, false, true)                                                                  \
    X(int, ForceOpenWithCodepage, 0, true)                                                                   \
    X(bool, ForceOpenWithCtbPrintMode, false, true)                                                          \
    X(CFxString, MetricTemplate, CFxString(), true)                                                          \
    X(CFxString, ImperialTemplate, CFxString(), true)

// These values hold until Load is called: SaveAsType is 36, TempFileExtension is "ds$" and
// TryRecovery is on, for example.
FX_PREFERENCE_GROUP_DEFAULTS(CFxPreferencesOpenSaveImpl, FX_PREFERENCES_OPEN_SAVE_KEYS)

FX_PREFERENCE_GROUP_IO(CFxPreferencesOpenSaveImpl, FX_PREFERENCES_OPEN_SAVE_KEYS, u"preferences_opensave")
