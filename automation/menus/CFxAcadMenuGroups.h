// The loaded customization groups for automation clients. Each application object owns one
// collection and hands it out as its MenuGroups property. Groups are reached by their position in
// the model's name order; each has one wrapper, cached until the model deletes the group.
#pragma once

#include "CComTypeInfoHolder.h"
#include "CFxAcadMenuModelWatch.h"
#include "FxAtlCom.h"
#include "QDAR_AC_X.h"

#include <map>

class CFxAcadMenuGroup;

class CFxAcadMenuGroups : public CComObjectRootEx<CComMultiThreadModel>,
                          public IDispatchImpl<IAcadMenuGroups, &IID_IAcadMenuGroups, &LIBID_QDAR_AC_X,
                                               kQDAR_AC_XMajor, kQDAR_AC_XMinor>,
                          public CFxAcadMenuModelListener {
public:
    BEGIN_COM_MAP(CFxAcadMenuGroups)
    COM_INTERFACE_ENTRY2(IDispatch, IAcadMenuGroups)
    COM_INTERFACE_ENTRY(IAcadMenuGroups)
    END_COM_MAP()

    // A new collection with one reference for the caller: the application objects' factory.
    static HRESULT Create(IDispatch** menuGroups);
    HRESULT FinalConstruct();
    // The application object that held the collection forgets it; the cached group wrappers
    // lose their parent.
    void FinalRelease();

    void GroupErased(CFxUIGroup* group) override;

    // IAcadMenuGroups
    HRESULT Item(VARIANT Index, IAcadMenuGroup** pItem) override;
    HRESULT get__NewEnum(IUnknown** pVal) override;
    HRESULT get_Count(LONG* pVal) override;
    HRESULT get_Application(IAcadApplication** pAppObj) override;
    HRESULT get_Parent(IAcadApplication** pParent) override;
    HRESULT Load(BSTR MenuFileName, VARIANT BaseMenu, IAcadMenuGroup** pMenuGroup) override;

private:
    using Cache = std::map<CFxUIGroup*, CComObject<CFxAcadMenuGroup>*>;

    Cache m_cache;
};
