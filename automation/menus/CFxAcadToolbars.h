// The toolbars of one menu group for automation clients: one toolbar object per model toolbar,
// found by position or by exact name, and run-time toolbars added on request. Releasing the
// collection removes the run-time toolbars that went through it; the group's own toolbars stay.
#pragma once

#include "CComTypeInfoHolder.h"
#include "CFxAcadMenuModelWatch.h"
#include "FxAtlCom.h"
#include "QDAR_AC_X.h"

#include <map>

class CFxAcadMenuGroup;
class CFxAcadToolbar;

class CFxAcadToolbars : public CComObjectRootEx<CComMultiThreadModel>,
                        public IDispatchImpl<IAcadToolbars, &IID_IAcadToolbars, &LIBID_QDAR_AC_X,
                                             kQDAR_AC_XMajor, kQDAR_AC_XMinor>,
                        public CFxAcadMenuModelListener {
public:
    BEGIN_COM_MAP(CFxAcadToolbars)
    COM_INTERFACE_ENTRY2(IDispatch, IAcadToolbars)
    COM_INTERFACE_ENTRY(IAcadToolbars)
    END_COM_MAP()

    HRESULT FinalConstruct();
    void FinalRelease();

    // The menu group object that owns the collection; null when it is gone.
    void SetParent(CFxAcadMenuGroup* parent) { m_parent = parent; }
    // The group's toolbar list; null when the group is gone.
    void SetToolbars(CFxUIToolbarItemCollection* toolbars) { m_toolbars = toolbars; }
    CFxUIToolbarItemCollection* GetToolbars() const { return m_toolbars; }

    void ToolbarItemErased(CFxUIToolbarItem* item) override;

    // IAcadToolbars
    HRESULT Item(VARIANT Index, IAcadToolbar** pItem) override;
    HRESULT get__NewEnum(IUnknown** pVal) override;
    HRESULT get_Count(LONG* pVal) override;
    HRESULT get_Application(IAcadApplication** pAppObj) override;
    HRESULT get_Parent(IAcadMenuGroup** pParent) override;
    HRESULT get_LargeButtons(VARIANT_BOOL* bFlag) override;
    HRESULT put_LargeButtons(VARIANT_BOOL bFlag) override;
    HRESULT Add(BSTR ToolbarName, IAcadToolbar** pToolbar) override;

private:
    using Cache = std::map<CFxUIToolbarItem*, CComObject<CFxAcadToolbar>*>;

    // Takes a run-time toolbar out of its group's list and every workspace, then deletes it.
    static void RemoveRuntimeToolbar(CFxUIToolbarItem* toolbar);

    CFxAcadMenuGroup* m_parent = nullptr;
    CFxUIToolbarItemCollection* m_toolbars = nullptr;
    Cache m_cache;
};
