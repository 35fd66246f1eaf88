#include "OdDb3dPolyline.h"

ODDB_DEFINE_MEMBERS(OdDb3dPolyline, OdDbCurve)

OdDbObjectId OdDb3dPolyline::appendVertex(OdDb3dPolylineVertex* vertex) {
    assertWriteEnabled();
    return m_vertices.append(this, vertex);
}

OdDbObjectIteratorPtr OdDb3dPolyline::vertexIterator() const {
    assertReadEnabled();
    return m_vertices.newIterator();
}

std::vector<OdDb3dPolylineVertexPtr> OdDb3dPolyline::vertices() const {
    assertReadEnabled();
    std::vector<OdDb3dPolylineVertexPtr> out;
    for (const OdDbVertexPtr& v : m_vertices.vertices())
        if (OdDb3dPolylineVertexPtr v3 = OdDb3dPolylineVertex::cast(v))
            out.push_back(v3);
    return out;
}

bool OdDb3dPolyline::isClosed() const {
    assertReadEnabled();
    return (m_flags & kClosed) != 0;
}
void OdDb3dPolyline::makeClosed() {
    assertWriteEnabled();
    m_flags |= kClosed;
}
void OdDb3dPolyline::makeOpen() {
    assertWriteEnabled();
    m_flags = static_cast<OdInt16>(m_flags & ~kClosed);
}
OdInt16 OdDb3dPolyline::flags() const {
    assertReadEnabled();
    return m_flags;
}

void OdDb3dPolyline::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString("AcDb3dPolyline"));
    filer->wrInt16(66, 1);
    filer->wrPoint3d(10, OdGePoint3d(0.0, 0.0, 0.0));
    filer->wrInt16(70, m_flags);
    if (m_curveType != 0)
        filer->wrInt16(75, m_curveType);
}

OdResult OdDb3dPolyline::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbEntity::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(OdString("AcDb3dPolyline"));
    m_flags = k3dPolyline;
    m_curveType = 0;
    while (!filer->atEndOfObject()) {
        switch (filer->nextItem()) {
        case 66:
            filer->rdInt16();
            break;
        case 10:
            filer->rdPoint3d(); // always the origin
            break;
        case 70:
            m_flags = static_cast<OdInt16>(filer->rdInt16() | k3dPolyline);
            break;
        case 75:
            m_curveType = filer->rdInt16();
            break;
        default:
            break;
        }
    }
    return eOk;
}

void OdDb3dPolyline::copyFrom(const OdRxObject* other) {
    OdDbCurve::copyFrom(other);
    m_vertices.copyFrom(static_cast<const OdDb3dPolyline*>(other)->m_vertices);
}

void OdDb3dPolyline::subClose() {
    m_vertices.makeResident(this);
}

void OdDb3dPolyline::buildSegments(OdGeCurveSegments& segments) const {
    std::vector<OdGePoint3d> points;
    for (const OdDb3dPolylineVertexPtr& v : vertices())
        if (!(v->flags() & OdDb3dPolylineVertex::kSplineControl))
            points.push_back(v->position());
    size_t n = points.size();
    if (n < 2)
        return;
    bool closed = (m_flags & kClosed) != 0;
    size_t count = closed ? n : n - 1;
    for (size_t i = 0; i < count; ++i) {
        OdGeCurveSegment s = OdGeCurveSegment::line(points[i], points[(i + 1) % n], static_cast<double>(i),
                                                    static_cast<double>(i + 1));
        s.extendsBefore = !closed && i == 0;
        s.extendsAfter = !closed && i + 1 == count;
        segments.push_back(s);
    }
}

OdResult OdDb3dPolyline::transformBy(const OdGeMatrix3d& xform) {
    assertWriteEnabled();
    for (const OdDbVertexPtr& v : m_vertices.vertices(OdDb::kForWrite)) {
        OdDb3dPolylineVertex* p = static_cast<OdDb3dPolylineVertex*>(v.get());
        p->setPosition(xform * p->position());
    }
    return eOk;
}

OdResult OdDb3dPolyline::getGripPoints(OdGePoint3dArray& grips) const {
    for (const OdDb3dPolylineVertexPtr& v : vertices())
        grips.append(v->position());
    return eOk;
}

OdResult OdDb3dPolyline::moveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
    assertWriteEnabled();
    std::vector<OdDbVertexPtr> verts = m_vertices.vertices(OdDb::kForWrite);
    for (unsigned i = 0; i < indices.size(); ++i) {
        if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= verts.size())
            return eInvalidIndex;
        OdDb3dPolylineVertex* v =
            static_cast<OdDb3dPolylineVertex*>(verts[static_cast<size_t>(indices[i])].get());
        v->setPosition(v->position() + offset);
    }
    return eOk;
}
