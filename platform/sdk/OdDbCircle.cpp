/*
 * Files, transforms and edits a full circle through the fields and helpers of its base class. The
 * shape is handed on as a single arc segment built from centre, normal and radius. Reading runs in
 * a fixed order: entity fields, reset, groups, then the conversion that makes the centre valid.
 */
#include "OdDbCircle.h"
#include "OdDbFieldIo.h"

#include "OdDbOcs.h"

#include <cmath>

// Registered under OdDbCurve: the shared base is not a class of the class tree.
ODDB_DEFINE_MEMBERS(OdDbCircle, OdDbCurve)

namespace {
const double kTwoPi = 6.28318530717958647692;
}

void OdDbCircle::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbEntity::dxfOutFields(filer);
    dxfOutCircleFields(filer);
}

OdResult OdDbCircle::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbEntity::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(ODDB_MARKER("AcDbCircle"));
    beginDxfCircleFields();
    while (!filer->atEndOfObject())
        dxfInCircleGroup(filer->nextItem(), filer);
    endDxfCircleFields();
    return eOk;
}

void OdDbCircle::buildSegments(OdGeCurveSegments& segments) const {
    segments.push_back(OdGeCurveSegment::arc(m_center, m_normal, m_radius, 0.0, kTwoPi, 0.0, kTwoPi));
}

OdResult OdDbCircle::transformBy(const OdGeMatrix3d& xform) {
    OdGeCurveSegments segments;
    buildSegments(segments);
    OdGeCurveSegment image;
    // The helper stores the new centre, radius and normal itself, so the image is dropped here.
    return transformCircular(xform, segments.front(), image) ? eOk : eNotApplicable;
}

OdResult OdDbCircle::getGripPoints(OdGePoint3dArray& grips) const {
    assertReadEnabled();
    grips.append(m_center);
    OdGeCurveSegment s = OdGeCurveSegment::arc(m_center, m_normal, m_radius, 0.0, kTwoPi, 0.0, 1.0);
    for (int k = 0; k < 4; ++k)
        grips.append(s.pointAtAngle(k * kTwoPi / 4));
    return eOk;
}

OdResult OdDbCircle::moveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
    assertWriteEnabled();
    if (indices.isEmpty())
        return eOk;
    // The centre grip outranks the others wherever it stands in the list: the circle moves and its
    // radius stays.
    for (unsigned i = 0; i < indices.size(); ++i)
        if (indices[i] == 0) {
            m_center += offset;
            return eOk;
        }
    // A quadrant grip sets the radius to its new distance from the centre.
    OdGePoint3dArray grips;
    getGripPoints(grips);
    int k = indices[0];
    if (k < 0 || k >= static_cast<int>(grips.size()))
        return eInvalidIndex;
    OdGeVector3d v = grips[static_cast<unsigned>(k)] + offset - m_center;
    // Only the part in the circle's plane counts: with centre (0, 0, 0), normal Z and a grip at
    // (4, 0, 0), an offset of (-1, 4, 7) gives (3, 4, 7), then (3, 4, 0) and radius 5.
    v -= m_normal * m_normal.dotProduct(v);
    m_radius = v.length();
    return eOk;
}
