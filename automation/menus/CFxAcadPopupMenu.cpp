/*
 * Puts an automation object in front of one model menu item and turns client calls into reads and
 * edits of that item and its sub-items. Calls that fail without an item run through WithItem.
 * Entries are handed out through wrappers cached in m_items under their model pointer: WrapperOf
 * fills the cache on lookup and AddEntry on insertion, and both watch the entry so that
 * MenuItemErased can drop it when the model deletes it. The cache owns one reference to each
 * wrapper, given back by Forget or FinalRelease.
 */
#include "CFxAcadPopupMenu.h"

#include "CFxAcadApplication.h"
#include "CFxAcadPopupMenuItem.h"
#include "CFxSystemServices.h"
#include "CFxUICOMMenuItemImpl.h"
#include "FxItemLookup.h"

#include <memory>

namespace {

// Automation expects VARIANT_TRUE, which is -1; a plain bool conversion would give 1 and fail a
// client's comparison with VARIANT_TRUE.
VARIANT_BOOL ToVariantBool(bool value) {
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

// Whether any group's context menus hold a menu with that UID.
bool IsContextMenu(const CFxString& uid) {
    CFxSystemServices* services = GetFxSystemServices();
    CFxUI* ui = services ? services->GetUI() : nullptr;
    // The iterator is owned here and freed on either return; without services or a model it is
    // null, the loop is skipped and the answer is false.
    std::unique_ptr<CFxUIGroupIterator> groups(ui ? ui->GetGroups() : nullptr);
    for (; groups && !groups->IsDone(); groups->Next()) {
        CFxUIGroup* group = groups->GetCurrent();
        if (group && FxAcadFindMenuByUID(group->GetContextMenus(), uid))
            return true;
    }
    return false;
}

} // namespace

CFxAcadPopupMenu::~CFxAcadPopupMenu() {
    // Unbinding also ends the watch, so the model is not left with a listener that no longer
    // exists.
    SetMenuItem(nullptr);
}

void CFxAcadPopupMenu::SetMenuItem(CFxUIMenuItem* item) {
    if (item == m_item)
        return;
    // The watch moves with the binding, and the old item has to be unwatched before its pointer is
    // overwritten.
    Unwatch(m_item);
    m_item = item;
    Watch(m_item);
}

void CFxAcadPopupMenu::SetParent(IDispatch* parent, bool keep) {
    m_parent = parent;
    m_keptParent = keep ? parent : nullptr;
}

// The entry wrappers that clients still hold no longer reach this menu.
void CFxAcadPopupMenu::FinalRelease() {
    // Swapping the cache out first leaves m_items empty, so a Forget that arrives while the
    // wrappers are being released finds nothing to release twice.
    std::map<CFxUIMenuItem*, ItemWrapper*> items;
    items.swap(m_items);
    for (auto& entry : items) {
        Unwatch(entry.first);
        // The parent link is cleared before Release, which may destroy the wrapper; a wrapper that
        // a client still holds then answers Parent with E_FAIL.
        entry.second->SetParent(nullptr);
        entry.second->Release();
    }
    // This can destroy the menu that made this submenu, so it comes after this menu's own
    // clean-up.
    m_keptParent.Release();
}

void CFxAcadPopupMenu::MenuItemErased(CFxUIMenuItem* item) {
    // The deleted item may be the menu itself or one of its entries; Forget ignores an item that
    // has no wrapper here.
    if (item == m_item)
        SetMenuItem(nullptr);
    Forget(item);
}

void CFxAcadPopupMenu::Forget(CFxUIMenuItem* entry) {
    const auto found = m_items.find(entry);
    if (found == m_items.end())
        return;
    // The wrapper is copied out because erase invalidates the iterator. It is unbound before
    // Release, since a client may keep it alive after the cache lets go.
    ItemWrapper* wrapper = found->second;
    m_items.erase(found);
    Unwatch(entry);
    wrapper->SetMenuItem(nullptr);
    wrapper->Release();
}

template <class Body> HRESULT CFxAcadPopupMenu::WithItem(Body body) {
    return FxAcadMenuGuardedOn(m_item, body);
}

HRESULT CFxAcadPopupMenu::WrapperOf(CFxUIMenuItem* entry, ItemWrapper** wrapper) {
    bool made = false;
    const HRESULT hr = FxAcadMenuCachedWrapper(m_items, entry, wrapper, &made);
    // A cached wrapper is already watched and bound, so only a newly made one goes through the
    // steps below.
    if (FAILED(hr) || !made)
        return hr;
    Watch(entry);
    (*wrapper)->SetMenuItem(entry);
    (*wrapper)->SetParent(this);
    return S_OK;
}

HRESULT CFxAcadPopupMenu::AddEntry(unsigned short position, CFxUIMenuItem* entry, ItemWrapper** wrapper) {
    // Takes ownership of the entry at once, so callers free nothing: each failure before the
    // release below deletes it.
    std::unique_ptr<CFxUIMenuItem> owned(entry);
    CFxUIMenuItemCollection* entries = m_item->GetSubItems();
    if (!entries)
        return E_FAIL;
    // The wrapper is created before the menu is touched, so a failed creation leaves the menu
    // unchanged.
    ItemWrapper* made = nullptr;
    const HRESULT hr = ItemWrapper::CreateInstance(&made);
    if (FAILED(hr))
        return hr;
    // An anchor puts the entry right after it; past the end the entry is appended.
    CFxUIMenuItem* anchor = entries->GetItem(position);
    // Positions count from 0: in a menu A, B, C, position 1 gives A, B, new, C, and position 3
    // finds no anchor and appends.
    const bool placed = anchor ? entries->InsertAfter(anchor, entry) : entries->Add(entry);
    if (!placed) {
        // CreateInstance returns an object with a reference count of zero, so this pair takes it
        // to one and back, which destroys the unused wrapper.
        made->AddRef();
        made->Release();
        return E_FAIL;
    }
    // The menu's collection holds the entry from here on; deleting it here as well would leave a
    // dangling pointer in the model.
    owned.release();
    // This is the cache's own reference, which Forget or FinalRelease gives back.
    made->AddRef();
    m_items[entry] = made;
    Watch(entry);
    made->SetMenuItem(entry);
    made->SetParent(this);
    *wrapper = made;
    return S_OK;
}

template <class Out, class Body>
HRESULT CFxAcadPopupMenu::AtPosition(const VARIANT& index, Out** out, Body body) {
    // WithItem is a template and cannot be passed as an argument itself, so a generic lambda
    // carries it to the helper.
    const auto guard = [this](auto guarded) { return WithItem(guarded); };
    return FxAcadMenuInsertAt(index, out, guard, body);
}

HRESULT CFxAcadPopupMenu::AddItemEntry(unsigned short position, CFxUIMenuItem* entry,
                                       IAcadPopupMenuItem** out) {
    ItemWrapper* wrapper = nullptr;
    const HRESULT hr = AddEntry(position, entry, &wrapper);
    if (FAILED(hr))
        return hr;
    // QueryInterface adds the client's reference beside the cache's, so the client may release its
    // pointer without emptying the cache.
    return wrapper->QueryInterface(IID_IAcadPopupMenuItem, reinterpret_cast<void**>(out));
}

// An entry by its label or its position.
HRESULT CFxAcadPopupMenu::Item(VARIANT Index, IAcadPopupMenuItem** pItem) {
    if (!pItem)
        return E_INVALIDARG;
    *pItem = nullptr;
    return WithItem([&]() -> HRESULT {
        CFxUIMenuItem* entry = nullptr;
        if (const HRESULT found = FxAcadLookUpIn(Index, m_item->GetSubItems(), &entry); FAILED(found))
            return found;
        ItemWrapper* wrapper = nullptr;
        const HRESULT hr = WrapperOf(entry, &wrapper);
        if (FAILED(hr))
            return hr;
        return wrapper->QueryInterface(IID_IAcadPopupMenuItem, reinterpret_cast<void**>(pItem));
    });
}

HRESULT CFxAcadPopupMenu::get__NewEnum(IUnknown** pVal) {
    if (pVal)
        *pVal = nullptr;
    std::map<CFxUIMenuItem*, IDispatch*> snapshot;
    // Only wrappers already cached by Item or an Add call are collected, and the map sorts them by
    // pointer, not by their place in the menu.
    for (auto& entry : m_items)
        snapshot[entry.first] = static_cast<IDispatch*>(static_cast<IAcadPopupMenuItem*>(entry.second));
    return FxAcadEnumerateCache(snapshot, pVal);
}

HRESULT CFxAcadPopupMenu::get_Count(LONG* pVal) {
    if (!pVal)
        return E_INVALIDARG;
    *pVal = 0;
    // A menu without an item counts 0 entries and succeeds, which is why this member does not go
    // through WithItem.
    if (!m_item)
        return S_OK;
    return FxAcadMenuGuarded([&]() -> HRESULT {
        CFxUIMenuItemCollection* entries = m_item->GetSubItems();
        *pVal = entries ? entries->GetCount() : 0;
        return S_OK;
    });
}

HRESULT CFxAcadPopupMenu::get_Application(IAcadApplication** pAppObj) {
    if (!pAppObj)
        return E_INVALIDARG;
    return CFxAcadApplication::GetProcessApplication(pAppObj);
}

HRESULT CFxAcadPopupMenu::get_Parent(IDispatch** pParent) {
    if (!pParent)
        return E_INVALIDARG;
    *pParent = nullptr;
    if (!m_parent)
        return E_FAIL;
    return m_parent->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(pParent));
}

