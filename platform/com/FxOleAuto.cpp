/*
 * Implements the memory rules of BSTRs and VARIANTs and the conversions between VARIANT types.
 * SysAllocString ends in SysAllocStringLen, so one place lays out the block that SysFreeString and
 * the length calls rely on. For VARIANTs, vt decides ownership: a VT_BYREF value is borrowed,
 * while strings, arrays and interfaces held directly are owned. VariantChangeType first follows
 * references with Dereference, then lets Convert build a separate result, and only then clears the
 * destination. Numeric conversions pass through a long double, which NumberOf or ParseNumber reads
 * and StoreNumber range-checks and writes.
 */
#include "FxOleAuto.h"

#include "FxDispatch.h"
#include "FxSafeArray.h"

#include <atomic>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Raised by SysAllocStringLen and lowered by SysFreeString; zero-length strings count too, null
// ones do not. Atomic, so that strings may be made and freed on several threads.
std::atomic<long> g_liveBstrs{0};

// Largest text a BSTR may hold: its byte length must fit in 32 bits.
constexpr UINT kMaxBstrChars = 0x7FFFFFF0u / sizeof(OLECHAR);

// The length field sits just before the first character. Valid only for a non-null BSTR laid out
// by SysAllocStringLen, so callers test for null first.
uint32_t* BstrHeader(BSTR text) {
    return reinterpret_cast<uint32_t*>(text) - 1;
}

} // namespace

void* CoTaskMemAlloc(size_t bytes) {
    // malloc(0) may return null, which a caller would take for lack of memory, so a request for
    // nothing gets one byte.
    return std::malloc(bytes ? bytes : 1);
}

void CoTaskMemFree(void* block) {
    std::free(block);
}

BSTR SysAllocString(const OLECHAR* text) {
    if (!text)
        return nullptr;
    UINT length = 0;
    while (text[length] && length < kMaxBstrChars)
        ++length;
    return SysAllocStringLen(text, length);
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    if (length > kMaxBstrChars)
        return nullptr;
    // Room for the length field, the text and a terminator: "abc" takes 4 + 4 * 2 = 12 bytes, and
    // the BSTR points 4 bytes into the block.
    auto* block = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) + (length + 1) * sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    // The stored length is in bytes and leaves out the terminator, so "abc" records 6 and
    // SysStringLen answers 3.
    block[0] = length * sizeof(OLECHAR);
    BSTR result = reinterpret_cast<BSTR>(block + 1);
    if (text)
        std::memcpy(result, text, length * sizeof(OLECHAR));
    else
        std::memset(result, 0, length * sizeof(OLECHAR));
    result[length] = 0;
    ++g_liveBstrs;
    return result;
}

void SysFreeString(BSTR text) {
    if (!text)
        return;
    --g_liveBstrs;
    // The block starts at the length field, so that address, not the text pointer, must go back to
    // free.
    std::free(BstrHeader(text));
}

UINT SysStringByteLen(BSTR text) {
    return text ? *BstrHeader(text) : 0;
}

UINT SysStringLen(BSTR text) {
    return SysStringByteLen(text) / sizeof(OLECHAR);
}

long FxLiveBstrCount() {
    return g_liveBstrs.load();
}

// Overwrites without releasing anything, so it suits fresh storage or a value whose contents were
// already freed or handed on; VariantClear is the call for a value that still owns something.
void VariantInit(VARIANT* value) {
    if (value) {
        value->vt = VT_EMPTY;
        value->wReserved1 = value->wReserved2 = value->wReserved3 = 0;
        value->llVal = 0;
    }
}

namespace {

bool IsKnownScalar(VARTYPE vt) {
    switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_DATE:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_VARIANT:
    case VT_UNKNOWN:
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
        return true;
    default:
        return false;
    }
}

