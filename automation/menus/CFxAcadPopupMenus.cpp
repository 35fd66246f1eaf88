/*
 * Serves the pull-down menus of one group as a COM collection over a menu list it does not own.
 * Create binds the list and the group; Item and Add then enter a wrapper for a menu in m_cache and
 * pass it out through HandOut. The cache holds one reference per wrapper, and MenuItemErased drops
 * the wrapper when its menu is deleted. The menu bar methods change the bar's own list and then
 * rebuild the bar. FinalRelease empties the cache and deletes the run-time menus found in it.
 */
#include "CFxAcadPopupMenus.h"

#include "CFxAcadApplication.h"
#include "CFxAcadPopupMenu.h"
#include "CFxSystemServices.h"
#include "CFxUICOMMenuItemImpl.h"
#include "FxErrorDescription.h"
#include "FxItemLookup.h"

#include <memory>

namespace {

CFxUI* UIManager() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetUI() : nullptr;
}

// Takes the menu off every workspace's menu bar; true when one held it.
bool LeaveWorkspaces(CFxUI* ui, CFxUIMenuItem* menu) {
    bool held = false;
    // The iterator is owned here. Without a UI it is null, the loop never starts and the answer is
    // false.
    std::unique_ptr<CFxUIIterator<CFxUIWorkspace>> workspaces(ui ? ui->GetWorkspaces() : nullptr);
    for (; workspaces && !workspaces->IsDone(); workspaces->Next()) {
        CFxUIWorkspace* workspace = workspaces->GetCurrent();
        CFxUIMenuItemCollection* shown = workspace ? workspace->GetMenus() : nullptr;
        // Remove is repeated until it finds nothing, so a menu listed twice in one workspace
        // leaves both places.
        while (shown && shown->Remove(menu))
            held = true;
    }
    return held;
}

} // namespace

HRESULT CFxAcadPopupMenus::Create(CFxUIMenuItemCollection* menus, IAcadMenuGroup* group,
                                  CComObject<CFxAcadPopupMenus>** collection) {
    if (!collection)
        return E_POINTER;
    // CreateInstance delivers the object with a reference count of zero; the AddRef below makes it
    // the caller's single reference.
    const HRESULT hr = CComObject<CFxAcadPopupMenus>::CreateInstance(collection);
    if (FAILED(hr))
        return hr;
    (*collection)->AddRef();
    (*collection)->SetMenus(menus);
    (*collection)->SetParent(group);
    return S_OK;
}

void CFxAcadPopupMenus::FinalRelease() {
    std::map<CFxUIMenuItem*, MenuWrapper*> cache;
    // The member map is emptied first, so an erase notice that arrives during the deletions finds
    // no entry and cannot release a wrapper a second time.
    cache.swap(m_cache);
    CFxUI* ui = UIManager();
    bool wasShown = false;
    for (auto& entry : cache) {
        CFxUIMenuItem* menu = entry.first;
        Unwatch(menu);
        entry.second->SetParent(nullptr);
        // The cache also holds menus that Item merely looked up. The cast picks out the class that
        // Add creates; other menus lose their wrapper here and stay in the model.
        auto* own = dynamic_cast<CFxUICOMMenuItemImpl*>(menu);
        if (own) {
            // No list of the model may keep the menu it is about to lose.
            if (m_menus)
                while (m_menus->Remove(own)) {
                }
            // The call stands left of the || on purpose: the other way round, once one menu had
            // been shown, the later ones would no longer be taken off the workspaces.
            wasShown = LeaveWorkspaces(ui, own) || wasShown;
            if (CFxUIMenuItemCollection* entries = own->GetSubItems())
                entries->Clear(false);
        }
        entry.second->Release();
        if (own) {
            if (ui)
                ui->DeleteMenuItem(own);
            else
                delete own;
        }
    }
    // One rebuild after the loop covers all the menus that were removed.
    if (wasShown && ui)
        ui->RebuildMenuBar();
}

// The item serves only as a map key and is not dereferenced, as it is being deleted. A wrapper
// that a client still holds lives on without a menu.
void CFxAcadPopupMenus::MenuItemErased(CFxUIMenuItem* item) {
    const auto found = m_cache.find(item);
    if (found == m_cache.end())
        return;
    MenuWrapper* wrapper = found->second;
    m_cache.erase(found);
    wrapper->SetMenuItem(nullptr);
    wrapper->Release();
}

// Gives the cache its own reference and starts the watch that FinalRelease ends with Unwatch. The
// menu must not be cached yet: overwriting an entry would lose the reference to the old wrapper.
void CFxAcadPopupMenus::Enter(CFxUIMenuItem* menu, MenuWrapper* wrapper) {
    wrapper->AddRef();
    m_cache[menu] = wrapper;
    Watch(menu);
}

HRESULT CFxAcadPopupMenus::HandOut(MenuWrapper* wrapper, CFxUIMenuItem* menu, IAcadPopupMenu** out) {
    wrapper->SetMenuItem(menu);
    wrapper->SetParent(static_cast<IDispatch*>(static_cast<IAcadPopupMenus*>(this)));
    // QueryInterface adds the caller's reference, separate from the one the cache holds.
    return wrapper->QueryInterface(IID_IAcadPopupMenu, reinterpret_cast<void**>(out));
}

