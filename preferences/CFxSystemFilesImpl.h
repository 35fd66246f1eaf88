// The support files and folders of one profile, kept in memory with their defaults until the
// profile files hold them.
#pragma once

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
    CFxString GetTempPath() const override { return GetFile(CFxString("temp_path")); }
    CFxString GetLogFilePath() const override { return GetFile(CFxString("log_file_path")); }
    CFxString GetHelpFile() const override;
    CFxString GetAliasPath() const override;
    CFxString GetMenuFile() const override { return GetFile(CFxString("menu_file")); }
    void SetMenuFile(const CFxString& file) override { SetFile(CFxString("menu_file"), file); }

    CFxString GetFile(const CFxString& key) const override;
    // Folder settings ("temp_path", "log_file_path") get a trailing native separator.
    void SetFile(const CFxString& key, const CFxString& value) override;
    // Entries get native separators and a trailing one; empty entries are dropped.
    void SetPaths(const CFxString& key, const std::vector<CFxString>& paths) override;

private:
    std::vector<CFxString> Paths(const char* key) const;

    std::map<QString, CFxString> m_files;
    std::map<QString, std::vector<CFxString>> m_paths;
};
