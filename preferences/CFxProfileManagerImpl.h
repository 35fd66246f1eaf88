// Minimal profile manager: the current profile with its support files and open/save options, and
// the system preferences that start-up reads, all in memory with their defaults. The preferences
// subsystem's profile files replace it.
#pragma once

#include "CFxProfileImpl.h"
#include "CFxProfileManager.h"

#include <QString>
#include <map>
#include <memory>

class CFxProfileManagerImpl : public CFxProfileManager {
public:
    struct SystemPreferences {
        bool loadMFCUI = false;
        bool checkBackBufferIssues = true;
        bool usePerformanceMonitor = false;
        // The system language (a QLocale::Language) at the last shutdown; 0 when none was saved.
        int savedSystemLanguage = 0;
    };

    // Chooses the current profile: the start-up switch's name, else "Default".
    void Initialize(const QString& profileName);
    // No profile is current afterwards; the profiles made so far are kept for a later Initialize.
    void Terminate();

    CFxProfile* GetCurrentProfile() override { return m_current; }
    // Makes the named profile current, with the defaults when it is new.
    void SetCurrentProfile(const QString& profileName);

    QString GetCurrentProfileName() const { return m_profileName; }
    SystemPreferences& GetSystemPreferences() { return m_system; }
    bool GetLoadMFCUI() const { return m_system.loadMFCUI; }
    bool GetCheckBackBufferIssues() const { return m_system.checkBackBufferIssues; }
    void SetCheckBackBufferIssues(const bool& on) { m_system.checkBackBufferIssues = on; }
    bool GetUsePerformanceMonitor() const { return m_system.usePerformanceMonitor; }
    int GetSavedSystemLanguage() const { return m_system.savedSystemLanguage; }
    void SetSavedSystemLanguage(int language) { m_system.savedSystemLanguage = language; }

private:
    QString m_profileName;
    SystemPreferences m_system;
    std::map<QString, std::unique_ptr<CFxProfileImpl>> m_profiles;
    CFxProfileImpl* m_current = nullptr;
};
