// IEnumVARIANT over a snapshot of an STL collection that a counted holder owns,
// so that the enumerator and its clones outlive the collection they came from.
#pragma once

#include "FxAtlCom.h"

#include <iterator>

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
