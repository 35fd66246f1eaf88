// Object shapes for automation classes: the reference-counted object root,
// interface maps, plain, contained and aggregated objects, class objects, and
// the class's registration as a creatable class.
#pragma once

#include "FxAtlBase.h"
#include "FxAtlModule.h"

#include <atomic>
#include <mutex>
#include <new>

// One interface of a class: its IID and how to reach it from the object.
struct FxInterfaceEntry {
    const IID* iid;              // null ends the map
    void* (*cast)(void* object); // object pointer to interface pointer
};

// BEGIN_COM_MAP(CFoo) COM_INTERFACE_ENTRY(IFoo) ... END_COM_MAP(): the interfaces
// a class answers, asked in order; the first one is its IUnknown.
#define BEGIN_COM_MAP(x)                                                                                     \
    using _ComMapClass = x;                                                                                  \
    static const FxInterfaceEntry* _GetEntries() {                                                           \
        static const FxInterfaceEntry entries[] = {
#define COM_INTERFACE_ENTRY(I)                                                                               \
    {&uuidof<I>(), [](void* object) -> void* { return static_cast<I*>(static_cast<_ComMapClass*>(object)); }},
#define COM_INTERFACE_ENTRY_IID(iid, I)                                                                      \
    {&(iid), [](void* object) -> void* { return static_cast<I*>(static_cast<_ComMapClass*>(object)); }},
#define COM_INTERFACE_ENTRY2(I, Via)                                                                         \
    {&uuidof<I>(), [](void* object) -> void* {                                                               \
         return static_cast<I*>(static_cast<Via*>(static_cast<_ComMapClass*>(object)));                      \
     }},
#define END_COM_MAP()                                                                                        \
    { nullptr, nullptr }                                                                                     \
    }                                                                                                        \
    ;                                                                                                        \
    return entries;                                                                                          \
    }                                                                                                        \
    HRESULT _InternalQueryInterface(REFIID iid, void** object) {                                             \
        return CComObjectRootBase::InternalQueryInterface(this, _GetEntries(), iid, object);                 \
    }                                                                                                        \
    IUnknown* GetUnknown() {                                                                                 \
        return static_cast<IUnknown*>(_GetEntries()[0].cast(this));                                          \
    }

class CComMultiThreadModel {
public:
    using CriticalSection = std::recursive_mutex;
};
class CComSingleThreadModel {
public:
    using CriticalSection = std::recursive_mutex;
};

// Reference count, the outer object of an aggregated instance, and a critical
// section of its own (made before FinalConstruct runs).
class CComObjectRootBase {
public:
    HRESULT FinalConstruct() { return S_OK; }
    void FinalRelease() {}
    void SetVoid(void*) {}

    // Answers from `entries` in order; IID_IUnknown gets the first entry.
    static HRESULT InternalQueryInterface(void* object, const FxInterfaceEntry* entries, REFIID iid,
                                          void** out) {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (iid == IID_IUnknown) {
            *out = entries[0].cast(object);
        } else {
            for (const FxInterfaceEntry* entry = entries; entry->iid; ++entry)
                if (*entry->iid == iid) {
                    *out = entry->cast(object);
                    break;
                }
        }
        if (!*out)
            return E_NOINTERFACE;
        static_cast<IUnknown*>(*out)->AddRef();
        return S_OK;
    }

    ULONG OuterAddRef() { return m_pOuterUnknown->AddRef(); }
    ULONG OuterRelease() { return m_pOuterUnknown->Release(); }
    HRESULT OuterQueryInterface(REFIID iid, void** out) { return m_pOuterUnknown->QueryInterface(iid, out); }

    std::atomic<LONG> m_dwRef{0};
    IUnknown* m_pOuterUnknown = nullptr;
};

template <class ThreadModel> class CComObjectRootEx : public CComObjectRootBase {
public:
    ULONG InternalAddRef() { return static_cast<ULONG>(++m_dwRef); }
    ULONG InternalRelease() { return static_cast<ULONG>(--m_dwRef); }
    void Lock() { m_critsec.lock(); }
    void Unlock() { m_critsec.unlock(); }

private:
    typename ThreadModel::CriticalSection m_critsec;
};

// Holds the object's lock for a scope.
template <class T> class CComObjectLock {
public:
    explicit CComObjectLock(T* object) : m_object(object) { m_object->Lock(); }
    ~CComObjectLock() { m_object->Unlock(); }
    CComObjectLock(const CComObjectLock&) = delete;
    CComObjectLock& operator=(const CComObjectLock&) = delete;

private:
    T* m_object;
};

