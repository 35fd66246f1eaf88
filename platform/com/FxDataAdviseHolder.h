// The data advise holder of an object: the container's sinks with the format
// each wants, sent the object's data (or only the news of a change) when the
// data changes.
#pragma once

#include "FxOle.h"

#include <atomic>
#include <map>

class FxDataAdviseHolder final : public IDataAdviseHolder {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT Advise(IDataObject* data, FORMATETC* format, DWORD advf, IAdviseSink* sink,
                   DWORD* connection) override;
    HRESULT Unadvise(DWORD connection) override;
    HRESULT EnumAdvise(IEnumSTATDATA** advises) override;
    HRESULT SendOnDataChange(IDataObject* data, DWORD reserved, DWORD advf) override;

    ~FxDataAdviseHolder();

private:
    struct Connection {
        FORMATETC format;
        DWORD advf = 0;
        IAdviseSink* sink = nullptr;
    };
    // Tells one sink: the data in its format, or an empty medium with ADVF_NODATA.
    static void Send(IDataObject* data, const Connection& connection);

    std::atomic<ULONG> m_refs{1};
    DWORD m_nextConnection = 1;
    std::map<DWORD, Connection> m_connections;
};
