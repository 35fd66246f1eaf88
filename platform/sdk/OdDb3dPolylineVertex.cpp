#include "OdDb3dPolylineVertex.h"
#include "OdDbFieldIo.h"

ODDB_DEFINE_MEMBERS(OdDb3dPolylineVertex, OdDbVertex)

OdGePoint3d OdDb3dPolylineVertex::position() const {
    assertReadEnabled();
    return m_position;
}
void OdDb3dPolylineVertex::setPosition(const OdGePoint3d& position) {
    assertWriteEnabled();
    m_position = position;
}
OdInt16 OdDb3dPolylineVertex::flags() const {
    assertReadEnabled();
    return m_flags;
}
void OdDb3dPolylineVertex::setFlags(OdInt16 flags) {
    assertWriteEnabled();
    m_flags = static_cast<OdInt16>(flags | k3dPolylineVertex);
}

void OdDb3dPolylineVertex::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbVertex::dxfOutFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDb3dPolylineVertex"));
    filer->wrPoint3d(10, m_position);
    filer->wrInt16(70, m_flags);
}

OdResult OdDb3dPolylineVertex::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbVertex::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(ODDB_MARKER("AcDb3dPolylineVertex"));
    m_flags = k3dPolylineVertex;
    while (!filer->atEndOfObject()) {
        switch (filer->nextItem()) {
        case 10:
            m_position = filer->rdPoint3d();
            break;
        case 70:
            m_flags = static_cast<OdInt16>(filer->rdInt16() | k3dPolylineVertex);
            break;
        default:
            break;
        }
    }
    return eOk;
}