HRESULT CFxAcadPopupMenu::get_Name(BSTR* bstrName) {
    if (!bstrName)
        return E_INVALIDARG;
    return WithItem([&]() -> HRESULT {
        *bstrName = FxAcadBstr(m_item->GetName());
        return S_OK;
    });
}

HRESULT CFxAcadPopupMenu::put_Name(BSTR bstrName) {
    return WithItem([&]() -> HRESULT {
        m_item->SetName(FxAcadString(bstrName));
        return S_OK;
    });
}

HRESULT CFxAcadPopupMenu::get_NameNoMnemonic(BSTR* bstrName) {
    if (!bstrName)
        return E_INVALIDARG;
    return WithItem([&]() -> HRESULT {
        *bstrName = FxAcadBstr(FxAcadWithoutMnemonics(m_item->GetName()));
        return S_OK;
    });
}

HRESULT CFxAcadPopupMenu::get_ShortcutMenu(VARIANT_BOOL* bFlag) {
    if (!bFlag)
        return E_INVALIDARG;
    // The menu is looked up by its UID in each group's context menus, not by comparing item
    // pointers.
    return WithItem([&]() -> HRESULT {
        *bFlag = ToVariantBool(IsContextMenu(m_item->GetUID()));
        return S_OK;
    });
}

