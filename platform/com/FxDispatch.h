// Late-bound automation interfaces: IDispatch and the least type information,
// enumerators, connection points and running objects.
#pragma once

#include "FxOleAuto.h"

// Arguments of a late-bound call, stored in reverse: for f(1, 2, 3), rgvarg[0] holds 3 and
// rgvarg[2] holds 1. Named arguments come first in rgvarg, so rgdispidNamedArgs[i] names rgvarg[i]
// for i below cNamedArgs.
struct DISPPARAMS {
    VARIANTARG* rgvarg = nullptr; // arguments, last one first
    DISPID* rgdispidNamedArgs = nullptr;
    UINT cArgs = 0;
    UINT cNamedArgs = 0;
};

// Details of an error raised by the called member, meaningful when Invoke answers
// DISP_E_EXCEPTION. By COM convention the caller of Invoke then frees the strings.
struct EXCEPINFO {
    uint16_t wCode = 0;
    BSTR bstrSource = nullptr;
    BSTR bstrDescription = nullptr;
    SCODE scode = 0;
};

// These are bits, not an enumeration: a caller that cannot tell a method from a property read
// passes both, 0x1 | 0x2 = 0x3.
constexpr uint16_t DISPATCH_METHOD = 0x1;
constexpr uint16_t DISPATCH_PROPERTYGET = 0x2;
constexpr uint16_t DISPATCH_PROPERTYPUT = 0x4;
constexpr uint16_t DISPATCH_PROPERTYPUTREF = 0x8;
constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_VALUE = 0;
// Names the new value in a property put: it is the one named argument, so the value sits in
// rgvarg[0] and any index arguments follow it.
constexpr DISPID DISPID_PROPERTYPUT = -3;
constexpr DISPID DISPID_NEWENUM = -4;

// Kept as a constexpr value in the header so that kIid below can be a constant expression; the
// external IID_IDispatch is initialised from the same value.
inline constexpr IID kIidIDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// The least type information: names to DISPIDs and late-bound calls.
class ITypeInfo : public IUnknown {
public:
    static constexpr IID kIid = {0x00020401, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    virtual HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) = 0;
    // Unlike IDispatch::Invoke, this takes the target object as an argument, since type
    // information describes a type and is not bound to one instance.
    virtual HRESULT Invoke(void* instance, MEMBERID id, uint16_t flags, DISPPARAMS* params, VARIANT* result,
                           EXCEPINFO* exception, UINT* argError) = 0;

protected:
    // Protected here and in the interfaces below, so code that holds an interface pointer cannot
    // delete it and has to let go through Release.
    ~ITypeInfo() = default;
};

// A late-bound call takes two steps: GetIDsOfNames turns a name into a DISPID, then Invoke runs
// the member with that DISPID. A caller may keep the DISPID and skip the first step next time.
class IDispatch : public IUnknown {
public:
    static constexpr IID kIid = kIidIDispatch;
    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    virtual HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) = 0;
    // The first name is the member and any further ones are names of its parameters, so ids needs
    // room for count entries.
    virtual HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO* exception, UINT* argError) = 0;

protected:
    ~IDispatch() = default;
};
extern const IID IID_IDispatch;

class IEnumVARIANT : public IUnknown {
public:
    static constexpr IID kIid = {0x00020404, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    // By the convention of COM enumerators, S_FALSE means fewer items than asked for, with the
    // number delivered in fetched; the caller owns the items it receives.
    virtual HRESULT Next(ULONG count, VARIANT* items, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumVARIANT** copy) = 0;

protected:
    ~IEnumVARIANT() = default;
};

// Declared ahead because IConnectionPoint hands out its container, while the container in turn
// hands out connection points.
class IConnectionPointContainer;

// One live connection: the sink and the cookie that ends it. A pUnk received from an enumerator
// carries a reference that the receiver releases.
struct CONNECTDATA {
    IUnknown* pUnk = nullptr;
    DWORD dwCookie = 0;
};

class IEnumConnections : public IUnknown {
public:
    static constexpr IID kIid = {
        0xB196B287, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
    virtual HRESULT Next(ULONG count, CONNECTDATA* items, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumConnections** copy) = 0;

protected:
    ~IEnumConnections() = default;
};

// The source's side of one outgoing interface. Advise ties a sink to it and gives a cookie, and
// the same cookie must go back to Unadvise to break the tie.
class IConnectionPoint : public IUnknown {
public:
    static constexpr IID kIid = {
        0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
    virtual HRESULT GetConnectionInterface(IID* iid) = 0;
    virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) = 0;
    virtual HRESULT Advise(IUnknown* sink, DWORD* cookie) = 0;
    virtual HRESULT Unadvise(DWORD cookie) = 0;
    virtual HRESULT EnumConnections(IEnumConnections** connections) = 0;

protected:
    ~IConnectionPoint() = default;
};

class IEnumConnectionPoints : public IUnknown {
public:
    static constexpr IID kIid = {
        0xB196B285, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
    virtual HRESULT Next(ULONG count, IConnectionPoint** items, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumConnectionPoints** copy) = 0;

protected:
    ~IEnumConnectionPoints() = default;
};

// The way in for a client that wants events: it queries the object for this interface, finds the
// point for the event interface's IID and calls Advise there.
class IConnectionPointContainer : public IUnknown {
public:
    static constexpr IID kIid = {
        0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
    virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) = 0;
    virtual HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) = 0;

protected:
    ~IConnectionPointContainer() = default;
};

class IRunnableObject : public IUnknown {
public:
    static constexpr IID kIid = {0x00000126, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    virtual HRESULT GetRunningClass(CLSID* clsid) = 0;
    virtual HRESULT Run(void* bindContext) = 0;
    virtual BOOL IsRunning() = 0;
    // Locks are meant to be paired; lastUnlockCloses matters only on an unlock, where it says
    // whether dropping the last lock closes the object.
    virtual HRESULT LockRunning(BOOL lock, BOOL lastUnlockCloses) = 0;
    virtual HRESULT SetContainedObject(BOOL contained) = 0;

protected:
    ~IRunnableObject() = default;
};
