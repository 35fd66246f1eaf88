/*
 * Writes and reads the DXF data of a vertex: the entity's fields first, then the vertex subclass
 * marker, with no fields of its own after it.
 */
#include "OdDbVertex.h"
#include "OdDbFieldIo.h"

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdDbVertex, OdDbEntity)
ODDB_DEFINE_MEMBERS(OdDbSequenceEnd, OdDbEntity)

void OdDbVertex::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbVertex"));
}

OdResult OdDbVertex::dxfInFields(OdDbDxfFiler* filer) {
    // When the entity part fails, its result is passed on and the marker is not looked for.
    OdResult res = OdDbEntity::dxfInFields(filer);
    if (res == eOk)
        filer->atSubclassData(ODDB_MARKER("AcDbVertex"));
    return res;
}
