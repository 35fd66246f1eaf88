// What the menu-group and toolbar automation objects share beside the menu helpers: the
// UI-customization model, the application object and the enumerator over a wrapper cache.
#pragma once

#include "FxAcadMenuModel.h"
#include "FxAtlEnum.h"
#include "QDAR_AC_X.h"

#include <map>

// The process's UI-customization model; null while the system services have none.
CFxUI* FxAcadMenuModel();

inline VARIANT_BOOL FxAcadMenuBool(bool value) {
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

// The process's application object for the Application properties.
HRESULT FxAcadMenuApplication(IAcadApplication** application);

// An IEnumVARIANT over a snapshot of a wrapper cache, in the cache's key order. The snapshot holds
// a reference to every wrapper, so the enumerator stays usable after the cache lets go.
template <class Key, class Wrapper>
HRESULT FxAcadMenuEnumerate(const std::map<Key*, Wrapper*>& cache, IUnknown** out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    using Snapshot = std::map<Key*, IDispatch*>;
    using Holder = CFxReferencingCollectionHolder<Snapshot>;
    Snapshot snapshot;
    for (const auto& entry : cache)
        snapshot[entry.first] = static_cast<IDispatch*>(entry.second);
    CComObject<Holder>* holder = nullptr;
    if (FAILED(CComObject<Holder>::CreateInstance(&holder)))
        return E_OUTOFMEMORY;
    CComPtr<IUnknown> keep(holder->GetUnknown());
    holder->Hold(snapshot);
    using Enum = CComEnumOnSTL<IEnumVARIANT, Snapshot>;
    CComObject<Enum>* enumerator = nullptr;
    if (FAILED(CComObject<Enum>::CreateInstance(&enumerator)))
        return E_OUTOFMEMORY;
    enumerator->Init(keep, holder->m_coll);
    return enumerator->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(out));
}
