// What the menu-group and toolbar automation objects share: the UI-customization model, string
// and index conversions, the OdError guard and the enumerator over a wrapper cache.
#pragma once

#include "CFxString.h"
#include "FxAtlCom.h"
#include "FxAtlEnum.h"
#include "QDAR_AC_X.h"

#include <map>

class CFxUI;

// The process's UI-customization model; null while the system services have none.
CFxUI* FxAcadMenuModel();

BSTR FxAcadMenuBstr(const CFxString& text);
CFxString FxAcadMenuString(BSTR text);
inline VARIANT_BOOL FxAcadMenuBool(bool value) {
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

// A collection index as a zero-based position: a copy of index converted to an unsigned 16-bit
// integer; the conversion's failure is returned.
HRESULT FxAcadMenuPosition(const VARIANT& index, int& position);

// The process's application object for the Application properties.
HRESULT FxAcadMenuApplication(IAcadApplication** application);

// Runs body; an OdError that the model raises on the way becomes E_FAIL.
template <class Body> HRESULT FxAcadMenuGuarded(Body body);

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

#include "OdError.h"

template <class Body> HRESULT FxAcadMenuGuarded(Body body) {
    try {
        return body();
    } catch (const OdError&) {
        return E_FAIL;
    }
}
