// Test aids for late-bound calls: DispCall asks an object for a member by name
// and invokes it with the given arguments; RecordingSink is an event sink that
// records every call it receives.
#pragma once

#include "FxAtlCom.h"

#include <QString>

#include <vector>

struct FxDispResult {
    HRESULT hr = E_FAIL;
    CComVariant value;
    UINT argError = ~0u;
};

// GetIDsOfNames for `name`, then Invoke with `args` (in call order) as a method
// or property get.
template <class... Args> FxDispResult DispCall(IDispatch* object, const char* name, Args&&... args) {
    FxDispResult result;
    const QString text = QString::fromUtf8(name);
    std::u16string wide(reinterpret_cast<const char16_t*>(text.utf16()), text.size());
    LPOLESTR names[] = {wide.data()};
    DISPID id = DISPID_UNKNOWN;
    result.hr = object->GetIDsOfNames(IID_NULL, names, 1, 0x409, &id);
    if (FAILED(result.hr))
        return result;
    std::vector<CComVariant> given{CComVariant(args)...};
    std::vector<VARIANT> reversed(given.rbegin(), given.rend()); // last argument first
    DISPPARAMS params;
    params.rgvarg = reversed.empty() ? nullptr : reversed.data();
    params.cArgs = static_cast<UINT>(reversed.size());
    result.hr = object->Invoke(id, IID_NULL, 0x409, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &params,
                               &result.value, nullptr, &result.argError);
    return result;
}

// An event sink for the interface `iid`: every Invoke is recorded with its
// DISPID and a copy of its arguments in call order.
class RecordingSink : public CComObjectRootEx<CComMultiThreadModel>, public IDispatch {
public:
    struct Call {
        DISPID id;
        std::vector<CComVariant> args;
    };

    // Answers IUnknown, IDispatch and the event interface it was made for.
    HRESULT _InternalQueryInterface(REFIID iid, void** object) {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (iid != IID_IUnknown && iid != IID_IDispatch && iid != m_iid)
            return E_NOINTERFACE;
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }

    static RecordingSink* Create(const IID& iid) {
        CComObject<RecordingSink>* sink = nullptr;
        CComObject<RecordingSink>::CreateInstance(&sink);
        sink->m_iid = iid;
        sink->AddRef();
        return sink;
    }

    HRESULT GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, uint16_t, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                   UINT*) override {
        Call call{id, {}};
        for (UINT i = params ? params->cArgs : 0; i > 0; --i)
            call.args.emplace_back(params->rgvarg[i - 1]);
        calls.push_back(call);
        return S_OK;
    }

    std::vector<Call> calls;

private:
    IID m_iid{};
};
