// One toolbar of a menu group for automation clients: its name, visibility and UID, its entries
// as toolbar-item objects, run-time buttons and separators inserted into it, and its removal
// from the group. Geometry, docking and floating are not served. Only the toolbar collection
// makes toolbar objects; one whose model toolbar was deleted answers E_FAIL.
#pragma once

#include "CComTypeInfoHolder.h"
#include "CFxAcadMenuModelWatch.h"
#include "FxAtlCom.h"
#include "QDAR_AC_X.h"

#include <map>

class CFxAcadToolbarItem;
class CFxAcadToolbars;
class CFxUIToolbarItemImpl;

class CFxAcadToolbar : public CComObjectRootEx<CComMultiThreadModel>,
                       public IDispatchImpl<IAcadToolbar, &IID_IAcadToolbar, &LIBID_QDAR_AC_X,
                                            kQDAR_AC_XMajor, kQDAR_AC_XMinor>,
                       public CFxAcadMenuModelListener {
public:
    BEGIN_COM_MAP(CFxAcadToolbar)
    COM_INTERFACE_ENTRY2(IDispatch, IAcadToolbar)
    COM_INTERFACE_ENTRY(IAcadToolbar)
    END_COM_MAP()

    HRESULT FinalConstruct();
    // Lets go of the cached entries; those that clients hold lose their toolbar.
    void FinalRelease();

    // The toolbar collection that handed the wrapper out; null when it is gone.
    void SetParent(CFxAcadToolbars* parent) { m_parent = parent; }
    void SetToolbarItem(CFxUIToolbarItem* toolbar) { m_toolbar = toolbar; }
    CFxUIToolbarItem* GetToolbarItem() const { return m_toolbar; }

    void ToolbarItemErased(CFxUIToolbarItem* item) override;

    // IAcadToolbar, as the type library lists it
    FX_MEMBERS_IAcadToolbar(FX_DECLARE_OVERRIDE);

private:
    // Builds the widgets of toolbars that have none and refills the others from the model.
    static void RefreshWidgets();
    using Cache = std::map<CFxUIToolbarItem*, CComObject<CFxAcadToolbarItem>*>;

    // The cached wrapper of an entry, made and cached on first request.
    HRESULT WrapperOf(CFxUIToolbarItem* entry, CComObject<CFxAcadToolbarItem>** wrapper);
    // Puts a new run-time entry behind the entry at Index, or at the end, and hands out its
    // wrapper; the checks come first, so a failure leaves the toolbar as it was.
    template <class Prepare>
    HRESULT InsertEntry(const VARIANT& index, IAcadToolbarItem** out, Prepare prepare);
    template <class Body> HRESULT OnToolbar(Body body);

    CFxAcadToolbars* m_parent = nullptr;
    Cache m_cache;
    CFxUIToolbarItem* m_toolbar = nullptr;
};
