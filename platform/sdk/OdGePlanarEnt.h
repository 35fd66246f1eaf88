#pragma once
// A plane given by a point and two axes; its normal is the cross product of the axes.

#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

class OdGePlanarEnt {
public:
    virtual ~OdGePlanarEnt() = default;

    // The origin and the two axes of the plane's coordinate system.
    void getCoordSystem(OdGePoint3d& origin, OdGeVector3d& axis1, OdGeVector3d& axis2) const {
        origin = m_origin;
        axis1 = m_uAxis;
        axis2 = m_vAxis;
    }
    OdGePoint3d pointOnPlane() const { return m_origin; }
    OdGeVector3d normal() const { return m_uAxis.crossProduct(m_vAxis).normal(); }

    // The point of the plane nearest to p.
    OdGePoint3d closestPointTo(const OdGePoint3d& p) const {
        OdGeVector3d n = normal();
        return p - n * n.dotProduct(p - m_origin);
    }
    // The point of the plane that p projects to along the direction; false when the direction
    // lies in the plane.
    bool project(const OdGePoint3d& p, const OdGeVector3d& direction, OdGePoint3d& result) const {
        OdGeVector3d n = normal();
        double d = n.dotProduct(direction);
        if (std::fabs(d) <= OdGeContext::gTol.equalVector())
            return false;
        result = p + direction * (n.dotProduct(m_origin - p) / d);
        return true;
    }
    double signedDistanceTo(const OdGePoint3d& p) const { return normal().dotProduct(p - m_origin); }
    bool isOn(const OdGePoint3d& p, const OdGeTol& tol = OdGeContext::gTol) const {
        return std::fabs(signedDistanceTo(p)) <= tol.equalPoint();
    }

protected:
    OdGePlanarEnt() = default;
    OdGePlanarEnt(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v)
        : m_origin(origin), m_uAxis(u), m_vAxis(v) {}

    OdGePoint3d m_origin;
    OdGeVector3d m_uAxis = OdGeVector3d::kXAxis;
    OdGeVector3d m_vAxis = OdGeVector3d::kYAxis;
};
