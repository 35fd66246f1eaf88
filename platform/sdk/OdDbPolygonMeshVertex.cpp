#include "OdDbPolygonMeshVertex.h"
#include "OdDbFieldIo.h"

ODDB_DEFINE_MEMBERS(OdDbPolygonMeshVertex, OdDbVertex)

OdGePoint3d OdDbPolygonMeshVertex::position() const {
    assertReadEnabled();
    return m_position;
}
void OdDbPolygonMeshVertex::setPosition(const OdGePoint3d& position) {
    assertWriteEnabled();
    m_position = position;
}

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
    m_flags = static_cast<OdInt16>((m_flags & ~(kControlVertex | kFitVertex)) | kind | kMeshVertex);
}

void OdDbPolygonMeshVertex::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbVertex::dxfOutFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbPolygonMeshVertex"));
    filer->wrPoint3d(10, m_position);
    filer->wrInt16(70, m_flags);
}

OdResult OdDbPolygonMeshVertex::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbVertex::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(ODDB_MARKER("AcDbPolygonMeshVertex"));
    while (!filer->atEndOfObject()) {
        switch (filer->nextItem()) {
        case 10:
            m_position = filer->rdPoint3d();
            break;
        case 70:
            m_flags = static_cast<OdInt16>(filer->rdInt16() | kMeshVertex);
            break;
        default:
            break;
        }
    }
    return eOk;
}
