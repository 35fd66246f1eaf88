// The SDK's automation module, a run-time module of its own: the program loads it by name for
// every drawing database it constructs and asks its exported DllGetClassObject for the class
// object of the database's automation class. The module uses the program's SDK and automation
// frame (the program exports their symbols); it is built never to leave the process, since its
// objects may outlive whoever loaded it.
#include "OdOxDatabase.h"

#include "OdRxModule.h"

namespace {

class OdOxModule : public OdRxModule {
public:
    void initApp() override {}
    void uninitApp() override {}
};

} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(OdOxModule)

// The class object of a class the module serves, asked for iid; CLASS_E_CLASSNOTAVAILABLE for any
// other class.
extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid,
                                                                            void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!(clsid == OdOxDatabase::kClassId))
        return CLASS_E_CLASSNOTAVAILABLE;
    IUnknown* factory = nullptr;
    HRESULT hr = CComClassFactory::Create(&OdOxDatabase::CreateInstance, &factory);
    if (FAILED(hr))
        return hr;
    hr = factory->QueryInterface(iid, object);
    factory->Release();
    return hr;
}
