#include "OdDbUnboundedLine.h"

#include "OdGiWorldDraw.h"

OdResult OdDbUnboundedLine::getGeomExtents(OdGeExtents3d&) const {
    assertReadEnabled();
    return eInvalidExtents;
}

OdResult OdDbUnboundedLine::transformBy(const OdGeMatrix3d& xform) {
    OdGeVector3d dir = xform * m_unitDir;
    if (dir.isZeroLength())
        return eNotApplicable;
    assertWriteEnabled();
    m_basePoint.transformBy(xform);
    m_unitDir = dir.normal();
    return eOk;
}

void OdDbUnboundedLine::buildSegments(OdGeCurveSegments& segments) const {
    OdGeCurveSegment s = OdGeCurveSegment::line(m_basePoint, m_basePoint + m_unitDir, 0.0, 1.0);
    s.extendsBefore = m_endlessBehindBase;
    segments.push_back(s);
}

bool OdDbUnboundedLine::worldDraw(OdGiWorldDraw* wd) const {
    assertReadEnabled();
    if (!m_unitDir.isZeroLength())
        wd->geometry().ray(m_basePoint, m_basePoint + m_unitDir, m_endlessBehindBase);
    return true;
}
