#include "OdDbBlockReference.h"

ODDB_DEFINE_MEMBERS(OdDbBlockReference, OdDbEntity)
// Group 66 tells readers that attributes follow the reference.
void OdDbBlockReference::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString("AcDbBlockReference"));
    if (!m_attributes.empty())
        filer->wrInt16(66, 1);
    ODDB_BLOCKREF_FIELDS(ODDB_FIELD_OUT)
}

OdResult OdDbBlockReference::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbEntity::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(OdString("AcDbBlockReference"));
    while (!filer->atEndOfObject()) {
        switch (filer->nextItem()) {
            ODDB_BLOCKREF_FIELDS(ODDB_FIELD_IN)
        case 66: // follows from the attributes themselves
            filer->rdInt16();
            break;
        default:
            break;
        }
    }
    return eOk;
}
