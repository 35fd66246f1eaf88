// One entry of a toolbar (a button, separator, control or flyout) for automation clients. Its
// name and UID live in the model item, its macro, help string and icons in the item's command
// definition, which other entries may share. Only a toolbar object makes entries; a wrapper whose
// model item was deleted, or whose toolbar object is gone, answers E_FAIL.
#pragma once

#include "CComTypeInfoHolder.h"
#include "CFxAcadMenuModelWatch.h"
#include "FxAtlCom.h"
#include "QDAR_AC_X.h"

class CFxAcadToolbar;
class CFxUIToolbarItemCollection;

class CFxAcadToolbarItem : public CComObjectRootEx<CComMultiThreadModel>,
                           public IDispatchImpl<IAcadToolbarItem, &IID_IAcadToolbarItem, &LIBID_QDAR_AC_X,
                                                kQDAR_AC_XMajor, kQDAR_AC_XMinor>,
                           public CFxAcadMenuModelListener {
public:
    BEGIN_COM_MAP(CFxAcadToolbarItem)
    COM_INTERFACE_ENTRY2(IDispatch, IAcadToolbarItem)
    COM_INTERFACE_ENTRY(IAcadToolbarItem)
    END_COM_MAP()

    HRESULT FinalConstruct();
    void FinalRelease();

    // The toolbar object that handed the wrapper out; null when it is gone.
    void SetParent(CFxAcadToolbar* parent) { m_parent = parent; }
    void SetToolbarItem(CFxUIToolbarItem* item) { m_item = item; }
    CFxUIToolbarItem* GetToolbarItem() const { return m_item; }

    void ToolbarItemErased(CFxUIToolbarItem* item) override;

    // IAcadToolbarItem
    HRESULT get_Application(IAcadApplication** pAppObj) override;
    HRESULT get_Parent(IAcadToolbar** pParent) override;
    HRESULT get_Name(BSTR* bstrName) override;
    HRESULT put_Name(BSTR bstrName) override;
    HRESULT get_TagString(BSTR* bstrTag) override;
    HRESULT put_TagString(BSTR bstrTag) override;
    HRESULT get_Type(AcToolbarItemType* itemType) override;
    HRESULT get_Flyout(IAcadToolbar** pFlyout) override;
    HRESULT get_Macro(BSTR* bstrMacro) override;
    HRESULT put_Macro(BSTR bstrMacro) override;
    HRESULT get_Index(int* nIndex) override;
    HRESULT get_HelpString(BSTR* bstrHelp) override;
    HRESULT put_HelpString(BSTR bstrHelp) override;
    HRESULT GetBitmaps(BSTR* SmallIconName, BSTR* LargeIconName) override;
    HRESULT SetBitmaps(BSTR SmallIconName, BSTR LargeIconName) override;
    HRESULT AttachToolbarToFlyout(BSTR MenuGroupName, BSTR ToolbarName) override;
    HRESULT Delete() override;

private:
    // The item list of the toolbar that holds the entry; null without a toolbar.
    CFxUIToolbarItemCollection* HoldingList() const;
    // Runs body on the bound item; E_FAIL when the wrapper has none.
    template <class Body> HRESULT OnItem(Body body);

    CFxAcadToolbar* m_parent = nullptr;
    CFxUIToolbarItem* m_item = nullptr;
};
