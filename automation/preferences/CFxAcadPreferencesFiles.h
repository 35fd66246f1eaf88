// The Files section of the options for automation clients: the support folders, search paths and named files
// of the current profile. Every property reads and writes its kernel store afresh; the rows below are the
// whole section.
#pragma once

#include "CComTypeInfoHolder.h"
#include "FxAtlCom.h"
#include "FxPreferenceProperty.h"
#include "QDAR_AC_X.h"

// X(Name, Type, Rule, Store): see FxPreferenceProperty.h.
#define FX_PREFERENCES_FILES_PROPERTIES(X)                                                                   \
    X(SupportPath, BSTR, FxPathList{}, FX_PREF_FILES(SupportPaths))                                          \
    X(DriversPath, BSTR, FxPathList{}, FX_PREF_FILES(DriversPath))                                           \
    X(MenuFile, BSTR, FxText{}, FX_PREF_FILES(MenuFile))                                                     \
    X(HelpFilePath, BSTR, FxText{}, FX_PREF_FILES(HelpFile))                                                 \
    X(DefaultInternetURL, BSTR, FxText{}, FX_PREF_FILES(DefaultInternetUrl))                                 \
    X(TextEditor, BSTR, FxText{}, FX_PREF_FILES(TextEditor))                                                 \
    X(MainDictionary, BSTR, FxText{}, FX_PREF_FILES(MainDictionary))                                         \
    X(CustomDictionary, BSTR, FxText{}, FX_PREF_FILES(CustomDictionary))                                     \
    X(AltFontFile, BSTR, FxText{}, FX_PREF_FILES(AltFontFile))                                               \
    X(FontFileMap, BSTR, FxText{}, FX_PREF_FILES(FontFileMap))                                               \
    X(PrintFile, BSTR, FxText{}, FX_PREF_FILES(PrintFile))                                                   \
    X(PrintSpoolExecutable, BSTR, FxText{}, FX_PREF_FILES(PrintSpoolExecutable))                             \
    X(PostScriptPrologFile, BSTR, FxText{}, FX_PREF_FILES(PostScriptPrologFile))                             \
    X(PrintSpoolerPath, BSTR, FxText{}, FX_PREF_FILES(PrintSpoolerPath))                                     \
    X(AutoSavePath, BSTR, FxText{}, FX_PREF_FILES(AutoSavePath))                                             \
    X(TemplateDwgPath, BSTR, FxText{}, FX_PREF_FILES(TemplateDwgPath))                                       \
    X(LogFilePath, BSTR, FxText{}, FX_PREF_FILES(LogFilePath))                                               \
    X(TempFilePath, BSTR, FxText{}, FX_PREF_FILES(TempPath))                                                 \
    X(TempXrefPath, BSTR, FxText{}, FX_PREF_FILES(XLoadPath))                                                \
    X(TextureMapPath, BSTR, FxPathList{}, FX_PREF_FILES(TextureMapPath))                                     \
    X(AltTabletMenuFile, BSTR, FxText{}, FX_PREF_FILES(AltTabletMenuFile))                                   \
    X(PrinterConfigPath, BSTR, FxPathList{}, FX_PREF_FILES(PrinterConfigPath))                               \
    X(PrinterDescPath, BSTR, FxPathList{}, FX_PREF_FILES(PrinterDescPath))                                   \
    X(PrinterStyleSheetPath, BSTR, FxPathList{}, FX_PREF_FILES(PrinterStyleSheetPath))                       \
    X(WorkspacePath, BSTR, FxPathList{}, FX_PREF_FILES(WorkspacePath))                                       \
    X(ObjectARXPath, BSTR, FxNoOp{}, FX_PREF_NONE)                                                           \
    X(ColorBookPath, BSTR, FxPathList{}, FX_PREF_FILES(ColorBookPath))                                       \
    X(ToolPalettePath, BSTR, FxPathList{}, FX_PREF_FILES(ToolPalettePath))

// Keeps no data of its own: a call goes straight to the support files behind its row, so nothing
// here has to be refreshed when the profile changes. CComMultiThreadModel makes the reference
// count interlocked, but it does not serialize the accessors or the stores they reach.
// IDispatchImpl resolves late-bound calls through the type library named by the LIBID and the two
// version numbers, so these must match the library that describes IAcadPreferencesFiles.
class CFxAcadPreferencesFiles : public CComObjectRootEx<CComMultiThreadModel>,
                                public IDispatchImpl<IAcadPreferencesFiles, &IID_IAcadPreferencesFiles,
                                                     &LIBID_QDAR_AC_X, kQDAR_AC_XMajor, kQDAR_AC_XMinor> {
public:
    // QueryInterface answers from this table and returns E_NOINTERFACE for an interface that is
    // not listed. IDispatch is reached through the dual interface, which derives from it.
    BEGIN_COM_MAP(CFxAcadPreferencesFiles)
    COM_INTERFACE_ENTRY2(IDispatch, IAcadPreferencesFiles)
    COM_INTERFACE_ENTRY(IAcadPreferencesFiles)
    END_COM_MAP()

    // IAcadPreferencesFiles
    HRESULT get_Application(IAcadApplication** pAppObj) override;
    // The source file expands the same rows again for the bodies, so a new row needs no second
    // edit there. The first column has to match the interface's property name, while the store may
    // be called something else: TempXrefPath is kept in XLoadPath and TempFilePath in TempPath.
    // ObjectARXPath has no store at all, and its row is there so that the interface's accessors
    // still exist.
    FX_PREFERENCES_FILES_PROPERTIES(FX_PREFERENCE_PROPERTY_DECLARATION)
    HRESULT get_ConfigFile(BSTR* Path) override;
    // Two calls for different projects address one and the same reserved entry, so the result code
    // says nothing about a particular project.
    HRESULT SetProjectFilePath(BSTR ProjectName, BSTR ProjectFilePath) override;
    // By the COM rule for out parameters, the caller owns the returned string and releases it with
    // SysFreeString.
    HRESULT GetProjectFilePath(BSTR ProjectName, BSTR* Path) override;
};
