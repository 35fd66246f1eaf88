/*
 * Answers automation calls for one model toolbar, which it points to without owning. Calls that
 * touch the model run through OnToolbar, and entries are handed out as wrappers kept in m_cache
 * with one reference each. The object listens to the model watch from FinalConstruct to
 * FinalRelease, and ToolbarItemErased clears the pointers to deleted items. New entries take the
 * path through InsertEntry, which updates the model list, the cache and, for a visible toolbar,
 * the widgets. Whoever creates the object must bind it with SetToolbarItem and SetParent before it
 * can answer fully.
 */
#include "CFxAcadToolbar.h"

#include "CFxAcadToolbarItem.h"
#include "CFxAcadToolbars.h"
#include "CFxUIToolbarItemCollectionImpl.h"
#include "CFxUIToolbarItemImpl.h"
#include "FxAcadMenuSupport.h"
#include "FxItemLookup.h"

HRESULT CFxAcadToolbar::FinalConstruct() {
    CFxAcadMenuModelWatch::Instance().Listen(this);
    return S_OK;
}

void CFxAcadToolbar::FinalRelease() {
    // Listening ends before the teardown, so no erase notice reaches an object that is half
    // released.
    CFxAcadMenuModelWatch::Instance().Forget(this);
    Cache cache;
    cache.swap(m_cache);
    for (auto& entry : cache) {
        // A client may keep the wrapper longer than this object lives. Its parent pointer carries
        // no reference, so it has to be cleared here.
        entry.second->SetParent(nullptr);
        entry.second->Release();
    }
}

// A deleted toolbar's entries are deleted with it, one notification each.
void CFxAcadToolbar::ToolbarItemErased(CFxUIToolbarItem* item) {
    // The notice can concern the toolbar itself or one of its entries, so both are checked. Items
    // of other toolbars match neither and are ignored.
    if (item == m_toolbar)
        m_toolbar = nullptr;
    const auto found = m_cache.find(item);
    if (found == m_cache.end())
        return;
    CComObject<CFxAcadToolbarItem>* wrapper = found->second;
    // The entry leaves the map before the reference is dropped, so the map never holds a wrapper
    // that may already be destroyed.
    m_cache.erase(found);
    wrapper->SetToolbarItem(nullptr);
    wrapper->SetParent(nullptr);
    wrapper->Release();
}

// The bodies use m_toolbar without testing it, so code that needs the model toolbar belongs inside
// this call.
template <class Body> HRESULT CFxAcadToolbar::OnToolbar(Body body) {
    return FxAcadMenuGuardedOn(m_toolbar, body);
}

HRESULT CFxAcadToolbar::WrapperOf(CFxUIToolbarItem* entry, CComObject<CFxAcadToolbarItem>** wrapper) {
    return FxAcadMenuCachedWrapper(m_cache, entry, wrapper);
}

// A button by its name or its position.
HRESULT CFxAcadToolbar::Item(VARIANT Index, IAcadToolbarItem** pItem) {
    if (!pItem)
        return E_INVALIDARG;
    *pItem = nullptr;
    return OnToolbar([&]() -> HRESULT {
        CFxUIToolbarItem* entry = nullptr;
        if (const HRESULT found = FxAcadLookUpIn(Index, m_toolbar->GetSubItems(), &entry); FAILED(found))
            return found;
        CComObject<CFxAcadToolbarItem>* wrapper = nullptr;
        // Asking twice for the same entry yields the same wrapper, because the cache is keyed by
        // the model item.
        HRESULT hr = WrapperOf(entry, &wrapper);
        if (FAILED(hr))
            return hr;
        wrapper->SetParent(this);
        hr = wrapper->QueryInterface(IID_IAcadToolbarItem, reinterpret_cast<void**>(pItem));
        if (FAILED(hr))
            return hr;
        wrapper->SetToolbarItem(entry);
        return S_OK;
    });
}

HRESULT CFxAcadToolbar::get__NewEnum(IUnknown** pVal) {
    // The enumerator is fed from the cache, which holds the entries fetched through Item or
    // inserted through this object; get_Count reads the model's list instead.
    return FxAcadMenuEnumerate(m_cache, pVal);
}

