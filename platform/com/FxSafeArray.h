// SAFEARRAYs: arrays of automation values with any number of dimensions and any
// lower bounds. Bounds are stored last dimension first, as the wire format has
// them; index lists given to the element calls run first dimension first, and
// the first dimension varies fastest in memory. Every access is checked: an
// array this module did not create is refused, never read.
#pragma once

#include "FxOleAuto.h"

struct SAFEARRAYBOUND {
    ULONG cElements = 0;
    LONG lLbound = 0;
};

struct SAFEARRAY {
    USHORT cDims = 0;
    USHORT fFeatures = 0;
    ULONG cbElements = 0;
    ULONG cLocks = 0;
    void* pvData = nullptr;
    SAFEARRAYBOUND rgsabound[1];
};

constexpr USHORT FADF_BSTR = 0x0100;
constexpr USHORT FADF_UNKNOWN = 0x0200;
constexpr USHORT FADF_DISPATCH = 0x0400;
constexpr USHORT FADF_VARIANT = 0x0800;
constexpr USHORT FADF_HAVEVARTYPE = 0x0080;

// The bytes one value of the type takes in an array or behind a reference; 0 for a type that
// cannot be held there.
ULONG FxVarTypeSize(VARTYPE vt);

// `bounds` lists the dimensions first to last. Null for a type that cannot be
// an element, no dimensions, or an overflowing size.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, const SAFEARRAYBOUND* bounds);
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements);
// Frees the elements (strings, references, VARIANTs) and the array;
// DISP_E_ARRAYISLOCKED while it is locked.
HRESULT SafeArrayDestroy(SAFEARRAY* array);
HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy);
UINT SafeArrayGetDim(SAFEARRAY* array);
UINT SafeArrayGetElemsize(SAFEARRAY* array);
HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt);
// `dim` counts from 1; DISP_E_BADINDEX outside 1..dims.
HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* bound);
HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* bound);
// Both bounds of the dimension, the lower one read first; the first failure is returned.
HRESULT FxSafeArrayBounds(SAFEARRAY* array, UINT dim, LONG* lower, LONG* upper);
// Element copies are deep: strings duplicated, interfaces AddRef'd, VARIANTs
// copied. DISP_E_BADINDEX for an index outside the bounds.
HRESULT SafeArrayGetElement(SAFEARRAY* array, const LONG* indices, void* value);
HRESULT SafeArrayPutElement(SAFEARRAY* array, const LONG* indices, const void* value);
HRESULT SafeArrayLock(SAFEARRAY* array);
// E_UNEXPECTED when the array is not locked.
HRESULT SafeArrayUnlock(SAFEARRAY* array);
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
HRESULT SafeArrayUnaccessData(SAFEARRAY* array);
// One check for code that reads a whole array: true, with the element type, for an array this
// module created, whose header (dimensions, bounds, element size, data) may then be read directly
// while the caller holds it; false for any other pointer.
bool FxSafeArrayIsKnown(SAFEARRAY* array, VARTYPE* vt);
// Arrays alive in the process, for tests that look for leaks.
long FxLiveSafeArrayCount();
