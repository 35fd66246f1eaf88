// The checks of the numbers and enumeration values automation clients pass. Every member that takes
// such an argument asks here before it does anything, so that a value it cannot use is refused
// alike everywhere: E_INVALIDARG with words saying what the argument must be, never a success
// that answers 0, "" or the origin. Points have their check in FxAcadPointConversions.h.
#pragma once

#include "FxOleAuto.h"

// The enumerations and ranges of integer arguments.
enum class FxAcadArgument {
    kAngleUnits,       // AcAngleUnits: 0 to 4
    kLinearUnits,      // AcUnits: -1 (the drawing's) and 1 to 5
    kPrecision,        // places of a formatted number: 0 to 8
    kCoordinateSystem, // AcCoordinateSystem: 0 to 4
    kWindowState,      // AcWindowState: 1 to 3
};

// S_OK when value is one the argument takes, else E_INVALIDARG with words.
HRESULT FxCheckArgument(FxAcadArgument argument, int value);

// S_OK for a finite number, else E_INVALIDARG with words naming what the number is ("the distance").
HRESULT FxCheckFinite(double value, const char16_t* what);

// E_INVALIDARG with the words that the text could not be read as what it should be.
HRESULT FxRefuseUnreadText(const char16_t* what, BSTR text);
