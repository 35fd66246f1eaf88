#pragma once
// Reference-holding pointer to an SDK object. Assigning an object of another class queries it for
// the pointer's class; an object that is not of that class raises OdError_NotThatKindOfClass.

#include "OdError.h"
#include "OdaCommon.h"

#include <cstddef>
#include <type_traits>
#include <utility>

class OdRxObject;

template <class T> class OdSmartPtr {
public:
    OdSmartPtr() = default;
    OdSmartPtr(std::nullptr_t) {}
    // A pointer of a derived class is taken as it is; any other object is queried for T.
    template <class U> OdSmartPtr(const U* p) { assignAny(p); }
    // Takes over the reference the caller holds instead of adding one.
    template <class U> OdSmartPtr(const U* p, OdRxObjMod) {
        assignAny(p);
        if (p)
            const_cast<U*>(p)->release();
    }
    OdSmartPtr(const OdSmartPtr& other) : m_p(other.m_p) { addRef(); }
    OdSmartPtr(OdSmartPtr&& other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }
    template <class U> OdSmartPtr(const OdSmartPtr<U>& other) { assignAny(other.get()); }
    ~OdSmartPtr() { release(); }

    OdSmartPtr& operator=(const OdSmartPtr& other) {
        assign(other.m_p);
        return *this;
    }
    OdSmartPtr& operator=(OdSmartPtr&& other) noexcept {
        if (this != &other) {
            release();
            m_p = other.m_p;
            other.m_p = nullptr;
        }
        return *this;
    }
    template <class U> OdSmartPtr& operator=(const OdSmartPtr<U>& other) {
        OdSmartPtr tmp(other);
        return *this = std::move(tmp);
    }
    template <class U> OdSmartPtr& operator=(const U* p) {
        OdSmartPtr tmp(p);
        return *this = std::move(tmp);
    }
    OdSmartPtr& operator=(std::nullptr_t) {
        release();
        return *this;
    }

    // Takes over a reference the caller already holds.
    void attach(const T* p) {
        release();
        m_p = const_cast<T*>(p);
    }
    // Gives up the reference without releasing it.
    T* detach() {
        T* p = m_p;
        m_p = nullptr;
        return p;
    }
    void release() {
        if (m_p) {
            T* p = m_p;
            m_p = nullptr;
            p->release();
        }
    }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    operator T*() const { return m_p; }
    bool isNull() const { return m_p == nullptr; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    void addRef() {
        if (m_p)
            m_p->addRef();
    }
    void assign(const T* p) {
        T* np = const_cast<T*>(p);
        if (np)
            np->addRef();
        release();
        m_p = np;
    }
    template <class U> void assignAny(const U* p) {
        if constexpr (std::is_convertible<U*, T*>::value)
            assign(p);
        else
            assignQuery(p);
    }
    void assignQuery(const OdRxObject* p);

    T* m_p = nullptr;
};

template <class T, class U> bool operator==(const OdSmartPtr<T>& a, const OdSmartPtr<U>& b) {
    return a.get() == b.get();
}
template <class T, class U> bool operator!=(const OdSmartPtr<T>& a, const OdSmartPtr<U>& b) {
    return a.get() != b.get();
}
template <class T, class U> bool operator==(const OdSmartPtr<T>& a, const U* b) {
    return a.get() == b;
}
template <class T, class U> bool operator!=(const OdSmartPtr<T>& a, const U* b) {
    return a.get() != b;
}
template <class T> bool operator==(const OdSmartPtr<T>& a, std::nullptr_t) {
    return a.isNull();
}
template <class T> bool operator!=(const OdSmartPtr<T>& a, std::nullptr_t) {
    return !a.isNull();
}
