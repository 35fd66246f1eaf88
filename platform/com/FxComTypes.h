// Result codes, GUIDs and the base interfaces of the component object model.
#pragma once

#include "FxWinTypes.h"

#include <cstdint>

using HRESULT = int32_t;
using ULONG = uint32_t;
using LCID = uint32_t;
using SCODE = HRESULT;
using DISPID = int32_t;
using MEMBERID = DISPID;
using USHORT = uint16_t;
using SHORT = int16_t;
using LONGLONG = int64_t;
using ULONGLONG = uint64_t;
// Automation booleans: -1 for true, 0 for false.
using VARIANT_BOOL = int16_t;
// All 16 bits are set, so a bitwise not turns one value into the other (~-1 is 0). A C++ true
// converts to 1, which does not equal this constant, so a flag from elsewhere is better tested
// against VARIANT_FALSE.
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;
// Days since 30 December 1899, the fraction being the time of day.
using DATE = double;
// Automation text is UTF-16 on every platform (wchar_t is 32-bit here).
using OLECHAR = char16_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using BSTR = OLECHAR*;
// A colour as 0x00BBGGRR.
using OLE_COLOR = ULONG;
// Pointer-sized integer: 64 bits in this build (32 in the original design).
using LONG_PTR = intptr_t;

// Failure codes have the top bit set and lie outside the range of int32_t as plain literals. The
// cast keeps the bits and makes the value negative: 0x80004005 becomes -2147467259.
constexpr HRESULT MakeHResult(uint32_t value) {
    return static_cast<HRESULT>(value);
}

constexpr HRESULT S_OK = 0;
// Also counts as success: SUCCEEDED(S_FALSE) is true, so only a comparison with S_OK tells the two
// apart.
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = MakeHResult(0x80004001);
constexpr HRESULT E_NOINTERFACE = MakeHResult(0x80004002);
constexpr HRESULT E_POINTER = MakeHResult(0x80004003);
constexpr HRESULT E_FAIL = MakeHResult(0x80004005);
constexpr HRESULT E_UNEXPECTED = MakeHResult(0x8000FFFF);
constexpr HRESULT E_ACCESSDENIED = MakeHResult(0x80070005);
constexpr HRESULT E_OUTOFMEMORY = MakeHResult(0x8007000E);
constexpr HRESULT E_INVALIDARG = MakeHResult(0x80070057);
constexpr HRESULT CO_E_NOTINITIALIZED = MakeHResult(0x800401F0);
constexpr HRESULT CO_E_OBJNOTREG = MakeHResult(0x800401FB);
constexpr HRESULT CO_E_OBJISREG = MakeHResult(0x800401FC);
constexpr HRESULT REGDB_E_CLASSNOTREG = MakeHResult(0x80040154);
constexpr HRESULT E_ABORT = MakeHResult(0x80004004);
// The server is busy with another caller: a call that may work when tried again later.
constexpr HRESULT RPC_E_SERVERCALL_RETRYLATER = MakeHResult(0x8001010A);
constexpr HRESULT E_HANDLE = MakeHResult(0x80070006);
constexpr HRESULT CLASS_E_NOAGGREGATION = MakeHResult(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = MakeHResult(0x80040111);
constexpr HRESULT CO_E_CLASSSTRING = MakeHResult(0x800401F3);
constexpr HRESULT REGDB_E_READREGDB = MakeHResult(0x80040150);
constexpr HRESULT REGDB_E_WRITEREGDB = MakeHResult(0x80040151);
constexpr HRESULT OLE_E_NOCONNECTION = MakeHResult(0x80040004);
constexpr HRESULT CONNECT_E_NOCONNECTION = MakeHResult(0x80040200);
constexpr HRESULT CONNECT_E_ADVISELIMIT = MakeHResult(0x80040201);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = MakeHResult(0x80040202);
constexpr HRESULT TYPE_E_CANTLOADLIBRARY = MakeHResult(0x80029C4A);
constexpr HRESULT TYPE_E_REGISTRYACCESS = MakeHResult(0x8002801C);
constexpr HRESULT TYPE_E_LIBNOTREGISTERED = MakeHResult(0x8002801D);
constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = MakeHResult(0x8002802B);
constexpr HRESULT DISP_E_UNKNOWNINTERFACE = MakeHResult(0x80020001);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = MakeHResult(0x80020003);
// Besides being a result, this is the code that Automation callers put in a VT_ERROR argument to
// mark an optional parameter as left out.
constexpr HRESULT DISP_E_PARAMNOTFOUND = MakeHResult(0x80020004);
constexpr HRESULT DISP_E_TYPEMISMATCH = MakeHResult(0x80020005);
constexpr HRESULT DISP_E_UNKNOWNNAME = MakeHResult(0x80020006);
constexpr HRESULT DISP_E_NONAMEDARGS = MakeHResult(0x80020007);
constexpr HRESULT DISP_E_BADVARTYPE = MakeHResult(0x80020008);
constexpr HRESULT DISP_E_EXCEPTION = MakeHResult(0x80020009);
constexpr HRESULT DISP_E_OVERFLOW = MakeHResult(0x8002000A);
constexpr HRESULT DISP_E_BADINDEX = MakeHResult(0x8002000B);
constexpr HRESULT DISP_E_ARRAYISLOCKED = MakeHResult(0x8002000D);
constexpr HRESULT DISP_E_BADPARAMCOUNT = MakeHResult(0x8002000E);
constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = MakeHResult(0x8002000F);

// The sign bit alone decides, so positive codes such as S_FALSE pass as well as zero.
constexpr bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr) {
    return hr < 0;
}
// Keeps the low 16 bits of the error and adds the failure bit and facility 7: error 5 gives
// 0x80070005, which is E_ACCESSDENIED. Zero needs its own case, as it would otherwise become the
// failure 0x80070000.
constexpr HRESULT HRESULT_FROM_WIN32(DWORD error) {
    return error == 0 ? S_OK : MakeHResult((error & 0xFFFF) | 0x80070000);
}

