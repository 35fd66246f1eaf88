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
    m_vertices.visit([&](const OdDbVertex& v, size_t) {
        if (positionOf(&v, p))
            out.push_back(p);
        return true;
    });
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
    visitEdges([&](const OdGePoint3d& a, const OdGePoint3d& b, size_t) {
        segments.push_back(OdGeCurveSegment::line(a, b));
        return true;
    });
}

bool OdDbVertexListEntity::worldDraw(OdGiWorldDraw* wd) const {
    // Edges that follow each other round a face go as one polyline; a view that paints in parts
    // may stop the drawing between them and begin it again at the edge a polyline began with.
    std::vector<OdGePoint3d> run;
    auto flush = [&] {
        if (run.size() > 1)
            wd->geometry().polyline(static_cast<OdUInt32>(run.size()), run.data());
        run.clear();
    };
    visitEdges(
        [&](const OdGePoint3d& a, const OdGePoint3d& b, size_t piece) {
            if (run.empty() || !run.back().isEqualTo(a)) {
                flush();
                if (wd->regenAbort())
                    return false;
                wd->beginPiece(piece);
                run.push_back(a);
            }
            run.push_back(b);
            return true;
        },
        size_t(wd->firstPiece()));
    flush();
    return true;
}

void OdDbVertexListEntity::subClose() {
    m_vertices.makeResident(this);
}

OdResult OdDbVertexListEntity::subErase(bool erasing) {
    eraseOwnedEntities(m_vertices.subEntityIds(), erasing);
    return OdDbEntity::subErase(erasing);
}
