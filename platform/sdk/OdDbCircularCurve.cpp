/*
 * Keeps the centre, radius, normal and thickness that circles and arcs share, with their DXF
 * groups and their transformation. In memory the centre is in world coordinates, in the file in
 * those of the curve's plane, so reading holds the raw centre until the groups are in. The plane
 * arithmetic counts on a normal of unit length.
 */
#include "OdDbCircularCurve.h"
#include "OdDbFieldIo.h"

#include "OdDbOcs.h"
#include "OdDbUnitNormal.h"

#include <cmath>

OdGePoint3d OdDbCircularCurve::center() const {
    assertReadEnabled();
    return m_center;
}
void OdDbCircularCurve::setCenter(const OdGePoint3d& center) {
    assertWriteEnabled();
    m_center = center;
}
double OdDbCircularCurve::radius() const {
    assertReadEnabled();
    return m_radius;
}
void OdDbCircularCurve::setRadius(double radius) {
    // The negated comparison makes NaN fail too; zero is accepted.
    if (!(radius >= 0.0) || !std::isfinite(radius))
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    m_radius = radius;
}
OdGeVector3d OdDbCircularCurve::normal() const {
    assertReadEnabled();
    return m_normal;
}
void OdDbCircularCurve::setNormal(const OdGeVector3d& normal) {
    OdGeVector3d unit = odDbCheckedUnitNormal(normal);
    assertWriteEnabled();
    m_normal = unit;
}
double OdDbCircularCurve::thickness() const {
    assertReadEnabled();
    return m_thickness;
}
void OdDbCircularCurve::setThickness(double thickness) {
    assertWriteEnabled();
    m_thickness = thickness;
}

void OdDbCircularCurve::dxfOutCircleFields(OdDbDxfFiler* filer) const {
    filer->wrSubclassMarker(ODDB_MARKER("AcDbCircle"));
    if (m_thickness != 0.0)
        filer->wrDouble(39, m_thickness);
    filer->wrPoint3d(10, odDbWcsToOcs(m_center, m_normal));
    filer->wrDouble(40, m_radius);
    if (!odDbIsWorldNormal(m_normal))
        filer->wrVector3d(210, m_normal);
}

void OdDbCircularCurve::beginDxfCircleFields() {
    m_ocsCenter = OdGePoint3d();
    m_thickness = 0.0;
    m_normal = OdGeVector3d::kZAxis;
}

bool OdDbCircularCurve::dxfInCircleGroup(int code, OdDbDxfFiler* filer) {
    switch (code) {
    case 39:
        m_thickness = filer->rdDouble();
        return true;
    case 10:
        // Group 210 may come after this one, so the centre cannot be converted yet.
        m_ocsCenter = filer->rdPoint3d();
        return true;
    case 40:
        // A negative radius in the file is read as its size, which keeps the field from going
        // below zero.
        m_radius = std::fabs(filer->rdDouble());
        return true;
    case 210:
        m_normal = filer->rdVector3d();
        return true;
    default:
        return false;
    }
}

void OdDbCircularCurve::endDxfCircleFields() {
    // The normal goes first, because the centre's conversion depends on it.
    m_normal = odDbReadUnitNormal(m_normal);
    m_center = odDbOcsToWcs(m_ocsCenter, m_normal);
}

bool OdDbCircularCurve::transformCircular(const OdGeMatrix3d& xform, const OdGeCurveSegment& segment,
                                          OdGeCurveSegment& image) {
    std::vector<OdGeCurveSegment> moved;
    // A refusal leaves the curve untouched, as no field is assigned before this test has passed.
    if (!segment.transformBy(xform, moved) || moved.size() != 1 ||
        moved.front().kind != OdGeCurveSegment::kArc)
        return false;
    assertWriteEnabled();
    image = moved.front();
    // The extrusion goes through the matrix; its part along the new normal is the new thickness.
    m_thickness *= (xform * m_normal).dotProduct(image.normal);
    m_center = image.center;
    m_radius = image.radius;
    // Replaced only after the thickness, which needs the old normal: a scaling by 2 turns (0, 0,
    // 1) into (0, 0, 2), whose part along the new normal (0, 0, 1) is 2, so a thickness of 3
    // becomes 6.
    m_normal = image.normal;
    return true;
}
