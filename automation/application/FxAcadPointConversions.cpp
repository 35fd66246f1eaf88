/*
 * Converts between automation VARIANTs and points. Single points may come as text, as an array or
 * through a reference, and AnyPoint3d picks the reader by the variant's type; lists of points and
 * the plain coordinate readers take only a by-value array of doubles. In the other direction
 * coordinates become a new zero-based array that belongs to the caller's VARIANT.
 */
#include "FxAcadPointConversions.h"

#include "FxErrorDescription.h"
#include "FxSafeArray.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace {

const char16_t kNumberStart[] = u"+-.0123456789";

const char16_t kPointWords[] = u"a point is three finite numbers: an array [x, y, z] or a text \"x,y,z\"";

HRESULT RefusePoint() {
    return FxReportError(E_INVALIDARG, kPointWords);
}

// A coordinate of a text point: the whole token is one number in the C locale ("." as the decimal
// point), blanks around it allowed.
bool CoordinateValue(const CFxString& token, double& value) {
    std::string narrow;
    // A character beyond ASCII becomes one that no number contains, so the token fails. Simply
    // cutting it to a byte would turn U+0131 into the digit 1.
    for (char16_t c : token.str())
        narrow += c < 0x80 ? static_cast<char>(c) : '\x7F';
    if (narrow.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(narrow.c_str(), &end);
    // The number must reach the token's end: "12abc" stops after 12 and is refused.
    return end == narrow.c_str() + narrow.size();
}

SAFEARRAY* ArrayOf(const VARIANT& value) {
    if (value.vt == (VT_ARRAY | VT_R8))
        return value.parray;
    if (value.vt == (VT_BYREF | VT_ARRAY | VT_R8) && value.pparray)
        return *value.pparray;
    return nullptr;
}

// Exactly three comma-separated numbers.
HRESULT TextToPoint(BSTR text, OdGePoint3d& point) {
    CFxString rest(text ? text : u"", static_cast<int>(SysStringLen(text)));
    // A null text has length 0 and fails here as well. Without the count, "1,2,3,4" would pass as
    // 1, 2, 3, because the loop never looks at what remains after the third token.
    if (std::count(rest.str().begin(), rest.str().end(), u',') != 2)
        return RefusePoint();
    double coordinates[3] = {0, 0, 0};
    for (double& coordinate : coordinates) {
        CFxString token;
        NextCoordinateToken(rest, token);
        if (!CoordinateValue(token, coordinate))
            return RefusePoint();
    }
    point.set(coordinates[0], coordinates[1], coordinates[2]);
    return S_OK;
}

// A one-dimensional array of exactly three doubles, read from its lower bound.
HRESULT ArrayToPoint(SAFEARRAY* array, OdGePoint3d& point) {
    LONG lower = 0, upper = -1;
    // The count is worked out in 64 bits, since extreme bounds would overflow a LONG. Bounds 5 to
    // 7 give 7 - 5 + 1 = 3, and the loop then reads elements 5, 6 and 7.
    if (!array || SafeArrayGetDim(array) != 1 || FAILED(FxSafeArrayBounds(array, 1, &lower, &upper)) ||
        static_cast<int64_t>(upper) - lower + 1 != 3)
        return RefusePoint();
    double coordinates[3] = {0, 0, 0};
    for (LONG i = 0; i < 3; ++i) {
        const LONG at = lower + i;
        if (FAILED(SafeArrayGetElement(array, &at, &coordinates[i])))
            return RefusePoint();
    }
    point.set(coordinates[0], coordinates[1], coordinates[2]);
    return S_OK;
}

// The point a VARIANT holds, whatever its coordinates.
HRESULT AnyPoint3d(const VARIANT& value, OdGePoint3d& point) {
    point.set(0, 0, 0);
    switch (value.vt) {
    case VT_BSTR:
        return TextToPoint(value.bstrVal, point);
    // An empty variant succeeds as the origin set above.
    case VT_EMPTY:
        return S_OK;
    case VT_BYREF | VT_VARIANT:
        return value.pvarVal ? AnyPoint3d(*value.pvarVal, point) : RefusePoint();
    case VT_ARRAY | VT_R8:
    case VT_BYREF | VT_ARRAY | VT_R8:
        return ArrayToPoint(ArrayOf(value), point);
    default:
        return RefusePoint();
    }
}

// Reads indexes 0 to count - 1, whereas ArrayToPoint starts at the lower bound. On a failure the
// elements already read stay in the caller's variables.
HRESULT ReadElements(const VARIANT& value, double* const* out, LONG count) {
    if (value.vt != (VT_ARRAY | VT_R8) || !value.parray)
        return E_INVALIDARG;
    for (LONG i = 0; i < count; ++i) {
        const HRESULT hr = SafeArrayGetElement(value.parray, &i, out[i]);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// No drawing has a place for a NaN or an infinite coordinate: a point with one is refused before
// anything is made or moved with it.
HRESULT Checked(HRESULT hr, std::initializer_list<double> coordinates) {
    // An earlier failure passes through unchanged, so the words reported with it are not replaced.
    if (FAILED(hr))
        return hr;
    for (double coordinate : coordinates)
        if (!std::isfinite(coordinate))
            return FxReportError(E_INVALIDARG, u"a point's coordinates are finite numbers");
    return S_OK;
}

// Overwrites value without clearing it, so it must hold nothing that still needs freeing. If
// storing an element fails, the array stays in value for the caller to clear.
HRESULT MakeVector(const double* coordinates, LONG count, VARIANT& value) {
    value.vt = VT_ARRAY | VT_R8;
    value.parray = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(count));
    if (!value.parray)
        return E_FAIL;
    for (LONG i = 0; i < count; ++i) {
        const HRESULT hr = SafeArrayPutElement(value.parray, &i, &coordinates[i]);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

} // namespace

// Cuts the text before the first comma off as the token and leaves the rest: "1.5, 2" gives "1.5"
// and leaves " 2". Without a comma the token takes everything and text ends up empty.
void NextCoordinateToken(CFxString& text, CFxString& token) {
    const int comma = text.find(u',');
    if (comma < 0) {
        token = text;
        text.empty();
    } else {
        token = text.left(comma);
        text = text.mid(comma + 1);
    }
    token.trimLeft();
    token.trimRight();
    // A token that cannot begin a number is emptied, which CoordinateValue then refuses. This
    // stops "nan" and "inf", which strtod would accept; "-inf" gets past and is left to the finite
    // check.
    if (!token.isEmpty() && std::u16string(kNumberStart).find(token[0]) == std::u16string::npos)
        token.empty();
}

HRESULT VariantToPoint3d(const VARIANT& value, OdGePoint3d& point) {
    HRESULT hr = AnyPoint3d(value, point);
    hr = Checked(hr, {point.x, point.y, point.z});
    // A point with an infinite or NaN coordinate has already been written by now, so it is reset
    // to the origin.
    if (FAILED(hr))
        point.set(0, 0, 0);
    return hr;
}

HRESULT VariantToPoint3dArray(const VARIANT& value, OdArray<OdGePoint3d>& points) {
    if (value.vt != (VT_ARRAY | VT_R8) || !value.parray)
        return E_INVALIDARG;
    // Cleared only after the type check, so a variant of the wrong type leaves the caller's list
    // as it was. A later failure leaves the points converted so far.
    points.clear();
    LONG lower = 0, upper = 0;
    HRESULT hr = FxSafeArrayBounds(value.parray, 1, &lower, &upper);
    if (FAILED(hr))
        return hr;
    // An array without elements gives 0, which passes the test below and yields an empty list with
    // S_OK.
    const int64_t values = static_cast<int64_t>(upper) - lower + 1;
    if (values % 3 != 0)
        return FxReportError(E_INVALIDARG, u"a list of points holds three numbers for each point");
    const int64_t count = values / 3;
    for (int64_t k = 0; k < count; ++k) {
        OdGePoint3d point;
        double* coordinates[] = {&point.x, &point.y, &point.z};
        for (int i = 0; i < 3; ++i) {
            // With lower bound 1, the second point (k = 1) is read from elements 4, 5 and 6.
            const LONG at = static_cast<LONG>(lower + 3 * k + i);
            hr = SafeArrayGetElement(value.parray, &at, coordinates[i]);
            if (FAILED(hr))
                return hr;
        }
        if (hr = Checked(hr, {point.x, point.y, point.z}); FAILED(hr))
            return hr;
        points.append(point);
    }
    return S_OK;
}

HRESULT SafeArrayToPoint3d(const VARIANT& value, double& x, double& y, double& z) {
    double* const out[] = {&x, &y, &z};
    return Checked(ReadElements(value, out, 3), {x, y, z});
}

HRESULT SafeArrayToPoint2d(const VARIANT& value, double& x, double& y) {
    double* const out[] = {&x, &y};
    return Checked(ReadElements(value, out, 2), {x, y});
}

HRESULT Point3dToVariant(double x, double y, double z, VARIANT& value) {
    const double coordinates[] = {x, y, z};
    return MakeVector(coordinates, 3, value);
}

HRESULT Point2dToVariant(double x, double y, VARIANT& value) {
    const double coordinates[] = {x, y};
    return MakeVector(coordinates, 2, value);
}
