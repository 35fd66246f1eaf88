#pragma once
// A circular arc in space: centre, the normal of its plane, the reference vector from which
// angles are measured (counter-clockwise about the normal), radius and the start and end angles.
// An arc whose end angle lies a full turn past its start is a whole circle.

#include "OdGePoint3d.h"

#include <cmath>

class OdGeCircArc3d {
public:
    OdGeCircArc3d() = default;
    OdGeCircArc3d(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& refVec,
                  double radius, double startAng, double endAng)
        : m_center(center), m_normal(normal), m_refVec(refVec), m_radius(radius), m_startAng(startAng),
          m_endAng(endAng) {}

    const OdGePoint3d& center() const { return m_center; }
    const OdGeVector3d& normal() const { return m_normal; }
    const OdGeVector3d& refVec() const { return m_refVec; }
    double radius() const { return m_radius; }
    double startAng() const { return m_startAng; }
    double endAng() const { return m_endAng; }
    bool isClosed() const { return m_endAng - m_startAng >= 2 * M_PI - 1e-12; }

    OdGePoint3d evalPoint(double angle) const {
        const OdGeVector3d y = m_normal.crossProduct(m_refVec);
        return m_center + m_refVec * (m_radius * std::cos(angle)) + y * (m_radius * std::sin(angle));
    }

private:
    OdGePoint3d m_center;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    OdGeVector3d m_refVec = OdGeVector3d::kXAxis;
    double m_radius = 0.0;
    double m_startAng = 0.0;
    double m_endAng = 2 * M_PI;
};
