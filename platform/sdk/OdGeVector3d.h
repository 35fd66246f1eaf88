/*
 * Holds three doubles with their arithmetic, angles and direction tests. The direction tests first
 * bring both vectors to unit length, so that the tolerance bounds the sine or cosine of the angle
 * between them whatever their lengths, and a zero-length vector fails them. The operators without
 * a tolerance argument compare by the global one, which can be changed by nothing in the vectors
 * themselves.
 */
#pragma once
// 3D vector.

#include "OdGeContext.h"

#include <cmath>

class OdGeMatrix3d;

class OdGeVector3d {
public:
    OdGeVector3d() = default;
    OdGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

    static const OdGeVector3d kIdentity;
    static const OdGeVector3d kXAxis;
    static const OdGeVector3d kYAxis;
    static const OdGeVector3d kZAxis;

    OdGeVector3d& set(double xx, double yy, double zz) {
        x = xx;
        y = yy;
        z = zz;
        return *this;
    }
    double length() const { return std::sqrt(lengthSqrd()); }
    double lengthSqrd() const { return x * x + y * y + z * z; }
    bool isZeroLength(const OdGeTol& tol = OdGeContext::gTol) const { return length() <= tol.equalVector(); }
    // The unit vector of the same direction; a zero-length vector stays as it is.
    OdGeVector3d normal(const OdGeTol& tol = OdGeContext::gTol) const {
        double len = length();
        // The test also guards the division. A vector no longer than the tolerance comes back
        // unscaled, so a caller that needs unit length must rule that case out first.
        return len <= tol.equalVector() ? *this : OdGeVector3d(x / len, y / len, z / len);
    }
    OdGeVector3d& normalize(const OdGeTol& tol = OdGeContext::gTol) { return *this = normal(tol); }
    double dotProduct(const OdGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    OdGeVector3d crossProduct(const OdGeVector3d& v) const {
        return OdGeVector3d(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
    }
    // The angle to v in [0, pi].
    double angleTo(const OdGeVector3d& v) const {
        // The sine and cosine parts carry the same factor of both lengths, so neither vector need
        // be a unit one, and small angles keep the digits an arc cosine would lose. A zero vector
        // gives 0.
        return std::atan2(crossProduct(v).length(), dotProduct(v));
    }
    // The angle from this vector to v counter-clockwise about the reference vector, in [0, 2 pi).
    double angleTo(const OdGeVector3d& v, const OdGeVector3d& reference) const {
        OdGeVector3d c = crossProduct(v);
        double a = std::atan2(c.length(), dotProduct(v));
        // A cross product against the reference means the turn is more than half way round: from x
        // to -y about z, the cross product is (0, 0, -1), a is pi / 2, and the answer is 3 pi / 2.
        if (c.dotProduct(reference) < 0.0)
            a = 2.0 * 3.14159265358979323846 - a;
        // A tiny angle vanishes when taken from 2 pi and leaves 2 pi itself; folding that to 0
        // keeps the range half-open.
        return a >= 2.0 * 3.14159265358979323846 ? 0.0 : a;
    }
    // A unit vector perpendicular to this one (by the arbitrary-axis rule).
    OdGeVector3d perpVector() const;
    OdGeVector3d& rotateBy(double angle, const OdGeVector3d& axis);
    OdGeVector3d& transformBy(const OdGeMatrix3d& m);
    bool isParallelTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const {
        // The length of the cross product of unit vectors is the sine of their angle, so opposite
        // directions count as parallel too; isCodirectionalTo tells them apart by the sign of the
        // dot product.
        return !isZeroLength(tol) && !v.isZeroLength(tol) &&
               normal().crossProduct(v.normal()).length() <= tol.equalVector();
    }
    bool isCodirectionalTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const {
        return isParallelTo(v, tol) && dotProduct(v) > 0.0;
    }
    bool isPerpendicularTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const {
        return !isZeroLength(tol) && !v.isZeroLength(tol) &&
               std::fabs(normal().dotProduct(v.normal())) <= tol.equalVector();
    }
    // Equal when the difference vector is within the tolerance's vector value.
    bool isEqualTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const {
        return (*this - v).length() <= tol.equalVector();
    }
    OdGeVector3d operator+(const OdGeVector3d& v) const { return OdGeVector3d(x + v.x, y + v.y, z + v.z); }
    OdGeVector3d operator-(const OdGeVector3d& v) const { return OdGeVector3d(x - v.x, y - v.y, z - v.z); }
    OdGeVector3d operator-() const { return OdGeVector3d(-x, -y, -z); }
    OdGeVector3d operator*(double s) const { return OdGeVector3d(x * s, y * s, z * s); }
    OdGeVector3d operator/(double s) const { return OdGeVector3d(x / s, y / s, z / s); }
    OdGeVector3d& operator+=(const OdGeVector3d& v) { return *this = *this + v; }
    OdGeVector3d& operator-=(const OdGeVector3d& v) { return *this = *this - v; }
    OdGeVector3d& operator*=(double s) { return *this = *this * s; }
    // Equality within the global tolerance.
    bool operator==(const OdGeVector3d& v) const { return isEqualTo(v); }
    bool operator!=(const OdGeVector3d& v) const { return !isEqualTo(v); }

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

inline OdGeVector3d operator*(double s, const OdGeVector3d& v) {
    return v * s;
}

inline const OdGeVector3d OdGeVector3d::kIdentity(0.0, 0.0, 0.0);
inline const OdGeVector3d OdGeVector3d::kXAxis(1.0, 0.0, 0.0);
inline const OdGeVector3d OdGeVector3d::kYAxis(0.0, 1.0, 0.0);
inline const OdGeVector3d OdGeVector3d::kZAxis(0.0, 0.0, 1.0);
