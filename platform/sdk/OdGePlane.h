#pragma once
// An unbounded plane.

#include "OdGePlanarEnt.h"

class OdGePlane : public OdGePlanarEnt {
public:
    // The world XY plane.
    OdGePlane() = default;
    // Through the point with that normal; the axes follow the arbitrary-axis rule.
    OdGePlane(const OdGePoint3d& origin, const OdGeVector3d& normal) { set(origin, normal); }
    OdGePlane(const OdGePoint3d& origin, const OdGeVector3d& uAxis, const OdGeVector3d& vAxis)
        : OdGePlanarEnt(origin, uAxis, vAxis) {}

    static const OdGePlane kXYPlane;
    static const OdGePlane kYZPlane;
    static const OdGePlane kZXPlane;

    OdGePlane& set(const OdGePoint3d& origin, const OdGeVector3d& normal);
    OdGePlane& set(const OdGePoint3d& origin, const OdGeVector3d& uAxis, const OdGeVector3d& vAxis) {
        m_origin = origin;
        m_uAxis = uAxis;
        m_vAxis = vAxis;
        return *this;
    }
};
