// Enumerators: IEnumVARIANT over a snapshot of an STL collection that a counted
// holder owns, so that the enumerator and its clones outlive the collection they
// came from, and the copying enumerators of connections and connection points.
#pragma once

#include "FxAtlCom.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

// Copies one collection item into a VARIANT: an interface pointer gains a
// reference; for a map the value is taken.
inline HRESULT FxItemToVariant(IDispatch* item, VARIANT* out) {
    out->vt = VT_DISPATCH;
    out->pdispVal = item;
    if (item)
        item->AddRef();
    return S_OK;
}
template <class Key, class Value>
HRESULT FxItemToVariant(const std::pair<const Key, Value>& item, VARIANT* out) {
    return FxItemToVariant(item.second, out);
}
inline HRESULT FxItemToVariant(const VARIANT& item, VARIANT* out) {
    VariantInit(out);
    return VariantCopy(out, &item);
}

// The counted holder of a collection snapshot; values are borrowed.
template <class Collection>
class CFxCollectionHolder : public IUnknown, public CComObjectRootEx<CComMultiThreadModel> {
public:
    BEGIN_COM_MAP(CFxCollectionHolder)
    COM_INTERFACE_ENTRY(IUnknown)
    END_COM_MAP()

    Collection m_coll;
};

// A holder that keeps one reference to every interface value it holds.
template <class Collection> class CFxReferencingCollectionHolder : public CFxCollectionHolder<Collection> {
public:
    BEGIN_COM_MAP(CFxReferencingCollectionHolder)
    COM_INTERFACE_ENTRY(IUnknown)
    END_COM_MAP()

    void Hold(const Collection& collection) {
        this->m_coll = collection;
        for (auto& item : this->m_coll)
            if (auto* object = ValueOf(item))
                object->AddRef();
    }
    // Takes over the references that the collection's values already carry.
    void Adopt(Collection&& collection) { this->m_coll = std::move(collection); }
    void FinalRelease() {
        for (auto& item : this->m_coll)
            if (auto* object = ValueOf(item))
                object->Release();
    }

private:
    template <class Key, class Value> static Value ValueOf(const std::pair<const Key, Value>& item) {
        return item.second;
    }
    template <class Value> static Value ValueOf(Value item) { return item; }
};

template <class Base, class Collection> class CComEnumOnSTL;

template <class Collection>
class CComEnumOnSTL<IEnumVARIANT, Collection> : public IEnumVARIANT,
                                                public CComObjectRootEx<CComMultiThreadModel> {
public:
    BEGIN_COM_MAP(CComEnumOnSTL)
    COM_INTERFACE_ENTRY(IEnumVARIANT)
    END_COM_MAP()

    // `holder` keeps `collection` alive for as long as this enumerator lives.
    HRESULT Init(IUnknown* holder, const Collection& collection) {
        m_spUnk = holder;
        m_pcollection = &collection;
        m_iter = collection.begin();
        return S_OK;
    }

    // S_FALSE when fewer than `count` items were left.
    HRESULT Next(ULONG count, VARIANT* items, ULONG* fetched) override {
        if (!items || (count > 1 && !fetched))
            return E_POINTER;
        if (!m_pcollection)
            return E_FAIL;
        ULONG done = 0;
        for (; done < count && m_iter != m_pcollection->end(); ++done, ++m_iter) {
            const HRESULT hr = FxItemToVariant(*m_iter, &items[done]);
            if (FAILED(hr)) {
                for (ULONG i = 0; i < done; ++i)
                    VariantClear(&items[i]);
                if (fetched)
                    *fetched = 0;
                return hr;
            }
        }
        if (fetched)
            *fetched = done;
        return done == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override {
        if (!m_pcollection)
            return E_FAIL;
        ULONG done = 0;
        for (; done < count && m_iter != m_pcollection->end(); ++done)
            ++m_iter;
        return done == count ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        if (!m_pcollection)
            return E_FAIL;
        m_iter = m_pcollection->begin();
        return S_OK;
    }
    // A new enumerator at the same position over the same holder.
    HRESULT Clone(IEnumVARIANT** copy) override {
        if (!copy)
            return E_POINTER;
        *copy = nullptr;
        if (!m_pcollection)
            return E_FAIL;
        CComObject<CComEnumOnSTL>* clone = nullptr;
        HRESULT hr = CComObject<CComEnumOnSTL>::CreateInstance(&clone);
        if (FAILED(hr))
            return hr;
        clone->Init(m_spUnk, *m_pcollection);
        clone->m_iter = m_iter;
        return clone->QueryInterface(uuidof<IEnumVARIANT>(), reinterpret_cast<void**>(copy));
    }

    CComPtr<IUnknown> m_spUnk;
    const Collection* m_pcollection = nullptr;
    typename Collection::const_iterator m_iter;
};

// A new IEnumVARIANT over a copy of a collection of interface values, in the collection's order.
// The copy's holder keeps a reference to each value of its own, so the enumerator stays usable
// after the collection's owner lets go of it. The caller's references are left as they are.
template <class Collection> HRESULT FxEnumerateHeldCopy(const Collection& collection, IUnknown** out) {
    using Holder = CFxReferencingCollectionHolder<Collection>;
    CComObject<Holder>* holder = nullptr;
    if (FAILED(CComObject<Holder>::CreateInstance(&holder)))
        return E_OUTOFMEMORY;
    CComPtr<IUnknown> keep(holder->GetUnknown());
    holder->Hold(collection);
    using Enum = CComEnumOnSTL<IEnumVARIANT, Collection>;
    CComObject<Enum>* enumerator = nullptr;
    if (FAILED(CComObject<Enum>::CreateInstance(&enumerator)))
        return E_OUTOFMEMORY;
    CComPtr<IUnknown> enumKeep(enumerator->GetUnknown());
    enumerator->Init(keep, holder->m_coll);
    return enumerator->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(out));
}

