/*
 * Treats a paper viewport as an upright rectangle given by its centre, width and height. The
 * corners are never stored: drawing, segments and grips each work them out afresh through one
 * helper, whose order fixes both the side markers and the grip numbers.
 */
#include "OdDbViewport.h"

#include "OdGiWorldDraw.h"

#include <cmath>

ODDB_DEFINE_MEMBERS(OdDbViewport, OdDbEntity)
ODDB_DEFINE_FIELD_FILING(OdDbViewport, OdDbEntity, "AcDbViewport", ODDB_VIEWPORT_FIELDS)

namespace {
// Counter-clockwise from the lower left; z is the centre's.
void corners(const OdGePoint3d& c, double w, double h, OdGePoint3d out[4]) {
    out[0] = c + OdGeVector3d(-w / 2, -h / 2, 0);
    out[1] = c + OdGeVector3d(w / 2, -h / 2, 0);
    out[2] = c + OdGeVector3d(w / 2, h / 2, 0);
    out[3] = c + OdGeVector3d(-w / 2, h / 2, 0);
}
} // namespace

bool OdDbViewport::worldDraw(OdGiWorldDraw* wd) const {
    assertReadEnabled();
    OdGePoint3d pts[5];
    corners(m_centerPoint, m_width, m_height, pts);
    // Repeats the first corner to close the border.
    pts[4] = pts[0];
    wd->geometry().polyline(5, pts);
    return true;
}

void OdDbViewport::getCurveSegments(OdGeCurveSegments& segments, OdGsMarker gsMarker) const {
    assertReadEnabled();
    OdGePoint3d pts[4];
    corners(m_centerPoint, m_width, m_height, pts);
    for (int i = 0; i < 4; ++i) {
        // Markers 1 to 4 pick one side, beginning with the bottom; 0 or less gives all four.
        if (gsMarker > 0 && gsMarker != i + 1)
            continue;
        OdGeCurveSegment s = OdGeCurveSegment::line(pts[i], pts[(i + 1) % 4], i, i + 1);
        s.extendsBefore = s.extendsAfter = false;
        segments.push_back(s);
    }
}

OdResult OdDbViewport::transformBy(const OdGeMatrix3d& xform) {
    // A viewport stays upright on paper: it moves and scales.
    if (!xform.isUniScaledOrtho())
        return eNotApplicable;
    assertWriteEnabled();
    m_centerPoint.transformBy(xform);
    // Only the centre feels a rotation; the sizes take just the scale.
    m_width *= xform.scale();
    m_height *= xform.scale();
    return eOk;
}

OdResult OdDbViewport::getGripPoints(OdGePoint3dArray& grips) const {
    assertReadEnabled();
    grips.append(m_centerPoint);
    OdGePoint3d pts[4];
    corners(m_centerPoint, m_width, m_height, pts);
    for (const OdGePoint3d& p : pts)
        grips.append(p);
    return eOk;
}

OdResult OdDbViewport::moveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
    assertWriteEnabled();
    for (unsigned i = 0; i < indices.size(); ++i) {
        int k = indices[i];
        if (k < 0 || k > 4)
            return eInvalidIndex;
        if (k == 0) {
            m_centerPoint += offset;
            continue;
        }
        // A corner moves; the opposite corner stays.
        OdGePoint3d pts[4];
        // Worked out anew for each index, since an earlier one may have changed the rectangle.
        corners(m_centerPoint, m_width, m_height, pts);
        // Grip k is corner k - 1, and (k + 1) % 4 is the one opposite. With centre (0, 0), width 4
        // and height 2, grip 3 is (2, 1) and (-2, -1) stays; an offset of (2, 0) gives centre (1,
        // 0), width 6, height 2.
        OdGePoint3d moved = pts[k - 1] + offset, fixed = pts[(k + 1) % 4];
        m_centerPoint = OdGePoint3d((moved.x + fixed.x) / 2, (moved.y + fixed.y) / 2, m_centerPoint.z);
        // The absolute value keeps the size from going negative when a corner is dragged past the
        // fixed one.
        m_width = std::fabs(moved.x - fixed.x);
        m_height = std::fabs(moved.y - fixed.y);
    }
    return eOk;
}
