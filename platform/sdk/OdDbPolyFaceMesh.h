#pragma once
// A mesh of faces over a list of corner points: its vertices (OdDbPolyFaceMeshVertex) come
// first, then its faces (OdDbFaceRecord), which name the corners by number. Drawing files keep
// it as a POLYLINE with flag 64, followed by its vertices, face records and an end marker.

#include "OdDbFaceRecord.h"
#include "OdDbPolyFaceMeshVertex.h"
#include "OdDbVertexListEntity.h"

class OdDbPolyFaceMesh : public OdDbVertexListEntity {
    ODRX_DECLARE_MEMBERS(OdDbPolyFaceMesh);

public:
    // The polyline flag drawing files give a polyface mesh.
    enum { kPolyFaceMesh = 64 };

    // Adds a corner after the others, or a face after the others; a mesh in a database adds it
    // to the database too.
    OdDbObjectId appendVertex(OdDbPolyFaceMeshVertex* vertex);
    OdDbObjectId appendFaceRecord(OdDbFaceRecord* face);
    OdInt16 numVertices() const;
    OdInt16 numFaces() const;

    OdString dxfName() const override { return OdString("POLYLINE"); }
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbPolyFaceMesh() : OdDbVertexListEntity(kPolyFaceMesh) {}
    void visitEdges(const EdgeVisitor& visit, size_t first) const override;

private:
    // The face's edges; false when `visit` asked to stop.
    bool visitFace(const OdDbKeptVertex& face, const std::vector<OdUInt32>& points, size_t place,
                   const EdgeVisitor& visit) const;
};

typedef OdSmartPtr<OdDbPolyFaceMesh> OdDbPolyFaceMeshPtr;
