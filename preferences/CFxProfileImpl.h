// One profile: its name, its two files (profile.xml and the "_copy" twin that a reset restores
// from), the preference groups and support files, the current workspace; for the fixed profile
// (profile_fixed.xml) also the display names of all profiles.
#pragma once

#include "CFxPreferencesImpl.h"
#include "CFxProfileManager.h"
#include "CFxProfileStorageImpl.h"
#include "CFxRecentFilesImpl.h"
#include "CFxSettingsImpl.h"
#include "CFxSystemFilesImpl.h"
#include "OdRxObjectImpl.h"

#include <map>
#include <memory>

class CFxProfileImpl : public CFxProfile {
public:
    // A fixed profile, or a listed one with a name, gets its stores at once; a listed profile
    // without a name gets them from SetName. The name member stays empty until SetName.
    CFxProfileImpl(const CFxString& name, bool fixed);
    ~CFxProfileImpl() override;
    CFxProfileImpl(const CFxProfileImpl&) = delete;
    CFxProfileImpl& operator=(const CFxProfileImpl&) = delete;

    CFxString GetName() const override { return m_name; }
    CFxString GetDescription() const override { return m_description; }
    CFxSettings* GetSettings() override { return m_settings.get(); }
    CFxProfileStorage* GetStorage(bool create) override;
    CFxSystemFiles* GetSystemFiles() override { return &m_systemFiles; }
    CFxPreferences* GetPreferences() override { return &m_preferences; }
    // The fixed profile's list; null for every other profile.
    CFxRecentFiles* GetRecentFiles() override { return m_fixed ? &m_recentFiles : nullptr; }
    CFxRecentFilesImpl& GetRecentFilesImpl() { return m_recentFiles; }
    // The command an alias stands for: the name trimmed of blanks, then of line feeds, and
    // upper-cased, looked up as it is and with a leading "_"; the name unchanged when no alias
    // matches.
    CFxString ResolveCommandAlias(const CFxString& name) override;
    // Reads the alias table afresh from every "*.xml" file of the alias folder, in name order
    // (letter case ignored); a later record of an alias replaces an earlier one.
    void ReloadCommandAliases() override;
    // Adds the "record" children of the file's root element; a file that does not open or
    // parse is named, and the program's own alias file of its name serves.
    void LoadAliasFile(const QString& path);
    // The program's own alias files in place of a folder that cannot be read, named with why.
    void LoadShippedAliases(const QString& folder, const QString& why);
    CFxSystemFilesImpl& GetSystemFilesImpl() { return m_systemFiles; }
    CFxPreferencesImpl& GetPreferencesImpl() { return m_preferences; }

    bool IsFixed() const { return m_fixed; }
    void SetDescription(const CFxString& description) { m_description = description; }
    bool GetIncludePathInfo() const { return m_includePathInfo != 0; }
    void SetIncludePathInfo(bool include) { m_includePathInfo = include ? 1 : 0; }
    void GetCurrentWorkspace(CFxString& name, CFxString& fileName) const;
    void SetCurrentWorkspace(const CFxString& name, const CFxString& fileName);
    CFxSettingsImpl* GetCopySettings() { return m_copySettings.get(); }

    // The main store is opened by LoadFromSettings and SaveToSettings and handed back open; the
    // caller closes it with CloseSettings. A listed profile's first save also writes its copy.
    void CloseSettings();
    CFxSettings* LoadFromSettings();
    CFxSettings* SaveToSettings();
    // False when the copy twin could not be written.
    bool SaveCopy();
    bool RestoreFromCopy();
    // Whether the main store's writes since it was last opened reached its file.
    bool SettingsWritten() const;

    // Binds the profile to the files of the name's folder (no file is moved) and enters the
    // display name in the fixed profile's name map. No store may be open.
    void SetName(const CFxString& name);
    // The same with the files of a folder that need not be the name's own, such as a folder whose
    // display name comes from the name map or its own file.
    void SetName(const CFxString& name, const CFxString& folder);
    // The folder of the profile's files.
    CFxString GetFolder() const;
    // Takes the other profile's values, and its host variables into this profile's file, then
    // writes the copy twin. False when a file could not be written.
    bool CopyFrom(CFxProfileImpl& other);
    // Removes both files and the profile's folder; false at the first that stays.
    bool DeleteFiles();

    // Fixed profile: display names by folder name.
    CFxString LookupProfileName(const CFxString& folder) const;
    void RemoveProfileNameEntry(const CFxString& folder);
    void SetProfileNameEntry(const CFxString& folder, const CFxString& name);

private:
    void MakeStores(const CFxString& folder);
    bool IsCurrent() const;
    void Save(CFxSettings& settings);
    void Load(CFxSettings& settings);

    CFxString m_name;
    CFxString m_description;
    int m_includePathInfo = 1;
    CFxString m_workspaceName;
    CFxString m_workspaceFileName;
    std::unique_ptr<CFxSettingsImpl> m_settings;
    std::unique_ptr<CFxSettingsImpl> m_copySettings;
    std::unique_ptr<CFxProfileStorageImpl> m_storage;
    CFxSystemFilesImpl m_systemFiles;
    CFxPreferencesImpl m_preferences{this};
    OdStaticRxObject<CFxRecentFilesImpl> m_recentFiles;
    std::map<CFxString, CFxString> m_aliases;
    bool m_fixed;
    std::map<CFxString, CFxString> m_profileNames;
};
