#include "FxBusProxyDispatch.h"

#include "FxComBus.h"
#include "FxGuid.h"
#include "FxSafeArray.h"

#include <cstring>

#include <vector>

namespace {

// Writes a value that came back for a by-reference argument to where the
// argument points, freeing what was there.
void WriteBack(VARIANT& argument, VARIANT& value) {
    const VARTYPE target = argument.vt & ~VT_BYREF;
    if (target == VT_VARIANT) {
        // The contents move: the target takes over whatever `value` owns, and the VariantInit
        // after it keeps the caller's later FxClearVariants from freeing the same string or object
        // twice.
        VariantClear(argument.pvarVal);
        *argument.pvarVal = value;
        VariantInit(&value);
        return;
    }
    // The remote side may answer with another type than the argument points at, so the value is
    // converted first. If that fails, the argument keeps its old contents.
    VARIANT converted;
    VariantInit(&converted);
    if (FAILED(VariantChangeType(&converted, &value, 0, target)))
        return;
    switch (target) {
    case VT_BSTR:
        SysFreeString(*argument.pbstrVal);
        *argument.pbstrVal = converted.bstrVal;
        return;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        // Both kinds go through `ppunkVal`, as IDispatch derives from IUnknown. The reference held
        // by `converted` passes to the argument, which is why `converted` is not cleared.
        if (*argument.ppunkVal)
            (*argument.ppunkVal)->Release();
        *argument.ppunkVal = converted.punkVal;
        return;
    default: {
        // Copies just the target's own width, for example two bytes for a VT_I2, so memory beside
        // the caller's variable is not overwritten.
        const ULONG size = FxVarTypeSize(target);
        std::memcpy(argument.byref, &converted.llVal, size);
        return;
    }
    }
}

} // namespace

FxBusProxyDispatch::FxBusProxyDispatch(FxComBus* bus, const FxBusObjectRef& ref) : m_bus(bus), m_ref(ref) {}

HRESULT FxBusProxyDispatch::QueryInterface(REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != uuidof<IDispatch>()) {
        // A stand-in has the IDispatch table alone: an interface with members of its own (a dual
        // interface) would be called past its end. Only the event interface it was advised for,
        // which is served by Invoke, and only when the remote object serves that interface.
        if (iid != m_eventInterface)
            return E_NOINTERFACE;
        // Reached only for the interface set by ServeEventInterface. The remote object must
        // confirm it, and a failed call or a refusal both end as E_NOINTERFACE.
        QVariantList reply;
        if (FAILED(m_bus->Call(m_ref, QStringLiteral("QueryInterface"), {FxGuidToString(iid)}, &reply)) ||
            reply.value(0).toInt() != S_OK)
            return E_NOINTERFACE;
    }
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
}

ULONG FxBusProxyDispatch::AddRef() {
    return ++m_refs;
}

ULONG FxBusProxyDispatch::Release() {
    const ULONG count = --m_refs;
    if (count == 0) {
        if (FxComBus* bus = FxComBus::Instance(); bus == m_bus && bus)
            bus->SendRelease(m_ref);
        delete this;
    }
    return count;
}

HRESULT FxBusProxyDispatch::GetTypeInfoCount(UINT* count) {
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT FxBusProxyDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

HRESULT FxBusProxyDispatch::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (!names || !ids || count == 0)
        return E_INVALIDARG;
    // Preset, so every id is defined on the early failure returns too.
    for (UINT i = 0; i < count; ++i)
        ids[i] = DISPID_UNKNOWN;
    QVariantList reply;
    // Only the first name is sent. With further names (those of arguments) their ids stay
    // DISPID_UNKNOWN and a success becomes DISP_E_UNKNOWNNAME, though `ids[0]` is valid.
    HRESULT hr = m_bus->Call(m_ref, QStringLiteral("GetIDsOfNames"),
                             {QString::fromUtf16(names[0] ? names[0] : u"")}, &reply);
    if (FAILED(hr))
        return hr;
    if (reply.size() != 2)
        return RPC_E_DISCONNECTED;
    ids[0] = reply[1].toInt();
    hr = reply[0].toInt();
    return SUCCEEDED(hr) && count > 1 ? DISP_E_UNKNOWNNAME : hr;
}

