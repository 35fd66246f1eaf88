#include "CFxAcadMenuGroups.h"

#include "CFxAcadApplication.h"
#include "CFxAcadMenuGroup.h"
#include "FxAcadMenuSupport.h"
#include "FxItemLookup.h"

#include <memory>

namespace {

// The model's groups in name order.
template <class Visit> void ForEachGroup(CFxUI* ui, Visit visit) {
    std::unique_ptr<CFxUIGroupIterator> groups(ui ? ui->GetGroups() : nullptr);
    for (int position = 0; groups && !groups->IsDone(); groups->Next(), ++position)
        if (!visit(groups->GetCurrent(), position))
            return;
}

} // namespace

HRESULT CFxAcadMenuGroups::Create(IDispatch** menuGroups) {
    return FxCreateAndQuery<CComObject<CFxAcadMenuGroups>>(IID_IDispatch,
                                                           reinterpret_cast<void**>(menuGroups));
}

HRESULT CFxAcadMenuGroups::FinalConstruct() {
    CFxAcadMenuModelWatch::Instance().Listen(this);
    return S_OK;
}

// The group wrappers keep the cache's reference until the process ends: a wrapper and the menu
// and toolbar collections it owns stay bound to the model, and follow its deletions, for as long
// as clients may hold any of them. Only their parent goes.
void CFxAcadMenuGroups::FinalRelease() {
    CFxAcadMenuModelWatch::Instance().Forget(this);
    CFxAcadApplication::ForgetChild(static_cast<IDispatch*>(static_cast<IAcadMenuGroups*>(this)));
    for (auto& entry : m_cache)
        entry.second->SetParent(nullptr);
    m_cache.clear();
}

// The deleted group's wrapper leaves the cache, so that a group made later at the same address
// gets a wrapper of its own; the wrapper keeps its reference, unbound.
void CFxAcadMenuGroups::GroupErased(CFxUIGroup* group) {
    const auto found = m_cache.find(group);
    if (found == m_cache.end())
        return;
    CComObject<CFxAcadMenuGroup>* wrapper = found->second;
    m_cache.erase(found);
    wrapper->SetGroup(nullptr);
    wrapper->SetParent(nullptr);
}

HRESULT CFxAcadMenuGroups::Item(VARIANT Index, IAcadMenuGroup** pItem) {
    const auto guard = [](auto body) { return FxAcadMenuGuarded(body); };
    return FxAcadMenuItemAt(Index, pItem, guard, [&](unsigned short position) -> HRESULT {
        CFxUIGroup* group = nullptr;
        ForEachGroup(FxAcadMenuModel(), [&](CFxUIGroup* current, int at) {
            if (at == position)
                group = current;
            return !group;
        });
        if (!group)
            return FxReportNoItem(Index);
        CComObject<CFxAcadMenuGroup>* wrapper = nullptr;
        HRESULT hr = FxAcadMenuCachedWrapper(m_cache, group, &wrapper);
        if (FAILED(hr))
            return hr;
        hr = wrapper->QueryInterface(IID_IAcadMenuGroup, reinterpret_cast<void**>(pItem));
        if (SUCCEEDED(hr)) {
            wrapper->SetParent(this);
            wrapper->SetGroup(group);
        }
        return hr;
    });
}

HRESULT CFxAcadMenuGroups::get__NewEnum(IUnknown** pVal) {
    return FxAcadMenuEnumerate(m_cache, pVal);
}

HRESULT CFxAcadMenuGroups::get_Count(LONG* pVal) {
    if (!pVal)
        return E_INVALIDARG;
    return FxAcadMenuGuarded([&] {
        LONG count = 0;
        ForEachGroup(FxAcadMenuModel(), [&](CFxUIGroup*, int) { return ++count, true; });
        *pVal = count;
        return S_OK;
    });
}

HRESULT CFxAcadMenuGroups::get_Application(IAcadApplication** pAppObj) {
    return FxAcadMenuApplication(pAppObj);
}

HRESULT CFxAcadMenuGroups::get_Parent(IAcadApplication** pParent) {
    return get_Application(pParent);
}

// The model reads or imports the file by its suffix; a client reaches the new group through
// Item. A file the model cannot load fails the call, with nothing loaded.
HRESULT CFxAcadMenuGroups::Load(BSTR MenuFileName, VARIANT, IAcadMenuGroup** pMenuGroup) {
    if (!pMenuGroup)
        return E_INVALIDARG;
    *pMenuGroup = nullptr;
    return FxAcadMenuGuarded([&] {
        CFxUI* ui = FxAcadMenuModel();
        CFxUIGroup* loaded = nullptr;
        if (!ui || !ui->LoadFile(FxAcadString(MenuFileName), loaded))
            return E_FAIL;
        return S_OK;
    });
}
