/*
 * Builds the defaults and the load and save code of the system options from one table of sixteen
 * rows. Thirteen are both loaded and saved; the three whose last column is false are only loaded.
 * That column is the single place where this is decided, so changing it is enough to make an
 * option persist.
 */
#include "CFxPreferencesSystemImpl.h"

// (Type, NAME, DEFAULT, SAVED) in load order.
#define FX_PREFERENCES_SYSTEM_KEYS(X)                                                                        \
    X(bool, DisplayOLEScale, true, true)                                                                     \
    X(bool, StoreSQLIndex, true, true)                                                                       \
    X(bool, TablesReadOnly, false, true)                                                                     \
    X(bool, EnableStartupDialog, false, true)                                                                \
    X(bool, BeepOnError, false, true)                                                                        \
    X(bool, ShowWarningMessages, false, true)                                                                \
    X(CFxString, HelpFileName, CFxString(), true)                                                            \
    X(bool, UsePerformanceMonitor, false, false)                                                             \
    X(bool, CheckBackBufferIssues, true, true)                                                               \
    X(bool, CheckForSwaleUpdates, true, true)                                                                \
    X(CFxString, AdditionalSupportPaths, CFxString(), true)                                                  \
    X(bool, LoadMFCUI, false, true)                                                                          \
    X(int, SavedSystemLanguage, 0, true)                                                                     \
    X(int, UseDefaultFileLocationSetting, 0, false)                                                          \
    X(bool, TopLevelMode, false, true)                                                                       \
    X(bool, 3DMousePlugged, false, false)

// The name 3DMousePlugged begins with a digit and is no identifier by itself. It can stand in the
// table only because the macros join a prefix to it, as in m_SavedSystemLanguage.
FX_PREFERENCE_GROUP_DEFAULTS(CFxPreferencesSystemImpl, FX_PREFERENCES_SYSTEM_KEYS)

CFxPreferencesSystemImpl::~CFxPreferencesSystemImpl() = default;

// For example, if the store holds true for UsePerformanceMonitor and the program sets it to false,
// Save leaves the stored true and the next Load brings it back.
FX_PREFERENCE_GROUP_IO(CFxPreferencesSystemImpl, FX_PREFERENCES_SYSTEM_KEYS, u"preferences_system")
