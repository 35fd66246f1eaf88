// Copies between drawings: wblock and insert of OdDbDatabase, kept apart from the database's
// own bookkeeping.

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbDeepCloner.h"
#include "OdDbHostAppServices.h"
#include "OdDbSymbolTable.h"

// Copies entities between two databases through an OdDbDeepCloner that lives for one call, so a
// layer shared by several entities is copied once. wblock goes outward, into the model space of a
// database newly made by the host services; insert goes inward, turning a source's model space
// into a new block of this database. INSBASE links the two: wblock stores the base point there,
// and insert takes it as the block's origin.
OdDbDatabasePtr OdDbDatabase::wblock(const OdDbObjectIdArray& ids, const OdGePoint3d& basePoint) {
    // Every id is checked before anything is made.
    for (unsigned i = 0; i < ids.size(); ++i) {
        const OdDbObjectId& id = ids[i];
        if (id.isNull() || id.database() != this || !id.isValid() || id.isErased() ||
            !OdDbEntity::cast(id.openObject()))
            throw OdError(eInvalidInput);
    }
    if (!m_services)
        throw OdError(eNoDatabase);
    OdDbDatabasePtr target = m_services->createDatabase(true);
    OdDbDeepCloner cloner(this, target);
    for (unsigned i = 0; i < ids.size(); ++i)
        cloner.cloneEntity(OdDbEntity::cast(ids[i].openObject()), target->getModelSpaceId());
    target->setINSBASE(basePoint);
    target->clearUndo();
    return target;
}

OdDbObjectId OdDbDatabase::insert(const OdString& blockName, OdDbDatabase* source, bool) {
    if (!source || source == this || blockName.isEmpty())
        throw OdError(eInvalidInput);
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(m_blockTableId.safeOpenObject(OdDb::kForWrite));
    if (blocks->has(blockName))
        throw OdError(eDuplicateKey);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(blockName);
    // Entities are cloned with their coordinates unchanged, so the origin carries the offset: with
    // INSBASE at (5,5,0), a point at (7,5,0) lies 2 units along x from it.
    block->setOrigin(source->getINSBASE());
    OdDbObjectId blockId = blocks->add(block);
    // Let go of the new block here, because cloneEntity opens it for write again.
    block.release();
    OdDbDeepCloner cloner(source, this);
    OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(source->getModelSpaceId().safeOpenObject());
    for (const OdDbObjectId& id : model->entityIds())
        if (OdDbEntityPtr entity = OdDbEntity::cast(id.openObject()))
            cloner.cloneEntity(entity, blockId);
    return blockId;
}
