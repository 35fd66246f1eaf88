// Minimal profile manager of the start-up shell: the current profile's name and
// the system preferences that start-up reads. The preferences subsystem replaces it.
#pragma once

#include <QString>

class CFxProfileManagerImpl {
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
    void Terminate();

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
};
