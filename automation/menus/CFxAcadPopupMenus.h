// The pull-down menus of one customization group for automation clients. The group's automation
// object makes one and binds it to the group's menu list; it hands out one wrapper per menu, adds
// automation menus to the group and puts menus on the menu bar or takes them off.
#pragma once

#include "CComTypeInfoHolder.h"
#include "FxAcadMenuModel.h"
#include "FxAtlCom.h"
#include "QDAR_AC_X.h"

#include <map>

class CFxAcadPopupMenu;

// Kept apart from CFxAcadMenuBar, whose ATL frame it shares: each is its own coclass and interface.
class CFxAcadPopupMenus : public CComObjectRootEx<CComMultiThreadModel>,
                          public CComCoClass<CFxAcadPopupMenus, &CLSID_AcadPopupMenus>,
                          public IDispatchImpl<IAcadPopupMenus, &IID_IAcadPopupMenus, &LIBID_QDAR_AC_X,
                                               kQDAR_AC_XMajor, kQDAR_AC_XMinor>,
                          public CFxAcadMenuItemListener {
public:
    BEGIN_COM_MAP(CFxAcadPopupMenus)
    COM_INTERFACE_ENTRY2(IDispatch, IAcadPopupMenus)
    COM_INTERFACE_ENTRY(IAcadPopupMenus)
    END_COM_MAP()

    // A new collection over a group's menu list, with one reference for the caller: the group's
    // automation object keeps it and passes itself as parent (held without a reference).
    static HRESULT Create(CFxUIMenuItemCollection* menus, IAcadMenuGroup* group,
                          CComObject<CFxAcadPopupMenus>** collection);
    // The group's pull-down menu list (not owned); null when the group is gone.
    void SetMenus(CFxUIMenuItemCollection* menus) { m_menus = menus; }
    void SetParent(IAcadMenuGroup* group) { m_parent = group; }
    // Deletes the automation menus that it made: they leave the group and the workspaces first.
    void FinalRelease();
    void MenuItemErased(CFxUIMenuItem* item) override;

    // IAcadPopupMenus, as the type library lists it
    FX_MEMBERS_IAcadPopupMenus(FX_DECLARE_OVERRIDE);

private:
    using MenuWrapper = CComObject<CFxAcadPopupMenu>;

    // Binds the wrapper to the menu with this collection as parent and hands it out.
    HRESULT HandOut(MenuWrapper* wrapper, CFxUIMenuItem* menu, IAcadPopupMenu** out);
    void Enter(CFxUIMenuItem* menu, MenuWrapper* wrapper);

    CFxUIMenuItemCollection* m_menus = nullptr;
    IAcadMenuGroup* m_parent = nullptr;
    std::map<CFxUIMenuItem*, MenuWrapper*> m_cache;
};
