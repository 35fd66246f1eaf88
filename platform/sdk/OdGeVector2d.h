/*
 * Holds a pair of doubles with plain arithmetic. Comparisons go by distance: the length of a
 * difference is held against a tolerance's vector value, the global one unless the caller passes
 * another.
 */
#pragma once
// 2D vector.

#include "OdGeContext.h"

#include <cmath>

class OdGeVector2d {
public:
    OdGeVector2d() = default;
    OdGeVector2d(double xx, double yy) : x(xx), y(yy) {}

    double length() const { return std::hypot(x, y); }
    bool isZeroLength(const OdGeTol& tol = OdGeContext::gTol) const { return length() <= tol.equalVector(); }
    bool isEqualTo(const OdGeVector2d& v, const OdGeTol& tol = OdGeContext::gTol) const {
        return std::hypot(x - v.x, y - v.y) <= tol.equalVector();
    }
    double dotProduct(const OdGeVector2d& v) const { return x * v.x + y * v.y; }
    OdGeVector2d operator+(const OdGeVector2d& v) const { return OdGeVector2d(x + v.x, y + v.y); }
    OdGeVector2d operator-(const OdGeVector2d& v) const { return OdGeVector2d(x - v.x, y - v.y); }
    OdGeVector2d operator-() const { return OdGeVector2d(-x, -y); }
    OdGeVector2d operator*(double s) const { return OdGeVector2d(x * s, y * s); }
    // Because of the tolerance, equality does not chain: a may equal b and b equal c while a and c
    // differ.
    bool operator==(const OdGeVector2d& v) const { return isEqualTo(v); }
    bool operator!=(const OdGeVector2d& v) const { return !isEqualTo(v); }

    double x = 0.0;
    double y = 0.0;
};
