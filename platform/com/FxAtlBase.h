// Smart holders of automation values: interface pointers, BSTRs and VARIANTs,
// and the exception that carries a failure code through C++ code.
#pragma once

#include "FxDispatch.h"

#include <utility>

// Ties a reference, string or VARIANT to a holder whose destructor gives it back, so early returns
// and exceptions do not leak it. Copying a pointer holder adds a reference and copying a string
// holder allocates a new string, while Attach and Detach move ownership across the boundary to raw
// code. The address operators expose the bare member so that an out parameter can fill a holder
// directly. A failure code thrown through AtlThrow converts back to an HRESULT where it is caught.
struct CAtlException {
    HRESULT m_hr;
    operator HRESULT() const { return m_hr; }
};

[[noreturn]] inline void AtlThrow(HRESULT hr) {
    throw CAtlException{hr};
}

// Owns one reference to an interface.
template <class T> class CComPtr {
public:
    CComPtr() = default;
    CComPtr(T* p) : p(p) {
        if (p)
            p->AddRef();
    }
    CComPtr(const CComPtr& other) : CComPtr(other.p) {}
    CComPtr(CComPtr&& other) noexcept : p(other.p) { other.p = nullptr; }
    ~CComPtr() { Release(); }
    // The new reference is taken before the old one is dropped. Assigning the pointer already
    // held, with a count of 1, goes to 2 and back to 1 instead of destroying the object.
    CComPtr& operator=(T* other) {
        if (other)
            other->AddRef();
        Release();
        p = other;
        return *this;
    }
    CComPtr& operator=(const CComPtr& other) { return *this = other.p; }
    // Swapping leaves the old reference in the source, which releases it when it is destroyed or
    // reassigned.
    CComPtr& operator=(CComPtr&& other) noexcept {
        std::swap(p, other.p);
        return *this;
    }

    operator T*() const { return p; }
    T* operator->() const { return p; }
    // Nothing is released here, so the holder must be empty before a call writes through this
    // address, or the held reference is lost.
    T** operator&() { return &p; }
    void Release() {
        if (T* old = p) {
            // Cleared first, because the release may destroy the object and run code that reaches
            // this holder again.
            p = nullptr;
            old->Release();
        }
    }
    // Takes over a reference the caller already owns, hence no AddRef.
    void Attach(T* other) {
        Release();
        p = other;
    }
    T* Detach() { return std::exchange(p, nullptr); }
    HRESULT CopyTo(T** out) const {
        if (!out)
            return E_POINTER;
        *out = p;
        if (p)
            p->AddRef();
        return S_OK;
    }
    template <class Q> HRESULT QueryInterface(Q** out) const {
        return p ? p->QueryInterface(uuidof<Q>(), reinterpret_cast<void**>(out)) : E_POINTER;
    }

    T* p = nullptr;
};

// A CComPtr that asks for its interface when given another one.
template <class T, const IID* piid = nullptr> class CComQIPtr : public CComPtr<T> {
public:
    CComQIPtr() = default;
    CComQIPtr(T* p) : CComPtr<T>(p) {}
    CComQIPtr(IUnknown* unknown) { Ask(unknown); }
    CComQIPtr& operator=(IUnknown* unknown) {
        CComPtr<T>::Release();
        Ask(unknown);
        return *this;
    }

private:
    // The result code is dropped, so callers learn of a refused interface by testing for a null
    // pointer.
    void Ask(IUnknown* unknown) {
        if (unknown)
            unknown->QueryInterface(piid ? *piid : uuidof<T>(), reinterpret_cast<void**>(&this->p));
    }
};

// Owns one BSTR.
class CComBSTR {
public:
    CComBSTR() = default;
    CComBSTR(const OLECHAR* text) : m_str(SysAllocString(text)) {}
    CComBSTR(UINT length, const OLECHAR* text) : m_str(SysAllocStringLen(text, length)) {}
    CComBSTR(const CComBSTR& other) : m_str(other.Copy()) {}
    CComBSTR(CComBSTR&& other) noexcept : m_str(std::exchange(other.m_str, nullptr)) {}
    ~CComBSTR() { SysFreeString(m_str); }
    CComBSTR& operator=(const CComBSTR& other) {
        if (this != &other) {
            SysFreeString(m_str);
            m_str = other.Copy();
        }
        return *this;
    }
    CComBSTR& operator=(CComBSTR&& other) noexcept {
        std::swap(m_str, other.m_str);
        return *this;
    }
    operator BSTR() const { return m_str; }
    BSTR* operator&() { return &m_str; }
    UINT Length() const { return SysStringLen(m_str); }
    // Copies by stored length, not up to the first zero, so embedded null characters survive.
    BSTR Copy() const { return m_str ? SysAllocStringLen(m_str, SysStringLen(m_str)) : nullptr; }
    HRESULT CopyTo(BSTR* out) const {
        if (!out)
            return E_POINTER;
        *out = Copy();
        // A null result is a failure only if there was text to copy; a null string copies as null
        // with S_OK.
        return !*out && m_str ? E_OUTOFMEMORY : S_OK;
    }
    void Empty() {
        SysFreeString(m_str);
        m_str = nullptr;
    }
    void Attach(BSTR text) {
        SysFreeString(m_str);
        m_str = text;
    }
    BSTR Detach() { return std::exchange(m_str, nullptr); }

    BSTR m_str = nullptr;
};

// A VARIANT that clears itself.
class CComVariant : public VARIANT {
public:
    CComVariant() = default;
    CComVariant(const VARIANT& other) { VariantCopy(this, &other); }
    CComVariant(const CComVariant& other) : VARIANT() { VariantCopy(this, &other); }
    CComVariant(const OLECHAR* text) {
        vt = VT_BSTR;
        bstrVal = SysAllocString(text);
    }
    CComVariant(bool value) {
        vt = VT_BOOL;
        // VARIANT_TRUE is -1, not 1, so a C++ bool cannot be stored directly.
        boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    }
    CComVariant(int value) {
        vt = VT_I4;
        lVal = value;
    }
    CComVariant(double value) {
        vt = VT_R8;
        dblVal = value;
    }
    CComVariant(IDispatch* object) {
        vt = VT_DISPATCH;
        pdispVal = object;
        if (object)
            object->AddRef();
    }
    ~CComVariant() { VariantClear(this); }
    CComVariant& operator=(const CComVariant& other) {
        if (this != &other)
            VariantCopy(this, &other);
        return *this;
    }
    HRESULT Clear() { return VariantClear(this); }
    HRESULT Copy(const VARIANT* source) { return VariantCopy(this, source); }
    HRESULT ChangeType(VARTYPE type, const VARIANT* source = nullptr) {
        // Without a source the value is converted in place.
        return VariantChangeType(this, source ? source : this, 0, type);
    }
    HRESULT Detach(VARIANT* out) {
        if (!out)
            return E_POINTER;
        // The target is cleared first, so it must already be an initialised VARIANT; if clearing
        // fails, this object keeps its value.
        const HRESULT hr = VariantClear(out);
        if (SUCCEEDED(hr)) {
            *out = *this;
            // Ownership has moved to the target, and resetting to empty keeps the destructor from
            // freeing it again.
            VariantInit(this);
        }
        return hr;
    }
};
