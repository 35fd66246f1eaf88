/*
 * Holds a position in space and the arithmetic between positions and displacements. The difference
 * of two points is a vector; distance is that vector's length, and equality compares the distance
 * with a tolerance. The compound operators and transformBy change the point in place and return
 * it, so calls can be chained.
 */
#pragma once
// 3D point.

#include "OdGePoint2d.h"
#include "OdGeVector3d.h"

class OdGePoint3d {
public:
    OdGePoint3d() = default;
    OdGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

    static const OdGePoint3d kOrigin;

    OdGePoint3d& set(double xx, double yy, double zz) {
        x = xx;
        y = yy;
        z = zz;
        return *this;
    }
    // Drops z, so points one above another become the same 2D point.
    OdGePoint2d convert2d() const { return OdGePoint2d(x, y); }
    OdGeVector3d asVector() const { return OdGeVector3d(x, y, z); }
    double distanceTo(const OdGePoint3d& p) const { return (*this - p).length(); }
    // Equal when the distance is within the tolerance's point value.
    bool isEqualTo(const OdGePoint3d& p, const OdGeTol& tol = OdGeContext::gTol) const {
        return distanceTo(p) <= tol.equalPoint();
    }
    OdGePoint3d& transformBy(const OdGeMatrix3d& m);
    OdGePoint3d operator+(const OdGeVector3d& v) const { return OdGePoint3d(x + v.x, y + v.y, z + v.z); }
    OdGePoint3d operator-(const OdGeVector3d& v) const { return OdGePoint3d(x - v.x, y - v.y, z - v.z); }
    OdGeVector3d operator-(const OdGePoint3d& p) const { return OdGeVector3d(x - p.x, y - p.y, z - p.z); }
    OdGePoint3d& operator+=(const OdGeVector3d& v) { return *this = *this + v; }
    OdGePoint3d& operator-=(const OdGeVector3d& v) { return *this = *this - v; }
    // Like the 2D comparison, it uses the default tolerance; pass one to isEqualTo where another
    // is needed.
    bool operator==(const OdGePoint3d& p) const { return isEqualTo(p); }
    bool operator!=(const OdGePoint3d& p) const { return !isEqualTo(p); }

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

inline const OdGePoint3d OdGePoint3d::kOrigin(0.0, 0.0, 0.0);
