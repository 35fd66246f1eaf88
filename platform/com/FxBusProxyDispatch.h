// The stand-in for an object of another process: its IDispatch calls travel
// over the bus to the exporting process, by-reference arguments are written
// back from the reply, and its last release tells the owner to drop the
// reference it holds for this process.
#pragma once

#include "FxBusValueCodec.h"
#include "FxDispatch.h"

#include <atomic>

class FxComBus;

class FxBusProxyDispatch : public IDispatch {
public:
    FxBusProxyDispatch(FxComBus* bus, const FxBusObjectRef& ref);

    const FxBusObjectRef& Ref() const { return m_ref; }
    // An event sink: its calls go out without waiting for the answer, and they report S_OK
    // (by-reference values do not come back) until the bus drops the sink.
    void DeliverWithoutWaiting() { m_oneWay = true; }
    // Lets the stand-in answer for the event interface `iid` (a dispinterface, served by Invoke
    // alone) when a connection point of this process asks the sink for it.
    void ServeEventInterface(REFIID iid) { m_eventInterface = iid; }

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, uint16_t flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) override;

    // Advises or unadvises the remote object's connection point for `iid`.
    HRESULT Advise(REFIID iid, IUnknown* sink, DWORD* cookie);
    HRESULT Unadvise(REFIID iid, DWORD cookie);

private:
    virtual ~FxBusProxyDispatch() = default;

    FxComBus* m_bus;
    FxBusObjectRef m_ref;
    std::atomic<ULONG> m_refs{1};
    bool m_oneWay = false;
    IID m_eventInterface = IID_IUnknown;
};
