// Automation values: BSTR strings, task memory and VARIANTs with their
// conversions. Arrays are in FxSafeArray.h.
#pragma once

#include "FxComTypes.h"

#include <cstddef>

class IDispatch;
struct SAFEARRAY;

// Task memory: what callee and caller of an interface call share.
void* CoTaskMemAlloc(size_t bytes);
void CoTaskMemFree(void* block);

// A BSTR points at zero-terminated UTF-16 text that a 32-bit byte length
// precedes; the text may hold zeros. A null BSTR counts as the empty string.
BSTR SysAllocString(const OLECHAR* text);
// `length` characters, copied from `text` when it is set, zeros otherwise.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);
UINT SysStringByteLen(BSTR text);
// BSTRs alive in the process, for tests that look for leaks.
long FxLiveBstrCount();

using VARTYPE = uint16_t;
enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_VOID = 24,
    VT_HRESULT = 25,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
    VT_TYPEMASK = 0x0FFF,
};

struct VARIANT {
    VARTYPE vt = VT_EMPTY;
    uint16_t wReserved1 = 0;
    uint16_t wReserved2 = 0;
    uint16_t wReserved3 = 0;
    union {
        LONGLONG llVal = 0;
        ULONGLONG ullVal;
        LONG lVal;
        ULONG ulVal;
        int intVal;
        UINT uintVal;
        SHORT iVal;
        USHORT uiVal;
        char cVal;
        BYTE bVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
        void* byref;
        SHORT* piVal;
        LONG* plVal;
        int* pintVal;
        ULONG* pulVal;
        LONGLONG* pllVal;
        double* pdblVal;
        VARIANT_BOOL* pboolVal;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        SAFEARRAY** pparray;
        VARIANT* pvarVal;
    };
};
using VARIANTARG = VARIANT;

void VariantInit(VARIANT* value);
// Frees what the VARIANT owns (string, array, reference) and leaves it empty.
// DISP_E_BADVARTYPE for a type it does not know, DISP_E_ARRAYISLOCKED for an
// array in use.
HRESULT VariantClear(VARIANT* value);
// Deep copy: strings and arrays are duplicated, interfaces gain a reference.
// The destination is cleared first.
HRESULT VariantCopy(VARIANT* destination, const VARIANT* source);
// Copy that dereferences a VT_BYREF source.
HRESULT VariantCopyInd(VARIANT* destination, const VARIANT* source);

// An optional argument that the caller left out: a client and the dispatcher pass it as VT_ERROR
// (DISP_E_PARAMNOTFOUND). The member takes it as absent.
inline bool FxIsOmitted(const VARIANT& value) {
    return value.vt == VT_ERROR;
}
// Left out, or given as nothing at all (VT_EMPTY).
inline bool FxIsOmittedOrEmpty(const VARIANT& value) {
    return value.vt == VT_EMPTY || FxIsOmitted(value);
}

// Whether a value of this type is a whole number (the signed and unsigned integer types).
bool FxIsWholeNumberType(VARTYPE vt);

// Converts `source` to `vt` into `destination` (which may be `source`):
// numbers are range-checked (DISP_E_OVERFLOW), doubles round half to even into
// integers, text is read in the C locale with surrounding blanks, booleans are
// -1 and 0, VT_EMPTY becomes 0, "" or false, VT_NULL and VT_ERROR are refused
// (DISP_E_TYPEMISMATCH) and a VT_BYREF source is dereferenced. `flags` is
// accepted for the call's shape; only 0 is served.
HRESULT VariantChangeType(VARIANT* destination, const VARIANT* source, uint16_t flags, VARTYPE vt);
