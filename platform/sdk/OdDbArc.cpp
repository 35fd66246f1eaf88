/*
 * Describes a circular arc by two angles on top of the centre, radius and normal of its base.
 * Drawing, transforming and grip editing go through a curve segment that buildSegments makes from
 * these values, and fromSegment turns a segment back into an arc. Angles are normalized when set
 * or read from a file, and the arc runs counter-clockwise from start to end.
 */
#include "OdDbArc.h"
#include "OdDbFieldIo.h"

#include "OdDbOcs.h"
#include "OdGeAngles.h"

#include <cmath>

// Registered under OdDbCurve: the shared base is not a class of the class tree.
ODDB_DEFINE_MEMBERS(OdDbArc, OdDbCurve)

namespace {
const double kTwoPi = OdGeAngles::kTwoPi;

double normalized(double a) {
    return OdGeAngles::normalized(a);
}
} // namespace

double OdDbArc::startAngle() const {
    assertReadEnabled();
    return m_startAngle;
}
void OdDbArc::setStartAngle(double angle) {
    assertWriteEnabled();
    m_startAngle = normalized(angle);
}
double OdDbArc::endAngle() const {
    assertReadEnabled();
    return m_endAngle;
}
void OdDbArc::setEndAngle(double angle) {
    assertWriteEnabled();
    m_endAngle = normalized(angle);
}
double OdDbArc::sweep() const {
    assertReadEnabled();
    // The end may be numerically below the start: from 3 pi / 2 to pi / 2 the sweep is pi.
    return OdGeAngles::sweep(m_startAngle, m_endAngle);
}

OdDbArcPtr OdDbArc::fromSegment(const OdGeCurveSegment& s) {
    OdDbArcPtr arc = OdDbArc::createObject();
    arc->m_center = s.center;
    arc->m_radius = s.radius;
    arc->m_normal = s.normal;
    // Angles are measured from the x axis of the normal's frame.
    OdGeCurveSegment frame = OdGeCurveSegment::arc(s.center, s.normal, s.radius, 0.0, s.sweep, 0.0, 1.0);
    // The segment may count its angles from another axis, so its start point is measured anew in
    // the frame built above.
    arc->m_startAngle = frame.angleOf(s.startPoint());
    // The sum can pass a full turn: start pi and sweep 3 pi / 2 give 5 pi / 2, stored as pi / 2.
    arc->m_endAngle = normalized(arc->m_startAngle + s.sweep);
    return arc;
}

void OdDbArc::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbEntity::dxfOutFields(filer);
    dxfOutCircleFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbArc"));
    filer->wrAngle(50, m_startAngle);
    filer->wrAngle(51, m_endAngle);
}

OdResult OdDbArc::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbEntity::dxfInFields(filer);
    if (res != eOk)
        return res;
    beginDxfCircleFields();
    // Files without subclass markers put every group in one section.
    for (const char* marker : {"AcDbCircle", "AcDbArc"}) {
        filer->atSubclassData(OdString(marker));
        while (!filer->atEndOfObject()) {
            int code = filer->nextItem();
            // Circle groups are offered to the base first; a true result means the group was
            // taken, so its value must not be read again.
            if (dxfInCircleGroup(code, filer))
                continue;
            // Both angles are accepted in either pass, since a file without markers delivers them
            // in the first one. An angle missing from the file keeps its former value.
            if (code == 50)
                m_startAngle = normalized(filer->rdAngle());
            else if (code == 51)
                m_endAngle = normalized(filer->rdAngle());
        }
    }
    endDxfCircleFields();
    return eOk;
}

void OdDbArc::buildSegments(OdGeCurveSegments& segments) const {
    // The segment ends at start plus sweep, not at m_endAngle, so its end doesn't fall below its
    // start when the arc crosses the x axis.
    double s = sweep();
    segments.push_back(
        OdGeCurveSegment::arc(m_center, m_normal, m_radius, m_startAngle, s, m_startAngle, m_startAngle + s));
}

OdResult OdDbArc::transformBy(const OdGeMatrix3d& xform) {
    OdGeCurveSegments segs;
    // The segment has to be built from the old values before the transform is applied.
    buildSegments(segs);
    OdGeCurveSegment moved;
    // Fails when the image is not circular, and the angles then stay as they were.
    if (!transformCircular(xform, segs.front(), moved))
        return eNotApplicable;
    // The angles are taken from the moved piece because the x axis of the new normal's frame may
    // point elsewhere.
    OdDbArcPtr image = fromSegment(moved);
    m_startAngle = image->m_startAngle;
    m_endAngle = image->m_endAngle;
    return eOk;
}

OdResult OdDbArc::getGripPoints(OdGePoint3dArray& grips) const {
    assertReadEnabled();
    OdGeCurveSegments segs;
    buildSegments(segs);
    // moveGripPointsAt relies on this order: 0 centre, 1 start, 2 end, 3 middle.
    grips.append(m_center);
    grips.append(segs.front().startPoint());
    grips.append(segs.front().endPoint());
    grips.append(segs.front().midPoint());
    return eOk;
}

OdResult OdDbArc::moveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
    assertWriteEnabled();
    OdGePoint3dArray grips;
    // Taken once before any change, so each offset applies to the grip's original place.
    getGripPoints(grips);
    OdGeCurveSegment frame = OdGeCurveSegment::arc(m_center, m_normal, m_radius, 0.0, kTwoPi, 0.0, 1.0);
    for (unsigned i = 0; i < indices.size(); ++i) {
        int k = indices[i];
        if (k < 0 || k > 3)
            return eInvalidIndex;
        // Moving the centre carries the whole arc along, as the angles and radius are relative to
        // it; the indices after it are therefore not applied.
        if (k == 0) {
            m_center += offset;
            return eOk;
        }
        OdGePoint3d moved = grips[static_cast<unsigned>(k)] + offset;
        // End grips change just the angle, by the direction of the moved point, and keep the
        // radius. The middle grip sets the radius from the distance within the arc's plane: with
        // centre (0,0,0), normal (0,0,1) and moved point (3,4,5), the part (0,0,5) is removed and
        // the length of (3,4,0) gives 5.
        if (k == 1)
            m_startAngle = frame.angleOf(moved);
        else if (k == 2)
            m_endAngle = frame.angleOf(moved);
        else
            m_radius = (moved - m_center - m_normal * m_normal.dotProduct(moved - m_center)).length();
    }
    return eOk;
}
