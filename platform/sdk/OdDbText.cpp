#include "OdDbText.h"

#include "OdDbDatabase.h"

ODDB_DEFINE_MEMBERS(OdDbText, OdDbEntity)

void OdDbText::setDatabaseDefaults(OdDbDatabase* db) {
    OdDbEntity::setDatabaseDefaults(db);
    if (!db)
        db = database();
    m_textStyle = db->getTEXTSTYLE();
    m_height = db->getTEXTSIZE();
}

void OdDbText::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString("AcDbText"));
    ODDB_TEXT_FIELDS(ODDB_FIELD_OUT)
    filer->wrSubclassMarker(OdString("AcDbText"));
    filer->wrInt16(73, m_verticalMode);
}

OdResult OdDbText::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbEntity::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(OdString("AcDbText"));
    ODDB_READ_FIELDS(ODDB_TEXT_FIELDS)
    if (filer->atSubclassData(OdString("AcDbText"))) {
        while (!filer->atEndOfObject()) {
            if (filer->nextItem() == 73)
                m_verticalMode = filer->rdInt16();
        }
    }
    return eOk;
}
