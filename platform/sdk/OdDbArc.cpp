#include "OdDbArc.h"

#include "OdDbOcs.h"

#include <cmath>

ODDB_DEFINE_MEMBERS(OdDbArc, OdDbCurve)

namespace {
const double kTwoPi = 6.28318530717958647692;

double normalized(double a) {
    a = std::fmod(a, kTwoPi);
    return a < 0.0 ? a + kTwoPi : a;
}
} // namespace

OdGePoint3d OdDbArc::center() const {
    assertReadEnabled();
    return m_center;
}
void OdDbArc::setCenter(const OdGePoint3d& center) {
    assertWriteEnabled();
    m_center = center;
}
double OdDbArc::radius() const {
    assertReadEnabled();
    return m_radius;
}
void OdDbArc::setRadius(double radius) {
    if (!(radius >= 0.0) || !std::isfinite(radius))
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    m_radius = radius;
}
OdGeVector3d OdDbArc::normal() const {
    assertReadEnabled();
    return m_normal;
}
void OdDbArc::setNormal(const OdGeVector3d& normal) {
    if (normal.isZeroLength())
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    m_normal = normal.normal();
}
double OdDbArc::thickness() const {
    assertReadEnabled();
    return m_thickness;
}
void OdDbArc::setThickness(double thickness) {
    assertWriteEnabled();
    m_thickness = thickness;
}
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
    double s = normalized(m_endAngle - m_startAngle);
    return s <= 0.0 ? kTwoPi : s;
}

OdDbArcPtr OdDbArc::fromSegment(const OdGeCurveSegment& s) {
    OdDbArcPtr arc = OdDbArc::createObject();
    arc->m_center = s.center;
    arc->m_radius = s.radius;
    arc->m_normal = s.normal;
    // Angles are measured from the x axis of the normal's frame.
    OdGeCurveSegment frame = OdGeCurveSegment::arc(s.center, s.normal, s.radius, 0.0, s.sweep, 0.0, 1.0);
    arc->m_startAngle = frame.angleOf(s.startPoint());
    arc->m_endAngle = normalized(arc->m_startAngle + s.sweep);
    return arc;
}

void OdDbArc::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString("AcDbCircle"));
    if (m_thickness != 0.0)
        filer->wrDouble(39, m_thickness);
    filer->wrPoint3d(10, odDbWcsToOcs(m_center, m_normal));
    filer->wrDouble(40, m_radius);
    if (!odDbIsWorldNormal(m_normal))
        filer->wrVector3d(210, m_normal);
    filer->wrSubclassMarker(OdString("AcDbArc"));
    filer->wrAngle(50, m_startAngle);
    filer->wrAngle(51, m_endAngle);
}

OdResult OdDbArc::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbEntity::dxfInFields(filer);
    if (res != eOk)
        return res;
    OdGePoint3d ocsCenter;
    m_thickness = 0.0;
    m_normal = OdGeVector3d::kZAxis;
    // Files without subclass markers put every group in one section.
    for (const char* marker : {"AcDbCircle", "AcDbArc"}) {
        filer->atSubclassData(OdString(marker));
        while (!filer->atEndOfObject()) {
            switch (filer->nextItem()) {
            case 39:
                m_thickness = filer->rdDouble();
                break;
            case 10:
                ocsCenter = filer->rdPoint3d();
                break;
            case 40:
                m_radius = std::fabs(filer->rdDouble());
                break;
            case 210:
                m_normal = filer->rdVector3d();
                break;
            case 50:
                m_startAngle = normalized(filer->rdAngle());
                break;
            case 51:
                m_endAngle = normalized(filer->rdAngle());
                break;
            default:
                break;
            }
        }
    }
    m_normal = m_normal.isZeroLength() ? OdGeVector3d::kZAxis : m_normal.normal();
    m_center = odDbOcsToWcs(ocsCenter, m_normal);
    return eOk;
}

void OdDbArc::buildSegments(OdGeCurveSegments& segments) const {
    double s = sweep();
    segments.push_back(
        OdGeCurveSegment::arc(m_center, m_normal, m_radius, m_startAngle, s, m_startAngle, m_startAngle + s));
}

OdResult OdDbArc::transformBy(const OdGeMatrix3d& xform) {
    if (!xform.isUniScaledOrtho())
        return eNotApplicable;
    assertWriteEnabled();
    OdGeCurveSegments segs;
    buildSegments(segs);
    std::vector<OdGeCurveSegment> moved;
    segs.front().transformBy(xform, moved);
    OdDbArcPtr image = fromSegment(moved.front());
    m_center = image->m_center;
    m_radius = image->m_radius;
    m_normal = image->m_normal;
    m_startAngle = image->m_startAngle;
    m_endAngle = image->m_endAngle;
    return eOk;
}

OdResult OdDbArc::getGripPoints(OdGePoint3dArray& grips) const {
    assertReadEnabled();
    OdGeCurveSegments segs;
    buildSegments(segs);
    grips.append(m_center);
    grips.append(segs.front().startPoint());
    grips.append(segs.front().endPoint());
    grips.append(segs.front().midPoint());
    return eOk;
}

OdResult OdDbArc::moveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
    assertWriteEnabled();
    OdGePoint3dArray grips;
    getGripPoints(grips);
    OdGeCurveSegment frame = OdGeCurveSegment::arc(m_center, m_normal, m_radius, 0.0, kTwoPi, 0.0, 1.0);
    for (unsigned i = 0; i < indices.size(); ++i) {
        int k = indices[i];
        if (k < 0 || k > 3)
            return eInvalidIndex;
        if (k == 0) {
            m_center += offset;
            return eOk;
        }
        OdGePoint3d moved = grips[static_cast<unsigned>(k)] + offset;
        if (k == 1)
            m_startAngle = frame.angleOf(moved);
        else if (k == 2)
            m_endAngle = frame.angleOf(moved);
        else
            m_radius = (moved - m_center - m_normal * m_normal.dotProduct(moved - m_center)).length();
    }
    return eOk;
}
