#include "CFxAcadSelectionSets.h"

#include "CFxAcadApplication.h"
#include "CFxAcadSelectionSet.h"
#include "CFxDocument.h"
#include "CKVTSelectionSets.h"
#include "CKVTWrapper.h"
#include "FxAcadApplicationRegistration.h"
#include "FxAcadGuarded.h"
#include "FxAtlEnum.h"
#include "FxItemLookup.h"

CFxAcadSelectionSets::~CFxAcadSelectionSets() {
    for (auto& entry : m_cache)
        entry.second->SetOwner(nullptr);
    m_cache.clear();
}

void CFxAcadSelectionSets::SetDocument(CFxDocument* document) {
    m_document = document;
    for (auto& entry : m_cache)
        entry.second->SetSelectionSet(document, entry.second->GetSelectionSet());
}

CFxAcadSelectionSet* CFxAcadSelectionSets::FindSelectionSet(CFxSelectionSet* set) const {
    const auto found = m_cache.find(set);
    return found == m_cache.end() ? nullptr : found->second;
}

void CFxAcadSelectionSets::Forget(CFxAcadSelectionSet* object) {
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it)
        if (it->second == object) {
            m_cache.erase(it);
            return;
        }
}

CKVTSelectionSets* CFxAcadSelectionSets::Registry() const {
    CKVTWrapper* wrapper = m_document ? m_document->GetKVTWrapper() : nullptr;
    return wrapper ? wrapper->GetSelectionSets() : nullptr;
}

HRESULT CFxAcadSelectionSets::MakeObject(CFxSelectionSet* set, const CFxString& name,
                                         IAcadSelectionSet** out) {
    CComObject<CFxAcadSelectionSet>* object = nullptr;
    if (FAILED(CComObject<CFxAcadSelectionSet>::CreateInstance(&object)))
        return E_OUTOFMEMORY;
    CComPtr<IUnknown> keep(object->GetUnknown());
    object->SetSelectionSet(m_document, set);
    object->SetName(name);
    // A deleted set's object whose kernel set's address came back is replaced in the cache.
    if (CFxAcadSelectionSet* previous = FindSelectionSet(set))
        previous->SetOwner(nullptr);
    m_cache[set] = object;
    object->SetOwner(this);
    return object->QueryInterface(IID_IAcadSelectionSet, reinterpret_cast<void**>(out));
}

CFxString CFxAcadSelectionSets::NameOf(CFxSelectionSet* set, CKVTSelectionSets* registry) {
    // Sets freed by an extension leave no word here: their names go once the registry lost them.
    for (auto it = m_names.begin(); it != m_names.end();)
        it = registry->GetHolders(it->first) > 0 ? std::next(it) : m_names.erase(it);
    const auto found = m_names.find(set);
    return found == m_names.end() ? CFxString() : found->second;
}

template <class Body> HRESULT CFxAcadSelectionSets::WithRegistry(IAcadSelectionSet** out, Body body) {
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    CKVTSelectionSets* registry = Registry();
    if (!registry)
        return E_FAIL;
    return FxAcadGuarded([&] { return body(registry); });
}

// The first set in creation order that Add gave the name, compared exactly; null when none has it.
CFxSelectionSet* CFxAcadSelectionSets::SetNamed(const CFxString& name, CKVTSelectionSets* registry) {
    for (unsigned i = 0; i < registry->GetCount(); ++i) {
        CFxSelectionSet* set = registry->GetAt(i);
        if (set && NameOf(set, registry) == name)
            return set;
    }
    return nullptr;
}

// The set added with that name, or a position in creation order.
HRESULT CFxAcadSelectionSets::Item(VARIANT Index, IAcadSelectionSet** pSet) {
    return WithRegistry(pSet, [&](CKVTSelectionSets* registry) -> HRESULT {
        CFxSelectionSet* set = nullptr;
        const HRESULT hr = FxLookUpItem(
            Index,
            [&](const std::u16string& name) {
                set = SetNamed(CFxString(name), registry);
                return set != nullptr;
            },
            [&](long position) {
                set = position < long(registry->GetCount()) ? registry->GetAt(unsigned(position)) : nullptr;
                return set != nullptr;
            });
        if (FAILED(hr))
            return hr;
        if (CFxAcadSelectionSet* cached = FindSelectionSet(set))
            return cached->QueryInterface(IID_IAcadSelectionSet, reinterpret_cast<void**>(pSet));
        // A set whose object every client let go of, or one that an extension registered, gets
        // its object on request.
        return MakeObject(set, NameOf(set, registry), pSet);
    });
}

HRESULT CFxAcadSelectionSets::get_Count(LONG* pVal) {
    if (!pVal)
        return E_INVALIDARG;
    CKVTSelectionSets* registry = Registry();
    if (!registry)
        return E_FAIL;
    *pVal = static_cast<LONG>(registry->GetCount());
    return S_OK;
}

HRESULT CFxAcadSelectionSets::get__NewEnum(IUnknown** pVal) {
    if (!pVal)
        return E_POINTER;
    *pVal = nullptr;
    // The snapshot holds a reference to each object, so the enumerator outlives the clients' own.
    using Snapshot = std::map<CFxSelectionSet*, IDispatch*>;
    Snapshot snapshot;
    for (auto& entry : m_cache)
        snapshot[entry.first] = static_cast<IDispatch*>(entry.second);
    return FxEnumerateHeldCopy(snapshot, pVal);
}

HRESULT CFxAcadSelectionSets::get_Application(IAcadApplication** pAppObj) {
    if (!pAppObj)
        return E_INVALIDARG;
    return CFxAcadApplication::GetProcessApplication(pAppObj);
}

HRESULT CFxAcadSelectionSets::Add(BSTR Name, IAcadSelectionSet** pSet) {
    return WithRegistry(pSet, [&](CKVTSelectionSets* registry) -> HRESULT {
        CFxSelectionSet* set = m_document->CreateSelectionSet(false, false);
        if (!set)
            return E_FAIL;
        registry->Add(set);
        const CFxString name = Name ? CFxString(Name, static_cast<int>(SysStringLen(Name))) : CFxString();
        NameOf(set, registry); // drops the names of sets freed meanwhile
        m_names[set] = name;
        return MakeObject(set, name, pSet);
    });
}
