#pragma once
// A point of a polygon mesh's grid: a plain vertex, a control point of a smoothed mesh, or a
// point the smoothing made.

#include "OdDbFieldIo.h"
#include "OdDbWorldVertex.h"

namespace OdDb {
enum Vertex3dType { k3dSimpleVertex = 0, k3dControlVertex = 1, k3dFitVertex = 2 };
} // namespace OdDb

class OdDbPolygonMeshVertex : public OdDbWorldVertex {
    ODRX_DECLARE_MEMBERS(OdDbPolygonMeshVertex);

public:
    // Flags of drawing files: every mesh vertex carries kMeshVertex.
    enum Flags { kFitVertex = 8, kControlVertex = 16, kMeshVertex = 64 };

    OdDb::Vertex3dType vertexType() const;
    void setVertexType(OdDb::Vertex3dType type);

protected:
    OdDbPolygonMeshVertex() : OdDbWorldVertex(ODDB_MARKER("AcDbPolygonMeshVertex"), kMeshVertex, true) {}
};

typedef OdSmartPtr<OdDbPolygonMeshVertex> OdDbPolygonMeshVertexPtr;
