#include "OdDbEntity.h"

#include "OdDbDatabase.h"
#include "OdDbSymbolTable.h"

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdDbEntity, OdDbObject)
ODDB_DEFINE_FIELD_FILING(OdDbEntity, OdDbObject, "AcDbEntity", ODDB_ENTITY_FIELDS)

namespace {
OdString recordName(const OdDbObjectId& id) {
    OdDbSymbolTableRecordPtr rec = OdDbSymbolTableRecord::cast(id.openObject(OdDb::kForRead, true));
    return rec ? rec->getName() : OdString();
}

OdDbObjectId recordId(OdDbDatabase* db, const OdDbObjectId& tableId, const OdString& name) {
    if (!db)
        throw OdError(eNoDatabase);
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.safeOpenObject());
    OdDbObjectId id = table->getAt(name);
    if (id.isNull())
        throw OdError(eKeyNotFound);
    return id;
}
} // namespace

OdString OdDbEntity::layer() const {
    return recordName(layerId());
}

void OdDbEntity::setLayer(const OdString& name) {
    setLayer(recordId(database(), database() ? database()->getLayerTableId() : OdDbObjectId(), name));
}

OdString OdDbEntity::linetype() const {
    return recordName(linetypeId());
}

void OdDbEntity::setLinetype(const OdString& name) {
    setLinetype(recordId(database(), database() ? database()->getLinetypeTableId() : OdDbObjectId(), name));
}

void OdDbEntity::setDatabaseDefaults(OdDbDatabase* db) {
    if (!db)
        db = database();
    if (!db)
        throw OdError(eNoDatabase);
    assertWriteEnabled();
    m_layerId = db->getCLAYER();
    m_linetypeId = db->getCELTYPE();
    m_colorIndex = kOdColorByLayer;
    m_linetypeScale = db->getCELTSCALE();
}

void OdDbEntity::setPropertiesFrom(const OdDbEntity* other) {
    other->assertReadEnabled();
    assertWriteEnabled();
    m_layerId = other->m_layerId;
    m_colorIndex = other->m_colorIndex;
    m_linetypeId = other->m_linetypeId;
    m_linetypeScale = other->m_linetypeScale;
}
