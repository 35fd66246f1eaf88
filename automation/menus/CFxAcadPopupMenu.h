// A menu of the customization model for automation clients: a pull-down menu of a group, a menu
// on the menu bar or a submenu. It hands out its entries, adds entries, submenus and separators,
// and puts itself on the menu bar or takes itself off.
#pragma once

#include "CComTypeInfoHolder.h"
#include "FxAcadMenuModel.h"
#include "FxAtlCom.h"
#include "QDAR_AC_X.h"

#include <map>

class CFxAcadPopupMenuItem;

class CFxAcadPopupMenu : public CComObjectRootEx<CComMultiThreadModel>,
                         public IDispatchImpl<IAcadPopupMenu, &IID_IAcadPopupMenu, &LIBID_QDAR_AC_X,
                                              kQDAR_AC_XMajor, kQDAR_AC_XMinor>,
                         public CFxAcadMenuItemListener {
public:
    BEGIN_COM_MAP(CFxAcadPopupMenu)
    COM_INTERFACE_ENTRY2(IDispatch, IAcadPopupMenu)
    COM_INTERFACE_ENTRY(IAcadPopupMenu)
    END_COM_MAP()

    ~CFxAcadPopupMenu() override;
    void SetMenuItem(CFxUIMenuItem* item);
    CFxUIMenuItem* GetMenuItem() const { return m_item; }
    // The object that handed the menu out, returned by Parent; held with a reference only when
    // keep is set (a submenu that nothing caches keeps the menu that made it).
    void SetParent(IDispatch* parent, bool keep = false);
    void FinalRelease();
    // Drops the wrappers of deleted entries, and the item when it is the one deleted.
    void MenuItemErased(CFxUIMenuItem* item) override;

    // IAcadPopupMenu, as the type library lists it
    FX_MEMBERS_IAcadPopupMenu(FX_DECLARE_OVERRIDE);

private:
    using ItemWrapper = CComObject<CFxAcadPopupMenuItem>;

    template <class Body> HRESULT WithItem(Body body);
    // The frame of the members with an Index and an out pointer: the out pointer is checked, the
    // index converted and the out pointer cleared before body(position) runs on the bound menu.
    template <class Out, class Body> HRESULT AtPosition(const VARIANT& index, Out** out, Body body);
    // AddEntry for a menu item or separator, handed out as the out menu item.
    HRESULT AddItemEntry(unsigned short position, CFxUIMenuItem* entry, IAcadPopupMenuItem** out);
    // A new automation entry placed after the entry at the position, or at the end past it, with
    // its wrapper cached; the wrapper without a reference of the caller's.
    HRESULT AddEntry(unsigned short position, CFxUIMenuItem* entry, ItemWrapper** wrapper);
    // The cached wrapper of the entry, made on a miss.
    HRESULT WrapperOf(CFxUIMenuItem* entry, ItemWrapper** wrapper);
    void Forget(CFxUIMenuItem* entry);

    IDispatch* m_parent = nullptr;
    CComPtr<IDispatch> m_keptParent;
    std::map<CFxUIMenuItem*, ItemWrapper*> m_items;
    CFxUIMenuItem* m_item = nullptr;
};
