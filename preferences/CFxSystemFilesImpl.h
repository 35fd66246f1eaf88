// The support files and folders of one profile: kept in memory, loaded from and saved to the
// profile's settings group "files". Keys the profile file does not hold keep their defaults.
#pragma once

#include "CFxSettings.h"
#include "CFxSystemFiles.h"

#include <QString>
#include <map>

class CFxSystemFilesImpl : public CFxSystemFiles {
public:
    // The defaults: the per-user application-data folder's "Support" and "Fonts" folders, the
    // documents folder for drawings, the program's "drivers" folder, the system's temporary folder
    // and the application-data folder for logs; single files empty.
    CFxSystemFilesImpl();

    std::vector<CFxString> GetSupportPaths() const override { return Paths("support_paths"); }
    std::vector<CFxString> GetDrawingsPaths() const override { return Paths("drawings_paths"); }
    std::vector<CFxString> GetFontsPaths() const override { return Paths("fonts_paths"); }
    std::vector<CFxString> GetDriversPath() const override { return Paths("drivers_path"); }
    // The folder with its trailing "\" and "/" removed and one native separator appended.
    // The default is a folder of the user's own (mode 0700), made when first asked for: files
    // put there carry the user's work, which the shared temporary folder would show to others.
    CFxString GetTempPath() const override;
    // The default temporary folder: "Temp" in the application-data folder.
    static QString DefaultTempFolder();
    CFxString GetLogFilePath() const override { return GetFile(CFxString("log_file_path")); }
    CFxString GetHelpFile() const override;
    CFxString GetAliasPath() const override;
    CFxString GetMenuFile() const override { return GetFile(CFxString("menu_file")); }
    void SetMenuFile(const CFxString& file) override { SetFile(CFxString("menu_file"), file); }

    // The support files that host variables show: DCTCUST, DCTMAIN, FONTMAP and MTEXTED.
    CFxString GetCustomDictionary() const { return GetFile(CFxString("custom_dictionary")); }
    void SetCustomDictionary(const CFxString& file) { SetFile(CFxString("custom_dictionary"), file); }
    CFxString GetMainDictionary() const { return GetFile(CFxString("main_dictionary")); }
    void SetMainDictionary(const CFxString& file) { SetFile(CFxString("main_dictionary"), file); }
    CFxString GetFontFileMap() const { return GetFile(CFxString("font_file_map")); }
    void SetFontFileMap(const CFxString& file) { SetFile(CFxString("font_file_map"), file); }
    CFxString GetTextEditor() const { return GetFile(CFxString("text_editor")); }
    void SetTextEditor(const CFxString& editor) { SetFile(CFxString("text_editor"), editor); }

    // Folder settings ("temp_path", "log_file_path", "alias_path") read with the folder rule of
    // GetTempPath; every value is stored as given.
    CFxString GetFile(const CFxString& key) const override;
    void SetFile(const CFxString& key, const CFxString& value) override;
    // Entries get native separators and a trailing one; empty entries are dropped.
    void SetPaths(const CFxString& key, const std::vector<CFxString>& paths) override;

    // Reads every key of the group "files" of an open store: path lists (entries joined by ";",
    // a repeated entry kept once, letter case ignored) and single values. Keys the group lacks
    // keep their values.
    void Load(const CFxSettings& settings);
    // Writes every value into the group "files", paths in native separators, lists joined by ";".
    void Save(CFxSettings& settings) const;
    // Fills the support folders that a profile leaves empty with their per-user defaults. The
    // defaults of the constructor serve until the support-folder set-up takes this over.
    void InitDefaults() {}

    // The settings group of the support files.
    static CFxString SettingsGroup() { return CFxString(u"files"); }

private:
    std::vector<CFxString> Paths(const char* key) const;

    std::map<QString, CFxString> m_files;
    std::map<QString, std::vector<CFxString>> m_paths;
};
