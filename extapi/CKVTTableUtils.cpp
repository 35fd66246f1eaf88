/*
 * Finds, walks, creates and renames the records of a drawing's symbol tables and dictionaries
 * under one set of table names. SetDatabase stores the id of each table, GetTableId turns a name
 * into that id, and the other functions work on the id. Walks keep their place in m_lastRecordId:
 * GetRecordOwnerId turns it into a start position, NextRecord or NextDictionaryEntry moves it on,
 * and GetLastRecordId reads the result. Results are 5100 or -5001, except that NextRecord throws
 * for an id that is no symbol table.
 */
#include "CKVTTableUtils.h"

#include "CFxAPIImpl.h"
#include "CFxDatabase.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDictionary.h"
#include "OdDbGroup.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbLinetypeTableRecord.h"
#include "OdDbSymbolTables.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdDbUCSTableRecord.h"
#include "OdDbViewTableRecord.h"
#include "OdDbViewportTableRecord.h"
#include "OdDbXrecord.h"

namespace {

constexpr int kRtNorm = 5100;
constexpr int kRtError = -5001;

// The whole vocabulary of table names: where the drawing keeps each table and what its
// records are.
struct TableRow {
    const char16_t* name;
    // Null for a table without a getter in the drawing; SetDatabase skips such a row and maps it
    // separately.
    OdDbObjectId (*id)(OdDbDatabase* database);
    OdRxClass* (*recordClass)();
};

// CCS and UCS are two names for the same table. The true passed for GROUP and LAYOUT has the
// dictionary made when the drawing lacks it.
const TableRow kTables[] = {
    {u"BLOCK", [](OdDbDatabase* db) { return db->getBlockTableId(); }, &OdDbBlockTableRecord::desc},
    {u"LAYER", [](OdDbDatabase* db) { return db->getLayerTableId(); }, &OdDbLayerTableRecord::desc},
    {u"LTYPE", [](OdDbDatabase* db) { return db->getLinetypeTableId(); }, &OdDbLinetypeTableRecord::desc},
    {u"STYLE", [](OdDbDatabase* db) { return db->getTextStyleTableId(); }, &OdDbTextStyleTableRecord::desc},
    {u"CCS", [](OdDbDatabase* db) { return db->getUCSTableId(); }, &OdDbUCSTableRecord::desc},
    {u"UCS", [](OdDbDatabase* db) { return db->getUCSTableId(); }, &OdDbUCSTableRecord::desc},
    {u"VIEW", [](OdDbDatabase* db) { return db->getViewTableId(); }, &OdDbViewTableRecord::desc},
    {u"VPORT", [](OdDbDatabase* db) { return db->getViewportTableId(); }, &OdDbViewportTableRecord::desc},
    {u"APPID", [](OdDbDatabase* db) { return db->getRegAppTableId(); }, &OdDbRegAppTableRecord::desc},
    {u"DIMSTYLE", [](OdDbDatabase* db) { return db->getDimStyleTableId(); }, &OdDbDimStyleTableRecord::desc},
    {u"GROUP", [](OdDbDatabase* db) { return db->getGroupDictionaryId(true); }, &OdDbGroup::desc},
    {u"LAYOUT", [](OdDbDatabase* db) { return db->getLayoutDictionaryId(true); }, &OdDbLayout::desc},
    {u"APPDATA", nullptr, &OdDbXrecord::desc},
};

const char16_t* const kAppData = u"APPDATA";

} // namespace

bool CKVTTableUtils::NoCaseLess::operator()(const char16_t* a, const char16_t* b) const {
    // Orders by the text, not by the pointers, so "layer" and "LAYER" are the same key. The key's
    // characters must outlive its entry; SetDatabase uses string literals only.
    return CFxString(a).compareNoCase(CFxString(b)) < 0;
}

OdDbDatabase* CKVTTableUtils::Database() const {
    return m_api ? m_api->GetDatabaseIfAny() : nullptr;
}

// The "APPDATA" dictionary of the named objects dictionary, made when missing. An entry of
// that name that is no dictionary leaves the table unmapped (null).
OdDbObjectId CKVTTableUtils::AppDataDictionary(OdDbDatabase* database) {
    OdDbDictionaryPtr named = OdDbDictionary::cast(database->getNamedObjectsDictionaryId().openObject());
    if (!named)
        return OdDbObjectId();
    const OdDbObjectId existing = named->getAt(OdString(kAppData));
    if (!existing.isNull())
        return OdDbDictionary::cast(existing.openObject()) ? existing : OdDbObjectId();
    // Binding a drawing is no change a user made: it leaves no undo step.
    named->upgradeOpen();
    // The dictionary may already have had recording off, so its earlier state is put back instead
    // of plain "on".
    const bool undoDisabled = named->isUndoRecordingDisabled();
    named->disableUndoRecording(true);
    OdDbDictionaryPtr appData = OdDbDictionary::createObject();
    // The new dictionary is silenced as well until it has been added; afterwards its changes are
    // recorded as usual.
    appData->disableUndoRecording(true);
    const OdDbObjectId id = named->setAt(OdString(kAppData), appData);
    appData->disableUndoRecording(false);
    named->disableUndoRecording(undoDisabled);
    return id;
}

