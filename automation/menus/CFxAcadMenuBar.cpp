/*
 * Gives automation clients the menus of the model's menu bar as wrappers that are made on demand
 * and reused. Item finds the menu, takes its wrapper from the cache and, for a new one, binds it
 * and starts watching the menu. The cache holds one reference to each wrapper until the model
 * erases the menu or the menu bar itself is released.
 */
#include "CFxAcadMenuBar.h"

#include "CFxAcadApplication.h"
#include "CFxAcadPopupMenu.h"
#include "FxItemLookup.h"

HRESULT CFxAcadMenuBar::Create(IDispatch** menuBar) {
    return FxCreateAndQuery<CComObject<CFxAcadMenuBar>>(IID_IDispatch, reinterpret_cast<void**>(menuBar));
}

void CFxAcadMenuBar::FinalRelease() {
    std::map<CFxUIMenuItem*, CComObject<CFxAcadPopupMenu>*> cache;
    // The cache is emptied before anything is released, so that a call back into this object finds
    // no half-released entry.
    cache.swap(m_cache);
    for (auto& entry : cache) {
        Unwatch(entry.first);
        entry.second->Release();
    }
    CFxAcadApplication::ForgetChild(static_cast<IDispatch*>(static_cast<IAcadMenuBar*>(this)));
}

void CFxAcadMenuBar::MenuItemErased(CFxUIMenuItem* item) {
    const auto found = m_cache.find(item);
    if (found == m_cache.end())
        return;
    CComObject<CFxAcadPopupMenu>* wrapper = found->second;
    m_cache.erase(found);
    // Unbound before the release, because a client may still hold the wrapper after the cache's
    // reference is gone.
    wrapper->SetMenuItem(nullptr);
    wrapper->Release();
}

// A menu by its name or its position on the bar; a null out pointer is refused before anything is
// looked up.
HRESULT CFxAcadMenuBar::Item(VARIANT Index, IAcadPopupMenu** pItem) {
    if (!pItem)
        return E_INVALIDARG;
    *pItem = nullptr;
    return FxAcadMenuGuarded([&]() -> HRESULT {
        CFxUIMenuItem* menu = nullptr;
        if (const HRESULT hr = FxAcadLookUpIn(Index, FxAcadMenuBarMenus(), &menu); FAILED(hr))
            return hr;
        CComObject<CFxAcadPopupMenu>* wrapper = nullptr;
        bool made = false;
        const HRESULT hr = FxAcadMenuCachedWrapper(m_cache, menu, &wrapper, &made);
        if (FAILED(hr))
            return hr;
        // A wrapper that was already in the cache was bound and watched when it was made.
        if (made) {
            wrapper->SetMenuItem(menu);
            Watch(menu);
        }
        return wrapper->QueryInterface(IID_IAcadPopupMenu, reinterpret_cast<void**>(pItem));
    });
}

HRESULT CFxAcadMenuBar::get__NewEnum(IUnknown** pVal) {
    if (pVal)
        *pVal = nullptr;
    std::map<CFxUIMenuItem*, IDispatch*> snapshot;
    for (auto& entry : m_cache)
        snapshot[entry.first] = static_cast<IDispatch*>(static_cast<IAcadPopupMenu*>(entry.second));
    return FxAcadEnumerateCache(snapshot, pVal);
}

HRESULT CFxAcadMenuBar::get_Count(LONG* pVal) {
    if (!pVal)
        return E_INVALIDARG;
    CFxUIMenuItemCollection* bar = FxAcadMenuBarMenus();
    *pVal = bar ? bar->GetCount() : 0;
    return S_OK;
}

HRESULT CFxAcadMenuBar::get_Application(IAcadApplication** pAppObj) {
    // Null gives E_POINTER here, not the E_INVALIDARG of Item and get_Count; get_Parent answers
    // the same way.
    if (!pAppObj)
        return E_POINTER;
    return CFxAcadApplication::GetProcessApplication(pAppObj);
}

HRESULT CFxAcadMenuBar::get_Parent(IAcadApplication** pParent) {
    return get_Application(pParent);
}
