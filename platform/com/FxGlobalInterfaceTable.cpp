/*
 * Holds interface pointers under numeric cookies for the threads of the process. Registering
 * queries the object for the wanted interface and stores the reference that gives, getting queries
 * the stored pointer again so the caller receives a reference of its own, and revoking drops the
 * stored one. One mutex guards the map and the cookie counter, while the table's own reference
 * count is atomic.
 */
#include "FxGlobalInterfaceTable.h"

#include <atomic>
#include <map>
#include <mutex>
#include <new>

namespace {

class GlobalInterfaceTable final : public IGlobalInterfaceTable {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        if (iid != IID_IUnknown && iid != IID_IGlobalInterfaceTable) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        *object = static_cast<IGlobalInterfaceTable*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override {
        const ULONG refs = --m_refs;
        if (refs == 0)
            delete this;
        return refs;
    }

    HRESULT RegisterInterfaceInGlobal(IUnknown* object, REFIID iid, DWORD* cookie) override {
        if (!object || !cookie)
            return E_INVALIDARG;
        IUnknown* held = nullptr;
        // The query runs before the lock is taken, so the object's code does not run under the
        // mutex here. The reference it gives becomes the table's.
        const HRESULT hr = object->QueryInterface(iid, reinterpret_cast<void**>(&held));
        if (FAILED(hr))
            return hr;
        std::lock_guard<std::mutex> lock(m_mutex);
        *cookie = m_nextCookie++;
        m_entries.emplace(*cookie, Entry{held, iid});
        return S_OK;
    }

    HRESULT RevokeInterfaceFromGlobal(DWORD cookie) override {
        IUnknown* held = nullptr;
        {
            // The lock covers only the removal. The Release below may destroy the object, and a
            // destructor that calls back into the table would block for good on this non-recursive
            // mutex.
            std::lock_guard<std::mutex> lock(m_mutex);
            auto it = m_entries.find(cookie);
            if (it == m_entries.end())
                return E_INVALIDARG;
            held = it->second.object;
            m_entries.erase(it);
        }
        held->Release();
        return S_OK;
    }

    HRESULT GetInterfaceFromGlobal(DWORD cookie, REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // Held across the query, so that another thread cannot revoke the entry and release the
        // object before the caller has its own reference.
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_entries.find(cookie);
        if (it == m_entries.end())
            return E_INVALIDARG;
        return it->second.object->QueryInterface(iid, object);
    }

private:
    // Private, so the table ends only through its own Release; entries never revoked are released
    // here.
    ~GlobalInterfaceTable() {
        for (auto& entry : m_entries)
            entry.second.object->Release();
    }

    struct Entry {
        IUnknown* object;
        IID iid;
    };
    std::atomic<ULONG> m_refs{1};
    std::mutex m_mutex;
    // The first cookie is 0x100 and each registration takes the next number, so 0 is not among the
    // first ones given out.
    DWORD m_nextCookie = 0x100;
    std::map<DWORD, Entry> m_entries;
};

} // namespace

HRESULT FxCreateGlobalInterfaceTable(IGlobalInterfaceTable** table) {
    if (!table)
        return E_POINTER;
    *table = new (std::nothrow) GlobalInterfaceTable;
    return *table ? S_OK : E_OUTOFMEMORY;
}
