// The support files and folders of one profile, kept in memory and read from and written to the
// profile's settings group "files". Each key has a kind that decides how it is stored and how its
// getter presents it; the support-folder set-up (InitDefaults) fills empty or stale entries.
#pragma once

#include "CFxSettings.h"
#include "CFxSystemFiles.h"

#include <QString>
#include <array>
#include <functional>

class CFxHostAppServices;
class OdString;
#include <map>

// The keys of the group "files" in the order they are read and written: X(key, Name, Kind,
// Access). Kinds: PathList (a list stored joined by ";"), Folder (presented with one trailing
// separator), LangFolder and LangFile (empty values fall back to the language default map;
// a LangFolder setter stores a clean "/" path ending in "/", a LangFile setter stores as given),
// String (as stored). Access RO has no setter.
#define FX_SYSTEM_FILES_KEYS(X)                                                                              \
    X("support_paths", SupportPaths, PathList, RW)                                                           \
    X("workspace_path", WorkspacePath, PathList, RW)                                                         \
    X("drivers_path", DriversPath, PathList, RW)                                                             \
    X("drawings_paths", DrawingsPaths, PathList, RW)                                                         \
    X("wblock_path", WblockPath, Folder, RW)                                                                 \
    X("menus_paths", MenusPaths, PathList, RW)                                                               \
    X("menu_file", MenuFile, String, RW)                                                                     \
    X("enterprise_menu_file", EnterpriseMenuFile, String, RW)                                                \
    X("custom_icon_path", CustomIconPath, Folder, RW)                                                        \
    X("help_file", HelpFile, LangFile, RW)                                                                   \
    X("default_internet_url", DefaultInternetUrl, String, RW)                                                \
    X("config_file", ConfigFile, String, RO)                                                                 \
    X("text_editor", TextEditor, String, RW)                                                                 \
    X("main_dictionary", MainDictionary, String, RW)                                                         \
    X("custom_dictionary", CustomDictionary, String, RW)                                                     \
    X("alt_font_file", AltFontFile, String, RW)                                                              \
    X("font_file_map", FontFileMap, String, RW)                                                              \
    X("plot_file", PlotFile, String, RW)                                                                     \
    X("print_spool_executable", PrintSpoolExecutable, String, RW)                                            \
    X("post_script_prolog_file", PostScriptPrologFile, String, RW)                                           \
    X("print_spooler_path", PrintSpoolerPath, Folder, RW)                                                    \
    X("printer_config_path", PrinterConfigPath, PathList, RW)                                                \
    X("printer_desc_path", PrinterDescPath, PathList, RW)                                                    \
    X("plot_style_tables_path", PlotStyleTablesPath, LangFolder, RW)                                         \
    X("color_book_path", ColorBookPath, PathList, RW)                                                        \
    X("template_dwg_path", TemplateDwgPath, LangFolder, RW)                                                  \
    X("vsta_templates", VstaTemplates, String, RW)                                                           \
    X("smartnew_template_file", SmartNewTemplateFile, String, RW)                                            \
    X("page_setup_overrides_template_path", PageSetupOverridesTemplatePath, String, RW)                      \
    X("tool_palette_path", ToolPalettePath, PathList, RW)                                                    \
    X("log_file_path", LogFilePath, Folder, RW)                                                              \
    X("plot_log_file_path", PlotLogFilePath, Folder, RW)                                                     \
    X("temp_path", TempPath, Folder, RW)                                                                     \
    X("texture_map_path", TextureMapPath, PathList, RW)                                                      \
    X("fonts_paths", FontsPaths, PathList, RW)                                                               \
    X("multiline_style_path", MultilineStylePath, LangFolder, RW)                                            \
    X("linetypes_path", LinetypesPath, LangFolder, RW)                                                       \
    X("alias_path", AliasPath, LangFolder, RW)                                                               \
    X("vsta_hostid", VstaHostId, String, RW)                                                                 \
    X("print_file", PrintFile, String, RW)                                                                   \
    X("printer_style_sheet_path", PrinterStyleSheetPath, PathList, RW)                                       \
    X("alt_tablet_menu_file", AltTabletMenuFile, String, RW)                                                 \
    X("xref_path", XrefPath, Folder, RW)

class CFxSystemFilesImpl : public CFxSystemFiles {
public:
    enum Key {
#define FX_SYSTEM_FILES_KEY_ID(Text, Name, Kind, Access) k##Name,
        FX_SYSTEM_FILES_KEYS(FX_SYSTEM_FILES_KEY_ID)
#undef FX_SYSTEM_FILES_KEY_ID
            kKeyCount
    };
    using LanguageMap = std::map<int, CFxString>;

    // Every value, list and language default map empty.
    CFxSystemFilesImpl() = default;

    // Hears the temporary folder each time the defaults choose it. The program's system services
    // keep a placeholder file there; they live in the application above this library, which sets
    // the listener (none by default).
    using TempFolderListener = std::function<void(const CFxString& folder)>;
    static void SetTempFolderListener(TempFolderListener listener);