// A plain instance: counts its own references and locks the module while alive.
template <class Base> class CComObject final : public Base {
public:
    CComObject() { AtlModuleLock(); }
    ~CComObject() {
        this->m_dwRef = 1 << 20; // a stray AddRef/Release in FinalRelease stays harmless
        this->FinalRelease();
        AtlModuleUnlock();
    }
    ULONG AddRef() override { return this->InternalAddRef(); }
    ULONG Release() override {
        const ULONG count = this->InternalRelease();
        if (count == 0)
            delete this;
        return count;
    }
    HRESULT QueryInterface(REFIID iid, void** object) override {
        return this->_InternalQueryInterface(iid, object);
    }

    // A new instance with no reference; deleted again when FinalConstruct fails.
    static HRESULT CreateInstance(CComObject<Base>** out) {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        auto* object = new (std::nothrow) CComObject<Base>;
        if (!object)
            return E_OUTOFMEMORY;
        object->InternalAddRef(); // keeps FinalConstruct's own AddRef/Release from deleting it
        const HRESULT hr = object->FinalConstruct();
        object->InternalRelease();
        if (FAILED(hr)) {
            delete object;
            return hr;
        }
        *out = object;
        return S_OK;
    }
};

// The inner instance of an aggregate: its IUnknown calls go to the outer object.
template <class Base> class CComContainedObject final : public Base {
public:
    explicit CComContainedObject(IUnknown* outer) { this->m_pOuterUnknown = outer; }
    ULONG AddRef() override { return this->OuterAddRef(); }
    ULONG Release() override { return this->OuterRelease(); }
    HRESULT QueryInterface(REFIID iid, void** object) override {
        return this->OuterQueryInterface(iid, object);
    }
    IUnknown* GetControllingUnknown() { return this->m_pOuterUnknown; }
};

// An aggregated instance: answers IUnknown itself (the identity the outer object
// keeps) and every other interface from its contained instance.
template <class Contained>
class CComAggObject : public IUnknown, public CComObjectRootEx<CComMultiThreadModel> {
public:
    explicit CComAggObject(IUnknown* outer) : m_contained(outer) { AtlModuleLock(); }
    virtual ~CComAggObject() {
        m_dwRef = 1 << 20;
        m_contained.FinalRelease();
        AtlModuleUnlock();
    }
    ULONG AddRef() override { return InternalAddRef(); }
    ULONG Release() override {
        const ULONG count = InternalRelease();
        if (count == 0)
            delete this;
        return count;
    }
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown) {
            *object = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        return m_contained._InternalQueryInterface(iid, object);
    }

    static HRESULT CreateInstance(IUnknown* outer, CComAggObject<Contained>** out) {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (!outer)
            return E_INVALIDARG;
        auto* object = new (std::nothrow) CComAggObject<Contained>(outer);
        if (!object)
            return E_OUTOFMEMORY;
        object->InternalAddRef();
        const HRESULT hr = object->m_contained.FinalConstruct();
        object->InternalRelease();
        if (FAILED(hr)) {
            delete object;
            return hr;
        }
        *out = object;
        return S_OK;
    }

    CComContainedObject<Contained> m_contained;
};

// Makes a new instance of a class for a class object.
using FxCreatorFunction = HRESULT (*)(IUnknown* outer, REFIID iid, void** object);

// The standard class object: makes instances through the class's creator.
class CComClassFactory : public IClassFactory {
public:
    explicit CComClassFactory(FxCreatorFunction creator) : m_creator(creator) {}
    virtual ~CComClassFactory() = default;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return static_cast<ULONG>(++m_ref); }
    ULONG Release() override;
    // E_POINTER for a null out pointer (cleared otherwise); CLASS_E_NOAGGREGATION
    // for an outer object with an interface other than IUnknown.
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
    HRESULT LockServer(BOOL lock) override;

    // A class object with one reference for the caller.
    static HRESULT Create(FxCreatorFunction creator, IUnknown** classObject);
    // The QueryInterface of any class object: IUnknown and IClassFactory, one reference added.
    static HRESULT QueryClassObject(IClassFactory* factory, REFIID iid, void** object);

private:
    FxCreatorFunction m_creator;
    std::atomic<LONG> m_ref{0};
};

// A new instance asked for `iid`; the instance is deleted again when that fails.
template <class Object, class... Outer> HRESULT FxCreateAndQuery(REFIID iid, void** out, Outer... outer) {
    Object* object = nullptr;
    HRESULT hr = Object::CreateInstance(outer..., &object);
    if (FAILED(hr))
        return hr;
    object->AddRef();
    hr = object->QueryInterface(iid, out);
    object->Release();
    return hr;
}

// Creates a plain instance, or an aggregated one when an outer object is given.
template <class T> HRESULT FxCreateAggregatable(IUnknown* outer, REFIID iid, void** out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    return outer ? FxCreateAndQuery<CComAggObject<T>>(iid, out, outer)
                 : FxCreateAndQuery<CComObject<T>>(iid, out);
}

// A creatable class: its CLSID and its class object.
template <class T, const CLSID* pclsid> class CComCoClass {
public:
    static const CLSID& GetObjectCLSID() { return *pclsid; }
    static HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) {
        return FxCreateAggregatable<T>(outer, iid, object);
    }
    static HRESULT CreateClassObject(IUnknown** classObject) {
        return CComClassFactory::Create(&CComCoClass::CreateInstance, classObject);
    }
};
