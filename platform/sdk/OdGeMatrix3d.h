#pragma once
// A 4x4 transform of 3D space acting on column vectors: p' = M p. Points take the translation,
// vectors do not.

#include "OdArray.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

class OdGePlane;

typedef OdArray<OdGePoint3d> OdGePoint3dArray;
typedef OdArray<OdGeVector3d> OdGeVector3dArray;

class OdGeMatrix3d {
public:
    OdGeMatrix3d();

    static const OdGeMatrix3d kIdentity;

    OdGeMatrix3d& setToIdentity();
    bool isIdentity(const OdGeTol& tol = OdGeContext::gTol) const;

    // Products: (A * B) p = A (B p).
    OdGeMatrix3d operator*(const OdGeMatrix3d& m) const;
    OdGeMatrix3d& operator*=(const OdGeMatrix3d& m) { return *this = *this * m; }
    OdGeMatrix3d& preMultBy(const OdGeMatrix3d& left) { return *this = left * *this; }
    OdGeMatrix3d& postMultBy(const OdGeMatrix3d& right) { return *this = *this * right; }
    OdGeMatrix3d& setToProduct(const OdGeMatrix3d& a, const OdGeMatrix3d& b) { return *this = a * b; }
    bool isEqualTo(const OdGeMatrix3d& m, const OdGeTol& tol = OdGeContext::gTol) const;
    bool operator==(const OdGeMatrix3d& m) const { return isEqualTo(m); }
    bool operator!=(const OdGeMatrix3d& m) const { return !isEqualTo(m); }

    double det() const;
    bool isSingular(const OdGeTol& tol = OdGeContext::gTol) const;
    // The inverse; a singular matrix raises eInvalidInput and leaves the matrix as it was.
    OdGeMatrix3d inverse() const;
    OdGeMatrix3d& invert() { return *this = inverse(); }
    OdGeMatrix3d transpose() const;

    // Builders; each replaces the whole matrix.
    OdGeMatrix3d& setToTranslation(const OdGeVector3d& v);
    OdGeMatrix3d& setToRotation(double angle, const OdGeVector3d& axis,
                                const OdGePoint3d& center = OdGePoint3d::kOrigin);
    OdGeMatrix3d& setToScaling(double scale, const OdGePoint3d& center = OdGePoint3d::kOrigin);
    OdGeMatrix3d& setToScaling(const OdGeVector3d& scales, const OdGePoint3d& center = OdGePoint3d::kOrigin);
    OdGeMatrix3d& setToMirroring(const OdGePlane& plane);
    // Maps the world axes onto the given axes placed at origin.
    OdGeMatrix3d& setCoordSystem(const OdGePoint3d& origin, const OdGeVector3d& xAxis,
                                 const OdGeVector3d& yAxis, const OdGeVector3d& zAxis);
    void getCoordSystem(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis,
                        OdGeVector3d& zAxis) const;
    // Maps the axes of the frame at fromOrigin onto those of the frame at toOrigin.
    OdGeMatrix3d& setToAlignCoordSys(const OdGePoint3d& fromOrigin, const OdGeVector3d& fromX,
                                     const OdGeVector3d& fromY, const OdGeVector3d& fromZ,
                                     const OdGePoint3d& toOrigin, const OdGeVector3d& toX,
                                     const OdGeVector3d& toY, const OdGeVector3d& toZ);
    // The frame of a plane from its normal by the arbitrary-axis rule: the plane's coordinates to
    // world coordinates and back. A zero normal gives the identity.
    OdGeMatrix3d& setToPlaneToWorld(const OdGeVector3d& normal);
    OdGeMatrix3d& setToWorldToPlane(const OdGeVector3d& normal);
    OdGeMatrix3d& setToPlaneToWorld(const OdGePlane& plane);
    OdGeMatrix3d& setToWorldToPlane(const OdGePlane& plane);

    static OdGeMatrix3d translation(const OdGeVector3d& v);
    static OdGeMatrix3d rotation(double angle, const OdGeVector3d& axis,
                                 const OdGePoint3d& center = OdGePoint3d::kOrigin);
    static OdGeMatrix3d scaling(double scale, const OdGePoint3d& center = OdGePoint3d::kOrigin);
    static OdGeMatrix3d scaling(const OdGeVector3d& scales, const OdGePoint3d& center = OdGePoint3d::kOrigin);
    static OdGeMatrix3d mirroring(const OdGePlane& plane);
    static OdGeMatrix3d planeToWorld(const OdGeVector3d& normal);
    static OdGeMatrix3d worldToPlane(const OdGeVector3d& normal);
    static OdGeMatrix3d planeToWorld(const OdGePlane& plane);
    static OdGeMatrix3d worldToPlane(const OdGePlane& plane);
    // The x axis of the plane of the normal by the arbitrary-axis rule.
    static OdGeVector3d arbitraryXAxis(const OdGeVector3d& normal);

    OdGeVector3d translation() const { return OdGeVector3d(entry[0][3], entry[1][3], entry[2][3]); }
    // The length the matrix gives a unit vector of each axis, the largest of them.
    double scale() const;
    // True when the matrix keeps angles: its three axes are perpendicular and of one length.
    bool isUniScaledOrtho(const OdGeTol& tol = OdGeContext::gTol) const;
    bool isPerspective() const;

    double operator()(unsigned row, unsigned column) const { return entry[row][column]; }
    double& operator()(unsigned row, unsigned column) { return entry[row][column]; }

    double entry[4][4];
};

inline OdGePoint3d operator*(const OdGeMatrix3d& m, const OdGePoint3d& p) {
    return OdGePoint3d(p).transformBy(m);
}
inline OdGeVector3d operator*(const OdGeMatrix3d& m, const OdGeVector3d& v) {
    return OdGeVector3d(v).transformBy(m);
}
