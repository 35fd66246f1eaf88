/*
 * Implements the standard class object: Create makes a factory around a creator function, and
 * CreateInstance passes each valid request to that function.
 */
#include "FxAtlCom.h"

HRESULT CComClassFactory::QueryClassObject(IClassFactory* factory, REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IClassFactory)
        return E_NOINTERFACE;
    *object = factory;
    factory->AddRef();
    return S_OK;
}

HRESULT CComClassFactory::QueryInterface(REFIID iid, void** object) {
    return QueryClassObject(this, iid, object);
}

ULONG CComClassFactory::Release() {
    // The count is kept in a local because the member is gone after the delete.
    const LONG count = --m_ref;
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

HRESULT CComClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // An outer object must receive the inner object's own IUnknown, the one interface not
    // forwarded to the outer.
    if (outer && iid != IID_IUnknown)
        return CLASS_E_NOAGGREGATION;
    return m_creator(outer, iid, object);
}

HRESULT CComClassFactory::LockServer(BOOL lock) {
    if (lock)
        AtlModuleLock();
    else
        AtlModuleUnlock();
    return S_OK;
}

HRESULT CComClassFactory::Create(FxCreatorFunction creator, IUnknown** classObject) {
    if (!classObject)
        return E_POINTER;
    auto* factory = new (std::nothrow) CComClassFactory(creator);
    *classObject = factory;
    if (!factory)
        return E_OUTOFMEMORY;
    // The count starts at 0, so this makes it 1, the caller's reference.
    factory->AddRef();
    return S_OK;
}
