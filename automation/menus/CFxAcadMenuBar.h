// The menu bar of the main window for automation clients. Each application object owns one and
// hands it out as its MenuBar property. It keeps no list of its own: Count and Item read the
// model's menu bar afresh on every call, and it caches one wrapper per menu it has handed out.
#pragma once

#include "CComTypeInfoHolder.h"
#include "FxAcadMenuModel.h"
#include "FxAtlCom.h"
#include "QDAR_AC_X.h"

#include <map>

class CFxAcadPopupMenu;

class CFxAcadMenuBar : public CComObjectRootEx<CComMultiThreadModel>,
                       public CComCoClass<CFxAcadMenuBar, &CLSID_AcadMenuBar>,
                       public IDispatchImpl<IAcadMenuBar, &IID_IAcadMenuBar, &LIBID_QDAR_AC_X,
                                            kQDAR_AC_XMajor, kQDAR_AC_XMinor>,
                       public CFxAcadMenuItemListener {
public:
    BEGIN_COM_MAP(CFxAcadMenuBar)
    COM_INTERFACE_ENTRY2(IDispatch, IAcadMenuBar)
    COM_INTERFACE_ENTRY(IAcadMenuBar)
    END_COM_MAP()

    // A new menu bar with one reference for the caller: the application objects' factory.
    static HRESULT Create(IDispatch** menuBar);
    // Releases the cached menus; the application object that held the menu bar forgets it.
    void FinalRelease();
    // A menu the model deleted leaves the cache; a client's wrapper of it fails from then on.
    void MenuItemErased(CFxUIMenuItem* item) override;

    // IAcadMenuBar, as the type library lists it
    FX_MEMBERS_IAcadMenuBar(FX_DECLARE_OVERRIDE);

private:
    std::map<CFxUIMenuItem*, CComObject<CFxAcadPopupMenu>*> m_cache;
};
