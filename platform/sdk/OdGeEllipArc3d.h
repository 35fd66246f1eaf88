#pragma once
// An elliptical arc in space: centre, the unit major and minor axes, their radii, and the start
// and end parameters. The point at parameter t is centre + major * (majorRadius * cos t) +
// minor * (minorRadius * sin t).

#include "OdGePoint3d.h"

#include <cmath>

class OdGeEllipArc3d {
public:
    OdGeEllipArc3d() = default;
    OdGeEllipArc3d(const OdGePoint3d& center, const OdGeVector3d& majorAxis, const OdGeVector3d& minorAxis,
                   double majorRadius, double minorRadius, double startAng, double endAng)
        : m_center(center), m_majorAxis(majorAxis), m_minorAxis(minorAxis), m_majorRadius(majorRadius),
          m_minorRadius(minorRadius), m_startAng(startAng), m_endAng(endAng) {}

    const OdGePoint3d& center() const { return m_center; }
    const OdGeVector3d& majorAxis() const { return m_majorAxis; }
    const OdGeVector3d& minorAxis() const { return m_minorAxis; }
    double majorRadius() const { return m_majorRadius; }
    double minorRadius() const { return m_minorRadius; }
    double startAng() const { return m_startAng; }
    double endAng() const { return m_endAng; }
    OdGeVector3d normal() const { return m_majorAxis.crossProduct(m_minorAxis); }

    OdGePoint3d evalPoint(double t) const {
        return m_center + m_majorAxis * (m_majorRadius * std::cos(t)) +
               m_minorAxis * (m_minorRadius * std::sin(t));
    }

private:
    OdGePoint3d m_center;
    OdGeVector3d m_majorAxis = OdGeVector3d::kXAxis;
    OdGeVector3d m_minorAxis = OdGeVector3d::kYAxis;
    double m_majorRadius = 0.0;
    double m_minorRadius = 0.0;
    double m_startAng = 0.0;
    double m_endAng = 2 * M_PI;
};