HRESULT CFxAcadToolbar::get_Count(LONG* pVal) {
    if (!pVal)
        return E_INVALIDARG;
    *pVal = 0;
    return OnToolbar([&] {
        CFxUIToolbarItemCollection* entries = m_toolbar->GetSubItems();
        *pVal = entries ? entries->GetCount() : 0;
        return S_OK;
    });
}

HRESULT CFxAcadToolbar::get_Application(IAcadApplication** pAppObj) {
    return FxAcadMenuApplication(pAppObj);
}

HRESULT CFxAcadToolbar::get_Parent(IDispatch** pParent) {
    if (!pParent)
        return E_INVALIDARG;
    *pParent = nullptr;
    // The parent is null once the collection is gone or has dropped this toolbar after its
    // deletion.
    if (!m_parent)
        return E_FAIL;
    m_parent->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(pParent));
    return S_OK;
}

HRESULT CFxAcadToolbar::get_Name(BSTR* bstrName) {
    if (!bstrName)
        return E_INVALIDARG;
    return OnToolbar([&] {
        *bstrName = FxAcadBstr(m_toolbar->GetName());
        return S_OK;
    });
}

HRESULT CFxAcadToolbar::put_Name(BSTR bstrName) {
    return OnToolbar([&] {
        // Reading the name works on any model item, but it is set through the implementation
        // class, so an item of another class answers E_FAIL.
        auto* toolbar = dynamic_cast<CFxUIToolbarItemImpl*>(m_toolbar);
        if (!toolbar)
            return E_FAIL;
        toolbar->SetName(FxAcadString(bstrName));
        return S_OK;
    });
}

HRESULT CFxAcadToolbar::get_Visible(VARIANT_BOOL* bVisible) {
    if (!bVisible)
        return E_INVALIDARG;
    return OnToolbar([&] {
        *bVisible = FxAcadMenuBool(m_toolbar->IsVisible());
        return S_OK;
    });
}

// Only the two automation booleans change anything; the toolbar's widget follows at once. A
// toolbar added at run time gets its widget, with the buttons it has, when it first shows.
HRESULT CFxAcadToolbar::put_Visible(VARIANT_BOOL bVisible) {
    return OnToolbar([&] {
        // The widgets are brought up to date before the flag changes, so a toolbar without one has
        // it by the time it is shown.
        if (bVisible == VARIANT_TRUE)
            RefreshWidgets();
        // VARIANT_TRUE is -1 and VARIANT_FALSE is 0. A client that passes 1 matches neither and
        // gets S_OK with the visibility unchanged.
        if (bVisible == VARIANT_TRUE || bVisible == VARIANT_FALSE)
            m_toolbar->SetVisible(bVisible == VARIANT_TRUE);
        return S_OK;
    });
}

void CFxAcadToolbar::RefreshWidgets() {
    if (CFxUI* ui = FxAcadMenuModel())
        ui->UpdateGroupToolbars();
}

// From here to Float the members answer E_NOTIMPL and leave their out parameters untouched.
HRESULT CFxAcadToolbar::get_DockStatus(AcToolbarDockStatus*) {
    return E_NOTIMPL;
}
HRESULT CFxAcadToolbar::get_LargeButtons(VARIANT_BOOL*) {
    return E_NOTIMPL;
}
HRESULT CFxAcadToolbar::get_left(int*) {
    return E_NOTIMPL;
}
HRESULT CFxAcadToolbar::put_left(int) {
    return E_NOTIMPL;
}
HRESULT CFxAcadToolbar::get_top(int*) {
    return E_NOTIMPL;
}
HRESULT CFxAcadToolbar::put_top(int) {
    return E_NOTIMPL;
}
HRESULT CFxAcadToolbar::get_Width(int*) {
    return E_NOTIMPL;
}
HRESULT CFxAcadToolbar::get_Height(int*) {
    return E_NOTIMPL;
}
HRESULT CFxAcadToolbar::get_FloatingRows(int*) {
    return E_NOTIMPL;
}
HRESULT CFxAcadToolbar::put_FloatingRows(int) {
    return E_NOTIMPL;
}
HRESULT CFxAcadToolbar::get_HelpString(BSTR*) {
    return E_NOTIMPL;
}
HRESULT CFxAcadToolbar::put_HelpString(BSTR) {
    return E_NOTIMPL;
}
HRESULT CFxAcadToolbar::Dock(AcToolbarDockStatus) {
    return E_NOTIMPL;
}
HRESULT CFxAcadToolbar::Float(int, int, int) {
    return E_NOTIMPL;
}

