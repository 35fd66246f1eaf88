// The OpenSave section of the options for automation clients: saving, backups, automatic save, demand
// loading, proxy objects and the recent-files count. Every property reads and writes its kernel store afresh;
// the rows below are the whole section.
#pragma once

#include "CComTypeInfoHolder.h"
#include "FxAtlCom.h"
#include "FxPreferenceProperty.h"
#include "QDAR_AC_X.h"

// X(Name, Type, Rule, Store): see FxPreferenceProperty.h.
#define FX_PREFERENCES_OPEN_SAVE_PROPERTIES(X)                                                               \
    X(SavePreviewThumbnail, VARIANT_BOOL, FxBool{}, FX_PREF_HOST(RASTERPREVIEW))                             \
    X(IncrementalSavePercent, int, FxNumber{}, FX_PREF_HOST(ISAVEPERCENT))                                   \
    X(AutoSaveInterval, int, FxNumber{}, FX_PREF_HOST(SAVETIME))                                             \
    X(CreateBackup, VARIANT_BOOL, FxBool{}, FX_PREF_HOST(ISAVEBAK))                                          \
    X(FullCRCValidation, VARIANT_BOOL, FxBool{}, FX_PREF_GROUP(OpenSave, FullCRCValidation))                 \
    X(LogFileOn, VARIANT_BOOL, FxBool{}, FX_PREF_HOST(LOGFILEMODE))                                          \
    X(TempFileExtension, BSTR, FxText{}, FX_PREF_GROUP(OpenSave, TempFileExtension))                         \
    X(XrefDemandLoad, AcXRefDemandLoad, FxNumber{}, FX_PREF_HOST(XLOADCTL))                                  \
    X(DemandLoadARXApp, AcARXDemandLoad, FxNumber{}, FX_PREF_HOST(DEMANDLOAD))                               \
    X(ProxyImage, AcProxyImage, FxNumber{}, FX_PREF_GROUP(OpenSave, ProxyImage))                             \
    X(ShowProxyDialogBox, VARIANT_BOOL, FxBool{}, FX_PREF_HOST(PROXYNOTICE))                                 \
    X(AutoAudit, VARIANT_BOOL, FxBool{}, FX_PREF_GROUP(OpenSave, AutoAudit))                                 \
    X(SaveAsType, AcSaveAsType, FxNumber{}, FX_PREF_GROUP(OpenSave, SaveAsType))

class CFxAcadPreferencesOpenSave
    : public CComObjectRootEx<CComMultiThreadModel>,
      public IDispatchImpl<IAcadPreferencesOpenSave, &IID_IAcadPreferencesOpenSave, &LIBID_QDAR_AC_X,
                           kQDAR_AC_XMajor, kQDAR_AC_XMinor> {
public:
    BEGIN_COM_MAP(CFxAcadPreferencesOpenSave)
    COM_INTERFACE_ENTRY2(IDispatch, IAcadPreferencesOpenSave)
    COM_INTERFACE_ENTRY(IAcadPreferencesOpenSave)
    END_COM_MAP()

    // IAcadPreferencesOpenSave
    HRESULT get_Application(IAcadApplication** pAppObj) override;
    FX_PREFERENCES_OPEN_SAVE_PROPERTIES(FX_PREFERENCE_PROPERTY_DECLARATION)
    // The number of recent files; there is no put.
    HRESULT get_MRUNumber(LONG* pVal) override;
};
