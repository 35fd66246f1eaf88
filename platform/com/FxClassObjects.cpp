#include "FxClassObjects.h"

#include <map>
#include <mutex>

namespace {

struct Registration {
    CLSID clsid;
    IUnknown* object;
    DWORD context;
    DWORD flags;
};

struct ClassTable {
    std::mutex mutex;
    DWORD nextCookie = 1;
    std::map<DWORD, Registration> entries;
};

ClassTable& Table() {
    static auto* table = new ClassTable; // outlives every static destructor
    return *table;
}

thread_local int t_initCount = 0;

} // namespace

HRESULT CoInitializeEx(void*, DWORD) {
    return t_initCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    if (t_initCount > 0)
        --t_initCount;
}

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* object, DWORD context, DWORD flags, DWORD* cookie) {
    if (!object || !cookie)
        return E_INVALIDARG;
    ClassTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    for (const auto& entry : table.entries)
        if (entry.second.clsid == clsid && (entry.second.context & context))
            return CO_E_OBJISREG;
    object->AddRef();
    *cookie = table.nextCookie++;
    table.entries.emplace(*cookie, Registration{clsid, object, context, flags});
    return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie) {
    IUnknown* object = nullptr;
    {
        ClassTable& table = Table();
        std::lock_guard<std::mutex> lock(table.mutex);
        auto it = table.entries.find(cookie);
        if (it == table.entries.end())
            return CO_E_OBJNOTREG;
        object = it->second.object;
        table.entries.erase(it);
    }
    object->Release();
    return S_OK;
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void*, REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    IUnknown* found = nullptr;
    {
        ClassTable& table = Table();
        std::lock_guard<std::mutex> lock(table.mutex);
        for (const auto& entry : table.entries)
            if (entry.second.clsid == clsid && (entry.second.context & context)) {
                found = entry.second.object;
                found->AddRef();
                break;
            }
    }
    if (!found)
        return REGDB_E_CLASSNOTREG;
    const HRESULT hr = found->QueryInterface(iid, object);
    found->Release();
    return hr;
}
