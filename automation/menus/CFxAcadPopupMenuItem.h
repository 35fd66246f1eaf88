// One entry of a pull-down menu for automation clients: a command item, a separator or a submenu
// of the customization model. Changes go to the model item and to the command definition it uses;
// the pull-down shows them when it next opens.
#pragma once

#include "CComTypeInfoHolder.h"
#include "FxAcadMenuModel.h"
#include "FxAtlCom.h"
#include "QDAR_AC_X.h"

class CFxAcadPopupMenu;

class CFxAcadPopupMenuItem : public CComObjectRootEx<CComMultiThreadModel>,
                             public IDispatchImpl<IAcadPopupMenuItem, &IID_IAcadPopupMenuItem,
                                                  &LIBID_QDAR_AC_X, kQDAR_AC_XMajor, kQDAR_AC_XMinor>,
                             public CFxAcadMenuItemListener {
public:
    BEGIN_COM_MAP(CFxAcadPopupMenuItem)
    COM_INTERFACE_ENTRY2(IDispatch, IAcadPopupMenuItem)
    COM_INTERFACE_ENTRY(IAcadPopupMenuItem)
    END_COM_MAP()

    ~CFxAcadPopupMenuItem() override;
    // The popup menu that holds the entry, without a reference; null once that menu is gone.
    void SetParent(CFxAcadPopupMenu* parent) { m_parent = parent; }
    void SetMenuItem(CFxUIMenuItem* item);
    CFxUIMenuItem* GetMenuItem() const { return m_item; }
    void FinalRelease();
    // The model deleted the entry: the members that reach it fail from now on.
    void MenuItemErased(CFxUIMenuItem* item) override;

    // IAcadPopupMenuItem
    HRESULT get_Application(IAcadApplication** pAppObj) override;
    HRESULT get_Parent(IAcadPopupMenu** pParent) override;
    HRESULT get_Label(BSTR* bstrLabel) override;
    HRESULT put_Label(BSTR bstrLabel) override;
    HRESULT get_TagString(BSTR* bstrTag) override;
    HRESULT put_TagString(BSTR bstrTag) override;
    HRESULT get_Enable(VARIANT_BOOL* bFlag) override;
    HRESULT put_Enable(VARIANT_BOOL bFlag) override;
    HRESULT get_Check(VARIANT_BOOL* bFlag) override;
    HRESULT put_Check(VARIANT_BOOL bFlag) override;
    HRESULT get_Type(AcMenuItemType* itemType) override;
    HRESULT get_SubMenu(IAcadPopupMenu** pMenu) override;
    HRESULT get_Macro(BSTR* bstrMacro) override;
    HRESULT put_Macro(BSTR bstrMacro) override;
    HRESULT get_Index(int* nIndex) override;
    HRESULT get_Caption(BSTR* bstrCaption) override;
    HRESULT get_HelpString(BSTR* bstrHelp) override;
    HRESULT put_HelpString(BSTR bstrHelp) override;
    HRESULT Delete() override;
    HRESULT get_EndSubMenuLevel(int* level) override;
    HRESULT put_EndSubMenuLevel(int level) override;

private:
    // Runs body on the bound item; E_FAIL once the model has deleted it.
    template <class Body> HRESULT WithItem(Body body);
    // The sub-items of the holding menu's item, or null.
    CFxUIMenuItemCollection* Siblings() const;

    CFxAcadPopupMenu* m_parent = nullptr;
    CFxUIMenuItem* m_item = nullptr;
    CComObject<CFxAcadPopupMenu>* m_subMenu = nullptr;
};
