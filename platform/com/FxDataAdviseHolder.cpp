/*
 * Keeps a table of sinks under increasing connection numbers and passes data changes on to them.
 * Advise stores a connection and can send to it at once, SendOnDataChange sends to a copy of the
 * table, and both deliver through Send, which asks the data object for the format that the sink
 * registered. The table owns one reference to each sink, given back by Unadvise or by the
 * destructor.
 */
#include "FxDataAdviseHolder.h"

#include <new>
#include <vector>

FxDataAdviseHolder::~FxDataAdviseHolder() {
    for (auto& entry : m_connections)
        entry.second.sink->Release();
}

HRESULT FxDataAdviseHolder::QueryInterface(REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != uuidof<IDataAdviseHolder>())
        return E_NOINTERFACE;
    *object = static_cast<IDataAdviseHolder*>(this);
    AddRef();
    return S_OK;
}

ULONG FxDataAdviseHolder::AddRef() {
    return ++m_refs;
}

// The count is kept in a local because the member is gone once the object has deleted itself.
ULONG FxDataAdviseHolder::Release() {
    const ULONG count = --m_refs;
    if (count == 0)
        delete this;
    return count;
}

void FxDataAdviseHolder::Send(IDataObject* data, const Connection& connection) {
    FORMATETC format = connection.format;
    STGMEDIUM medium;
    // With ADVF_NODATA the data object is not asked for anything and may be null; the sink gets
    // the medium as default-constructed, so there is nothing to release afterwards.
    if (connection.advf & ADVF_NODATA) {
        connection.sink->OnDataChange(&format, &medium);
        return;
    }
    // A sink whose format cannot be rendered is skipped without a call, and the failure is not
    // reported to the sender.
    if (!data || FAILED(data->GetData(&format, &medium)))
        return;
    connection.sink->OnDataChange(&format, &medium);
    ReleaseStgMedium(&medium);
}

HRESULT FxDataAdviseHolder::Advise(IDataObject* data, FORMATETC* format, DWORD advf, IAdviseSink* sink,
                                   DWORD* connection) {
    if (connection)
        *connection = 0;
    if (!format || !sink || !connection)
        return E_INVALIDARG;
    Connection entry;
    entry.format = *format;
    entry.format.ptd = nullptr; // the target device belongs to the caller
    entry.advf = advf;
    entry.sink = sink;
    sink->AddRef();
    const DWORD number = m_nextConnection++;
    m_connections[number] = entry;
    *connection = number;
    if (advf & ADVF_PRIMEFIRST) {
        // The sink may remove its own connection during the call, and ADVF_ONLYONCE removes it
        // afterwards, so a reference of our own keeps the sink alive until the end of this block.
        sink->AddRef();
        Send(data, entry);
        if (advf & ADVF_ONLYONCE)
            Unadvise(number);
        sink->Release();
    }
    return S_OK;
}

HRESULT FxDataAdviseHolder::Unadvise(DWORD connection) {
    auto it = m_connections.find(connection);
    if (it == m_connections.end())
        return OLE_E_NOCONNECTION;
    IAdviseSink* sink = it->second.sink;
    m_connections.erase(it);
    sink->Release();
    return S_OK;
}

HRESULT FxDataAdviseHolder::EnumAdvise(IEnumSTATDATA** advises) {
    if (advises)
        *advises = nullptr;
    return E_NOTIMPL;
}

HRESULT FxDataAdviseHolder::SendOnDataChange(IDataObject* data, DWORD, DWORD advf) {
    // Sinks may advise or unadvise while they are called, which would upset a walk over the map
    // itself. The round therefore runs over a copy, with an extra reference to each sink in it.
    std::vector<std::pair<DWORD, Connection>> round(m_connections.begin(), m_connections.end());
    for (auto& entry : round)
        entry.second.sink->AddRef();
    // A sink may let go of the last outside reference to this holder; the map is still needed
    // after each call.
    AddRef();
    for (auto& entry : round) {
        Connection connection = entry.second;
        // Only ADVF_NODATA is taken from the caller, and only for this round: the stored
        // connection keeps its own flags.
        connection.advf |= advf & ADVF_NODATA;
        Send(data, connection);
        if ((entry.second.advf & ADVF_ONLYONCE) && m_connections.count(entry.first))
            Unadvise(entry.first);
        entry.second.sink->Release();
    }
    Release();
    return S_OK;
}

HRESULT CreateDataAdviseHolder(IDataAdviseHolder** holder) {
    if (!holder)
        return E_INVALIDARG;
    *holder = new (std::nothrow) FxDataAdviseHolder;
    return *holder ? S_OK : E_OUTOFMEMORY;
}
