/*
 * Gives a line its curve segment, transforms and grip edits.
 */
#include "OdDbLine.h"

ODDB_DEFINE_MEMBERS(OdDbLine, OdDbCurve)
ODDB_DEFINE_FIELD_FILING(OdDbLine, OdDbCurve, "AcDbLine", ODDB_LINE_FIELDS)

void OdDbLine::buildSegments(OdGeCurveSegments& segments) const {
    // Parameters run from 0 to the length: (0,0,0) to (3,4,0) gives 0 to 5.
    segments.push_back(
        OdGeCurveSegment::line(m_startPoint, m_endPoint, 0.0, m_startPoint.distanceTo(m_endPoint)));
}

OdResult OdDbLine::transformBy(const OdGeMatrix3d& xform) {
    assertWriteEnabled();
    m_startPoint.transformBy(xform);
    m_endPoint.transformBy(xform);
    OdGeVector3d n = xform * m_normal;
    // A transform that flattens the normal to nothing keeps the old one, as a zero vector has no
    // direction.
    if (!n.isZeroLength())
        m_normal = n.normal();
    m_thickness *= (xform * OdGeVector3d::kZAxis).length();
    return eOk;
}

OdResult OdDbLine::getGripPoints(OdGePoint3dArray& grips) const {
    assertReadEnabled();
    grips.append(m_startPoint);
    grips.append(m_startPoint + (m_endPoint - m_startPoint) * 0.5);
    grips.append(m_endPoint);
    return eOk;
}

OdResult OdDbLine::moveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
    assertWriteEnabled();
    bool start = false, end = false;
    for (unsigned i = 0; i < indices.size(); ++i) {
        // Only flags are gathered in this loop, so a bad index fails before either point moves.
        if (indices[i] < 0 || indices[i] > 2)
            return eInvalidIndex;
        // The middle grip, 1, sets both flags and so moves the whole line; grips 0 and 1 together
        // still move the start once.
        start = start || indices[i] != 2;
        end = end || indices[i] != 0;
    }
    if (start)
        m_startPoint += offset;
    if (end)
        m_endPoint += offset;
    return eOk;
}
