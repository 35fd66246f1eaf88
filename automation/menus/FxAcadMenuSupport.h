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
    Snapshot snapshot;
    for (const auto& entry : cache)
        snapshot[entry.first] = static_cast<IDispatch*>(entry.second);
    return FxEnumerateHeldCopy(snapshot, out);
}