template <class Prepare>
HRESULT CFxAcadToolbar::InsertEntry(const VARIANT& index, IAcadToolbarItem** out, Prepare prepare) {
    // A member template cannot be passed as an argument by itself, so this generic lambda carries
    // OnToolbar into the helper.
    const auto guard = [this](auto body) { return OnToolbar(body); };
    return FxAcadMenuInsertAt(index, out, guard, [&](unsigned short position) -> HRESULT {
        auto* entries = dynamic_cast<CFxUIToolbarItemCollectionImpl*>(m_toolbar->GetSubItems());
        if (!entries)
            return E_FAIL;
        CComObject<CFxAcadToolbarItem>* wrapper = nullptr;
        HRESULT hr = CComObject<CFxAcadToolbarItem>::CreateInstance(&wrapper);
        if (FAILED(hr))
            return hr;
        // The new wrapper starts with a count of zero. This reference keeps it alive through the
        // steps below and destroys it on an early return.
        CComPtr<IUnknown> keep(wrapper->GetUnknown());
        hr = wrapper->QueryInterface(IID_IAcadToolbarItem, reinterpret_cast<void**>(out));
        if (FAILED(hr))
            return hr;
        auto* entry = new CFxUIRuntimeToolbarItemImpl;
        // The entry is filled in before it joins the list, so the list never holds an unnamed
        // button or an unfinished separator.
        prepare(entry);
        // The new entry goes behind the anchor: with A, B, C and position 0 the list becomes A,
        // new, B, C. If no entry stands at the position, the new one is appended.
        if (CFxUIToolbarItem* anchor = entries->GetItem(position))
            entries->InsertAfter(anchor, entry);
        else
            entries->Add(entry);
        // This reference belongs to the cache and the one from QueryInterface to the caller. Two
        // remain when the local one goes on return.
        wrapper->AddRef();
        m_cache[entry] = wrapper;
        wrapper->SetToolbarItem(entry);
        wrapper->SetParent(this);
        // A shown toolbar shows the new entry at once.
        if (m_toolbar->IsVisible())
            RefreshWidgets();
        return S_OK;
    });
}

HRESULT CFxAcadToolbar::AddToolbarButton(VARIANT Index, BSTR Name, BSTR HelpString, BSTR Macro, VARIANT,
                                         IAcadToolbarItem** pItem) {
    return InsertEntry(Index, pItem, [&](CFxUIRuntimeToolbarItemImpl* entry) {
        entry->SetName(FxAcadString(Name));
        // Help string and macro live in the definition. Without one they are dropped and the
        // button is still added under its name.
        if (CFxUIItemDefinition* definition = entry->GetDefinition()) {
            definition->SetDescription(FxAcadString(HelpString));
            definition->SetCommand(FxAcadString(Macro));
        }
    });
}

HRESULT CFxAcadToolbar::AddSeparator(VARIANT Index, IAcadToolbarItem** pItem) {
    return InsertEntry(Index, pItem, [](CFxUIRuntimeToolbarItemImpl* entry) { entry->MakeSeparator(); });
}

// The toolbar leaves its group's list, and with it every workspace, and its widget leaves the
// main window; the item is not deleted, as this object still answers its name.
HRESULT CFxAcadToolbar::Delete() {
    return OnToolbar([&] {
        CFxUIGroup* group = m_toolbar->GetGroup();
        // A toolbar that has already left its group may name no group; the parent collection's
        // list is then tried. If neither yields a list, the widget is still removed.
        CFxUIToolbarItemCollection* holder = group ? group->GetToolbars() : nullptr;
        if (!holder && m_parent)
            holder = m_parent->GetToolbars();
        if (holder)
            holder->Remove(m_toolbar);
        if (CFxUI* ui = FxAcadMenuModel())
            ui->RemoveToolbarWidget(m_toolbar);
        return S_OK;
    });
}

// The tag is the UID of the model toolbar, and this class offers no setter for it.
HRESULT CFxAcadToolbar::get_TagString(BSTR* bstrTag) {
    if (!bstrTag)
        return E_INVALIDARG;
    return OnToolbar([&] {
        *bstrTag = FxAcadBstr(m_toolbar->GetUID());
        return S_OK;
    });
}
