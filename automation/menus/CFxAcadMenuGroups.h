// The loaded customization groups for automation clients. Each application object owns one
// collection and hands it out as its MenuGroups property. This form answers Application and
// Parent and counts no groups yet; the groups arrive with the menu automation.
#pragma once

#include "CComTypeInfoHolder.h"
#include "FxAtlCom.h"
#include "QDAR_AC_X.h"

class CFxAcadMenuGroups : public CComObjectRootEx<CComMultiThreadModel>,
                          public IDispatchImpl<IAcadMenuGroups, &IID_IAcadMenuGroups, &LIBID_QDAR_AC_X,
                                               kQDAR_AC_XMajor, kQDAR_AC_XMinor> {
public:
    BEGIN_COM_MAP(CFxAcadMenuGroups)
    COM_INTERFACE_ENTRY2(IDispatch, IAcadMenuGroups)
    COM_INTERFACE_ENTRY(IAcadMenuGroups)
    END_COM_MAP()

    // A new collection with one reference for the caller: the application objects' factory.
    static HRESULT Create(IDispatch** menuGroups);
    // The application object that held the collection forgets it.
    void FinalRelease();

    // IAcadMenuGroups
    HRESULT Item(VARIANT Index, IAcadMenuGroup** pItem) override;
    HRESULT get__NewEnum(IUnknown** pVal) override;
    HRESULT get_Count(LONG* pVal) override;
    HRESULT get_Application(IAcadApplication** pAppObj) override;
    HRESULT get_Parent(IAcadApplication** pParent) override;
    HRESULT Load(BSTR MenuFileName, VARIANT BaseMenu, IAcadMenuGroup** pMenuGroup) override;
};