// Accepts a known base type with the array and reference bits alone. 0x2003, an array of VT_I4,
// passes; a value with bit 0x1000 or 0x8000 set is refused.
bool IsValidType(VARTYPE vt) {
    const VARTYPE base = vt & VT_TYPEMASK;
    if (vt & ~(VT_TYPEMASK | VT_ARRAY | VT_BYREF))
        return false;
    if (!IsKnownScalar(base))
        return false;
    // A VARIANT holds no plain VT_VARIANT; only references to one.
    return base != VT_VARIANT || (vt & (VT_BYREF | VT_ARRAY));
}

} // namespace

HRESULT VariantClear(VARIANT* value) {
    if (!value)
        return E_INVALIDARG;
    if (!IsValidType(value->vt))
        return DISP_E_BADVARTYPE;
    // A reference owns nothing, so only the VARIANT itself is reset and the variable it points at
    // keeps its value.
    if (!(value->vt & VT_BYREF)) {
        if (value->vt & VT_ARRAY) {
            // On failure the function returns before VariantInit, so the VARIANT keeps its type
            // and array pointer and the clear can be tried again.
            const HRESULT hr = SafeArrayDestroy(value->parray);
            if (FAILED(hr))
                return hr;
        } else if (value->vt == VT_BSTR) {
            SysFreeString(value->bstrVal);
        } else if ((value->vt == VT_UNKNOWN || value->vt == VT_DISPATCH) && value->punkVal) {
            value->punkVal->Release();
        }
    }
    VariantInit(value);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* destination, const VARIANT* source) {
    if (!destination || !source)
        return E_INVALIDARG;
    if (!IsValidType(source->vt))
        return DISP_E_BADVARTYPE;
    // The bitwise copy is enough for numbers and references. Owned contents are replaced or given
    // a reference below, before the destination is touched, so a failed duplication leaves the
    // destination as it was.
    VARIANT copy = *source;
    if (!(source->vt & VT_BYREF)) {
        if (source->vt & VT_ARRAY) {
            copy.parray = nullptr;
            if (source->parray) {
                const HRESULT hr = SafeArrayCopy(source->parray, &copy.parray);
                if (FAILED(hr))
                    return hr;
            }
        } else if (source->vt == VT_BSTR && source->bstrVal) {
            // Copies by stored length, not up to the first zero, so text with zeros inside
            // survives whole.
            copy.bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
            if (!copy.bstrVal)
                return E_OUTOFMEMORY;
        } else if ((source->vt == VT_UNKNOWN || source->vt == VT_DISPATCH) && source->punkVal) {
            source->punkVal->AddRef();
        }
    }
    if (destination != source) {
        const HRESULT hr = VariantClear(destination);
        if (FAILED(hr)) {
            // The destination could not be cleared and keeps its value, so the finished copy has
            // no owner and must be released here.
            VariantClear(&copy);
            return hr;
        }
    }
    *destination = copy;
    return S_OK;
}

namespace {

// The VARIANT a reference points at, as a plain value (not owned).
HRESULT Dereference(const VARIANT& source, VARIANT& plain) {
    VariantInit(&plain);
    if (!(source.vt & VT_BYREF)) {
        plain = source;
        return S_OK;
    }
    if (!source.byref)
        return E_INVALIDARG;
    // Only the reference bit is removed, so an array type keeps VT_ARRAY and is handled by the
    // array branch below, even when its elements are VARIANTs.
    const VARTYPE base = source.vt & ~VT_BYREF;
    // A reference to a VARIANT may lead to one that is itself a reference, hence the recursion.
    if (base == VT_VARIANT)
        return Dereference(*source.pvarVal, plain);
    plain.vt = base;
    if (base & VT_ARRAY) {
        plain.parray = *source.pparray;
        return S_OK;
    }
    const ULONG size = FxVarTypeSize(base);
    if (size == 0 || size > sizeof(plain.llVal))
        return DISP_E_BADVARTYPE;
    // Copies just the bytes of the referenced type; VariantInit has zeroed the rest of the union.
    // A string or interface is copied as a bare pointer, so `plain` must not be cleared.
    std::memcpy(&plain.llVal, source.byref, size);
    return S_OK;
}

} // namespace

