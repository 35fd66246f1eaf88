#include "OdDbEllipse.h"

#include "OdGeAngles.h"
#include "OdGeEllipArc3d.h"
#include "OdGeSmoothCurve.h"

#include <algorithm>
#include <cmath>

ODDB_DEFINE_MEMBERS(OdDbEllipse, OdDbCurve)
ODDB_DEFINE_FIELD_FILING(OdDbEllipse, OdDbCurve, "AcDbEllipse", ODDB_ELLIPSE_FIELDS)

namespace {
const double kTwoPi = OdGeAngles::kTwoPi;

bool isFinite(const OdGeVector3d& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

bool OdDbEllipse::getGeEllipse(OdGeEllipArc3d& ellipse) const {
    assertReadEnabled();
    if (!shapeFault().isEmpty())
        return false;
    const double major = m_majorAxis.length();
    const OdGeVector3d minorDir = m_normal.crossProduct(m_majorAxis / major).normal();
    // The point at a parameter t is centre + major axis cos t + ratio (normal x major axis) sin t.
    // Files hold ratios outside (0, 1] too, and the curve they describe is drawn: a negative ratio
    // runs the same ellipse the other way round (the negated parameters in reverse); one above 1
    // is the same curve with its axes swapped, its major axis the minor vector, its ratio the
    // inverse and each point's parameter a quarter turn less.
    double ratio = m_radiusRatio, startParam = m_startParam, endParam = m_endParam;
    if (ratio < 0.0) {
        ratio = -ratio;
        startParam = -m_endParam;
        endParam = -m_startParam;
    }
    OdGeVector3d majorDir = m_majorAxis / major, minorOf = minorDir;
    double majorRadius = major;
    if (ratio > 1.0) {
        majorDir = minorDir;
        minorOf = -(m_majorAxis / major);
        majorRadius = major * ratio;
        ratio = 1.0 / ratio;
        startParam -= kTwoPi / 4;
        endParam -= kTwoPi / 4;
    }
    // A start within a turn either way is kept, so that the parameters are the file's; one beyond
    // is brought into the first turn, where a turn still changes it. The sweep runs
    // counter-clockwise from the start to the end, at most a turn.
    const double start = std::fabs(startParam) <= kTwoPi ? startParam : OdGeAngles::normalized(startParam);
    const double end = start + OdGeAngles::sweep(startParam, endParam);
    ellipse = OdGeEllipArc3d(m_center, majorDir, minorOf, majorRadius, majorRadius * ratio, start, end);
    return true;
}

OdString OdDbEllipse::shapeFault() const {
    assertReadEnabled();
    const double major = m_majorAxis.length();
    if (!std::isfinite(m_center.x) || !std::isfinite(m_center.y) || !std::isfinite(m_center.z) ||
        !isFinite(m_majorAxis) || !isFinite(m_normal) || !std::isfinite(m_radiusRatio) ||
        !std::isfinite(m_startParam) || !std::isfinite(m_endParam))
        return OdString("a value that is not a number");
    if (!(major > 0.0) || !std::isfinite(major))
        return OdString("a major axis of zero length");
    if (m_radiusRatio == 0.0 || !std::isfinite(major * std::fabs(m_radiusRatio)))
        return OdString("a minor axis of zero length");
    if (m_normal.crossProduct(m_majorAxis / major).isZeroLength())
        return OdString("a major axis along its normal");
    return OdString();
}

bool OdDbEllipse::isClosed() const {
    assertReadEnabled();
    return OdGeAngles::sweep(m_startParam, m_endParam) >= kTwoPi;
}

bool OdDbEllipse::getSmoothCurve(OdGeSmoothCurve& curve) const {
    OdGeEllipArc3d e;
    if (!getGeEllipse(e))
        return false;
    curve = OdGeSmoothCurve::ellipse(e);
    return true;
}

void OdDbEllipse::buildSegments(OdGeCurveSegments& segments) const {
    OdGeEllipArc3d e;
    if (!getGeEllipse(e))
        return;
    const double sweep = e.endAng() - e.startAng();
    const int pieces = OdGeAngles::pieces(sweep, 64, 8, 64);
    for (int i = 0; i < pieces; ++i) {
        const double t0 = e.startAng() + sweep * i / pieces, t1 = e.startAng() + sweep * (i + 1) / pieces;
        OdGeCurveSegment s = OdGeCurveSegment::line(e.evalPoint(t0), e.evalPoint(t1), t0, t1);
        s.extendsBefore = s.extendsAfter = false;
        segments.push_back(s);
    }
}

OdResult OdDbEllipse::transformBy(const OdGeMatrix3d& xform) {
    if (!xform.isUniScaledOrtho())
        return stretchBy(xform);
    assertWriteEnabled();
    const OdGeVector3d minor = xform * m_normal.crossProduct(m_majorAxis);
    m_center.transformBy(xform);
    m_majorAxis.transformBy(xform);
    OdGeVector3d n = xform * m_normal;
    if (!n.isZeroLength())
        m_normal = n.normal();
    // A mirror turns the minor axis against the normal: the parameters then run the other way
    // round, and the arc keeps its points by taking the negated parameters in reverse.
    if (m_normal.crossProduct(m_majorAxis).dotProduct(minor) < 0.0) {
        const double start = m_startParam;
        m_startParam = -m_endParam;
        m_endParam = -start;
    }
    return eOk;
}

OdResult OdDbEllipse::getGripPoints(OdGePoint3dArray& grips) const {
    assertReadEnabled();
    grips.append(m_center);
    const OdGeVector3d minor = m_normal.crossProduct(m_majorAxis) * m_radiusRatio;
    for (const OdGeVector3d& v : {m_majorAxis, minor, -m_majorAxis, -minor})
        grips.append(m_center + v);
    return eOk;
}

OdResult OdDbEllipse::stretchBy(const OdGeMatrix3d& xform) {
    // The images of the vectors to the points at the parameters 0 and a quarter turn are conjugate
    // half diameters of the image, which is an ellipse again; its axes lie a parameter theta on,
    // where the two are perpendicular, and every point keeps its parameter less theta.
    const OdGeVector3d u = xform * m_majorAxis,
                       v = xform * (m_normal.crossProduct(m_majorAxis) * m_radiusRatio);
    const OdGeVector3d normal = u.crossProduct(v);
    if (xform.isPerspective() || !isFinite(normal) || normal.isZeroLength())
        return eNotApplicable;
    double theta = 0.5 * std::atan2(2.0 * u.dotProduct(v), u.lengthSqrd() - v.lengthSqrd());
    auto axis = [&](double t) { return u * std::cos(t) + v * std::sin(t); };
    if (axis(theta).length() < axis(theta + kTwoPi / 4).length())
        theta += kTwoPi / 4;
    const OdGeVector3d major = axis(theta), minor = axis(theta + kTwoPi / 4);
    assertWriteEnabled();
    m_center.transformBy(xform);
    m_majorAxis = major;
    m_normal = normal.normal();
    m_radiusRatio = std::min(1.0, minor.length() / major.length());
    m_startParam -= theta;
    m_endParam -= theta;
    return eOk;
}
