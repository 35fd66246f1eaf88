#include "OdDbXline.h"

ODDB_DEFINE_MEMBERS(OdDbXline, OdDbCurve)
ODDB_DEFINE_FIELD_FILING(OdDbXline, OdDbCurve, "AcDbXline", ODDB_XLINE_FIELDS)

OdResult OdDbXline::getGeomExtents(OdGeExtents3d&) const {
    assertReadEnabled();
    return eInvalidExtents;
}

OdResult OdDbXline::transformBy(const OdGeMatrix3d& xform) {
    OdGeVector3d dir = xform * m_unitDir;
    if (dir.isZeroLength())
        return eNotApplicable;
    assertWriteEnabled();
    m_basePoint.transformBy(xform);
    m_unitDir = dir.normal();
    return eOk;
}

void OdDbXline::buildSegments(OdGeCurveSegments& segments) const {
    OdGeCurveSegment s = OdGeCurveSegment::line(m_basePoint, m_basePoint + m_unitDir, 0.0, 1.0);
    s.extendsBefore = true;
    segments.push_back(s);
}