HRESULT VariantCopyInd(VARIANT* destination, const VARIANT* source) {
    if (!destination || !source)
        return E_INVALIDARG;
    VARIANT plain;
    // The borrowed value is a separate VARIANT, so VariantCopy duplicates its contents before it
    // clears the destination, even when source and destination are the same.
    const HRESULT hr = Dereference(*source, plain);
    return FAILED(hr) ? hr : VariantCopy(destination, &plain);
}

bool FxIsWholeNumberType(VARTYPE vt) {
    switch (vt) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
        return true;
    default:
        return false;
    }
}

namespace {

// Dates and booleans count as numbers here, though FxIsWholeNumberType leaves them out: a date
// converts by its serial value and a true boolean as -1.
bool IsNumeric(VARTYPE vt) {
    return FxIsWholeNumberType(vt) || vt == VT_R4 || vt == VT_R8 || vt == VT_DATE || vt == VT_BOOL;
}

// A numeric VARIANT as a long double, which holds every 64-bit integer exactly.
long double NumberOf(const VARIANT& v) {
    switch (v.vt) {
    case VT_I1:
        return v.cVal;
    case VT_UI1:
        return v.bVal;
    case VT_I2:
        return v.iVal;
    case VT_UI2:
        return v.uiVal;
    case VT_I4:
    case VT_INT:
        return v.lVal;
    case VT_UI4:
    case VT_UINT:
        return v.ulVal;
    case VT_I8:
        return v.llVal;
    case VT_UI8:
        return v.ullVal;
    case VT_R4:
        return v.fltVal;
    case VT_R8:
        return v.dblVal;
    case VT_DATE:
        return v.date;
    case VT_BOOL:
        return v.boolVal ? -1 : 0;
    default:
        return 0;
    }
}

// One char for each UTF-16 unit. Anything outside ASCII becomes 0x7F, which no number or boolean
// word contains, so such text fails to match instead of losing characters.
std::string Narrow(BSTR text) {
    std::string out;
    const UINT length = SysStringLen(text);
    for (UINT i = 0; i < length; ++i)
        out += text[i] < 0x80 ? static_cast<char>(text[i]) : '\x7F';
    return out;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The whole text, blanks around it allowed, as a C-locale number.
HRESULT ParseNumber(BSTR text, long double& value) {
    std::string s = Narrow(text);
    size_t first = 0, last = s.size();
    while (first < last && IsBlank(s[first]))
        ++first;
    while (last > first && IsBlank(s[last - 1]))
        --last;
    s = s.substr(first, last - first);
    if (s.empty() || s.find_first_of("xXnNiIpP") != std::string::npos)
        return DISP_E_TYPEMISMATCH; // no hex, NaN or infinity words
    errno = 0;
    char* end = nullptr;
    value = std::strtold(s.c_str(), &end);
    // strtold stops at the first character it cannot use. Text such as "12 3", or digits followed
    // by an embedded zero, ends short of the full size and is refused.
    if (end != s.c_str() + s.size())
        return DISP_E_TYPEMISMATCH;
    // ERANGE reports both overflow and underflow, and the size of the result tells them apart:
    // "1e5000" is an overflow, while "1e-5000" is accepted as a value at or near zero.
    return errno == ERANGE && std::fabs(value) > 1 ? DISP_E_OVERFLOW : S_OK;
}

bool EqualsNoCase(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b))
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Rounds first and checks the inclusive range afterwards. For VT_I1, 127.4 becomes 127 and fits,
// while 127.5 becomes 128 and overflows. NaN is tested apart, because its comparisons are all
// false and it would pass the range check.
HRESULT ToInteger(long double number, long double low, long double high, long double& rounded) {
    if (std::isnan(number))
        return DISP_E_OVERFLOW;
    rounded = std::nearbyintl(number); // the default mode rounds half to even
    return rounded < low || rounded > high ? DISP_E_OVERFLOW : S_OK;
}

BSTR TextOf(const char* text) {
    std::u16string wide(text, text + std::strlen(text));
    return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

BSTR NumberText(const VARIANT& v) {
    char buffer[64];
    if (v.vt == VT_R4)
        std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(v.fltVal));
    else if (v.vt == VT_R8 || v.vt == VT_DATE)
        std::snprintf(buffer, sizeof buffer, "%.15G", v.dblVal);
    else if (v.vt == VT_UI8)
        std::snprintf(buffer, sizeof buffer, "%llu", static_cast<unsigned long long>(v.ullVal));
    else
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(NumberOf(v)));
    return TextOf(buffer);
}

