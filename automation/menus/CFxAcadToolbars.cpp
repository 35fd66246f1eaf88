/*
 * Serves the toolbars of one group as a collection over the model's list. Item and Add bind a
 * wrapper to a model toolbar and keep it in m_cache with one reference, so later requests find the
 * same object. Erase notices from the model watch remove entries whose toolbar was deleted. On
 * final release the run-time toolbars in the cache are deleted from the model, while the others
 * just lose their wrapper.
 */
#include "CFxAcadToolbars.h"

#include "CFxAcadMenuGroup.h"
#include "CFxAcadToolbar.h"
#include "CFxUIToolbarItemImpl.h"
#include "FxAcadMenuSupport.h"
#include "FxItemLookup.h"

HRESULT CFxAcadToolbars::FinalConstruct() {
    CFxAcadMenuModelWatch::Instance().Listen(this);
    return S_OK;
}

// Run-time toolbars may live in any group's list and have no widget yet: each one leaves the
// list that holds it before it is deleted, and no other toolbar is touched.
void CFxAcadToolbars::FinalRelease() {
    // Listening stops and the cache is moved to a local map first, because the deletions below
    // would otherwise change the map during the loop.
    CFxAcadMenuModelWatch::Instance().Forget(this);
    Cache cache;
    cache.swap(m_cache);
    for (auto& entry : cache) {
        entry.second->SetParent(nullptr);
        auto* item = dynamic_cast<CFxUIToolbarItemImpl*>(entry.first);
        // A failure for one toolbar is not passed on, and the loop goes on to the next.
        if (item && item->IsRuntime())
            FxAcadMenuGuarded([&] {
                RemoveRuntimeToolbar(item);
                return S_OK;
            });
        // The wrapper is released after its toolbar is deleted: it is still listening then and can
        // clear its own pointer.
        entry.second->Release();
    }
}

void CFxAcadToolbars::RemoveRuntimeToolbar(CFxUIToolbarItem* toolbar) {
    // The toolbar is asked for its group, since it need not be in the list this collection serves.
    CFxUIGroup* group = toolbar->GetGroup();
    if (CFxUIToolbarItemCollection* holder = group ? group->GetToolbars() : nullptr)
        holder->Remove(toolbar);
    // Deletion goes through the model when there is one; otherwise the toolbar is deleted
    // directly.
    if (CFxUI* ui = FxAcadMenuModel())
        ui->DeleteToolbarItem(toolbar);
    else
        delete toolbar;
}

void CFxAcadToolbars::ToolbarItemErased(CFxUIToolbarItem* item) {
    const auto found = m_cache.find(item);
    if (found == m_cache.end())
        return;
    CComObject<CFxAcadToolbar>* wrapper = found->second;
    // Dropping the entry also keeps a later toolbar at the same address from being given this old
    // wrapper.
    m_cache.erase(found);
    wrapper->SetToolbarItem(nullptr);
    wrapper->SetParent(nullptr);
    wrapper->Release();
}

HRESULT CFxAcadToolbars::Item(VARIANT Index, IAcadToolbar** pItem) {
    if (!pItem)
        return E_INVALIDARG;
    return FxAcadMenuGuarded([&] {
        CFxUIToolbarItem* toolbar = nullptr;
        *pItem = nullptr;
        HRESULT hr = FxAcadLookUpIn(Index, m_toolbars, &toolbar);
        if (FAILED(hr))
            return hr;
        CComObject<CFxAcadToolbar>* wrapper = nullptr;
        const auto found = m_cache.find(toolbar);
        if (found != m_cache.end()) {
            wrapper = found->second;
        } else {
            hr = CComObject<CFxAcadToolbar>::CreateInstance(&wrapper);
            if (FAILED(hr))
                return hr;
            // CreateInstance leaves the count at zero, so this becomes the cache's reference;
            // QueryInterface below adds the caller's.
            wrapper->AddRef();
            m_cache[toolbar] = wrapper;
        }
        wrapper->SetToolbarItem(toolbar);
        wrapper->SetParent(this);
        return wrapper->QueryInterface(IID_IAcadToolbar, reinterpret_cast<void**>(pItem));
    });
}

HRESULT CFxAcadToolbars::get__NewEnum(IUnknown** pVal) {
    // Works from the cached wrappers, not from the model's list that get_Count reads.
    return FxAcadMenuEnumerate(m_cache, pVal);
}

HRESULT CFxAcadToolbars::get_Count(LONG* pVal) {
    if (!pVal)
        return E_INVALIDARG;
    // Without a list the call fails, so a client can tell a missing list from an empty one.
    if (!m_toolbars)
        return E_FAIL;
    return FxAcadMenuGuarded([&] {
        *pVal = m_toolbars->GetCount();
        return S_OK;
    });
}

HRESULT CFxAcadToolbars::get_Application(IAcadApplication** pAppObj) {
    return FxAcadMenuApplication(pAppObj);
}

HRESULT CFxAcadToolbars::get_Parent(IAcadMenuGroup** pParent) {
    if (!pParent)
        return E_INVALIDARG;
    *pParent = nullptr;
    if (!m_parent)
        return E_FAIL;
    return m_parent->QueryInterface(IID_IAcadMenuGroup, reinterpret_cast<void**>(pParent));
}

HRESULT CFxAcadToolbars::get_LargeButtons(VARIANT_BOOL*) {
    return E_NOTIMPL;
}

HRESULT CFxAcadToolbars::put_LargeButtons(VARIANT_BOOL) {
    return E_NOTIMPL;
}

// The new toolbar joins the model only: its widget comes when the model next builds the
// toolbars of its groups.
HRESULT CFxAcadToolbars::Add(BSTR ToolbarName, IAcadToolbar** pToolbar) {
    if (!pToolbar)
        return E_INVALIDARG;
    *pToolbar = nullptr;
    if (!m_toolbars)
        return E_FAIL;
    return FxAcadMenuGuarded([&] {
        CComObject<CFxAcadToolbar>* wrapper = nullptr;
        HRESULT hr = CComObject<CFxAcadToolbar>::CreateInstance(&wrapper);
        if (FAILED(hr))
            return hr;
        // Holds the new wrapper, whose count starts at zero, until the cache and the caller have
        // their references; on an early return it destroys the wrapper.
        CComPtr<IUnknown> keep(wrapper->GetUnknown());
        hr = wrapper->QueryInterface(IID_IAcadToolbar, reinterpret_cast<void**>(pToolbar));
        if (FAILED(hr))
            return hr;
        // The model toolbar is created after the steps that can return an error, so those leave
        // the group's list unchanged.
        auto* toolbar = new CFxUIRuntimeToolbarItemImpl;
        toolbar->SetName(FxAcadString(ToolbarName));
        m_toolbars->Add(toolbar);
        wrapper->AddRef();
        // The cache entry is also what lets FinalRelease find this run-time toolbar and delete it,
        // even after the toolbar's own Delete took it off the list.
        m_cache[toolbar] = wrapper;
        wrapper->SetToolbarItem(toolbar);
        wrapper->SetParent(this);
        return S_OK;
    });
}
