/*
 * Keeps the type of a polygon mesh vertex as bits of its flags, where the control bit outranks the
 * fit bit when both are set.
 */
#include "OdDbPolygonMeshVertex.h"
#include "OdDbFieldIo.h"

ODDB_DEFINE_MEMBERS(OdDbPolygonMeshVertex, OdDbVertex)

OdDb::Vertex3dType OdDbPolygonMeshVertex::vertexType() const {
    assertReadEnabled();
    if (m_flags & kControlVertex)
        return OdDb::k3dControlVertex;
    return (m_flags & kFitVertex) ? OdDb::k3dFitVertex : OdDb::k3dSimpleVertex;
}

void OdDbPolygonMeshVertex::setVertexType(OdDb::Vertex3dType type) {
    assertWriteEnabled();
    const OdInt16 kind = type == OdDb::k3dControlVertex ? kControlVertex
                         : type == OdDb::k3dFitVertex   ? kFitVertex
                                                        : 0;
    // Clearing both type bits first keeps the types exclusive: 72 (mesh and fit) set to control
    // becomes 80.
    m_flags = static_cast<OdInt16>((m_flags & ~(kControlVertex | kFitVertex)) | kind | kMeshVertex);
}
