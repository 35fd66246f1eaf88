#pragma once
// Root of the SDK's reference-counted objects, with run-time class information and the macros
// that give a class its registered class description.

#include "OdAlloc.h"
#include "OdError.h"
#include "OdSmartPtr.h"
#include "OdaCommon.h"

class OdRxClass;
class OdRxObject;
typedef OdSmartPtr<OdRxObject> OdRxObjectPtr;
typedef OdRxObjectPtr (*OdPseudoConstructorType)();

namespace OdRx {
enum Ordering { kLessThan = -1, kEqual = 0, kGreaterThan = 1, kNotOrderable = 2 };
} // namespace OdRx

class OdRxObject {
public:
    OdRxObject() = default;
    OdRxObject(const OdRxObject&) = default;
    OdRxObject& operator=(const OdRxObject&) = default;
    virtual ~OdRxObject() = default;

    // Returns this object when it is of the class (or derived from it), otherwise the protocol
    // extension registered for that class on the object's class or one of its parents. The result
    // carries a reference for the caller; null when there is neither.
    virtual OdRxObject* queryX(const OdRxClass* protocolClass) const;
    // Like queryX, but raises OdError_NotThatKindOfClass instead of returning null.
    virtual OdRxObject* x(const OdRxClass* protocolClass) const;
    // The class description; a class without one of its own answers its parent's.
    virtual OdRxClass* isA() const;
    virtual void addRef() = 0;
    virtual void release() = 0;
    // The reference count; objects that do not count answer 1.
    virtual long numRefs() const { return 1; }
    // A new object of the same class, filled by copyFrom.
    virtual OdRxObjectPtr clone() const;
    // Takes over the contents of another object; the base raises eNotApplicable.
    virtual void copyFrom(const OdRxObject* other);
    virtual OdRx::Ordering comparedTo(const OdRxObject* other) const;
    virtual bool isEqualTo(const OdRxObject* other) const;

    bool isKindOf(const OdRxClass* cls) const;

    static OdRxClass* desc();
    static OdRxObjectPtr cast(const OdRxObject* obj);

    // SDK objects live in SDK-allocated memory.
    static void* operator new(std::size_t size);
    static void operator delete(void* p);
    static void* operator new(std::size_t, void* where) { return where; }
    static void operator delete(void*, void*) {}
};

// Declares the run-time class members of an SDK class. The matching definition macros are
// ODRX_DEFINE_MEMBERS (registered by rxInit, removed by rxUninit) and ODRX_DEFINE_BUILTIN_MEMBERS
// (registered on first use, for the runtime's own classes).
#define ODRX_DECLARE_MEMBERS(ClassName)                                                                      \
public:                                                                                                      \
    static OdSmartPtr<ClassName> cast(const OdRxObject* obj) {                                               \
        return obj ? OdSmartPtr<ClassName>(static_cast<ClassName*>(obj->queryX(ClassName::desc())),          \
                                           kOdRxObjAttach)                                                   \
                   : OdSmartPtr<ClassName>();                                                                \
    }                                                                                                        \
    static OdRxClass* desc();                                                                                \
    OdRxClass* isA() const override;                                                                         \
    /* defined only for classes that can be instantiated */                                                  \
    static OdRxObjectPtr pseudoConstructor();                                                                \
    static OdSmartPtr<ClassName> createObject();                                                             \
    static void rxInit();                                                                                    \
    static void rxUninit();                                                                                  \
                                                                                                             \
private:                                                                                                     \
    static OdRxClass* g_pDesc;                                                                               \
                                                                                                             \
public:

// Members shared by both definition forms.
#define ODRX_DEFINE_COMMON_MEMBERS(ClassName, ParentClass)                                                   \
    OdRxClass* ClassName::isA() const {                                                                      \
        OdRxClass* c = ClassName::desc();                                                                    \
        return c ? c : ParentClass::desc();                                                                  \
    }                                                                                                        \
    OdSmartPtr<ClassName> ClassName::createObject() {                                                        \
        OdRxClass* c = ClassName::desc();                                                                    \
        if (!c)                                                                                              \
            throw OdError(eNotInitializedYet);                                                               \
        return OdSmartPtr<ClassName>(odrxCreateObject(c));                                                   \
    }

