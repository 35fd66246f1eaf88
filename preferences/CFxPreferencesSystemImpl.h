// The system options of a profile (settings group "preferences_system"). Start-up reads LoadMFCUI,
// CheckBackBufferIssues, UsePerformanceMonitor and SavedSystemLanguage of the current profile here.
// UsePerformanceMonitor, UseDefaultFileLocationSetting and 3DMousePlugged are loaded but never
// saved: the file keeps what it held, and a value set while the program runs lasts for the run.
#pragma once

#include "CFxPreferences.h"
#include "FxPreferenceOptions.h"

// The pairs the interface declares.
#define FX_PREFERENCES_SYSTEM_PAIRS(X)                                                                       \
    X(bool, DisplayOLEScale)                                                                                 \
    X(bool, StoreSQLIndex)                                                                                   \
    X(bool, TablesReadOnly)                                                                                  \
    X(bool, EnableStartupDialog)                                                                             \
    X(bool, BeepOnError)                                                                                     \
    X(bool, ShowWarningMessages)                                                                             \
    X(CFxString, HelpFileName)                                                                               \
    X(bool, UsePerformanceMonitor)                                                                           \
    X(bool, CheckBackBufferIssues)                                                                           \
    X(bool, CheckForSwaleUpdates)                                                                            \
    X(CFxString, AdditionalSupportPaths)                                                                     \
    X(bool, LoadMFCUI)                                                                                       \
    X(bool, TopLevelMode)                                                                                    \
    X(bool, 3DMousePlugged)

class CFxPreferencesSystemImpl : public CFxPreferencesSystem {
public:
    CFxPreferencesSystemImpl();
    FX_PREFERENCES_SYSTEM_PAIRS(FX_PREFERENCE_ACCESSORS)
    int GetUseDefaultFileLocationSetting() const override { return m_UseDefaultFileLocationSetting; }

    virtual ~CFxPreferencesSystemImpl();
    // The system language (a QLocale::Language) at the last shutdown; 0 when none was saved.
    FX_PREFERENCE_EXTRA_ACCESSORS(int, SavedSystemLanguage)
    // Non-zero: a new drawing is saved to the first drawings folder rather than the folder saved
    // to last.
    virtual void SetUseDefaultFileLocationSetting(const int& value) {
        m_UseDefaultFileLocationSetting = value;
    }
    virtual void Load(CFxSettings* settings);
    virtual void Save(CFxSettings* settings);

    static const CFxString& SettingsGroup();

private:
    FX_PREFERENCES_SYSTEM_PAIRS(FX_PREFERENCE_MEMBER)
    int m_SavedSystemLanguage;
    int m_UseDefaultFileLocationSetting;
};