void CKVTTableUtils::SetDatabase(OdDbDatabase* database) {
    // Without a drawing the ids mapped earlier stay; GetTableId does its own check for a drawing
    // before using them.
    if (!database)
        return;
    for (const TableRow& row : kTables)
        if (row.id)
            m_tables[row.name] = row.id(database);
    m_tables[kAppData] = AppDataDictionary(database);
}

int CKVTTableUtils::GetTableId(const CFxString& name, OdDbObjectId& id) {
    id = OdDbObjectId();
    if (!Database())
        return kRtError;
    auto it = m_tables.find(name.c_str());
    if (it != m_tables.end())
        id = it->second;
    // A table that could not be mapped has a null id and fails just like an unknown name.
    return id.isNull() ? kRtError : kRtNorm;
}

int CKVTTableUtils::GetLastRecordId(OdDbObjectId& id) {
    // The answer is 5100 even when no record has been reached; the id is null then.
    id = m_lastRecordId;
    return kRtNorm;
}

int CKVTTableUtils::GetRecordOwnerId(const OdDbObjectId& tableId, int rewind, OdDbObjectPtr& position) {
    position.release();
    // A null position means "start at the first record", so a rewind and a walk not yet begun both
    // succeed with nothing to open.
    if (rewind != 0 || m_lastRecordId.isNull())
        return kRtNorm;
    OdDbObjectPtr last = m_lastRecordId.openObject();
    // The last record counts only in its own table: after a walk through the layers, a step in the
    // linetypes finds another owner and starts from the beginning.
    if (last && last->ownerId() == tableId)
        position = last;
    return kRtNorm;
}

int CKVTTableUtils::FindRecord(const CFxString& table, const CFxString& name, OdDbObjectId& tableId,
                               OdDbObjectId& id) {
    const int status = GetTableId(table, tableId);
    // A plain lookup must not move a walk in progress, hence the false. The table's id is filled
    // in even when the record is not found.
    return status == kRtNorm ? SearchRecord(tableId, name, id, false) : status;
}

int CKVTTableUtils::SearchRecord(const OdDbObjectId& tableId, const CFxString& name, OdDbObjectId& id,
                                 bool remember) {
    OdDbObjectPtr table = tableId.openObject();
    if (!table)
        return kRtError;
    OdDbObjectId found;
    if (OdDbSymbolTablePtr symbols = OdDbSymbolTable::cast(table))
        found = symbols->getAt(name.toOdString());
    else if (OdDbDictionaryPtr dictionary = OdDbDictionary::cast(table))
        found = dictionary->getAt(name.toOdString());
    else
        return kRtError;
    if (found.isNull())
        return kRtError;
    // Written only on success: after a failed search the caller's id and the walk's place are as
    // they were.
    id = found;
    if (remember)
        m_lastRecordId = found;
    return kRtNorm;
}

int CKVTTableUtils::RenameDictionaryEntry(const OdDbObjectId& dictionaryId, const CFxString& oldKey,
                                          const CFxString& newKey) {
    OdDbDictionaryPtr dictionary = OdDbDictionary::cast(dictionaryId.openObject(OdDb::kForWrite));
    if (!dictionary)
        return kRtError;
    return dictionary->setName(oldKey.toOdString(), newKey.toOdString()) ? kRtNorm : kRtError;
}

int CKVTTableUtils::AddDictionaryEntry(const OdDbObjectId& dictionaryId, const CFxString& key,
                                       const OdDbObjectId& id) {
    OdDbDictionaryPtr dictionary = OdDbDictionary::cast(dictionaryId.openObject(OdDb::kForWrite));
    // A key in use is refused, because setAt would put the new object in place of the old entry.
    if (!dictionary || !dictionary->getAt(key.toOdString()).isNull())
        return kRtError;
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    if (!object)
        return kRtError;
    dictionary->setAt(key.toOdString(), object);
    return kRtNorm;
}

int CKVTTableUtils::RemoveDictionaryEntry(const OdDbObjectId& dictionaryId, const CFxString& key,
                                          OdDbObjectId& id) {
    OdDbDictionaryPtr dictionary = OdDbDictionary::cast(dictionaryId.openObject(OdDb::kForWrite));
    if (!dictionary)
        return kRtError;
    // Read before the removal, so the caller still has the object's id once its entry is gone; a
    // missing key leaves it null.
    id = dictionary->getAt(key.toOdString());
    if (id.isNull())
        return kRtError;
    dictionary->remove(id);
    return kRtNorm;
}

