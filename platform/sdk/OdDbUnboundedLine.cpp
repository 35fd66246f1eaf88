/*
 * Gives rays and construction lines their shared geometry: transforming, snapping, drawing and the
 * segment for curve operations. It works from m_basePoint and m_unitDir, and m_endlessBehindBase
 * decides whether the side behind the base point belongs to the line. Distances come straight from
 * dot products, which holds only while m_unitDir has length 1.
 */
#include "OdDbUnboundedLine.h"

#include "OdGiWorldDraw.h"

OdResult OdDbUnboundedLine::getGeomExtents(OdGeExtents3d&) const {
    assertReadEnabled();
    return eInvalidExtents;
}

OdResult OdDbUnboundedLine::transformBy(const OdGeMatrix3d& xform) {
    // The direction is worked out aside first, so a matrix that flattens it to zero length is
    // refused with the line unchanged. Otherwise normalising drops the scale: (1,0,0) scaled by 3
    // becomes (3,0,0) and is stored as (1,0,0).
    OdGeVector3d dir = xform * m_unitDir;
    if (dir.isZeroLength())
        return eNotApplicable;
    assertWriteEnabled();
    m_basePoint.transformBy(xform);
    m_unitDir = dir.normal();
    return eOk;
}

OdResult OdDbUnboundedLine::getOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker,
                                           const OdGePoint3d& pickPoint, const OdGePoint3d& lastPoint,
                                           const OdGeMatrix3d& xWorldToEye,
                                           OdGePoint3dArray& snapPoints) const {
    assertReadEnabled();
    // The point of the line at the foot of a perpendicular from p; none behind a ray's base.
    auto along = [&](const OdGePoint3d& p) {
        // With base (1,0,0) and direction (1,0,0), p = (4,5,0) gives at = 3 and the point (4,0,0).
        const double at = (p - m_basePoint).dotProduct(m_unitDir);
        if (!m_endlessBehindBase && at < 0.0)
            return;
        snapPoints.append(m_basePoint + m_unitDir * at);
    };
    switch (mode) {
    case OdDb::kOsModeEnd:
        if (!m_endlessBehindBase)
            snapPoints.append(m_basePoint);
        return eOk;
    case OdDb::kOsModeMid:
        if (m_endlessBehindBase)
            snapPoints.append(m_basePoint);
        return eOk;
    case OdDb::kOsModeNear:
        // Behind a ray's base the closest point is the base itself, whereas the perpendicular case
        // adds nothing there.
        if (!m_endlessBehindBase && (pickPoint - m_basePoint).dotProduct(m_unitDir) < 0.0)
            snapPoints.append(m_basePoint);
        else
            along(pickPoint);
        return eOk;
    case OdDb::kOsModePerp:
        along(lastPoint);
        return eOk;
    default:
        return OdDbCurve::getOsnapPoints(mode, marker, pickPoint, lastPoint, xWorldToEye, snapPoints);
    }
}

void OdDbUnboundedLine::buildSegments(OdGeCurveSegments& segments) const {
    OdGeCurveSegment s = OdGeCurveSegment::line(m_basePoint, m_basePoint + m_unitDir, 0.0, 1.0);
    s.extendsBefore = m_endlessBehindBase;
    segments.push_back(s);
}

bool OdDbUnboundedLine::worldDraw(OdGiWorldDraw* wd) const {
    assertReadEnabled();
    // Two equal points would give the ray no direction, so nothing is drawn then.
    if (!m_unitDir.isZeroLength())
        wd->geometry().ray(m_basePoint, m_basePoint + m_unitDir, m_endlessBehindBase);
    return true;
}
