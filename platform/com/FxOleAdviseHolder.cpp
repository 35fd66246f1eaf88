/*
 * Keeps a container's advise sinks by connection number and passes rename, save and close notices
 * on to them. Advise takes a reference on each sink, which Unadvise or the destructor gives back.
 * The SendOn calls share Notify, which walks a copy of the list so that sinks may come and go
 * meanwhile.
 */
#include "FxOleAdviseHolder.h"

#include <new>
#include <vector>

FxOleAdviseHolder::~FxOleAdviseHolder() {
    for (auto& entry : m_sinks)
        entry.second->Release();
}

HRESULT FxOleAdviseHolder::QueryInterface(REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != uuidof<IOleAdviseHolder>())
        return E_NOINTERFACE;
    *object = static_cast<IOleAdviseHolder*>(this);
    AddRef();
    return S_OK;
}

ULONG FxOleAdviseHolder::AddRef() {
    return ++m_refs;
}

ULONG FxOleAdviseHolder::Release() {
    // Kept in a local, as the member is gone once the object deletes itself.
    const ULONG count = --m_refs;
    if (count == 0)
        delete this;
    return count;
}

HRESULT FxOleAdviseHolder::Advise(IAdviseSink* sink, DWORD* connection) {
    if (connection)
        *connection = 0;
    if (!sink || !connection)
        return E_INVALIDARG;
    sink->AddRef();
    *connection = m_nextConnection++;
    // A sink advised twice holds two connections and gets each notice twice.
    m_sinks[*connection] = sink;
    return S_OK;
}

HRESULT FxOleAdviseHolder::Unadvise(DWORD connection) {
    auto it = m_sinks.find(connection);
    if (it == m_sinks.end())
        return OLE_E_NOCONNECTION;
    IAdviseSink* sink = it->second;
    // Erased before the release, so that a sink calling back from it finds the entry gone.
    m_sinks.erase(it);
    sink->Release();
    return S_OK;
}

HRESULT FxOleAdviseHolder::EnumAdvise(IEnumSTATDATA** advises) {
    if (advises)
        *advises = nullptr;
    return E_NOTIMPL;
}

template <class Call> void FxOleAdviseHolder::Notify(Call call) {
    std::vector<IAdviseSink*> sinks;
    for (auto& entry : m_sinks) {
        // Keeps the sink alive through the round even if it is unadvised by an earlier one.
        entry.second->AddRef();
        sinks.push_back(entry.second);
    }
    // A sink may drop the last outside reference to the holder during its call.
    AddRef();
    for (IAdviseSink* sink : sinks) {
        call(sink);
        sink->Release();
    }
    Release();
}

HRESULT FxOleAdviseHolder::SendOnRename(IMoniker* moniker) {
    Notify([moniker](IAdviseSink* sink) { sink->OnRename(moniker); });
    return S_OK;
}

HRESULT FxOleAdviseHolder::SendOnSave() {
    Notify([](IAdviseSink* sink) { sink->OnSave(); });
    return S_OK;
}

HRESULT FxOleAdviseHolder::SendOnClose() {
    Notify([](IAdviseSink* sink) { sink->OnClose(); });
    return S_OK;
}

HRESULT CreateOleAdviseHolder(IOleAdviseHolder** holder) {
    if (!holder)
        return E_INVALIDARG;
    *holder = new (std::nothrow) FxOleAdviseHolder;
    return *holder ? S_OK : E_OUTOFMEMORY;
}
