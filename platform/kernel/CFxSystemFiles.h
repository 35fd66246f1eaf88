// The named support files and folders of a profile: search paths, the temporary, log and
// automatic-save folders, and single files such as the help file, the main customization file and
// the dictionaries.
#pragma once

#include "CFxString.h"

#include <vector>

// The operations in their fixed order, one row per getter/setter pair: X(kind, Name), where kind
// is List (a vector of folders) or Value (one string). GetConfigFile, which has no setter, sits
// between the two halves.
#define FX_SYSTEM_FILES_SLOTS_A(X)                                                                           \
    X(List, SupportPaths)                                                                                    \
    X(List, DrawingsPaths)                                                                                   \
    X(List, MenusPaths)                                                                                      \
    X(List, FontsPaths)                                                                                      \
    X(Value, TempPath)                                                                                       \
    X(Value, HelpFile)                                                                                       \
    X(Value, PlotFile)                                                                                       \
    X(Value, PlotStyleTablesPath)                                                                            \
    X(Value, WblockPath)                                                                                     \
    X(Value, MultilineStylePath)                                                                             \
    X(Value, LinetypesPath)                                                                                  \
    X(Value, AutoSavePath)                                                                                   \
    X(Value, AliasPath)                                                                                      \
    X(Value, ReservedFile)                                                                                   \
    X(List, WorkspacePath)                                                                                   \
    X(List, DriversPath)                                                                                     \
    X(Value, MenuFile)                                                                                       \
    X(Value, EnterpriseMenuFile)                                                                             \
    X(Value, CustomIconPath)                                                                                 \
    X(Value, DefaultInternetUrl)

#define FX_SYSTEM_FILES_SLOTS_B(X)                                                                           \
    X(Value, TextEditor)                                                                                     \
    X(Value, MainDictionary)                                                                                 \
    X(Value, CustomDictionary)                                                                               \
    X(Value, AltFontFile)                                                                                    \
    X(Value, FontFileMap)                                                                                    \
    X(Value, PrintFile)                                                                                      \
    X(Value, PrintSpoolExecutable)                                                                           \
    X(Value, PostScriptPrologFile)                                                                           \
    X(Value, PrintSpoolerPath)                                                                               \
    X(List, PrinterConfigPath)                                                                               \
    X(List, PrinterDescPath)                                                                                 \
    X(List, PrinterStyleSheetPath)                                                                           \
    X(List, ColorBookPath)                                                                                   \
    X(Value, SmartNewTemplateFile)                                                                           \
    X(Value, PageSetupOverridesTemplatePath)                                                                 \
    X(List, ToolPalettePath)                                                                                 \
    X(Value, LogFilePath)                                                                                    \
    X(Value, PlotLogFilePath)                                                                                \
    X(Value, TemplateDwgPath)                                                                                \
    X(Value, XLoadPath)                                                                                      \
    X(List, TextureMapPath)                                                                                  \
    X(Value, AltTabletMenuFile)                                                                              \
    X(Value, VstaTemplates)                                                                                  \
    X(Value, VstaHostId)                                                                                     \
    X(Value, XrefPath)                                                                                       \
    X(Value, TransientPath)

// The C++ type of a kind.
#define FX_SYSTEM_FILES_TYPE_List std::vector<CFxString>
#define FX_SYSTEM_FILES_TYPE_Value CFxString

// Every operation has a neutral body (empty values, setters that keep nothing), so that a
// stand-in spells out only what it serves. Folder values and list entries end in one native
// separator; values are handed out by copy.
class CFxSystemFiles {
public:
    virtual ~CFxSystemFiles() = default;

#define FX_SYSTEM_FILES_VIRTUAL_PAIR(Kind, Name)                                                             \
    virtual FX_SYSTEM_FILES_TYPE_##Kind Get##Name() const {                                                  \
        return {};                                                                                           \
    }                                                                                                        \
    virtual void Set##Name(const FX_SYSTEM_FILES_TYPE_##Kind&) {}
    FX_SYSTEM_FILES_SLOTS_A(FX_SYSTEM_FILES_VIRTUAL_PAIR)
    // The configuration file; it changes only when the profile is read.
    virtual CFxString GetConfigFile() const {
        return {};
    }
    FX_SYSTEM_FILES_SLOTS_B(FX_SYSTEM_FILES_VIRTUAL_PAIR)
#undef FX_SYSTEM_FILES_VIRTUAL_PAIR
};
