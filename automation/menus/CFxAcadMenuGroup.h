// One customization group of the UI model (the main file's or a partial file's) for automation
// clients: its name, kind and file, its pull-down menus and its toolbars. The menu groups collection makes
// one wrapper per group; a wrapper whose group the model deleted answers E_FAIL.
#pragma once

#include "CComTypeInfoHolder.h"
#include "CFxAcadMenuModelWatch.h"
#include "FxAtlCom.h"
#include "QDAR_AC_X.h"

class CFxAcadMenuGroups;
class CFxAcadPopupMenus;
class CFxAcadToolbars;

class CFxAcadMenuGroup : public CComObjectRootEx<CComMultiThreadModel>,
                         public IDispatchImpl<IAcadMenuGroup, &IID_IAcadMenuGroup, &LIBID_QDAR_AC_X,
                                              kQDAR_AC_XMajor, kQDAR_AC_XMinor>,
                         public CFxAcadMenuModelListener {
public:
    BEGIN_COM_MAP(CFxAcadMenuGroup)
    COM_INTERFACE_ENTRY2(IDispatch, IAcadMenuGroup)
    COM_INTERFACE_ENTRY(IAcadMenuGroup)
    END_COM_MAP()

    // Makes the group's menu and toolbar collections.
    HRESULT FinalConstruct();
    void FinalRelease();

    // The collection that made the wrapper; null when it is gone.
    void SetParent(CFxAcadMenuGroups* parent) { m_parent = parent; }
    // Binds the wrapper and its collections to a group; null unbinds them.
    void SetGroup(CFxUIGroup* group);
    CFxUIGroup* GetGroup() const { return m_group; }

    void GroupErased(CFxUIGroup* group) override;

    // IAcadMenuGroup
    HRESULT get_Application(IAcadApplication** pAppObj) override;
    HRESULT get_Parent(IAcadMenuGroups** pParent) override;
    HRESULT get_Name(BSTR* bstrName) override;
    HRESULT get_Type(AcMenuGroupType* menuType) override;
    HRESULT get_MenuFileName(BSTR* bstrName) override;
    HRESULT get_Menus(IAcadPopupMenus** pMenus) override;
    HRESULT get_Toolbars(IAcadToolbars** pToolbars) override;
    HRESULT Unload() override;
    HRESULT Save(AcMenuFileType MenuFileType) override;
    HRESULT SaveAs(BSTR MenuFileName, AcMenuFileType MenuFileType) override;

private:
    template <class Body> HRESULT OnGroup(Body body);

    CComObject<CFxAcadPopupMenus>* m_menus = nullptr;
    CComObject<CFxAcadToolbars>* m_toolbars = nullptr;
    CFxAcadMenuGroups* m_parent = nullptr;
    CFxUIGroup* m_group = nullptr;
};
