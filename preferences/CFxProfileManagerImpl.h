// The one profile manager of the process. It keeps the fixed profile (profile_fixed.xml: the
// display names of the profiles, the recent files and the profile of the next start), the listed
// profiles (one per folder under Profiles in the application-data folder) and the current one,
// whose options and host variables are live. It creates, copies, renames, deletes, imports,
// exports, saves and resets profiles, switches the current one as a whole and tells its reactors
// of every load, save, reset and switch. Operations return drawing-SDK result codes and never
// show a message or let an exception out.
#pragma once

#include "CFxProfileImpl.h"
#include "CFxProfileManager.h"
#include "CFxProfileManagerReactor.h"
#include "OdEditor.h"

#include <QString>
#include <vector>

class CFxHostAppServices;

class CFxProfileManagerImpl : public CFxProfileManager {
public:
    // Result codes beyond the SDK's own texts.
    enum : int {
        kNoSuchProfile = 359,
        kProfileIsCurrent = 363,
        kProfileFilesFailed = 366,
        kNotAProfile = 367,
        kBadProfileName = 368
    };

    CFxProfileManagerImpl();
    ~CFxProfileManagerImpl() override;
    CFxProfileManagerImpl(const CFxProfileManagerImpl&) = delete;
    CFxProfileManagerImpl& operator=(const CFxProfileManagerImpl&) = delete;

    // The manager whose profiles the profile files and the application-data folder belong to:
    // the one initialised last (or, before that, the first constructed).
    static CFxProfileManagerImpl* Active();

    // Start-up hands over the host services whose variables the current profile loads and saves.
    void SetHostVariables(CFxHostAppServices* host) { m_hostVariables = host; }
    CFxHostAppServices* GetHostVariables() const { return m_hostVariables; }

    int GetProfileNames(OdArray<CFxString>& names) override;
    int ExportProfile(const CFxString& name, const CFxString& fileName) override;
    CFxString GetFileFailure() const override { return m_fileFailure; }
    int ImportProfile(const CFxString& name, const CFxString& fileName, const CFxString& description,
                      bool includePathInfo) override;
    int DeleteProfile(const CFxString& name) override;
    int ResetProfile(const CFxString& name) override;
    int SetCurrentProfileByName(const CFxString& name) override;
    CFxProfile* GetCurrentProfile() override { return m_current; }
    CFxProfile* GetFixedProfile() override { return m_fixed; }
    CFxProfile* FindProfile(const CFxString& name) override;
    int CopyProfile(const CFxString& target, const CFxString& source, const CFxString& description) override;
    int RenameProfile(const CFxString& newName, const CFxString& oldName,
                      const CFxString& description) override;
    int SaveProfile(const CFxString& name) override;
    void AddReactor(CFxProfileManagerReactor* reactor) override;
    void RemoveReactor(CFxProfileManagerReactor* reactor) override;
    int SetCurrentProfile(CFxProfile* profile) override;
    // Reads the version, fills an empty profiles folder from the installation, reads every
    // profile and makes current the one named by the start-up switch, else the one of the last
    // run, else the first.
    void Initialize() override { Initialize(QString()); }
    void Initialize(const QString& switchProfileName);
    // Writes profile_fixed.xml, saves every profile and lets them go.
    void Terminate() override;

    const CFxString& GetAppDataVersion() const { return m_appDataVersion; }
    // Reads the application-data version from the installation's version file (without one the
    // program's own version serves). When only older version folders exist, asks whether to move
    // to the new version (with the progress dialog on) or to keep the newest older folder.
    void CheckAppDataVersion();
    // Whether a is the greater version: parts split at "." compared from the left as numbers,
    // as far as the shorter list goes.
    static bool IsVersionGreater(const CFxString& a, const CFxString& b);
    CFxString GetUserAppDataFolder(bool create) override;
    // The reactor dispatcher: code 0 to 13 with its actions before and after; 4 for another code.
    int NotifyReactors(int code, const CFxString& name, CFxSettings* settings);

    // The name profile_fixed.xml keeps as the current profile's: the current one's, or, while the
    // profile the last run named could not be found and another serves in its place, that name,
    // so that the profile is current again once its folder is back.
    CFxString CurrentProfileNameToKeep() const;

    // The System group of the current profile, with the options that start-up and shutdown read
    // and write (LoadMFCUI, CheckBackBufferIssues, UsePerformanceMonitor, SavedSystemLanguage);
    // null while no profile is current.
    CFxPreferencesSystemImpl* GetCurrentSystemPreferences();

private:
    CFxProfileImpl* Find(const CFxString& name) const;
    static CFxString Normalized(const CFxString& name);
    void SaveWithNotifications(CFxProfileImpl& profile);
    void LoadWithNotifications(CFxProfileImpl& profile);
    int SwitchTo(CFxProfileImpl* profile);
    bool RemoveProfileEntry(const CFxString& name);
    void DiscardHalfMadeProfile(CFxProfileImpl* profile);
    void MoveToFolderOf(CFxProfileImpl& profile, const CFxString& name);
    // The folder of a profile that takes the name (a new one, or self renamed): one no other
    // profile or file in the profiles folder has.
    CFxString NewFolderFor(const CFxString& name, const CFxProfileImpl* self) const;
    void ReadProfiles(const QStringList& folders, CFxSettings& fixedSettings);
    CFxString CurrentNameOfFixedProfile(CFxSettings& fixedSettings);
    void SayProfilesFolderUnreadable(const QString& folder);
    void SayCurrentProfileNotFound(const CFxString& name, const QString& folder);
    void SaySwitchProfileNotFound(const CFxString& name, const CFxString& serving, const QString& folder);
    void SayUnsavedSettings(const QStringList& failures);
    template <class Body> int Guarded(const char* operation, Body body);
    // Hands the fixed profile's recent files to the document manager and the editor, or takes
    // them back (also when the manager goes without Terminate).
    void RegisterRecentFiles(bool add);

    CFxProfileImpl* m_fixed = nullptr;
    std::vector<CFxProfileImpl*> m_profiles;
    CFxProfileImpl* m_current = nullptr;
    std::vector<CFxProfileManagerReactor*> m_reactors;
    CFxString m_appDataVersion;
    CFxHostAppServices* m_hostVariables = nullptr;
    bool m_recentFilesRegistered = false;
    CFxString m_fileFailure; // why the last export or import could not write or read its file
    // The current profile the last run named, while it cannot be found and another serves.
    CFxString m_absentCurrentName;
    OdEditorPtr m_recentFilesEditor;
};
