#include "OdDbPolyFaceMeshVertex.h"
#include "OdDbFieldIo.h"

ODDB_DEFINE_MEMBERS(OdDbPolyFaceMeshVertex, OdDbVertex)

OdGePoint3d OdDbPolyFaceMeshVertex::position() const {
    assertReadEnabled();
    return m_position;
}
void OdDbPolyFaceMeshVertex::setPosition(const OdGePoint3d& position) {
    assertWriteEnabled();
    m_position = position;
}

void OdDbPolyFaceMeshVertex::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbVertex::dxfOutFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbPolyFaceMeshVertex"));
    filer->wrPoint3d(10, m_position);
    filer->wrInt16(70, kFlags);
}

OdResult OdDbPolyFaceMeshVertex::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbVertex::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(ODDB_MARKER("AcDbPolyFaceMeshVertex"));
    while (!filer->atEndOfObject()) {
        switch (filer->nextItem()) {
        case 10:
            m_position = filer->rdPoint3d();
            break;
        case 70:
            filer->rdInt16(); // the kind's flags: always the same
            break;
        default:
            break;
        }
    }
    return eOk;
}