    // The getters and setters of the key table.
#define FX_SF_GET_PathList(Name) return PathListValue(k##Name);
#define FX_SF_GET_Folder(Name) return FolderValue(m_values[k##Name]);
#define FX_SF_GET_LangFolder(Name) return LanguageValue(k##Name);
#define FX_SF_GET_LangFile(Name) return LanguageValue(k##Name);
#define FX_SF_GET_String(Name) return m_values[k##Name];
#define FX_SF_TYPE_PathList std::vector<CFxString>
#define FX_SF_TYPE_Folder CFxString
#define FX_SF_TYPE_LangFolder CFxString
#define FX_SF_TYPE_LangFile CFxString
#define FX_SF_TYPE_String CFxString
#define FX_SF_STORE_PathList(Name, value) m_lists[k##Name] = value;
#define FX_SF_STORE_Folder(Name, value) m_values[k##Name] = value;
#define FX_SF_STORE_LangFolder(Name, value) m_values[k##Name] = CleanFolder(value);
#define FX_SF_STORE_LangFile(Name, value) m_values[k##Name] = value;
#define FX_SF_STORE_String(Name, value) m_values[k##Name] = value;
#define FX_SF_SET_RW(Kind, Name)                                                                             \
    void Set##Name(const FX_SF_TYPE_##Kind& value) override{FX_SF_STORE_##Kind(Name, value)}
#define FX_SF_SET_RO(Kind, Name)
#define FX_SF_ACCESSORS(Text, Name, Kind, Access)                                                            \
    FX_SF_TYPE_##Kind Get##Name() const override{FX_SF_GET_##Kind(Name)} FX_SF_SET_##Access(Kind, Name)
    FX_SYSTEM_FILES_KEYS(FX_SF_ACCESSORS)
#undef FX_SF_ACCESSORS

    // SAVEFILEPATH and XLOADPATH, presented like folders; the setters hand the value to the
    // host variables' own setters.
    CFxString GetAutoSavePath() const override;
    void SetAutoSavePath(const CFxString& folder) override;
    CFxString GetXLoadPath() const override;
    void SetXLoadPath(const CFxString& folder) override;
    CFxString GetReservedFile() const override {
        return CFxString();
    }
    void SetReservedFile(const CFxString&) override {}
    // A folder held for this run only: never read, written or defaulted.
    CFxString GetTransientPath() const override {
        return FolderValue(m_transientPath);
    }
    void SetTransientPath(const CFxString& folder) override {
        m_transientPath = folder;
    }

    // Reads every key from the group "files" of an open store, in the table's order; a store
    // without the group empties every value.
    void Load(const CFxSettings& settings);
    // Writes every value as stored, in native separators, lists joined by ";".
    void Save(CFxSettings& settings) const;
    void SetAdditionalSupportPaths(const CFxString& paths) {
        m_additionalSupportPaths = paths;
    }
    const CFxString& GetAdditionalSupportPaths() const {
        return m_additionalSupportPaths;
    }
    // The System preference HelpFileName that the help-file default is formed from.
    void SetHelpFileName(const CFxString& name) {
        m_helpFileName = name;
    }
    // The language default map of a LangFolder or LangFile key (the key's value when the
    // stored one is empty).
    const LanguageMap& GetLanguageDefaults(Key key) const {
        return m_languageDefaults[key];
    }
    void SetLanguageDefaults(Key key, const LanguageMap& map) {
        m_languageDefaults[key] = map;
    }

    // Fills empty or stale entries with their defaults, creates and fills the per-user data
    // folders and fills the language default maps (CFxSystemFilesDefaults.cpp).
    void InitDefaults();
    // <application-data folder>/<sub-folder>, native, made when missing and, with copy set and
    // no file in it yet, filled from the installation's default source folder.
    static CFxString PrepareDataFolder(const QString& subFolder, const QString& source, bool copy);
    // A relative path is taken from the program folder.
    static CFxString MakeAbsolutePath(const QString& path);
    // True when every entry names an existing folder; true for an empty list.
    static bool AllFoldersExist(const std::vector<CFxString>& paths);

    // The settings group of the support files.
    static CFxString SettingsGroup() {
        return CFxString(u"files");
    }
    // The settings key of a table row.
    static const char* KeyName(Key key);
    // The folder rule of the getters: trailing "\" and "/" removed, one native separator added;
    // an empty value stays empty and a value of separators only names the root folder.
    static CFxString FolderValue(const CFxString& value);
    // The split of a stored path list: empty parts skipped, a part equal to an earlier one
    // (letter case ignored) dropped, blanks kept.
    static std::vector<CFxString> SplitPathList(const QString& text);

private:
    // A string host variable of the host services that the profile manager was handed; empty,
    // and nothing set, without them.
    static CFxString HostVariable(OdString (CFxHostAppServices::*getter)() const);
    static void SetHostVariable(bool (CFxHostAppServices::*setter)(OdString), const CFxString& value);
    std::vector<CFxString> PathListValue(Key key) const;
    CFxString LanguageValue(Key key) const;
    static CFxString CleanFolder(const CFxString& value);
    static bool IsPathList(Key key);
    void InitLanguageFolderDefaults(Key key, const QString& subFolder, const QString& source);
    void InitHelpFileDefaults();
    void InitTempPath();

    std::array<CFxString, kKeyCount> m_values;
    std::array<std::vector<CFxString>, kKeyCount> m_lists;
    std::array<LanguageMap, kKeyCount> m_languageDefaults;
    CFxString m_additionalSupportPaths;
    CFxString m_helpFileName;
    CFxString m_transientPath;
};
