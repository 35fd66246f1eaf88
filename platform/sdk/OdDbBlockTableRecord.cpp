#include "OdDbBlockTableRecord.h"

#include "OdDbDatabase.h"
#include "OdRxObjectImpl.h"

ODDB_DEFINE_MEMBERS(OdDbBlockTableRecord, OdDbSymbolTableRecord)
ODDB_DEFINE_FIELD_FILING(OdDbBlockTableRecord, OdDbSymbolTableRecord, "AcDbBlockTableRecord",
                         ODDB_BLOCK_FIELDS)
ODRX_BUILTIN_CONS_DEFINE_MEMBERS(OdDbObjectIterator, OdRxObject,
                                 OdRxObjectImpl<OdDbObjectIterator>::createObject())

bool OdDbBlockTableRecord::isAnonymous() const {
    OdString name = getName();
    if (name.getLength() < 2 || name[0] != u'*')
        return false;
    for (int i = 2; i < name.getLength(); ++i)
        if (name[i] < u'0' || name[i] > u'9')
            return false;
    return true;
}

OdDbObjectId OdDbBlockTableRecord::appendOdDbEntity(OdDbEntity* entity) {
    if (!entity)
        throw OdError(eNullObjectPointer);
    if (entity->isDBRO())
        throw OdError(eAlreadyInDb);
    OdDbDatabase* db = database();
    if (!db)
        throw OdError(eNoDatabase);
    // The entity list is not part of the block's undo state: an undone append leaves the entity
    // erased, which iterators skip.
    assertWriteEnabled(false, false);
    OdDbObjectId id = db->addOdDbObject(entity, objectId());
    m_entities.push_back(id);
    return id;
}

OdDbObjectIteratorPtr OdDbBlockTableRecord::newIterator(bool atBeginning, bool skipErased) const {
    assertReadEnabled();
    OdDbObjectIteratorPtr it = OdRxObjectImpl<OdDbObjectIterator>::createObject();
    it->m_ids = m_entities;
    it->start(atBeginning, skipErased);
    return it;
}

OdDbDatabase* OdDbBlockTableRecord::xrefDatabase(bool) const {
    assertReadEnabled();
    return static_cast<OdDbDatabase*>(m_xrefDatabase.get());
}

void OdDbBlockTableRecord::setXrefDatabase(OdDbDatabase* db) {
    assertWriteEnabled(false, false);
    m_xrefDatabase = db;
}

// ---------------------------------------------------------------------------------------------

void OdDbObjectIterator::skip(bool forward, bool skipErased) {
    while (!done() && skipErased) {
        const OdDbObjectId& id = m_ids[static_cast<size_t>(m_index)];
        if (id.isValid() && !id.isErased())
            return;
        m_index += forward ? 1 : -1;
    }
}

void OdDbObjectIterator::start(bool atBeginning, bool skipErased) {
    m_index = atBeginning ? 0 : static_cast<long>(m_ids.size()) - 1;
    skip(atBeginning, skipErased);
}

bool OdDbObjectIterator::done() const {
    return m_index < 0 || m_index >= static_cast<long>(m_ids.size());
}

void OdDbObjectIterator::step(bool forward, bool skipErased) {
    if (done())
        return;
    m_index += forward ? 1 : -1;
    skip(forward, skipErased);
}

OdDbObjectId OdDbObjectIterator::objectId() const {
    return done() ? OdDbObjectId() : m_ids[static_cast<size_t>(m_index)];
}

OdDbEntityPtr OdDbObjectIterator::entity(OdDb::OpenMode mode, bool openErased) const {
    if (done())
        throw OdError(eIteratorDone);
    return OdDbEntity::cast(objectId().openObject(mode, openErased));
}

bool OdDbObjectIterator::seek(const OdDbObjectId& id) {
    for (size_t i = 0; i < m_ids.size(); ++i) {
        if (m_ids[i] == id) {
            m_index = static_cast<long>(i);
            return true;
        }
    }
    return false;
}
