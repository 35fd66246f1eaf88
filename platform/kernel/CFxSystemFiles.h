// The named support files and folders of a profile: search paths, the temporary and log folders,
// and single files such as the help file, the main customization file and the dictionaries.
#pragma once

#include "CFxString.h"

#include <vector>

class CFxSystemFiles {
public:
    virtual ~CFxSystemFiles() = default;

    // Copies of the path lists; every non-empty entry ends with the native separator.
    virtual std::vector<CFxString> GetSupportPaths() const = 0;
    virtual std::vector<CFxString> GetDrawingsPaths() const = 0;
    virtual std::vector<CFxString> GetFontsPaths() const = 0;
    virtual std::vector<CFxString> GetDriversPath() const = 0;
    // Folders, ending with the native separator.
    virtual CFxString GetTempPath() const = 0;
    virtual CFxString GetLogFilePath() const = 0;
    // The language's default when the setting is empty.
    virtual CFxString GetHelpFile() const = 0;
    virtual CFxString GetAliasPath() const = 0;
    virtual CFxString GetMenuFile() const = 0;
    virtual void SetMenuFile(const CFxString& file) = 0;

    // Any single-valued setting by its key ("custom_dictionary", "main_dictionary",
    // "font_file_map", "text_editor", "temp_path", ...); empty for an unknown key.
    virtual CFxString GetFile(const CFxString& key) const = 0;
    virtual void SetFile(const CFxString& key, const CFxString& value) = 0;
    // A path list by its key ("support_paths", "drawings_paths", "fonts_paths", "drivers_path").
    virtual void SetPaths(const CFxString& key, const std::vector<CFxString>& paths) = 0;
};