struct IntegerRange {
    VARTYPE vt;
    long double low;
    long double high;
};

// Bounds are inclusive. An integer type without a row here makes StoreNumber answer
// DISP_E_TYPEMISMATCH.
const IntegerRange kIntegerRanges[] = {
    {VT_I1, -128.0L, 127.0L},
    {VT_UI1, 0.0L, 255.0L},
    {VT_I2, -32768.0L, 32767.0L},
    {VT_UI2, 0.0L, 65535.0L},
    {VT_I4, -2147483648.0L, 2147483647.0L},
    {VT_INT, -2147483648.0L, 2147483647.0L},
    {VT_UI4, 0.0L, 4294967295.0L},
    {VT_UINT, 0.0L, 4294967295.0L},
    {VT_I8, -9223372036854775808.0L, 9223372036854775807.0L},
    {VT_UI8, 0.0L, 18446744073709551615.0L},
};

HRESULT StoreNumber(long double number, VARTYPE vt, VARIANT& out) {
    out.vt = vt;
    switch (vt) {
    case VT_R8:
    case VT_DATE:
        // An infinity passes into a floating type as it is; only a finite number too large for the
        // type overflows, such as 1e300 into VT_R4.
        if (std::fabs(number) > DBL_MAX && !std::isinf(number))
            return DISP_E_OVERFLOW;
        out.dblVal = static_cast<double>(number);
        return S_OK;
    case VT_R4:
        if (std::fabs(number) > FLT_MAX && !std::isinf(number))
            return DISP_E_OVERFLOW;
        out.fltVal = static_cast<float>(number);
        return S_OK;
    case VT_BOOL:
        out.boolVal = number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    default:
        break;
    }
    for (const IntegerRange& range : kIntegerRanges) {
        if (range.vt != vt)
            continue;
        long double rounded = 0;
        const HRESULT hr = ToInteger(number, range.low, range.high, rounded);
        if (FAILED(hr))
            return hr;
        if (vt == VT_UI8)
            out.ullVal = static_cast<ULONGLONG>(rounded);
        else if (vt == VT_I8)
            out.llVal = static_cast<LONGLONG>(rounded);
        else if (vt == VT_UI4 || vt == VT_UINT)
            out.ulVal = static_cast<ULONG>(rounded);
        else if (vt == VT_I4 || vt == VT_INT)
            out.lVal = static_cast<LONG>(rounded);
        else if (vt == VT_UI2)
            out.uiVal = static_cast<USHORT>(rounded);
        else if (vt == VT_I2)
            out.iVal = static_cast<SHORT>(rounded);
        else if (vt == VT_UI1)
            out.bVal = static_cast<BYTE>(rounded);
        else
            out.cVal = static_cast<char>(rounded);
        return S_OK;
    }
    return DISP_E_TYPEMISMATCH;
}

