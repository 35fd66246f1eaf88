/*
 * Serves meshes whose vertices are entities in a list: reads of positions go through the list's
 * kept copy, while changes go through the vertex entities opened for write. The places of the
 * points and the box are derived from that copy and remembered with its generation number, so a
 * new generation has them built again at the next use. Drawing, measuring and segment output all
 * run over visitEdges, which the concrete mesh supplies. Copying, closing and erasing the mesh
 * carry the vertex list along.
 */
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

// Whether the kept vertex is a point of a mesh, which faces and grids name.
bool isMeshPoint(const OdDbKeptVertex& v) {
    // Kinds are compared by exact descriptor, so a face record, or a class derived from either
    // vertex class, is not counted as a point.
    return v.kind == OdDbPolyFaceMeshVertex::desc() || v.kind == OdDbPolygonMeshVertex::desc();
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
    const std::vector<OdDbKeptVertex>& all = kept();
    std::vector<OdGePoint3d> out;
    for (OdUInt32 place : pointPlaces())
        out.push_back(all[place].position);
    return out;
}

const std::vector<OdUInt32>& OdDbVertexListEntity::pointPlaces() const {
    const std::vector<OdDbKeptVertex>& all = kept();
    // Built again only when the copy's generation has moved on. A copy holding point, point, face
    // record, point gives the places 0, 1, 3, so the third point is found at place 3.
    if (m_fromKept.placesOf != m_vertices.keptGeneration()) {
        std::vector<OdUInt32> places;
        for (size_t i = 0; i < all.size(); ++i)
            if (isMeshPoint(all[i]))
                places.push_back(OdUInt32(i));
        m_fromKept.places.swap(places);
        m_fromKept.placesOf = m_vertices.keptGeneration();
    }
    return m_fromKept.places;
}

OdResult OdDbVertexListEntity::getGripPoints(OdGePoint3dArray& grips) const {
    assertReadEnabled();
    const std::vector<OdDbKeptVertex>& all = kept();
    for (OdUInt32 place : pointPlaces())
        grips.append(all[place].position);
    return eOk;
}

OdResult OdDbVertexListEntity::getGeomExtents(OdGeExtents3d& extents) const {
    assertReadEnabled();
    // Called for its effect alone: the generation is compared after the copy has been asked for,
    // as in pointPlaces.
    kept();
    if (m_fromKept.boxOf != m_vertices.keptGeneration()) {
        OdGeExtents3d box;
        visitEdges([&](const OdGePoint3d& a, const OdGePoint3d& b, size_t) {
            box.addPoint(a);
            box.addPoint(b);
            return true;
        });
        m_fromKept.box = box;
        // A mesh with no visible edge leaves the box invalid, and that answer is kept too, so it
        // is not measured again until the vertices change.
        m_fromKept.boxResult = box.isValidExtents() ? eOk : eInvalidExtents;
        m_fromKept.boxOf = m_vertices.keptGeneration();
    }
    // On failure the caller's extents stay as they were.
    if (m_fromKept.boxResult == eOk)
        extents = m_fromKept.box;
    return m_fromKept.boxResult;
}

OdResult OdDbVertexListEntity::transformBy(const OdGeMatrix3d& xform) {
    assertWriteEnabled();
    OdGePoint3d p;
    // Face records are in the list as well; positionOf answers false for them and they are passed
    // over.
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
        // A single point makes no line, so a shorter run is dropped.
        if (run.size() > 1)
            wd->geometry().polyline(static_cast<OdUInt32>(run.size()), run.data());
        run.clear();
    };
    visitEdges(
        [&](const OdGePoint3d& a, const OdGePoint3d& b, size_t piece) {
            // Edges A-B, B-C, D-E give the polyline A, B, C and then a new one from D, because D
            // does not continue from C.
            if (run.empty() || !run.back().isEqualTo(a)) {
                // The finished run is drawn before the abort test, so stopping here loses no edge
                // already visited.
                flush();
                if (wd->regenAbort())
                    return false;
                // The piece named is that of the run's first edge, so drawing begun again there
                // repeats the run from its start.
                wd->beginPiece(piece);
                run.push_back(a);
            }
            run.push_back(b);
            return true;
        },
        size_t(wd->firstPiece()));
    // Draws the last run, which no later edge has pushed out; after an abort the run is already
    // empty.
    flush();
    return true;
}

void OdDbVertexListEntity::subClose() {
    m_vertices.makeResident(this);
}

OdResult OdDbVertexListEntity::subErase(bool erasing) {
    // Held until the function returns, so it spans the erasing of the vertices and of the mesh
    // itself.
    const OdDbVertexList::KeepScope keep(m_vertices);
    eraseOwnedEntities(m_vertices.subEntityIds(), erasing);
    return OdDbEntity::subErase(erasing);
}