// Copy policies of CComEnum: what handing out, and finally dropping, one item
// of a snapshot does to the references it carries.
template <class T> struct _Copy;
template <> struct _Copy<CONNECTDATA> {
    static HRESULT copy(CONNECTDATA* to, const CONNECTDATA* from) {
        *to = *from;
        if (to->pUnk)
            to->pUnk->AddRef();
        return S_OK;
    }
    static void destroy(CONNECTDATA* item) {
        if (item->pUnk)
            item->pUnk->Release();
        item->pUnk = nullptr;
    }
};
template <class I> struct _CopyInterface {
    static HRESULT copy(I** to, I* const* from) {
        *to = *from;
        if (*to)
            (*to)->AddRef();
        return S_OK;
    }
    static void destroy(I** item) {
        if (*item)
            (*item)->Release();
        *item = nullptr;
    }
};

// An enumerator (IEnumConnections, IEnumConnectionPoints, ...) over a snapshot
// of items that it owns with their references; clones share the snapshot.
template <class Base, const IID* piid, class T, class Copy>
class CComEnum : public Base, public CComObjectRootEx<CComMultiThreadModel> {
public:
    BEGIN_COM_MAP(CComEnum)
    COM_INTERFACE_ENTRY_IID(*piid, Base)
    END_COM_MAP()

    // Takes over `items` with the references they hold.
    void Init(std::vector<T> items) {
        m_items.reset(new std::vector<T>(std::move(items)), [](std::vector<T>* owned) {
            for (T& item : *owned)
                Copy::destroy(&item);
            delete owned;
        });
        m_pos = 0;
    }

    // Creates an enumerator over `items` (which it takes over) and hands it out.
    static HRESULT Make(std::vector<T> items, Base** out) {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        CComObject<CComEnum>* made = nullptr;
        const HRESULT hr = CComObject<CComEnum>::CreateInstance(&made);
        if (FAILED(hr)) {
            for (T& item : items)
                Copy::destroy(&item);
            return hr;
        }
        made->Init(std::move(items));
        return made->QueryInterface(*piid, reinterpret_cast<void**>(out));
    }

    // S_FALSE when fewer than `count` items were left.
    HRESULT Next(ULONG count, T* items, ULONG* fetched) override {
        if (!items || (count > 1 && !fetched))
            return E_POINTER;
        ULONG done = 0;
        for (; done < count && m_pos < m_items->size(); ++done, ++m_pos)
            Copy::copy(&items[done], &(*m_items)[m_pos]);
        if (fetched)
            *fetched = done;
        return done == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override {
        const size_t left = m_items->size() - m_pos;
        m_pos += std::min<size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        m_pos = 0;
        return S_OK;
    }
    HRESULT Clone(Base** copy) override {
        if (!copy)
            return E_POINTER;
        *copy = nullptr;
        CComObject<CComEnum>* clone = nullptr;
        const HRESULT hr = CComObject<CComEnum>::CreateInstance(&clone);
        if (FAILED(hr))
            return hr;
        clone->m_items = m_items;
        clone->m_pos = m_pos;
        return clone->QueryInterface(*piid, reinterpret_cast<void**>(copy));
    }

private:
    std::shared_ptr<std::vector<T>> m_items = std::make_shared<std::vector<T>>();
    size_t m_pos = 0;
};
