/*
 * Gives access to the flags of a 3D polyline vertex and keeps its 3D mark set.
 */
#include "OdDb3dPolylineVertex.h"
#include "OdDbFieldIo.h"

ODDB_DEFINE_MEMBERS(OdDb3dPolylineVertex, OdDbVertex)

OdInt16 OdDb3dPolylineVertex::flags() const {
    assertReadEnabled();
    return m_flags;
}
void OdDb3dPolylineVertex::setFlags(OdInt16 flags) {
    assertWriteEnabled();
    // Clearing the mark is not possible here: passing 0 stores 32.
    m_flags = static_cast<OdInt16>(flags | k3dPolylineVertex);
}
