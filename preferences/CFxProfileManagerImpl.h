// Minimal profile manager: the current profile with its support files and preference groups, and
// the system preferences that start-up reads. A profile's display and system options and the host
// variables live in its file, Profiles/<name>/profile.xml in the application-data folder; the
// rest is kept in memory with its defaults. The preferences subsystem's profile files replace it.
#pragma once

#include "CFxProfileImpl.h"
#include "CFxProfileManager.h"
#include "CFxProfileManagerReactor.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CFxHostAppServices;

class CFxProfileManagerImpl : public CFxProfileManager {
public:
    struct SystemPreferences {
        bool loadMFCUI = false;
        bool checkBackBufferIssues = true;
        bool usePerformanceMonitor = false;
        // The system language (a QLocale::Language) at the last shutdown; 0 when none was saved.
        int savedSystemLanguage = 0;
    };

    // Makes the store of a profile's file. Without one, profiles live in memory only.
    using SettingsFactory = std::function<std::unique_ptr<CFxSettings>(const QString& path)>;
    // Start-up hands over the store maker and the host services whose variables each profile
    // loads and saves, before Initialize.
    void SetSettingsFactory(SettingsFactory factory) { m_settingsFactory = std::move(factory); }
    void SetHostVariables(CFxHostAppServices* host) { m_hostVariables = host; }

    // Reactors hear of the current profile's switches, loads and saves, in the order of adding;
    // each is added at most once. Not owned.
    void AddReactor(CFxProfileManagerReactor* reactor);
    void RemoveReactor(CFxProfileManagerReactor* reactor);

    // Chooses the current profile, the start-up switch's name, else "Default", and loads it.
    void Initialize(const QString& profileName);
    // Saves the current profile; no profile is current afterwards. The profiles made so far are
    // kept for a later Initialize.
    void Terminate();

    CFxProfile* GetCurrentProfile() override { return m_current; }
    CFxString GetUserAppDataFolder(bool create) override;
    // Saves the current profile, then makes the named one current and loads it; a profile
    // without a file, or whose file is missing or malformed, takes the defaults.
    void SetCurrentProfile(const QString& profileName);
    // Writes the current profile's options and the host variables into its file.
    void SaveCurrentProfile();

    // The file of a profile: Profiles/<folder>/profile.xml in the application-data folder, where
    // the folder is the name with the characters no file name may hold replaced by "_". The
    // folder is created; empty when it cannot be.
    static QString ProfileSettingsPath(const QString& profileName);
    static QString SanitizeProfileFolderName(const QString& profileName);

    QString GetCurrentProfileName() const { return m_profileName; }
    SystemPreferences& GetSystemPreferences() { return m_system; }
    bool GetLoadMFCUI() const { return m_system.loadMFCUI; }
    bool GetCheckBackBufferIssues() const { return m_system.checkBackBufferIssues; }
    void SetCheckBackBufferIssues(const bool& on) { m_system.checkBackBufferIssues = on; }
    bool GetUsePerformanceMonitor() const { return m_system.usePerformanceMonitor; }
    int GetSavedSystemLanguage() const { return m_system.savedSystemLanguage; }
    void SetSavedSystemLanguage(int language) { m_system.savedSystemLanguage = language; }

private:
    void LoadCurrentProfile();
    template <class Call> void Notify(Call call);

    SettingsFactory m_settingsFactory;
    CFxHostAppServices* m_hostVariables = nullptr;
    QString m_profileName;
    SystemPreferences m_system;
    std::map<QString, std::unique_ptr<CFxProfileImpl>> m_profiles;
    CFxProfileImpl* m_current = nullptr;
    std::vector<CFxProfileManagerReactor*> m_reactors;
};