HRESULT CFxAcadPopupMenus::Item(VARIANT Index, IAcadPopupMenu** pItem) {
    if (!pItem)
        return E_INVALIDARG;
    *pItem = nullptr;
    return FxAcadMenuGuarded([&]() -> HRESULT {
        CFxUIMenuItem* menu = nullptr;
        if (const HRESULT hr = FxAcadLookUpIn(Index, m_menus, &menu); FAILED(hr))
            return hr;
        // A menu that was asked for before gets its existing wrapper, so clients see one object
        // per menu.
        const auto found = m_cache.find(menu);
        MenuWrapper* wrapper = found == m_cache.end() ? nullptr : found->second;
        if (!wrapper) {
            const HRESULT hr = MenuWrapper::CreateInstance(&wrapper);
            if (FAILED(hr))
                return hr;
            Enter(menu, wrapper);
        }
        return HandOut(wrapper, menu, pItem);
    });
}

HRESULT CFxAcadPopupMenus::get__NewEnum(IUnknown** pVal) {
    if (pVal)
        *pVal = nullptr;
    // The snapshot carries the cached wrappers, while get_Count reads the group's list: with five
    // menus of which two were fetched, it has two entries and the count is five. The map is
    // ordered by pointer, not by menu position.
    std::map<CFxUIMenuItem*, IDispatch*> snapshot;
    for (auto& entry : m_cache)
        snapshot[entry.first] = static_cast<IDispatch*>(static_cast<IAcadPopupMenu*>(entry.second));
    return FxAcadEnumerateCache(snapshot, pVal);
}

HRESULT CFxAcadPopupMenus::get_Count(LONG* pVal) {
    if (!pVal)
        return E_INVALIDARG;
    *pVal = m_menus ? m_menus->GetCount() : 0;
    return S_OK;
}

HRESULT CFxAcadPopupMenus::get_Application(IAcadApplication** pAppObj) {
    if (!pAppObj)
        return E_INVALIDARG;
    return CFxAcadApplication::GetProcessApplication(pAppObj);
}

HRESULT CFxAcadPopupMenus::get_Parent(IAcadMenuGroup** pParent) {
    if (!pParent)
        return E_INVALIDARG;
    *pParent = nullptr;
    // The group is held without a reference, so the null test is the only check before use.
    if (!m_parent)
        return E_FAIL;
    return m_parent->QueryInterface(IID_IAcadMenuGroup, reinterpret_cast<void**>(pParent));
}

HRESULT CFxAcadPopupMenus::Add(BSTR MenuName, IAcadPopupMenu** pMenu) {
    if (!pMenu)
        return E_INVALIDARG;
    *pMenu = nullptr;
    if (!m_menus)
        return E_FAIL;
    return FxAcadMenuGuarded([&]() -> HRESULT {
        MenuWrapper* wrapper = nullptr;
        // The wrapper is made before the menu, so a failure here leaves the group untouched.
        const HRESULT hr = MenuWrapper::CreateInstance(&wrapper);
        if (FAILED(hr))
            return hr;
        // The unique_ptr frees the menu if the list refuses it or an exception passes; release()
        // below ends that ownership once the list has accepted it.
        auto menu = std::make_unique<CFxUICOMMenuItemImpl>();
        menu->SetName(FxAcadString(MenuName));
        // The group's top-level list gives the menu a new UID and its group.
        if (!m_menus->Add(menu.get())) {
            // The wrapper still has a count of zero. Going from 0 to 1 and back to 0 makes it
            // destroy itself.
            wrapper->AddRef();
            wrapper->Release();
            return E_FAIL;
        }
        CFxUIMenuItem* added = menu.release();
        Enter(added, wrapper);
        return HandOut(wrapper, added, pMenu);
    });
}

// Puts an existing menu of the group on the bar. An unknown name counts as success and changes
// nothing, whereas an index that cannot be converted fails before any lookup.
HRESULT CFxAcadPopupMenus::InsertMenuInMenuBar(BSTR MenuName, VARIANT Index) {
    unsigned short position = 0;
    const HRESULT converted = FxAcadMenuPosition(Index, &position);
    if (FAILED(converted))
        return converted;
    return FxAcadMenuGuarded([&]() -> HRESULT {
        CFxUIMenuItem* menu = FxAcadFindMenuNamed(m_menus, FxAcadString(MenuName));
        if (!menu)
            return S_OK;
        CFxUIMenuItemCollection* bar = FxAcadMenuBarMenus(true);
        if (!bar)
            return E_FAIL;
        // An anchor puts the menu right after it; past the end the menu goes first.
        bar->InsertAfter(bar->GetItem(position), menu);
        FxAcadRebuildMenuBar();
        return S_OK;
    });
}

// The index is looked up among the menus on the bar, not in the group. The menu leaves the bar
// alone: it stays in the group's list, and its cached wrapper stays valid.
HRESULT CFxAcadPopupMenus::RemoveMenuFromMenuBar(VARIANT Index) {
    return FxAcadMenuGuarded([&]() -> HRESULT {
        CFxUIMenuItemCollection* bar = FxAcadMenuBarMenus(true);
        // A menu that is not on the bar is already off it.
        CFxUIMenuItem* menu = nullptr;
        const HRESULT found = FxAcadLookUpIn(Index, bar, &menu);
        if (found == DISP_E_BADINDEX) {
            FxTakeErrorDescription();
            return S_OK;
        }
        if (FAILED(found))
            return found;
        bar->Remove(menu);
        FxAcadRebuildMenuBar();
        return S_OK;
    });
}
