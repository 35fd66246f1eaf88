// The IUnknown of a platform object that exposes one interface (and the base
// interfaces named in `Bases`): QueryInterface, a thread-safe count that starts
// at one for the creator, and deletion with the last Release.
#pragma once

#include "FxComTypes.h"

#include <atomic>

template <class Interface, class... Bases> class FxUnknownImpl : public Interface {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == Interface::kIid || ((iid == Bases::kIid) || ...)) {
            *object = static_cast<Interface*>(this);
            this->AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override {
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    FxUnknownImpl() = default;
    virtual ~FxUnknownImpl() = default;

private:
    std::atomic<ULONG> m_refs{1};
};