HRESULT Convert(const VARIANT& in, VARTYPE vt, VARIANT& out) {
    VariantInit(&out);
    // Tested before the refusals below, so VT_NULL, VT_ERROR and arrays still convert to their own
    // type, as a deep copy.
    if (in.vt == vt)
        return VariantCopy(&out, &in);
    if (in.vt == VT_NULL || in.vt == VT_ERROR || (in.vt & VT_ARRAY) || (vt & (VT_ARRAY | VT_BYREF)))
        return DISP_E_TYPEMISMATCH;
    if (in.vt == VT_EMPTY) {
        if (vt == VT_BSTR) {
            out.vt = VT_BSTR;
            // Gives a real zero-length BSTR rather than null, which lets a null result mean lack
            // of memory.
            out.bstrVal = SysAllocStringLen(nullptr, 0);
            return out.bstrVal ? S_OK : E_OUTOFMEMORY;
        }
        if (vt == VT_EMPTY)
            return S_OK;
        return IsNumeric(vt) ? StoreNumber(0, vt, out) : DISP_E_TYPEMISMATCH;
    }
    if (vt == VT_UNKNOWN || vt == VT_DISPATCH) {
        if ((in.vt != VT_UNKNOWN && in.vt != VT_DISPATCH) || !in.punkVal)
            return DISP_E_TYPEMISMATCH;
        void* object = nullptr;
        // QueryInterface returns a counted reference, which `out` then owns and VariantClear
        // releases.
        if (FAILED(in.punkVal->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown, &object)))
            return DISP_E_TYPEMISMATCH;
        out.vt = vt;
        out.byref = object;
        return S_OK;
    }
    if (vt == VT_EMPTY) {
        return S_OK;
    }
    if (vt == VT_BSTR) {
        if (!IsNumeric(in.vt))
            return DISP_E_TYPEMISMATCH;
        out.vt = VT_BSTR;
        out.bstrVal = NumberText(in);
        return out.bstrVal ? S_OK : E_OUTOFMEMORY;
    }
    // Targets not handled above must be numeric, so VT_NULL, VT_ERROR and unknown codes are
    // refused here.
    if (!IsNumeric(vt))
        return DISP_E_TYPEMISMATCH;
    long double number = 0;
    if (in.vt == VT_BSTR) {
        // The words count only for a boolean target. Other text is read as a number, so "0" gives
        // false and "2" gives true, while "true" into VT_I4 is a type mismatch.
        if (vt == VT_BOOL) {
            const std::string text = Narrow(in.bstrVal);
            if (EqualsNoCase(text, "true") || EqualsNoCase(text, "false")) {
                out.vt = VT_BOOL;
                out.boolVal = EqualsNoCase(text, "true") ? VARIANT_TRUE : VARIANT_FALSE;
                return S_OK;
            }
        }
        const HRESULT hr = ParseNumber(in.bstrVal, number);
        if (FAILED(hr))
            return hr;
    } else if (IsNumeric(in.vt)) {
        number = NumberOf(in);
    } else {
        return DISP_E_TYPEMISMATCH;
    }
    return StoreNumber(number, vt, out);
}

} // namespace

HRESULT VariantChangeType(VARIANT* destination, const VARIANT* source, uint16_t, VARTYPE vt) {
    if (!destination || !source)
        return E_INVALIDARG;
    if (!IsValidType(source->vt))
        return DISP_E_BADVARTYPE;
    // Borrows the source's contents and so is never cleared; `converted` owns its contents and is
    // cleared on each failure path.
    VARIANT plain;
    HRESULT hr = Dereference(*source, plain);
    if (FAILED(hr))
        return hr;
    VARIANT converted;
    hr = Convert(plain, vt, converted);
    if (FAILED(hr)) {
        VariantClear(&converted);
        return hr;
    }
    // Clearing waits until the result is complete, so the destination may be the source. With the
    // text "2.5" and VT_I4, ParseNumber reads 2.5, ToInteger rounds it to 2, and only then is the
    // string freed.
    hr = VariantClear(destination);
    if (FAILED(hr)) {
        VariantClear(&converted);
        return hr;
    }
    *destination = converted;
    return S_OK;
}
