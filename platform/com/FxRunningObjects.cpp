/*
 * Keeps a process-wide table of active objects, at most one for each class, under cookies that
 * RegisterActiveObject hands out and RevokeActiveObject takes back. GetActiveObject searches it by
 * class and then turns to the remote lookup, if one is set. One mutex guards the entries and both
 * callbacks. The callbacks are copied under the lock and run after it is released, so they may
 * call back into the table.
 */
#include "FxRunningObjects.h"

#include "FxDispatch.h"

#include <map>
#include <mutex>

namespace {

// `strong` records whether the table took a reference, so that revoking releases only what
// registering added.
struct ActiveEntry {
    CLSID clsid;
    IUnknown* object = nullptr;
    bool strong = true;
};

struct RunningObjectTable {
    std::mutex mutex;
    std::map<DWORD, ActiveEntry> entries;
    DWORD nextCookie = 1;
    FxRemoteActiveObjectLookup remote;
    FxActiveObjectObserver observer;
};

RunningObjectTable& Table() {
    static RunningObjectTable table;
    return table;
}

void Notify(REFCLSID clsid, IUnknown* object, bool registered) {
    FxActiveObjectObserver observer;
    {
        // The mutex is not recursive; an observer called under it would deadlock on its first call
        // into the table.
        std::lock_guard<std::mutex> lock(Table().mutex);
        observer = Table().observer;
    }
    if (observer)
        observer(clsid, object, registered);
}

} // namespace

HRESULT RegisterActiveObject(IUnknown* object, REFCLSID clsid, DWORD flags, DWORD* cookie) {
    if (cookie)
        *cookie = 0;
    if (!object || !cookie)
        return E_INVALIDARG;
    RunningObjectTable& table = Table();
    {
        std::lock_guard<std::mutex> lock(table.mutex);
        for (const auto& entry : table.entries)
            if (entry.second.clsid == clsid)
                return CO_E_OBJISREG;
        // A weak entry adds no reference, so the registrant must keep the object alive until it
        // revokes the cookie.
        const bool strong = (flags & ACTIVEOBJECT_WEAK) == 0;
        if (strong)
            object->AddRef();
        *cookie = table.nextCookie++;
        table.entries[*cookie] = {clsid, object, strong};
    }
    Notify(clsid, object, true);
    return S_OK;
}

HRESULT RevokeActiveObject(DWORD cookie, void*) {
    RunningObjectTable& table = Table();
    ActiveEntry entry;
    {
        std::lock_guard<std::mutex> lock(table.mutex);
        auto it = table.entries.find(cookie);
        if (it == table.entries.end())
            return E_INVALIDARG;
        entry = it->second;
        table.entries.erase(it);
    }
    // The observer is told before the table's reference goes, so a strongly held object is still
    // valid during the call.
    Notify(entry.clsid, entry.object, false);
    if (entry.strong)
        entry.object->Release();
    return S_OK;
}

HRESULT GetActiveObject(REFCLSID clsid, void*, IUnknown** object) {
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    FxRemoteActiveObjectLookup remote;
    {
        std::lock_guard<std::mutex> lock(Table().mutex);
        // AddRef happens under the lock, so a revoke on another thread cannot drop the table's
        // reference between the find and the AddRef.
        for (const auto& entry : Table().entries)
            if (entry.second.clsid == clsid) {
                *object = entry.second.object;
                (*object)->AddRef();
                return S_OK;
            }
        remote = Table().remote;
    }
    return remote ? remote(clsid, object) : MK_E_UNAVAILABLE;
}

HRESULT OleRun(IUnknown* object) {
    if (!object)
        return E_INVALIDARG;
    IRunnableObject* runnable = nullptr;
    // An object without IRunnableObject has nothing to start and counts as running.
    if (FAILED(object->QueryInterface(uuidof<IRunnableObject>(), reinterpret_cast<void**>(&runnable))) ||
        !runnable)
        return S_OK;
    const HRESULT hr = runnable->Run(nullptr);
    runnable->Release();
    return hr;
}

void FxSetRemoteActiveObjectLookup(FxRemoteActiveObjectLookup lookup) {
    std::lock_guard<std::mutex> lock(Table().mutex);
    Table().remote = std::move(lookup);
}

void FxSetActiveObjectObserver(FxActiveObjectObserver observer) {
    std::lock_guard<std::mutex> lock(Table().mutex);
    Table().observer = std::move(observer);
}

std::vector<CLSID> FxActiveObjectClasses() {
    std::vector<CLSID> classes;
    std::lock_guard<std::mutex> lock(Table().mutex);
    for (const auto& entry : Table().entries)
        classes.push_back(entry.second.clsid);
    return classes;
}
