#include "OdDbRay.h"

ODDB_DEFINE_MEMBERS(OdDbRay, OdDbCurve)
ODDB_DEFINE_FIELD_FILING(OdDbRay, OdDbCurve, "AcDbRay", ODDB_RAY_FIELDS)

OdResult OdDbRay::getGeomExtents(OdGeExtents3d&) const {
    assertReadEnabled();
    return eInvalidExtents;
}

OdResult OdDbRay::transformBy(const OdGeMatrix3d& xform) {
    OdGeVector3d dir = xform * m_unitDir;
    if (dir.isZeroLength())
        return eNotApplicable;
    assertWriteEnabled();
    m_basePoint.transformBy(xform);
    m_unitDir = dir.normal();
    return eOk;
}

void OdDbRay::buildSegments(OdGeCurveSegments& segments) const {
    OdGeCurveSegment s = OdGeCurveSegment::line(m_basePoint, m_basePoint + m_unitDir, 0.0, 1.0);
    s.extendsBefore = false;
    segments.push_back(s);
}
