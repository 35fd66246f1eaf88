// Saving an object into a storage and loading it back, as containers do.
#include "FxOle.h"

#include "FxClassObjects.h"
#include "FxStorage.h"

HRESULT OleSave(IPersistStorage* object, IStorage* storage, BOOL sameAsLoad) {
    if (!object || !storage)
        return E_INVALIDARG;
    CLSID clsid;
    HRESULT hr = object->GetClassID(&clsid);
    // The class goes into the storage because OleLoad reads it back to know which object to
    // create. If that fails, the object is not asked to save.
    if (SUCCEEDED(hr))
        hr = WriteClassStg(storage, clsid);
    if (SUCCEEDED(hr))
        hr = object->Save(storage, sameAsLoad);
    return hr;
}

HRESULT OleLoad(IStorage* storage, REFIID iid, IOleClientSite* site, void** object) {
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    if (!storage)
        return E_INVALIDARG;
    CLSID clsid;
    HRESULT hr = ReadClassStg(storage, &clsid);
    if (FAILED(hr))
        return hr;
    IPersistStorage* persist = nullptr;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                          uuidof<IPersistStorage>(), reinterpret_cast<void**>(&persist));
    if (FAILED(hr))
        return hr;
    // The object loads before it is given its site.
    hr = persist->Load(storage);
    if (SUCCEEDED(hr) && site) {
        IOleObject* oleObject = nullptr;
        // An object without IOleObject cannot take a site, and the load still succeeds.
        if (SUCCEEDED(persist->QueryInterface(uuidof<IOleObject>(), reinterpret_cast<void**>(&oleObject)))) {
            hr = oleObject->SetClientSite(site);
            oleObject->Release();
        }
    }
    if (SUCCEEDED(hr))
        hr = persist->QueryInterface(iid, object);
    // Drops the creation reference. The caller's pointer holds its own from QueryInterface, and
    // after a failure nothing here keeps the object.
    persist->Release();
    return hr;
}