// A class registered by ClassName::rxInit: a second rxInit raises 313 (eExtendedError), rxUninit
// without registration 254 (eNotInitializedYet). Cons is the pseudo-constructor body's object
// expression, for example `OdRxObjectImpl<MyClass>::createObject()`, or omitted with the NO_CONS form.
#define ODRX_DEFINE_MEMBERS2(ClassName, ParentClass, PseudoConstr, DwgVer, MaintVer, ProxyFlags, DxfName,    \
                             AppName)                                                                        \
    OdRxClass* ClassName::g_pDesc = nullptr;                                                                 \
    OdRxClass* ClassName::desc() {                                                                           \
        return g_pDesc;                                                                                      \
    }                                                                                                        \
    ODRX_DEFINE_COMMON_MEMBERS(ClassName, ParentClass)                                                       \
    void ClassName::rxInit() {                                                                               \
        if (g_pDesc)                                                                                         \
            throw OdError(eExtendedError);                                                                   \
        g_pDesc = newOdRxClass(OdString(#ClassName), ParentClass::desc(), PseudoConstr, DwgVer, MaintVer,    \
                               ProxyFlags, OdString(DxfName), OdString(AppName));                            \
    }                                                                                                        \
    void ClassName::rxUninit() {                                                                             \
        if (!g_pDesc)                                                                                        \
            throw OdError(eNotInitializedYet);                                                               \
        OdRxClass* c = g_pDesc;                                                                              \
        g_pDesc = nullptr;                                                                                   \
        deleteOdRxClass(c);                                                                                  \
    }

#define ODRX_CONS_DEFINE_MEMBERS(ClassName, ParentClass, Cons)                                               \
    OdRxObjectPtr ClassName::pseudoConstructor() {                                                           \
        return OdRxObjectPtr(Cons);                                                                          \
    }                                                                                                        \
    ODRX_DEFINE_MEMBERS2(ClassName, ParentClass, ClassName::pseudoConstructor, 0, 0, 0, "", "")

#define ODRX_NO_CONS_DEFINE_MEMBERS(ClassName, ParentClass)                                                  \
    ODRX_DEFINE_MEMBERS2(ClassName, ParentClass, nullptr, 0, 0, 0, "", "")

// A runtime class that registers itself the first time its description is asked for and stays
// registered for the life of the process; its rxInit and rxUninit do nothing.
#define ODRX_DEFINE_BUILTIN_MEMBERS(ClassName, ParentClass, PseudoConstr)                                    \
    OdRxClass* ClassName::g_pDesc = nullptr;                                                                 \
    OdRxClass* ClassName::desc() {                                                                           \
        static OdRxClass* c = odrxBuiltInClass(OdString(#ClassName), ParentClass::desc(), PseudoConstr);     \
        return c;                                                                                            \
    }                                                                                                        \
    ODRX_DEFINE_COMMON_MEMBERS(ClassName, ParentClass)                                                       \
    void ClassName::rxInit() {}                                                                              \
    void ClassName::rxUninit() {}

#define ODRX_BUILTIN_CONS_DEFINE_MEMBERS(ClassName, ParentClass, Cons)                                       \
    OdRxObjectPtr ClassName::pseudoConstructor() {                                                           \
        return OdRxObjectPtr(Cons);                                                                          \
    }                                                                                                        \
    ODRX_DEFINE_BUILTIN_MEMBERS(ClassName, ParentClass, ClassName::pseudoConstructor)

#define ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(ClassName, ParentClass)                                          \
    ODRX_DEFINE_BUILTIN_MEMBERS(ClassName, ParentClass, nullptr)

// Class registration (defined with OdRxClass).
OdRxClass* newOdRxClass(const OdString& name, OdRxClass* parent, OdPseudoConstructorType constr = nullptr,
                        int dwgVersion = 0, int maintVersion = 0, int proxyFlags = 0,
                        const OdString& dxfName = OdString(), const OdString& appName = OdString());
void deleteOdRxClass(OdRxClass* cls);
OdRxClass* odrxBuiltInClass(const OdString& name, OdRxClass* parent, OdPseudoConstructorType constr);
OdRxObjectPtr odrxCreateObject(const OdRxClass* cls);
// A new object of the registered class of that name; null when there is no such class or it has
// no pseudo-constructor.
OdRxObjectPtr odrxCreateObject(const OdString& className);

template <class T> void OdSmartPtr<T>::assignQuery(const OdRxObject* p) {
    if (!p) {
        release();
        return;
    }
    OdRxObject* found = p->queryX(T::desc());
    if (!found)
        throw OdError_NotThatKindOfClass(p->isA(), T::desc());
    release();
    m_p = static_cast<T*>(found);
}
