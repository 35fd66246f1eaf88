/*
 * Turns the array values of automation clients into checked doubles, and builds such arrays for
 * out values. Both readers find the array through ArrayOf. A point first tries the direct copy of
 * ReadDoubleTriple and otherwise goes through OdOxNumbersFromVariant, which converts element by
 * element with NumberOf. Both paths refuse a number that is not finite.
 */
#include "OdOxValues.h"

#include "FxSafeArray.h"

#include <cstring>

namespace {

// At most this many numbers in one list (a polyline of half a million vertices).
constexpr size_t kMaxNumbers = 1u << 20;

HRESULT NumberOf(const VARIANT& element, double* number) {
    VARIANT converted;
    VariantInit(&converted);
    const HRESULT hr = VariantChangeType(&converted, &element, 0, VT_R8);
    if (FAILED(hr))
        return E_INVALIDARG;
    *number = converted.dblVal;
    return OdOxIsFinite(*number) ? S_OK : E_INVALIDARG;
}

// The array a value holds, through references; null when it holds none.
SAFEARRAY* ArrayOf(const VARIANT& given) {
    const VARIANT* value = &given;
    // A null reference ends the loop with the type still VT_BYREF | VT_VARIANT, which has no
    // VT_ARRAY bit, so the answer is null.
    while (value->vt == (VT_BYREF | VT_VARIANT) && value->pvarVal)
        value = value->pvarVal;
    if (!(value->vt & VT_ARRAY))
        return nullptr;
    return (value->vt & VT_BYREF) ? (value->pparray ? *value->pparray : nullptr) : value->parray;
}

// A one-dimensional array of three doubles, the form clients send points in, read in place; false
// for any other array, which goes the general way.
bool ReadDoubleTriple(SAFEARRAY* array, double numbers[3]) {
    VARTYPE element = VT_EMPTY;
    if (!FxSafeArrayIsKnown(array, &element) || element != VT_R8 || array->cDims != 1 ||
        array->rgsabound[0].cElements != 3)
        return false;
    std::memcpy(numbers, array->pvData, 3 * sizeof(double));
    return true;
}

} // namespace

HRESULT OdOxNumbersFromVariant(const VARIANT& given, size_t stride, size_t minimum,
                               std::vector<double>* numbers) {
    numbers->clear();
    SAFEARRAY* array = ArrayOf(given);
    VARTYPE element = VT_EMPTY;
    if (!array || SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetVartype(array, &element)))
        return E_INVALIDARG;
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(array, 1, &lower);
    SafeArrayGetUBound(array, 1, &upper);
    // Bounds are inclusive: 1 to 3 gives 3 numbers, and an empty array, whose upper bound is one
    // below the lower, gives 0. With a stride of 3, 6 numbers pass and 7 are refused; a stride of
    // 0 skips that test.
    const size_t count = upper >= lower ? static_cast<size_t>(upper - lower) + 1 : 0;
    if (count > kMaxNumbers || count < minimum || (stride > 0 && count % stride != 0))
        return E_INVALIDARG;
    numbers->reserve(count);
    for (LONG i = lower; i <= upper; ++i) {
        VARIANT item;
        VariantInit(&item);
        HRESULT hr = S_OK;
        if (element == VT_VARIANT) {
            hr = SafeArrayGetElement(array, &i, &item);
        } else {
            // An element that is not itself a variant is copied raw into the union, so the type
            // has to be set here for NumberOf to read it.
            item.vt = element;
            hr = SafeArrayGetElement(array, &i, &item.llVal);
        }
        double number = 0.0;
        if (SUCCEEDED(hr))
            hr = NumberOf(item, &number);
        // Frees the copy made of a string or object element, before the failure test so that the
        // early return does not leak it.
        VariantClear(&item);
        if (FAILED(hr)) {
            numbers->clear();
            return E_INVALIDARG;
        }
        numbers->push_back(number);
    }
    return S_OK;
}

HRESULT OdOxPointFromVariant(const VARIANT& value, OdGePoint3d* point) {
    double triple[3];
    if (SAFEARRAY* array = ArrayOf(value); array && ReadDoubleTriple(array, triple)) {
        if (!OdOxIsFinite(triple[0]) || !OdOxIsFinite(triple[1]) || !OdOxIsFinite(triple[2]))
            return E_INVALIDARG;
        *point = OdGePoint3d(triple[0], triple[1], triple[2]);
        return S_OK;
    }
    std::vector<double> numbers;
    // The stride and minimum still let 6 or 9 numbers through, so the size is tested again for
    // exactly 3.
    const HRESULT hr = OdOxNumbersFromVariant(value, 3, 3, &numbers);
    if (FAILED(hr) || numbers.size() != 3)
        return E_INVALIDARG;
    *point = OdGePoint3d(numbers[0], numbers[1], numbers[2]);
    return S_OK;
}

HRESULT OdOxVariantFromNumbers(const std::vector<double>& numbers, VARIANT* value) {
    if (!value)
        return E_INVALIDARG;
    VariantInit(value); // an out value: whatever it held is not ours to free
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(numbers.size()));
    if (!array)
        return E_OUTOFMEMORY;
    for (LONG i = 0; i < static_cast<LONG>(numbers.size()); ++i)
        SafeArrayPutElement(array, &i, &numbers[static_cast<size_t>(i)]);
    // The type is set only once the array exists; when creation fails the value stays VT_EMPTY.
    value->vt = VT_ARRAY | VT_R8;
    value->parray = array;
    return S_OK;
}

HRESULT OdOxVariantFromPoint(const OdGePoint3d& point, VARIANT* value) {
    return OdOxVariantFromNumbers({point.x, point.y, point.z}, value);
}
