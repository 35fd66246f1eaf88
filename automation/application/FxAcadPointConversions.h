// Points between automation VARIANTs and the drawing SDK's points. Every member
// that takes or returns a point goes through these, so their rules (accepted
// forms, defaults for missing coordinates, result codes) are what clients see.
#pragma once

#include "CFxString.h"
#include "FxOleAuto.h"
#include "OdArray.h"
#include "OdGePoint3d.h"

// The one check of a point argument: a text of exactly three numbers "x, y, z",
// a one-dimensional array of exactly three doubles (also by reference),
// VT_EMPTY for the origin, or a reference to one of these, every coordinate
// finite. Anything else (another count, a text that is not three numbers, a
// NaN) answers E_INVALIDARG with words that say what a point is, and the point
// is the origin.
HRESULT VariantToPoint3d(const VARIANT& value, OdGePoint3d& point);
// Removes the text up to the next comma (or all of it) and returns it trimmed;
// empty when it does not begin like a number.
void NextCoordinateToken(CFxString& text, CFxString& token);
// Exactly VT_ARRAY | VT_R8: x0, y0, z0, x1, ...; a count that is not a multiple of
// three, or a coordinate that is not finite, is refused with words.
HRESULT VariantToPoint3dArray(const VARIANT& value, OdArray<OdGePoint3d>& points);
// Exactly VT_ARRAY | VT_R8, elements read at indices 0, 1 (and 2); the first
// failing read is returned.
HRESULT SafeArrayToPoint3d(const VARIANT& value, double& x, double& y, double& z);
HRESULT SafeArrayToPoint2d(const VARIANT& value, double& x, double& y);
// A vector of doubles from index 0; the VARIANT is overwritten, not cleared.
HRESULT Point3dToVariant(double x, double y, double z, VARIANT& value);
HRESULT Point2dToVariant(double x, double y, VARIANT& value);
