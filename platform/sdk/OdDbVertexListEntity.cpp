#include "OdDbVertexListEntity.h"

#include "OdDbPolyFaceMeshVertex.h"
#include "OdDbPolygonMeshVertex.h"
#include "OdGiWorldDraw.h"

namespace {
// The position of a mesh vertex; false for a face record, which has none.
bool positionOf(const OdDbVertex* vertex, OdGePoint3d& position) {
    if (const OdDbPolyFaceMeshVertex* v = OdDbPolyFaceMeshVertex::cast(vertex).get())
        position = v->position();
    else if (const OdDbPolygonMeshVertex* v = OdDbPolygonMeshVertex::cast(vertex).get())
        position = v->position();
    else
        return false;
    return true;
}

void setPositionOf(OdDbVertex* vertex, const OdGePoint3d& position) {
    if (OdDbPolyFaceMeshVertex* v = OdDbPolyFaceMeshVertex::cast(vertex).get())
        v->setPosition(position);
    else if (OdDbPolygonMeshVertex* v = OdDbPolygonMeshVertex::cast(vertex).get())
        v->setPosition(position);
}
} // namespace

OdDbObjectIteratorPtr OdDbVertexListEntity::vertexIterator() const {
    assertReadEnabled();
    return m_vertices.newIterator();
}

OdDbObjectPtr OdDbVertexListEntity::openSequenceEnd(OdDb::OpenMode mode) const {
    assertReadEnabled();
    return m_vertices.sequenceEndId().openObject(mode, true);
}

OdInt16 OdDbVertexListEntity::flags() const {
    assertReadEnabled();
    return m_flags;
}

void OdDbVertexListEntity::copyFrom(const OdRxObject* other) {
    OdDbEntity::copyFrom(other);
    m_vertices.copyFrom(static_cast<const OdDbVertexListEntity*>(other)->m_vertices);
}

OdDbObjectId OdDbVertexListEntity::appendVertexEntity(OdDbVertex* vertex) {
    assertWriteEnabled();
    return m_vertices.append(this, vertex);
}

std::vector<OdGePoint3d> OdDbVertexListEntity::positions() const {
    std::vector<OdGePoint3d> out;
    OdGePoint3d p;
    for (const OdDbVertexPtr& v : m_vertices.vertices())
        if (positionOf(v.get(), p))
            out.push_back(p);
    return out;
}

OdResult OdDbVertexListEntity::getGripPoints(OdGePoint3dArray& grips) const {
    assertReadEnabled();
    for (const OdGePoint3d& p : positions())
        grips.append(p);
    return eOk;
}

OdResult OdDbVertexListEntity::transformBy(const OdGeMatrix3d& xform) {
    assertWriteEnabled();
    OdGePoint3d p;
    for (const OdDbVertexPtr& v : m_vertices.vertices(OdDb::kForWrite))
        if (positionOf(v.get(), p))
            setPositionOf(v.get(), xform * p);
    return eOk;
}

void OdDbVertexListEntity::getCurveSegments(OdGeCurveSegments& segments, OdGsMarker) const {
    assertReadEnabled();
    for (const auto& edge : edges())
        segments.push_back(OdGeCurveSegment::line(edge.first, edge.second));
}

bool OdDbVertexListEntity::worldDraw(OdGiWorldDraw* wd) const {
    for (const auto& edge : edges()) {
        const OdGePoint3d points[2] = {edge.first, edge.second};
        wd->geometry().polyline(2, points);
    }
    return true;
}

void OdDbVertexListEntity::subClose() {
    m_vertices.makeResident(this);
}

OdResult OdDbVertexListEntity::subErase(bool erasing) {
    eraseOwnedEntities(m_vertices.subEntityIds(), erasing);
    return OdDbEntity::subErase(erasing);
}
