// Names of settings sections, keys, profile files and default folders shared by the
// settings store, the profiles and the user interface. They are constant-initialised,
// so they hold their text before any other global of the program is constructed.
#pragma once

// Settings sections of the preference groups.
inline constexpr char kPreferencesDisplaySection[] = "preferences_display";
inline constexpr char kPreferencesDraftingSection[] = "preferences_drafting";
inline constexpr char kPreferencesOpenSaveSection[] = "preferences_opensave";
inline constexpr char kPreferencesOutputSection[] = "preferences_output";
inline constexpr char kPreferencesModelPlotSection[] = "preferences_plotsettings_model";
inline constexpr char kPreferencesPaperPlotSection[] = "preferences_plotsettings_paper";
inline constexpr char kPreferencesSelectionSection[] = "preferences_selection";
inline constexpr char kPreferencesSystemSection[] = "preferences_system";
inline constexpr char kPreferencesUserSection[] = "preferences_user";
inline constexpr char kPreferencesEnterpointSection[] = "preferences_enterpoint";
inline constexpr char kPreferencesMatrixToolbarSection[] = "preferences_matrixtoolbar";
inline constexpr char kPreferencesHatchSection[] = "preferences_hatch";
inline constexpr char kSystemFilesSection[] = "files";

// Parts of profile file names: folder/<base>[_copy].xml.
inline constexpr char kProfilesFolderName[] = "Profiles";
inline constexpr char kFixedProfileFileBase[] = "profile_fixed";
inline constexpr char kProfileFileBase[] = "profile";
inline constexpr char kCopyFileSuffix[] = "_copy";
inline constexpr char kSettingsFileSuffix[] = ".xml";

// Names of the "xml" settings format.
inline constexpr char kXmlNameAttribute[] = "name";
inline constexpr char kXmlTypeAttribute[] = "type";
inline constexpr char kXmlValueAttribute[] = "value";
inline constexpr char kXmlGroupElement[] = "group";
inline constexpr char kXmlSettingElement[] = "setting";
inline constexpr char kSettingsKeySeparator[] = "/";

// Per-user support sub-folders and, relative to the program folder, the installed
// folders that hold their defaults.
inline constexpr char kSupportFolder[] = "Support/";
inline constexpr char kSupportDefaultsFolder[] = "../Default Files/Support/";
inline constexpr char kUiFolder[] = "UI/";
inline constexpr char kUiDefaultsFolder[] = "../Default Files/UI/";
inline constexpr char kFontsFolder[] = "Fonts/";
inline constexpr char kFontsDefaultsFolder[] = "../Fonts/";
inline constexpr char kPrintStylesFolder[] = "Print Styles/";
inline constexpr char kPrintStylesDefaultsFolder[] = "../Default Files/Print Styles/";
inline constexpr char kRichLineStylesFolder[] = "RichLine Styles/";
inline constexpr char kRichLineStylesDefaultsFolder[] = "../Default Files/RichLine Styles/";
inline constexpr char kLinestylesFolder[] = "Linestyles/";
inline constexpr char kLinestylesDefaultsFolder[] = "../Default Files/Linestyles/";
inline constexpr char kAliasFolder[] = "Alias/";
inline constexpr char kAliasDefaultsFolder[] = "../Default Files/Alias/";
inline constexpr char kWorkspaceFolder[] = "Workspace/";
inline constexpr char kWorkspaceDefaultsFolder[] = "../Default Files/Workspace/";
inline constexpr char kTemplateFolder[] = "Template/";
inline constexpr char kTemplateDefaultsFolder[] = "../Default Files/Template/";
inline constexpr char kHelpDefaultsFolder[] = "../Help/";

// Values of support-file settings that are used while the setting is empty.
inline constexpr char kDefaultTextEditor[] = "Internal";
inline constexpr char kDefaultMainDictionary[] = "enu";
inline constexpr char kDefaultCustomDictionary[] = "sample.cus";
inline constexpr char kDefaultAltFontFile[] = "arsimp.shx";
inline constexpr char kDefaultFontFileMap[] = "fonts.fmp";

// Window state in the profile's settings store.
inline constexpr char kCommandWindowStateGroup[] = "window";
inline constexpr char kSecondCommandWindowGeometryKey[] = "second_cmdwnd_geometry";
inline constexpr char kWindowStateGroup[] = "window";
inline constexpr char kWindowLayoutKey[] = "layout";
inline constexpr char kDockWidgetsKey[] = "dockwidgets";
inline constexpr char kWindowGeometryKey[] = "geometry";
inline constexpr char kToolbarsKey[] = "toolbars";
