// The menu bar of the main window for automation clients. Each application object owns one and
// hands it out as its MenuBar property. This form answers Application and Parent and counts no
// menus yet; the menus of the bar arrive with the menu automation.
#pragma once

#include "CComTypeInfoHolder.h"
#include "FxAtlCom.h"
#include "QDAR_AC_X.h"

class CFxAcadMenuBar : public CComObjectRootEx<CComMultiThreadModel>,
                       public CComCoClass<CFxAcadMenuBar, &CLSID_AcadMenuBar>,
                       public IDispatchImpl<IAcadMenuBar, &IID_IAcadMenuBar, &LIBID_QDAR_AC_X, kQDAR_AC_XMajor,
                                            kQDAR_AC_XMinor> {
public:
    BEGIN_COM_MAP(CFxAcadMenuBar)
    COM_INTERFACE_ENTRY2(IDispatch, IAcadMenuBar)
    COM_INTERFACE_ENTRY(IAcadMenuBar)
    END_COM_MAP()

    // A new menu bar with one reference for the caller: the application objects' factory.
    static HRESULT Create(IDispatch** menuBar);
    // The application object that held the menu bar forgets it.
    void FinalRelease();

    // IAcadMenuBar
    HRESULT Item(VARIANT Index, IAcadPopupMenu** pItem) override;
    HRESULT get__NewEnum(IUnknown** pVal) override;
    HRESULT get_Count(LONG* pVal) override;
    HRESULT get_Application(IAcadApplication** pAppObj) override;
    HRESULT get_Parent(IAcadApplication** pParent) override;
};