HRESULT CFxAcadPopupMenu::get_OnMenuBar(VARIANT_BOOL* bFlag) {
    if (!bFlag)
        return E_INVALIDARG;
    return WithItem([&]() -> HRESULT {
        *bFlag = ToVariantBool(FxAcadFindMenuByUID(FxAcadMenuBarMenus(), m_item->GetUID()) != nullptr);
        return S_OK;
    });
}

HRESULT CFxAcadPopupMenu::AddMenuItem(VARIANT Index, BSTR Label, BSTR Macro, IAcadPopupMenuItem** pItem) {
    return AtPosition(Index, pItem, [&](unsigned short position) -> HRESULT {
        auto* entry = new CFxUICOMMenuItemImpl;
        entry->SetName(FxAcadString(Label));
        // A new entry may come without a definition; the macro is then dropped and the entry is
        // still added.
        if (CFxUIItemDefinition* definition = entry->GetDefinition())
            definition->SetCommand(FxAcadString(Macro));
        return AddItemEntry(position, entry, pItem);
    });
}

// The out pointer is checked before anything is added, so a refused call leaves the menu as it was.
HRESULT CFxAcadPopupMenu::AddSubMenu(VARIANT Index, BSTR Label, IAcadPopupMenu** pMenu) {
    return AtPosition(Index, pMenu, [&](unsigned short position) -> HRESULT {
        CComObject<CFxAcadPopupMenu>* subMenu = nullptr;
        HRESULT hr = CComObject<CFxAcadPopupMenu>::CreateInstance(&subMenu);
        if (FAILED(hr))
            return hr;
        // Holds the new object, which starts without references, so that an early return destroys
        // it.
        CComPtr<IUnknown> keep(subMenu->GetUnknown());
        auto* entry = new CFxUICOMMenuItemImpl;
        entry->SetName(FxAcadString(Label));
        // A submenu runs no command of its own.
        entry->SetDefinition(nullptr);
        ItemWrapper* wrapper = nullptr;
        hr = AddEntry(position, entry, &wrapper);
        if (FAILED(hr))
            return hr;
        // The submenu object binds to the same model item as the cached entry wrapper, so edits
        // through either one reach the same entry.
        subMenu->SetMenuItem(entry);
        // The submenu keeps this menu alive, while this menu caches only the entry wrapper and not
        // the submenu object, so the two do not form a reference cycle.
        subMenu->SetParent(static_cast<IDispatch*>(static_cast<IAcadPopupMenu*>(this)), true);
        return subMenu->QueryInterface(IID_IAcadPopupMenu, reinterpret_cast<void**>(pMenu));
    });
}

HRESULT CFxAcadPopupMenu::AddSeparator(VARIANT Index, IAcadPopupMenuItem** pItem) {
    return AtPosition(Index, pItem, [&](unsigned short position) -> HRESULT {
        auto* entry = new CFxUICOMMenuItemImpl;
        entry->MakeSeparator();
        return AddItemEntry(position, entry, pItem);
    });
}

HRESULT CFxAcadPopupMenu::InsertInMenuBar(VARIANT Index) {
    unsigned short position = 0;
    // The index is converted before the item is checked, so a bad index is reported even when the
    // menu has lost its item.
    const HRESULT converted = FxAcadMenuPosition(Index, &position);
    if (FAILED(converted))
        return converted;
    return WithItem([&]() -> HRESULT {
        CFxUIMenuItemCollection* bar = FxAcadMenuBarMenus(true);
        if (!bar)
            return E_FAIL;
        // An anchor puts the menu right after it; past the end the menu goes first.
        bar->InsertAfter(bar->GetItem(position), m_item);
        // The calls above change only the model's collection; the rebuild follows so that it works
        // from the new order.
        FxAcadRebuildMenuBar();
        return S_OK;
    });
}

HRESULT CFxAcadPopupMenu::RemoveFromMenuBar() {
    return WithItem([&]() -> HRESULT {
        CFxUIMenuItemCollection* bar = FxAcadMenuBarMenus(true);
        if (!bar)
            return E_FAIL;
        bar->Remove(m_item);
        FxAcadRebuildMenuBar();
        return S_OK;
    });
}

HRESULT CFxAcadPopupMenu::get_TagString(BSTR* bstrTag) {
    if (!bstrTag)
        return E_INVALIDARG;
    return WithItem([&]() -> HRESULT {
        *bstrTag = FxAcadBstr(m_item->GetUID());
        return S_OK;
    });
}
