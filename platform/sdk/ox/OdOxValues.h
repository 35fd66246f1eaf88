// The values that automation clients pass for points and coordinate lists: a one-dimensional
// array of numbers, as doubles or as variants that hold numbers, by value or by reference.
// Every number must be finite; a list of another length, a value that is no such array or a
// number that is not finite gives E_INVALIDARG.
#pragma once

#include "FxOleAuto.h"
#include "OdGePoint3d.h"

#include <vector>

// The numbers of a list; `stride` > 0 asks for a length that is a multiple of it and at least
// `minimum` numbers.
HRESULT OdOxNumbersFromVariant(const VARIANT& value, size_t stride, size_t minimum,
                               std::vector<double>* numbers);
// A point: exactly three numbers.
HRESULT OdOxPointFromVariant(const VARIANT& value, OdGePoint3d* point);
// A finite number given as a plain double.
inline bool OdOxIsFinite(double value) {
    return value == value && value - value == 0.0;
}

// An array of doubles (VT_ARRAY | VT_R8, lower bound 0) into the out value `value`.
HRESULT OdOxVariantFromNumbers(const std::vector<double>& numbers, VARIANT* value);
HRESULT OdOxVariantFromPoint(const OdGePoint3d& point, VARIANT* value);
