#include "OdDbPolygonMesh.h"
#include "OdDbFieldIo.h"

ODDB_DEFINE_MEMBERS(OdDbPolygonMesh, OdDbEntity)

OdDbObjectId OdDbPolygonMesh::appendVertex(OdDbPolygonMeshVertex* vertex, OdDb::Vertex3dType type) {
    if (vertex)
        vertex->setVertexType(type);
    return appendVertexEntity(vertex);
}

OdInt16 OdDbPolygonMesh::mSize() const {
    assertReadEnabled();
    return m_mSize;
}
void OdDbPolygonMesh::setMSize(OdInt16 size) {
    assertWriteEnabled();
    m_mSize = size;
}
OdInt16 OdDbPolygonMesh::nSize() const {
    assertReadEnabled();
    return m_nSize;
}
void OdDbPolygonMesh::setNSize(OdInt16 size) {
    assertWriteEnabled();
    m_nSize = size;
}

void OdDbPolygonMesh::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbPolygonMesh"));
    filer->wrInt16(66, 1);
    filer->wrPoint3d(10, OdGePoint3d(0.0, 0.0, 0.0));
    filer->wrInt16(70, m_flags);
    filer->wrInt16(71, m_mSize);
    filer->wrInt16(72, m_nSize);
    filer->wrInt16(73, m_mDensity);
    filer->wrInt16(74, m_nDensity);
    filer->wrInt16(75, m_surfaceType);
}

OdResult OdDbPolygonMesh::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbEntity::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(ODDB_MARKER("AcDbPolygonMesh"));
    while (!filer->atEndOfObject()) {
        switch (filer->nextItem()) {
        case 70:
            readFlags(filer->rdInt16(), kPolygonMesh);
            break;
        case 71:
            m_mSize = filer->rdInt16();
            break;
        case 72:
            m_nSize = filer->rdInt16();
            break;
        case 73:
            m_mDensity = filer->rdInt16();
            break;
        case 74:
            m_nDensity = filer->rdInt16();
            break;
        case 75:
            m_surfaceType = filer->rdInt16();
            break;
        case 10:
            filer->rdPoint3d();
            break;
        case 66:
            filer->rdInt16();
            break;
        default:
            break;
        }
    }
    return eOk;
}

// The grid lines along both directions, each row and then each column as one run of edges, so that
// a grid of a thousand by a thousand is drawn as two thousand polylines, not two million lines; a
// closed direction joins its last point to its first. Sizes that do not fit the vertices draw
// nothing. A draw begun at an edge goes to its row or column at once.
void OdDbPolygonMesh::visitEdges(const EdgeVisitor& visit, size_t first) const {
    const std::vector<OdDbKeptVertex>& all = kept();
    const std::vector<OdUInt32>& points = pointPlaces();
    const int m = m_mSize, n = m_nSize;
    if (m < 1 || n < 1 || static_cast<size_t>(m) * static_cast<size_t>(n) > points.size())
        return;
    auto at = [&](int i, int j) {
        return all[points[static_cast<size_t>(i) * size_t(n) + size_t(j)]].position;
    };
    // The edges of a row (along n) and of a column (along m).
    const size_t rowEdges = size_t(n > 2 && (m_flags & kNClosed) ? n : n - 1),
                 columnEdges = size_t(m > 2 && (m_flags & kMClosed) ? m : m - 1);
    const size_t allRows = rowEdges * size_t(m);
    for (size_t edge = first; edge < allRows + columnEdges * size_t(n); ++edge) {
        const bool row = edge < allRows;
        const size_t line = row ? edge / std::max<size_t>(rowEdges, 1) : (edge - allRows) / columnEdges;
        const size_t k = row ? edge % std::max<size_t>(rowEdges, 1) : (edge - allRows) % columnEdges;
        const int i = int(row ? line : k), j = int(row ? k : line);
        const bool more =
            row ? visit(at(i, j), at(i, (j + 1) % n), edge) : visit(at(i, j), at((i + 1) % m, j), edge);
        if (!more)
            return;
    }
}
