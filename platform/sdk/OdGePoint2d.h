/*
 * Keeps positions and displacements apart in the plane: subtracting two points gives a vector, and
 * only a vector can be added to a point. Equality goes by distance within a tolerance.
 */
#pragma once
// 2D point.

#include "OdGeVector2d.h"

class OdGePoint2d {
public:
    OdGePoint2d() = default;
    OdGePoint2d(double xx, double yy) : x(xx), y(yy) {}

    static const OdGePoint2d kOrigin;

    OdGePoint2d& set(double xx, double yy) {
        x = xx;
        y = yy;
        return *this;
    }
    // std::hypot keeps the squares of very large or very small differences from overflowing or
    // vanishing on the way.
    double distanceTo(const OdGePoint2d& p) const { return std::hypot(x - p.x, y - p.y); }
    // Equal when the distance is within the tolerance's point value.
    bool isEqualTo(const OdGePoint2d& p, const OdGeTol& tol = OdGeContext::gTol) const {
        return distanceTo(p) <= tol.equalPoint();
    }
    OdGePoint2d operator+(const OdGeVector2d& v) const { return OdGePoint2d(x + v.x, y + v.y); }
    OdGePoint2d operator-(const OdGeVector2d& v) const { return OdGePoint2d(x - v.x, y - v.y); }
    OdGeVector2d operator-(const OdGePoint2d& p) const { return OdGeVector2d(x - p.x, y - p.y); }
    // Equality within a tolerance isn't transitive: a chain of near points can have unequal ends.
    bool operator==(const OdGePoint2d& p) const { return isEqualTo(p); }
    bool operator!=(const OdGePoint2d& p) const { return !isEqualTo(p); }

    double x = 0.0;
    double y = 0.0;
};

inline const OdGePoint2d OdGePoint2d::kOrigin(0.0, 0.0);
