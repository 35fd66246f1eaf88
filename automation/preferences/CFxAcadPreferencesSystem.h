// The System section of the options for automation clients: single-document mode, start-up, warnings and the
// start-up LISP file. Every property reads and writes its kernel store afresh; the rows below are the whole
// section.
#pragma once

#include "CComTypeInfoHolder.h"
#include "FxAtlCom.h"
#include "FxPreferenceProperty.h"
#include "QDAR_AC_X.h"

// X(Name, Type, Rule, Store): see FxPreferenceProperty.h.
#define FX_PREFERENCES_SYSTEM_PROPERTIES(X)                                                                  \
    X(SingleDocumentMode, VARIANT_BOOL, FxBool{}, FX_PREF_HOST(SDI))                                         \
    X(DisplayOLEScale, VARIANT_BOOL, FxBool{}, FX_PREF_GROUP(System, DisplayOLEScale))                       \
    X(StoreSQLIndex, VARIANT_BOOL, FxBool{}, FX_PREF_GROUP(System, StoreSQLIndex))                           \
    X(TablesReadOnly, VARIANT_BOOL, FxBool{}, FX_PREF_GROUP(System, TablesReadOnly))                         \
    X(EnableStartupDialog, VARIANT_BOOL, FxBool{}, FX_PREF_GROUP(System, EnableStartupDialog))               \
    X(BeepOnError, VARIANT_BOOL, FxBool{}, FX_PREF_GROUP(System, BeepOnError))                               \
    X(ShowWarningMessages, VARIANT_BOOL, FxBool{}, FX_PREF_GROUP(System, ShowWarningMessages))               \
    X(LoadAcadLspInAllDocuments, VARIANT_BOOL, FxBool{}, FX_PREF_HOST(ACADLSPASDOC))

class CFxAcadPreferencesSystem : public CComObjectRootEx<CComMultiThreadModel>,
                                 public IDispatchImpl<IAcadPreferencesSystem, &IID_IAcadPreferencesSystem,
                                                      &LIBID_QDAR_AC_X, kQDAR_AC_XMajor, kQDAR_AC_XMinor> {
public:
    BEGIN_COM_MAP(CFxAcadPreferencesSystem)
    COM_INTERFACE_ENTRY2(IDispatch, IAcadPreferencesSystem)
    COM_INTERFACE_ENTRY(IAcadPreferencesSystem)
    END_COM_MAP()

    // IAcadPreferencesSystem
    HRESULT get_Application(IAcadApplication** pAppObj) override;
    FX_PREFERENCES_SYSTEM_PROPERTIES(FX_PREFERENCE_PROPERTY_DECLARATION)
};
