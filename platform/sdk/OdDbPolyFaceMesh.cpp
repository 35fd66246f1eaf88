#include "OdDbPolyFaceMesh.h"
#include "OdDbFieldIo.h"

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
    return static_cast<OdInt16>(positions().size());
}

OdInt16 OdDbPolyFaceMesh::numFaces() const {
    assertReadEnabled();
    OdInt16 n = 0;
    for (const OdDbVertexPtr& v : m_vertices.vertices())
        n = static_cast<OdInt16>(n + (OdDbFaceRecord::cast(v) ? 1 : 0));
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
    const std::vector<OdGePoint3d> points = positions();
    m_vertices.visit(
        [&](const OdDbVertex& v, size_t place) {
            const OdDbFaceRecord* face = OdDbFaceRecord::cast(&v);
            return !face || visitFace(*face, points, place, visit);
        },
        first);
}

bool OdDbPolyFaceMesh::visitFace(const OdDbFaceRecord& face, const std::vector<OdGePoint3d>& points,
                                 size_t place, const EdgeVisitor& visit) const {
    OdInt16 corners[4];
    size_t count = 0;
    for (OdUInt16 i = 0; i < 4; ++i) {
        OdInt16 n = 0;
        face.getVertexAt(i, n);
        if (n != 0 && static_cast<size_t>(std::abs(n)) <= points.size())
            corners[count++] = n;
    }
    for (size_t i = 0; count > 1 && i < count; ++i) {
        const OdInt16 from = corners[i], to = corners[(i + 1) % count];
        if (from > 0 && !visit(points[static_cast<size_t>(from - 1)],
                               points[static_cast<size_t>(std::abs(to) - 1)], place))
            return false;
    }
    return true;
}
