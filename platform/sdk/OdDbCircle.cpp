#include "OdDbCircle.h"

#include "OdDbOcs.h"

#include <cmath>

ODDB_DEFINE_MEMBERS(OdDbCircle, OdDbCurve)

namespace {
const double kTwoPi = 6.28318530717958647692;
}

OdGePoint3d OdDbCircle::center() const {
    assertReadEnabled();
    return m_center;
}
void OdDbCircle::setCenter(const OdGePoint3d& center) {
    assertWriteEnabled();
    m_center = center;
}
double OdDbCircle::radius() const {
    assertReadEnabled();
    return m_radius;
}
void OdDbCircle::setRadius(double radius) {
    if (!(radius >= 0.0) || !std::isfinite(radius))
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    m_radius = radius;
}
OdGeVector3d OdDbCircle::normal() const {
    assertReadEnabled();
    return m_normal;
}
void OdDbCircle::setNormal(const OdGeVector3d& normal) {
    if (normal.isZeroLength())
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    m_normal = normal.normal();
}
double OdDbCircle::thickness() const {
    assertReadEnabled();
    return m_thickness;
}
void OdDbCircle::setThickness(double thickness) {
    assertWriteEnabled();
    m_thickness = thickness;
}

void OdDbCircle::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString("AcDbCircle"));
    if (m_thickness != 0.0)
        filer->wrDouble(39, m_thickness);
    filer->wrPoint3d(10, odDbWcsToOcs(m_center, m_normal));
    filer->wrDouble(40, m_radius);
    if (!odDbIsWorldNormal(m_normal))
        filer->wrVector3d(210, m_normal);
}

OdResult OdDbCircle::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbEntity::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(OdString("AcDbCircle"));
    OdGePoint3d ocsCenter;
    m_thickness = 0.0;
    m_normal = OdGeVector3d::kZAxis;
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
        default:
            break;
        }
    }
    m_normal = m_normal.isZeroLength() ? OdGeVector3d::kZAxis : m_normal.normal();
    m_center = odDbOcsToWcs(ocsCenter, m_normal);
    return eOk;
}

void OdDbCircle::buildSegments(OdGeCurveSegments& segments) const {
    segments.push_back(OdGeCurveSegment::arc(m_center, m_normal, m_radius, 0.0, kTwoPi, 0.0, kTwoPi));
}

OdResult OdDbCircle::transformBy(const OdGeMatrix3d& xform) {
    if (!xform.isUniScaledOrtho())
        return eNotApplicable;
    assertWriteEnabled();
    m_radius *= xform.scale();
    m_normal = odDbTransformedNormal(m_normal, xform);
    m_center.transformBy(xform);
    return eOk;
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
    v -= m_normal * m_normal.dotProduct(v);
    m_radius = v.length();
    return eOk;
}
