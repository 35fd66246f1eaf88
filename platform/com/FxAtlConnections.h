// Connection points: the sink list and the connection point that clients
// advise and unadvise on.
#pragma once

#include "FxAtlCom.h"

#include <cstdlib>
#include <cstring>

// Sinks in slots: four at first, doubling when full; a freed slot is reused
// first. A cookie is the slot's position counted from 1.
class CComDynamicUnkArray {
public:
    CComDynamicUnkArray() = default;
    ~CComDynamicUnkArray() { std::free(m_ppUnk); }
    CComDynamicUnkArray(const CComDynamicUnkArray&) = delete;
    CComDynamicUnkArray& operator=(const CComDynamicUnkArray&) = delete;

    // The new sink's cookie; 0 when no memory could be had.
    DWORD Add(IUnknown* sink) {
        for (int i = 0; i < m_nSize; ++i)
            if (!m_ppUnk[i]) {
                m_ppUnk[i] = sink;
                return static_cast<DWORD>(i + 1);
            }
        const int grown = m_nSize ? m_nSize * 2 : 4;
        auto* slots = static_cast<IUnknown**>(std::realloc(m_ppUnk, sizeof(IUnknown*) * grown));
        if (!slots)
            return 0;
        std::memset(slots + m_nSize, 0, sizeof(IUnknown*) * (grown - m_nSize));
        m_ppUnk = slots;
        const int at = m_nSize;
        m_nSize = grown;
        m_ppUnk[at] = sink;
        return static_cast<DWORD>(at + 1);
    }
    // False for a cookie that names no filled slot.
    BOOL Remove(DWORD cookie) {
        if (cookie == 0 || cookie > static_cast<DWORD>(m_nSize) || !m_ppUnk[cookie - 1])
            return FALSE;
        m_ppUnk[cookie - 1] = nullptr;
        return TRUE;
    }
    IUnknown* GetAt(int index) const { return index >= 0 && index < m_nSize ? m_ppUnk[index] : nullptr; }
    IUnknown* GetUnknown(DWORD cookie) const {
        return cookie ? GetAt(static_cast<int>(cookie) - 1) : nullptr;
    }
    int GetSize() const { return m_nSize; }
    IUnknown** begin() { return m_ppUnk; }
    IUnknown** end() { return m_ppUnk + m_nSize; }

private:
    int m_nSize = 0;
    IUnknown** m_ppUnk = nullptr;
};

// The connection point for the sink interface `*piid` of the object T (whose
// critical section guards the list).
template <class T, const IID* piid, class CDV = CComDynamicUnkArray>
class IConnectionPointImpl : public IConnectionPoint {
public:
    HRESULT GetConnectionInterface(IID* iid) override {
        if (!iid)
            return E_POINTER;
        *iid = *piid;
        return S_OK;
    }
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override {
        if (!container)
            return E_POINTER;
        return static_cast<T*>(this)->_InternalQueryInterface(uuidof<IConnectionPointContainer>(),
                                                              reinterpret_cast<void**>(container));
    }
    // CONNECT_E_CANNOTCONNECT when the sink lacks the interface.
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override {
        if (!cookie)
            return E_POINTER;
        *cookie = 0;
        if (!sink)
            return E_POINTER;
        IUnknown* held = nullptr;
        if (FAILED(sink->QueryInterface(*piid, reinterpret_cast<void**>(&held))) || !held)
            return CONNECT_E_CANNOTCONNECT;
        T* owner = static_cast<T*>(this);
        owner->Lock();
        *cookie = m_vec.Add(held);
        owner->Unlock();
        if (*cookie == 0) {
            held->Release();
            return CONNECT_E_ADVISELIMIT;
        }
        return S_OK;
    }
    // CONNECT_E_NOCONNECTION for a cookie that names no sink.
    HRESULT Unadvise(DWORD cookie) override {
        T* owner = static_cast<T*>(this);
        owner->Lock();
        IUnknown* sink = m_vec.GetUnknown(cookie);
        const BOOL removed = m_vec.Remove(cookie);
        owner->Unlock();
        if (!removed)
            return CONNECT_E_NOCONNECTION;
        sink->Release();
        return S_OK;
    }
    HRESULT EnumConnections(IEnumConnections** connections) override {
        if (!connections)
            return E_POINTER;
        *connections = nullptr;
        return E_NOTIMPL;
    }

    // Calls `call(sink)` for each connected sink, re-reading the slot list at
    // every step so that a sink unadvised during the firing is not called and
    // a sink may unadvise itself from inside its call.
    template <class Call> void FireEach(Call call) {
        T* owner = static_cast<T*>(this);
        for (int i = 0;; ++i) {
            owner->Lock();
            if (i >= m_vec.GetSize()) {
                owner->Unlock();
                return;
            }
            CComPtr<IUnknown> sink = m_vec.GetAt(i);
            owner->Unlock();
            if (sink)
                call(sink.p);
        }
    }

    CDV m_vec;
};
