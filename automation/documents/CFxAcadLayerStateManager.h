// The creatable class AcadLayerStateManager: clients find it and can create it
// (also aggregated), but the program serves none of its members.
#pragma once

#include "CComTypeInfoHolder.h"
#include "FxAtlCom.h"
#include "QDAR_AC_X.h"

class CFxAcadLayerStateManager : public CComObjectRootEx<CComMultiThreadModel>,
                                 public CComCoClass<CFxAcadLayerStateManager, &CLSID_AcadLayerStateManager>,
                                 public IDispatchImpl<IAcadLayerStateManager, &IID_IAcadLayerStateManager,
                                                      &LIBID_QDAR_AC_X, kQDAR_AC_XMajor, kQDAR_AC_XMinor> {
public:
    BEGIN_COM_MAP(CFxAcadLayerStateManager)
    COM_INTERFACE_ENTRY(IAcadLayerStateManager)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    // Every member returns E_NOTIMPL at once, reading no argument and writing no
    // out value.
    HRESULT SetDatabase(IAcadDatabase* iHostDb) override;
    HRESULT put_Mask(BSTR bsName, AcLayerStateMask eMask) override;
    HRESULT get_Mask(BSTR bsName, AcLayerStateMask* eMask) override;
    HRESULT Save(BSTR bsName, AcLayerStateMask eMask) override;
    HRESULT Restore(BSTR bsName) override;
    HRESULT Delete(BSTR bsName) override;
    HRESULT Rename(BSTR bsName, BSTR bsNewName) override;
    HRESULT Import(BSTR bsFilename) override;
    HRESULT Export(BSTR bsName, BSTR bsFilename) override;
};