// The members start at zero, so a default GUID has the same value as IID_NULL.
struct GUID {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    uint8_t Data4[8] = {};
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
inline constexpr IID IID_NULL = {};

bool operator==(const GUID& a, const GUID& b);
// Defined through == so that the two can never disagree.
inline bool operator!=(const GUID& a, const GUID& b) {
    return !(a == b);
}
bool operator<(const GUID& a, const GUID& b);

// The contexts are single bits that callers combine; CLSCTX_ALL comes to 0x17.
constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
constexpr DWORD CLSCTX_ALL =
    CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
// Zero, so it can't be found with a bit test; compare the value instead.
constexpr DWORD REGCLS_SINGLEUSE = 0;
constexpr DWORD REGCLS_MULTIPLEUSE = 1;
constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;

extern const IID IID_IUnknown;
extern const IID IID_IClassFactory;
extern const IID IID_IGlobalInterfaceTable;

// The interface identifier of an interface type: `uuidof<IFoo>()`. Interfaces
// declare it as `static constexpr IID kIid`.
template <class T> inline const IID& uuidof() {
    // An interface that declares no kIid of its own but derives from one that does compiles and
    // yields the base's identifier.
    return T::kIid;
}

class IUnknown {
public:
    // By the COM rules a successful query hands the caller a reference to release, and asking for
    // IID_IUnknown gives the same pointer each time, which makes that pointer usable as the
    // object's identity.
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    // Protected and not virtual: delete through an interface pointer does not compile, so holders
    // must use Release.
    ~IUnknown() = default;
};

class IClassFactory : public IUnknown {
public:
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
    virtual HRESULT LockServer(BOOL lock) = 0;

protected:
    // Repeated because the implicit destructor would be public and would allow delete through
    // IClassFactory.
    ~IClassFactory() = default;
};

// IUnknown and IClassFactory have no kIid, so the general template would not compile for them.
template <> inline const IID& uuidof<IUnknown>() {
    return IID_IUnknown;
}
template <> inline const IID& uuidof<IClassFactory>() {
    return IID_IClassFactory;
}
