// Connection points: the sink list, the connection point that clients advise
// and unadvise on, and the container that finds an object's connection points.
#pragma once

#include "FxAtlCom.h"
#include "FxAtlEnum.h"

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
        auto* grownSlots = static_cast<IUnknown**>(std::realloc(m_ppUnk, sizeof(IUnknown*) * grown));
        if (!grownSlots)
            return 0;
        std::memset(grownSlots + m_nSize, 0, sizeof(IUnknown*) * (grown - m_nSize));
        m_ppUnk = grownSlots;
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

// Finds the connection point for `*piid` among the bases of an object that has
// several; each connection point is one.
template <const IID* piid> class _ICPLocator {
public:
    virtual IConnectionPoint* _LocCP() = 0;

protected:
    ~_ICPLocator() = default;
};

// The connection point for the sink interface `*piid` of the object T (whose
// critical section guards the list). Its IUnknown is the object's.
template <class T, const IID* piid, class CDV = CComDynamicUnkArray>
class IConnectionPointImpl : public _ICPLocator<piid>, public IConnectionPoint {
public:
    IConnectionPoint* _LocCP() override { return this; }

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
    // A snapshot of the connected sinks with their cookies; later advising and
    // unadvising do not change it.
    HRESULT EnumConnections(IEnumConnections** connections) override {
        if (!connections)
            return E_POINTER;
        *connections = nullptr;
        std::vector<CONNECTDATA> snapshot;
        T* owner = static_cast<T*>(this);
        owner->Lock();
        for (int i = 0; i < m_vec.GetSize(); ++i)
            if (IUnknown* sink = m_vec.GetAt(i)) {
                sink->AddRef();
                snapshot.push_back({sink, static_cast<DWORD>(i + 1)});
            }
        owner->Unlock();
        return CComEnum<IEnumConnections, &IEnumConnections::kIid, CONNECTDATA, _Copy<CONNECTDATA>>::Make(
            std::move(snapshot), connections);
    }

    // Calls `call(sink)` for each sink connected in the slots that existed when
    // the firing began: the slot count is read once, so a sink advised during
    // the firing into a new slot is not called; each slot is read afresh, so a
    // sink unadvised during the firing is not called and a sink may unadvise
    // itself from inside its call. The list lock is held only while a slot is
    // read; the call runs outside it.
    template <class Call> void FireEach(Call call) {
        T* owner = static_cast<T*>(this);
        owner->Lock();
        const int slotCount = m_vec.GetSize();
        owner->Unlock();
        for (int i = 0; i < slotCount; ++i) {
            owner->Lock();
            CComPtr<IUnknown> sink = m_vec.GetAt(i);
            owner->Unlock();
            if (sink)
                call(sink.p);
        }
    }

    CDV m_vec;
};

// One connection point of a container's map: the sink interface and how to
// reach the point from the object.
struct FxConnectionPointEntry {
    const IID* iid;
    IConnectionPoint* (*locate)(void* object);
};

// BEGIN_CONNECTION_POINT_MAP(CFoo) CONNECTION_POINT_ENTRY(DIID_Events) ...
// END_CONNECTION_POINT_MAP(): the connection points a container offers, in order.
#define BEGIN_CONNECTION_POINT_MAP(x)                                                                        \
    using _ConnMapClass = x;                                                                                 \
    static const FxConnectionPointEntry* GetConnMap(int* count) {                                            \
        static const FxConnectionPointEntry entries[] = {
#define CONNECTION_POINT_ENTRY(iid)                                                                          \
    {&(iid), [](void* object) -> IConnectionPoint* {                                                         \
         return static_cast<_ICPLocator<&(iid)>*>(static_cast<_ConnMapClass*>(object))->_LocCP();            \
     }},
#define END_CONNECTION_POINT_MAP()                                                                           \
    }                                                                                                        \
    ;                                                                                                        \
    *count = static_cast<int>(sizeof(entries) / sizeof(entries[0]));                                         \
    return entries;                                                                                          \
    }

// IConnectionPointContainer over the connection point map of T.
template <class T> class IConnectionPointContainerImpl : public IConnectionPointContainer {
public:
    // A snapshot of the points in map order.
    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override {
        if (!points)
            return E_POINTER;
        *points = nullptr;
        int count = 0;
        const FxConnectionPointEntry* entries = T::GetConnMap(&count);
        std::vector<IConnectionPoint*> snapshot;
        for (int i = 0; i < count; ++i) {
            IConnectionPoint* point = entries[i].locate(static_cast<T*>(this));
            point->AddRef();
            snapshot.push_back(point);
        }
        return CComEnum<IEnumConnectionPoints, &IEnumConnectionPoints::kIid, IConnectionPoint*,
                        _CopyInterface<IConnectionPoint>>::Make(std::move(snapshot), points);
    }
    // CONNECT_E_NOCONNECTION for an interface the map lacks.
    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override {
        if (!point)
            return E_POINTER;
        *point = nullptr;
        int count = 0;
        const FxConnectionPointEntry* entries = T::GetConnMap(&count);
        for (int i = 0; i < count; ++i)
            if (*entries[i].iid == iid) {
                *point = entries[i].locate(static_cast<T*>(this));
                (*point)->AddRef();
                return S_OK;
            }
        return CONNECT_E_NOCONNECTION;
    }
};
