#pragma once
// A grid of M by N points (OdDbPolygonMeshVertex), row after row, open or closed in either
// direction. Drawing files keep it as a POLYLINE with flag 16, followed by its vertices and an
// end marker.

#include "OdDbPolygonMeshVertex.h"
#include "OdDbVertexListEntity.h"

class OdDbPolygonMesh : public OdDbVertexListEntity {
    ODRX_DECLARE_MEMBERS(OdDbPolygonMesh);

public:
    // Polyline flags of drawing files.
    enum Flags { kMClosed = 1, kPolygonMesh = 16, kNClosed = 32 };

    // Adds the vertex after the others as a vertex of that type; a mesh in a database adds it
    // to the database too.
    OdDbObjectId appendVertex(OdDbPolygonMeshVertex* vertex, OdDb::Vertex3dType type = OdDb::k3dSimpleVertex);
    OdInt16 mSize() const;
    void setMSize(OdInt16 size);
    OdInt16 nSize() const;
    void setNSize(OdInt16 size);
    bool isMClosed() const { return (flags() & kMClosed) != 0; }
    bool isNClosed() const { return (flags() & kNClosed) != 0; }

    OdString dxfName() const override { return OdString("POLYLINE"); }
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbPolygonMesh() : OdDbVertexListEntity(kPolygonMesh) {}
    void visitEdges(const EdgeVisitor& visit, size_t first) const override;

private:
    OdInt16 m_mSize = 0;
    OdInt16 m_nSize = 0;
    OdInt16 m_mDensity = 0;
    OdInt16 m_nDensity = 0;
    OdInt16 m_surfaceType = 0;
};

typedef OdSmartPtr<OdDbPolygonMesh> OdDbPolygonMeshPtr;