HRESULT FxBusProxyDispatch::Invoke(DISPID id, REFIID, LCID, uint16_t flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argError) {
    // The one named argument let through is id -3, and it travels as an ordinary argument: its id
    // is not sent, only the flags are.
    if (params && params->cNamedArgs > 0 &&
        !(params->cNamedArgs == 1 && params->rgdispidNamedArgs && params->rgdispidNamedArgs[0] == -3))
        return DISP_E_NONAMEDARGS;
    const UINT count = params ? params->cArgs : 0;
    std::vector<const VARIANT*> arguments;
    // Positions in `rgvarg` of the by-reference arguments. With VT_I4, VT_BYREF|VT_I4, VT_BSTR the
    // list is {1}, and the reply's first written-back value belongs to `rgvarg[1]`.
    QList<uint> byRef;
    for (UINT i = 0; i < count; ++i) {
        arguments.push_back(&params->rgvarg[i]); // last argument first, as given
        if (params->rgvarg[i].vt & VT_BYREF)
            byRef.append(i);
    }
    FxBusValueCodec codec = m_bus->CodecFor(m_ref.busName);
    const QVariantList call{id, uint(flags), codec.Encode(arguments), QVariant::fromValue(byRef)};
    // A posted call returns here, leaving `result`, `exception` and the by-reference arguments
    // untouched.
    if (m_oneWay)
        return m_bus->Post(m_ref, QStringLiteral("Invoke"), call);
    QVariantList reply;
    HRESULT hr = m_bus->Call(m_ref, QStringLiteral("Invoke"), call, &reply);
    if (FAILED(hr))
        return hr;
    // The four parts are the remote HRESULT, a frame with the result, a frame with the
    // by-reference values and the index of the bad argument, ~0 for none.
    if (reply.size() != 4)
        return RPC_E_DISCONNECTED;
    const HRESULT answered = reply[0].toInt();
    std::vector<VARIANT> values;
    const bool decoded = SUCCEEDED(codec.Decode(reply[1].toByteArray(), &values)) && values.size() == 1;
    if (decoded && FAILED(answered)) {
        // A failure's result is the text that says what failed.
        if (exception && values[0].vt == VT_BSTR) {
            *exception = EXCEPINFO();
            exception->scode = answered;
            exception->bstrDescription = values[0].bstrVal;
            // The string now belongs to `exception`, so the list is emptied without freeing it.
            // The result branch below does the same.
            values.clear();
        }
    } else if (decoded && result) {
        VariantClear(result);
        *result = values[0];
        values.clear();
    }
    FxClearVariants(&values);
    // Values are written back only if their number matches what was asked for, whether or not the
    // remote call succeeded.
    if (SUCCEEDED(codec.Decode(reply[2].toByteArray(), &values)) && values.size() == size_t(byRef.size()))
        for (int i = 0; i < byRef.size(); ++i)
            WriteBack(params->rgvarg[byRef[i]], values[i]);
    FxClearVariants(&values);
    if (argError && reply[3].toUInt() != ~0u)
        *argError = reply[3].toUInt();
    return answered;
}

HRESULT FxBusProxyDispatch::Advise(REFIID iid, IUnknown* sink, DWORD* cookie) {
    if (!sink || !cookie)
        return E_POINTER;
    *cookie = 0;
    // Lends the sink to the encoder: no reference is added, so the variant must not be cleared
    // afterwards.
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_UNKNOWN;
    value.punkVal = sink;
    QVariantList reply;
    const HRESULT hr =
        m_bus->Call(m_ref, QStringLiteral("Advise"),
                    {FxGuidToString(iid), m_bus->CodecFor(m_ref.busName).Encode({&value})}, &reply);
    if (FAILED(hr))
        return hr;
    if (reply.size() != 2)
        return RPC_E_DISCONNECTED;
    *cookie = reply[1].toUInt();
    return reply[0].toInt();
}

HRESULT FxBusProxyDispatch::Unadvise(REFIID iid, DWORD cookie) {
    QVariantList reply;
    const HRESULT hr =
        m_bus->Call(m_ref, QStringLiteral("Unadvise"), {FxGuidToString(iid), uint(cookie)}, &reply);
    return FAILED(hr) ? hr : reply.value(0).toInt();
}
