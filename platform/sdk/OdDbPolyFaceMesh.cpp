/*
 * Keeps corners and faces in one vertex list and turns the faces into edges. Both append calls add
 * to that list; the counts are taken from it whenever they are asked for or written. For drawing,
 * visitEdges walks the list and visitFace looks up each face's corner numbers through pointPlaces,
 * which maps a corner's number to its place among the kept vertices.
 */
#include "OdDbPolyFaceMesh.h"
#include "OdDbFieldIo.h"
#include "OdWorkAnswer.h"

#include <cstdlib>

ODDB_DEFINE_MEMBERS(OdDbPolyFaceMesh, OdDbEntity)

OdDbObjectId OdDbPolyFaceMesh::appendVertex(OdDbPolyFaceMeshVertex* vertex) {
    return appendVertexEntity(vertex);
}

OdDbObjectId OdDbPolyFaceMesh::appendFaceRecord(OdDbFaceRecord* face) {
    return appendVertexEntity(face);
}

OdInt16 OdDbPolyFaceMesh::numVertices() const {
    assertReadEnabled();
    return static_cast<OdInt16>(pointPlaces().size());
}

OdInt16 OdDbPolyFaceMesh::numFaces() const {
    assertReadEnabled();
    OdInt16 n = 0;
    // Faces are told from corners by their class, since both stand in the same list.
    for (const OdDbKeptVertex& v : kept())
        n = static_cast<OdInt16>(n + (v.kind == OdDbFaceRecord::desc() ? 1 : 0));
    return n;
}

// The counts of vertices and faces (71, 72) follow from the list and are not read back.
void OdDbPolyFaceMesh::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbPolyFaceMesh"));
    filer->wrInt16(66, 1);
    filer->wrPoint3d(10, OdGePoint3d(0.0, 0.0, 0.0));
    filer->wrInt16(70, m_flags);
    filer->wrInt16(71, numVertices());
    filer->wrInt16(72, numFaces());
}

OdResult OdDbPolyFaceMesh::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbEntity::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(ODDB_MARKER("AcDbPolyFaceMesh"));
    while (!filer->atEndOfObject()) {
        switch (filer->nextItem()) {
        case 70:
            readFlags(filer->rdInt16(), kPolyFaceMesh);
            break;
        case 10:
            filer->rdPoint3d();
            break;
        case 66:
        case 71:
        case 72:
            filer->rdInt16();
            break;
        default:
            break;
        }
    }
    return eOk;
}

// Each face's edges between its named corners; an edge whose start corner is negative is hidden,
// and corners that name no vertex are left out.
void OdDbPolyFaceMesh::visitEdges(const EdgeVisitor& visit, size_t first) const {
    const std::vector<OdDbKeptVertex>& all = kept();
    const std::vector<OdUInt32>& points = pointPlaces();
    // Places count corners and faces alike, so a walk that stopped at an edge can begin again at
    // that edge's face by passing its place as the first one.
    for (size_t place = first; place < all.size(); ++place) {
        odWorkStep();
        if (all[place].kind == OdDbFaceRecord::desc() && !visitFace(all[place], points, place, visit))
            return;
    }
}

bool OdDbPolyFaceMesh::visitFace(const OdDbKeptVertex& face, const std::vector<OdUInt32>& points,
                                 size_t place, const EdgeVisitor& visit) const {
    const std::vector<OdDbKeptVertex>& all = kept();
    OdInt16 corners[4];
    size_t count = 0;
    // A corner of 0 is an unused slot, so a triangle stored as 1, 2, 3, 0 closes from 3 back to 1.
    for (OdInt16 n : face.corners)
        if (n != 0 && static_cast<size_t>(std::abs(n)) <= points.size())
            corners[count++] = n;
    auto at = [&](OdInt16 n) { return all[points[static_cast<size_t>(std::abs(n) - 1)]].position; };
    for (size_t i = 0; count > 1 && i < count; ++i) {
        // The sign belongs to the edge that starts at the corner: 1, -2, 3, 4 shows 1-2, 3-4 and
        // 4-1 and hides 2-3. A face left with fewer than two corners has no edges.
        const OdInt16 from = corners[i], to = corners[(i + 1) % count];
        if (from > 0 && !visit(at(from), at(to), place))
            return false;
    }
    return true;
}
