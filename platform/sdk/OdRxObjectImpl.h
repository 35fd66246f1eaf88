#pragma once
// Reference counting for SDK classes: OdRxObjectImpl<T> counts and deletes itself at zero;
// OdStaticRxObject<T> is for objects embedded in an owner and never freed through counting.

#include "OdRxObject.h"

#include <atomic>
#include <utility>

template <class T, class TInterface = T> class OdRxObjectImpl : public T {
public:
    template <class... Args> explicit OdRxObjectImpl(Args&&... args) : T(std::forward<Args>(args)...) {}

    void addRef() override { ++m_refs; }
    void release() override {
        if (--m_refs == 0)
            delete this;
    }
    long numRefs() const override { return m_refs.load(); }

    // A new object held by the returned pointer's single reference.
    template <class... Args> static OdSmartPtr<TInterface> createObject(Args&&... args) {
        return OdSmartPtr<TInterface>(
            static_cast<TInterface*>(new OdRxObjectImpl(std::forward<Args>(args)...)), kOdRxObjAttach);
    }

private:
    std::atomic<long> m_refs{1};
};

template <class T> class OdStaticRxObject : public T {
public:
    template <class... Args> explicit OdStaticRxObject(Args&&... args) : T(std::forward<Args>(args)...) {}

    // The owner decides the lifetime: counting does nothing.
    void addRef() override {}
    void release() override {}
};
