#include "OdDbEntity.h"

#include "OdDbAuditInfo.h"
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

OdResult OdDbEntity::audit(OdDbAuditInfo* info) {
    OdResult res = OdDbObject::audit(info);
    OdDbDatabase* db = database();
    if (res != eOk || !db || !info)
        return res;
    auto live = [](const OdDbObjectId& id) { return id.isValid() && !id.isErased(); };
    auto fault = [&](const char* what, const char* fix, auto repair) {
        info->errorsFound(1);
        info->printError(this, OdString(what), OdString("Invalid"), OdString(fix));
        if (info->fixErrors() && isWriteEnabled()) {
            repair();
            info->errorsFixed(1);
        }
    };
    if (!live(m_layerId)) {
        OdDbSymbolTablePtr layers = OdDbSymbolTable::cast(db->getLayerTableId().openObject());
        OdDbObjectId layer0 = layers ? layers->getAt(OdString("0")) : OdDbObjectId();
        fault("Layer", "0", [&] { setLayer(layer0); });
    }
    if (!m_linetypeId.isNull() && !live(m_linetypeId))
        fault("Line type", "ByLayer", [&] { setLinetype(db->getLinetypeByLayerId()); });
    return eOk;
}
