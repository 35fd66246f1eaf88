// The type information of one dual interface, loaded from the registered type
// library on first use and kept, with its member names, for the interface's
// late-bound calls.
#pragma once

#include "FxDispatch.h"
#include "FxTypeLib.h"

#include <QHash>
#include <QString>

#include <mutex>

class CComTypeInfoHolder {
public:
    CComTypeInfoHolder(const IID* iid, const GUID* libid, uint16_t major, uint16_t minor)
        : m_pguid(iid), m_plibid(libid), m_wMajor(major), m_wMinor(minor) {}
    CComTypeInfoHolder(const CComTypeInfoHolder&) = delete;
    CComTypeInfoHolder& operator=(const CComTypeInfoHolder&) = delete;

    // The type information with a reference for the caller; the error of loading
    // the library (TYPE_E_LIBNOTREGISTERED when it is not registered).
    HRESULT GetTI(LCID lcid, ITypeInfo** info);
    // Names compare without regard to case; DISP_E_UNKNOWNNAME for a name the
    // interface lacks (its id is DISPID_UNKNOWN).
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids);
    HRESULT Invoke(void* object, DISPID id, REFIID iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* exception, UINT* argError);

    // Forgets what was loaded (tests that register and unregister the library).
    void Reset();

private:
    HRESULT Load(LCID lcid);
    // Loads under the lock and hands out the description.
    HRESULT Loaded(LCID lcid, const FxDispInterface*& dispatch);

    const IID* m_pguid;
    const GUID* m_plibid;
    uint16_t m_wMajor;
    uint16_t m_wMinor;
    std::mutex m_mutex;
    const FxDispInterface* m_dispatch = nullptr;
    QHash<QString, DISPID> m_names; // by lower-case name
};

// Calls a member of a dispatch description on `object` (the interface pointer):
// arguments, given last first, are converted to the declared types; an omitted
// optional argument arrives as VT_ERROR with DISP_E_PARAMNOTFOUND. On a failed
// conversion `argError` is the failing argument's position in `params`.
HRESULT FxDispInvoke(const FxDispInterface& dispatch, void* object, DISPID id, uint16_t flags,
                     DISPPARAMS* params, VARIANT* result, UINT* argError);

// IDispatch of a dual interface I over the type library `plibid` major.minor.
template <class I, const IID* piid, const GUID* plibid, uint16_t major = 1, uint16_t minor = 0>
class IDispatchImpl : public I {
public:
    HRESULT GetTypeInfoCount(UINT* count) override {
        if (!count)
            return E_POINTER;
        *count = 1;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override {
        if (!info)
            return E_POINTER;
        *info = nullptr;
        return index != 0 ? DISP_E_BADINDEX : _tih.GetTI(lcid, info);
    }
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override {
        return _tih.GetIDsOfNames(iid, names, count, lcid, ids);
    }
    HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, uint16_t flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) override {
        return _tih.Invoke(static_cast<I*>(this), id, iid, lcid, flags, params, result, exception, argError);
    }

    static CComTypeInfoHolder _tih;
};

template <class I, const IID* piid, const GUID* plibid, uint16_t major, uint16_t minor>
CComTypeInfoHolder IDispatchImpl<I, piid, plibid, major, minor>::_tih(piid, plibid, major, minor);
