/*
 * Keeps the data of one 2D polyline vertex and moves it to and from drawing files. Setters clean
 * the values they store, and dxfInFields applies the same limits to widths and bulge because it
 * writes the members directly. One flag word holds both the vertex kind and the mark that a
 * tangent is in use, so vertexType, setVertexType, setTangent and the file methods all depend on
 * its bits.
 */
#include "OdDb2dVertex.h"
#include "OdDbFieldIo.h"

#include <cmath>

ODDB_DEFINE_MEMBERS(OdDb2dVertex, OdDbVertex)

OdGePoint3d OdDb2dVertex::position() const {
    assertReadEnabled();
    return m_position;
}
void OdDb2dVertex::setPosition(const OdGePoint3d& position) {
    assertWriteEnabled();
    m_position = position;
}
double OdDb2dVertex::startWidth() const {
    assertReadEnabled();
    return m_startWidth;
}
void OdDb2dVertex::setStartWidth(double width) {
    assertWriteEnabled();
    // Negative widths become 0. The argument order matters: with 0.0 first, a NaN width fails the
    // comparison and also ends as 0.
    m_startWidth = std::max(0.0, width);
}
double OdDb2dVertex::endWidth() const {
    assertReadEnabled();
    return m_endWidth;
}
void OdDb2dVertex::setEndWidth(double width) {
    assertWriteEnabled();
    m_endWidth = std::max(0.0, width);
}
double OdDb2dVertex::bulge() const {
    assertReadEnabled();
    return m_bulge;
}
void OdDb2dVertex::setBulge(double bulge) {
    assertWriteEnabled();
    // NaN and infinity become 0, a straight segment, so they don't reach the segment geometry.
    m_bulge = std::isfinite(bulge) ? bulge : 0.0;
}
double OdDb2dVertex::tangent() const {
    assertReadEnabled();
    return m_tangent;
}
void OdDb2dVertex::setTangent(double angle) {
    assertWriteEnabled();
    m_tangent = angle;
    // Marks the angle as in use, since dxfOutFields writes the tangent only when this bit is set.
    m_flags |= kTangentUsed;
}
// Copies the vertex into a plain record, with the run-time class as its kind. The tangent angle
// and m_vertexId are not carried over.
OdDbKeptVertex OdDb2dVertex::kept() const {
    assertReadEnabled();
    OdDbKeptVertex k;
    k.kind = isA();
    k.position = m_position;
    k.bulge = m_bulge;
    k.startWidth = m_startWidth;
    k.endWidth = m_endWidth;
    k.flags = m_flags;
    return k;
}

OdInt16 OdDb2dVertex::flags() const {
    assertReadEnabled();
    return m_flags;
}
void OdDb2dVertex::setFlags(OdInt16 flags) {
    assertWriteEnabled();
    // Replaces the whole word, so the kind bits and kTangentUsed are lost unless the caller passes
    // them in.
    m_flags = flags;
}

OdDb::Vertex2dType OdDb2dVertex::vertexType() const {
    OdInt16 f = flags();
    // The order decides when several kind bits are set: flags 17 (16 + 1) give a spline control
    // vertex, not a curve fit one.
    if (f & kSplineControl)
        return OdDb::k2dSplineCtlVertex;
    if (f & kSplineFit)
        return OdDb::k2dSplineFitVertex;
    if (f & kExtraCurveFit)
        return OdDb::k2dCurveFitVertex;
    return OdDb::k2dVertex;
}

void OdDb2dVertex::setVertexType(OdDb::Vertex2dType type) {
    // Indexed by the enum value, so the entries must stay in the order of Vertex2dType. Other bits
    // survive: flags 18 (control + tangent) set to k2dSplineFitVertex become 18 & ~25 = 2, then 2
    // | 8 = 10.
    static const OdInt16 bits[] = {0, kSplineControl, kSplineFit, kExtraCurveFit};
    assertWriteEnabled();
    m_flags =
        static_cast<OdInt16>((m_flags & ~(kSplineControl | kSplineFit | kExtraCurveFit)) | bits[type & 3]);
}

void OdDb2dVertex::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbVertex::dxfOutFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDb2dVertex"));
    filer->wrPoint3d(10, m_position);
    // Zero values are left out here, which works because dxfInFields sets these members to 0
    // before it reads.
    if (m_startWidth != 0.0)
        filer->wrDouble(40, m_startWidth);
    if (m_endWidth != 0.0)
        filer->wrDouble(41, m_endWidth);
    if (m_bulge != 0.0)
        filer->wrDouble(42, m_bulge);
    filer->wrInt16(70, m_flags);
    if (m_flags & kTangentUsed)
        filer->wrAngle(50, m_tangent);
    if (m_vertexId != 0)
        filer->wrInt32(91, m_vertexId);
}

OdResult OdDb2dVertex::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbVertex::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(ODDB_MARKER("AcDb2dVertex"));
    // Groups missing from the file mean the default, so values from before the read must not
    // remain.
    m_startWidth = m_endWidth = m_bulge = m_tangent = 0.0;
    m_flags = 0;
    m_vertexId = 0;
    while (!filer->atEndOfObject()) {
        switch (filer->nextItem()) {
        case 10:
            m_position = filer->rdPoint3d();
            break;
        case 40:
            m_startWidth = std::max(0.0, filer->rdDouble());
            break;
        case 41:
            m_endWidth = std::max(0.0, filer->rdDouble());
            break;
        case 42: {
            double b = filer->rdDouble();
            m_bulge = std::isfinite(b) ? b : 0.0;
            break;
        }
        case 70:
            m_flags = filer->rdInt16();
            break;
        case 50:
            // Reading the angle does not set kTangentUsed; that bit comes from group 70.
            m_tangent = filer->rdAngle();
            break;
        case 91:
            m_vertexId = filer->rdInt32();
            break;
        default:
            break;
        }
    }
    return eOk;
}
