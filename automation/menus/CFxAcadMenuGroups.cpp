#include "CFxAcadMenuGroups.h"

#include "CFxAcadApplication.h"
#include "CFxAcadMenuGroup.h"
#include "FxAcadMenuSupport.h"
#include "FxErrorDescription.h"
#include "FxItemLookup.h"
#include "FxOpenFailure.h"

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

// A group by its name or its position in name order.
HRESULT CFxAcadMenuGroups::Item(VARIANT Index, IAcadMenuGroup** pItem) {
    if (!pItem)
        return E_INVALIDARG;
    *pItem = nullptr;
    return FxAcadMenuGuarded([&]() -> HRESULT {
        CFxUIGroup* group = nullptr;
        const HRESULT found = FxLookUpItem(
            Index,
            [&](const std::u16string& name) {
                ForEachGroup(FxAcadMenuModel(), [&](CFxUIGroup* current, int) {
                    if (current->GetName().compare(CFxString(name)) == 0)
                        group = current;
                    return !group;
                });
                return group != nullptr;
            },
            [&](long position) {
                ForEachGroup(FxAcadMenuModel(), [&](CFxUIGroup* current, int at) {
                    if (at == position)
                        group = current;
                    return !group && at < position;
                });
                return group != nullptr;
            });
        if (FAILED(found))
            return found;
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
        if (!ui)
            return E_FAIL;
        const CFxString file = FxAcadString(MenuFileName);
        if (file.isEmpty())
            return FxReportError(E_INVALIDARG, u"no file name was given");
        CFxUIGroup* loaded = nullptr;
        if (ui->LoadFile(file, loaded))
            return S_OK;
        // The file and the reason, whatever the loader made of it.
        const QString reason = FxFileOpenReason(file.toQString());
        return FxReportError(
            E_FAIL,
            FxOpenFailureText(file.toQString(),
                              reason.isEmpty()
                                  ? QStringLiteral("it is no customization or menu file that can be read")
                                  : reason)
                .toStdU16String());
    });
}