int CKVTTableUtils::NextRecord(const OdDbObjectId& tableId, int rewind, OdDbObjectPtr position) {
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject());
    if (!table)
        throw OdError(eNotThatKindOfClass); // callers pass symbol tables only
    // The two flags start at the first record and pass over erased ones; the steps below skip
    // erased records too.
    OdDbSymbolTableIteratorPtr it = table->newIterator(true, true);
    if (!it)
        return kRtError;
    if (rewind == 0 && position) {
        // The seek lands on the record already visited, so one step more is needed. With records
        // A, B and C and the position at B, the step reaches C; from C it runs off the end and
        // gives -5001, leaving m_lastRecordId at C.
        it->seek(position->objectId());
        it->step(true, true);
        if (it->done())
            return kRtError;
    }
    if (it->done())
        return kRtError;
    // Blocks need a search where other tables take the record at hand: with model space, paper
    // space and a block DOOR, a walk from the start passes two and records DOOR. When only layout
    // blocks are left the answer is still 5100 with a null m_lastRecordId, so callers have to look
    // at the id as well.
    if (table->isA() == OdDbBlockTable::desc()) {
        // Model and paper space blocks are no records to step to.
        m_lastRecordId = OdDbObjectId();
        for (; !it->done(); it->step(true, true)) {
            OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecord());
            if (block && !block->isLayout()) {
                m_lastRecordId = it->getRecordId();
                break;
            }
        }
        return kRtNorm;
    }
    m_lastRecordId = it->getRecordId();
    return kRtNorm;
}

int CKVTTableUtils::NextDictionaryEntry(const OdDbObjectId& dictionaryId, int rewind,
                                        OdDbObjectPtr position) {
    OdDbDictionaryPtr dictionary = OdDbDictionary::cast(dictionaryId.openObject());
    if (!dictionary)
        return kRtError;
    // Entries come in key order, which the walk relies on to continue from a position with a fresh
    // iterator each time.
    OdDbDictionaryIteratorPtr it = dictionary->newIterator(OdRx::kDictSorted);
    if (!it)
        return kRtError;
    if (rewind == 0) {
        // A dictionary walk is not restarted on its own.
        if (!position)
            return kRtError;
        // As in NextRecord, the iterator is set on the entry already visited and then moved one
        // on; the last entry has no successor and gives -5001.
        it->setPosition(position->objectId());
        if (!it->next())
            return kRtError;
    }
    if (it->done())
        return kRtError;
    // An entry whose object cannot be opened fails before m_lastRecordId moves.
    if (!it->getObject())
        return kRtError;
    m_lastRecordId = it->objectId();
    return kRtNorm;
}

int CKVTTableUtils::CreateRecord(const OdDbObjectId& tableId, const CFxString& tableName,
                                 const CFxString& recordName, OdDbObjectId& id) {
    OdDbObjectPtr table = tableId.openObject(OdDb::kForWrite);
    if (!table)
        return kRtError;
    OdRxClass* recordClass = nullptr;
    // The class follows from the name alone, while the record goes into the table of tableId, so
    // the two arguments must describe the same table.
    if (TableRecordClass(tableName, recordClass) != kRtNorm)
        return kRtError;
    OdDbObjectPtr record = OdDbObject::cast(odrxCreateObject(recordClass->name()));
    if (!record)
        return kRtError;
    if (OdDbSymbolTablePtr symbols = OdDbSymbolTable::cast(table)) {
        OdDbSymbolTableRecordPtr named = OdDbSymbolTableRecord::cast(record);
        // Catches a mismatch of name and id: "GROUP" with the id of a symbol table makes a group,
        // which is no symbol table record.
        if (!named)
            return kRtError;
        // The name comes before the add, since a symbol table files its records by name.
        named->setName(recordName.toOdString());
        id = symbols->add(named);
        return kRtNorm;
    }
    if (OdDbDictionaryPtr dictionary = OdDbDictionary::cast(table)) {
        id = dictionary->setAt(recordName.toOdString(), record);
        return kRtNorm;
    }
    return kRtError;
}

int CKVTTableUtils::GetRecordIds(const OdDbObjectId& tableId, OdDbObjectIdArray& ids) {
    ids.clear();
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject());
    if (!table)
        return kRtError;
    // For the block table this includes the model and paper space blocks, which NextRecord passes
    // over.
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(true, true); !it->done(); it->step(true, true))
        ids.append(it->getRecordId());
    return kRtNorm;
}

int CKVTTableUtils::GetNamedObjectsDictionaryId(OdDbObjectId& id) {
    OdDbDatabase* database = Database();
    if (!database)
        return kRtError;
    // Asked of the drawing directly, so it does not depend on SetDatabase having run.
    id = database->getNamedObjectsDictionaryId();
    return kRtNorm;
}

int TableRecordClass(const CFxString& tableName, OdRxClass*& recordClass) {
    recordClass = nullptr;
    // Uses the static rows and needs no drawing, so APPDATA has a class here (OdDbXrecord) even
    // when its dictionary could not be mapped.
    for (const TableRow& row : kTables)
        if (tableName == CFxString(row.name)) {
            recordClass = row.recordClass();
            return kRtNorm;
        }
    return kRtError;
}
