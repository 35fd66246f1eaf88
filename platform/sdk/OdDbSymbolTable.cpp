/*
 * Keeps named records in tables that find them without regard to letter case. A table holds its
 * record ids twice: in a list that fixes the order of iteration, and in an index from folded name
 * to ids. add enters a record in both; setName and the DXF reader rename through changeName, which
 * has the table move the id within the index. Erasing touches neither, so lookups test the erased
 * state of each record they meet. An iterator is a position in the list, moved until it rests on a
 * wanted record or leaves either end.
 */
#include "OdDbSymbolTable.h"
#include "OdDbFieldIo.h"

#include "OdDbAuditInfo.h"
#include "OdDbDatabase.h"
#include "OdDbStub.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdRxObjectImpl.h"

#include <algorithm>
#include <utility>

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdDbSymbolTableRecord, OdDbObject)
ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdDbSymbolTable, OdDbObject)
ODRX_BUILTIN_CONS_DEFINE_MEMBERS(OdDbSymbolTableIterator, OdRxObject,
                                 OdRxObjectImpl<OdDbSymbolTableIterator>::createObject())

namespace {
// The record behind an id without opening it: lookups read names of records that nobody opened.
const OdDbSymbolTableRecord* peekRecord(const OdDbObjectId& id) {
    if (!id.isValid())
        return nullptr;
    // The cast is unchecked, so only ids from a table's own index belong here. A record with no
    // resident object gives null, which find passes over.
    return static_cast<const OdDbSymbolTableRecord*>(id.stub()->object);
}

bool isShapeFileStyle(const OdDbSymbolTableRecord* record) {
    const auto* style = dynamic_cast<const OdDbTextStyleTableRecord*>(record);
    return style && style->isShapeFile();
}

bool isAnonymousName(const OdString& name) {
    // Exactly two characters: "*U" asks for a number, while "*U1" has three and is handled as an
    // ordinary name.
    return name.getLength() == 2 && name[0] == u'*';
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Records

OdString OdDbSymbolTableRecord::getName() const {
    assertReadEnabled();
    return m_name;
}

void OdDbSymbolTableRecord::setName(const OdString& name) {
    if (name.isEmpty())
        throw OdError(eInvalidInput);
    // A record outside a database or without an owner has no table to clash with, so the pointer
    // stays null and the check is skipped.
    OdDbSymbolTablePtr table;
    if (isDBRO() && !ownerId().isNull())
        table = OdDbSymbolTable::cast(ownerId().openObject());
    // Leaving out the record's own id lets it change letter case alone, say "Wall" to "WALL";
    // otherwise it would clash with itself.
    if (table && !table->allowsSharedName(name) && !table->find(name, false, objectId()).isNull())
        throw OdError(eDuplicateKey);
    // Comes after the checks, so a refused name throws before the record is touched.
    assertWriteEnabled();
    changeName(name);
}

OdResult OdDbSymbolTableRecord::subErase(bool erasing) {
    // Only unerasing can bring a second live record of the same name into a table.
    if (erasing || !isDBRO())
        return eOk;
    OdDbObjectId owner = ownerId();
    const OdDbSymbolTable* table =
        owner.isValid() ? dynamic_cast<const OdDbSymbolTable*>(owner.stub()->object) : nullptr;
    if (table && !table->allowsSharedName(m_name) && !table->find(m_name, false, objectId()).isNull())
        return eDuplicateRecordName;
    return eOk;
}

// Makes no check for empty or duplicate names: setName does that beforehand, and the DXF reader
// takes names as filed. The old name is kept because the table needs it to find the index entry to
// remove.
void OdDbSymbolTableRecord::changeName(const OdString& name) {
    OdString old = std::move(m_name);
    m_name = &name == &m_name ? old : name; // the name may be the record's own
    // A resident record's table finds it by name through its index.
    OdDbObjectId owner = ownerId();
    if (isDBRO() && owner.isValid())
        if (OdDbSymbolTable* table = dynamic_cast<OdDbSymbolTable*>(owner.stub()->object))
            table->reindex(objectId(), old, name);
}

bool OdDbSymbolTableRecord::isDependent() const {
    assertReadEnabled();
    // The bar must follow at least one character: "plan|WALL" counts, "|WALL" does not.
    return m_name.find(u'|') > 0;
}

void OdDbSymbolTableRecord::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbObject::dxfOutFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbSymbolTableRecord"));
    filer->wrString(2, m_name);
}

OdResult OdDbSymbolTableRecord::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbObject::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(ODDB_MARKER("AcDbSymbolTableRecord"));
    while (!filer->atEndOfObject()) {
        if (filer->nextItem() == 2)
            changeName(filer->rdString());
    }
    return eOk;
}

// ---------------------------------------------------------------------------------------------
// Tables

size_t OdDbSymbolTable::FoldedHash::operator()(const OdString& name) const {
    // Must fold with the same function as FoldedEqual: names that compare equal have to hash
    // alike, or the index would miss them.
    size_t h = 14695981039346656037ull; // FNV-1a over the folded characters
    for (OdChar c : name.str())
        h = (h ^ odToUpperFast(c)) * 1099511628211ull;
    return h;
}

bool OdDbSymbolTable::FoldedEqual::operator()(const OdString& a, const OdString& b) const {
    const std::u16string& x = a.str();
    const std::u16string& y = b.str();
    if (x.size() != y.size())
        return false;
    // Characters are folded only where they differ, so names in the same spelling compare without
    // any folding.
    for (size_t i = 0; i < x.size(); ++i)
        if (x[i] != y[i] && odToUpperFast(x[i]) != odToUpperFast(y[i]))
            return false;
    return true;
}

// Moves an id from the old name's entry to the new one's. The id need not be indexed beforehand;
// it is then simply added.
void OdDbSymbolTable::reindex(const OdDbObjectId& id, const OdString& oldName, const OdString& newName) {
    auto it = m_index.find(oldName);
    // The exact text is compared, so "Wall" to "WALL" does not stop here: the id leaves its entry
    // and joins it again at the end.
    if (oldName.str() == newName.str() && it != m_index.end() &&
        std::find(it->second.begin(), it->second.end(), id) != it->second.end())
        return; // named again as it is: already indexed under its name
    if (it != m_index.end()) {
        it->second.erase(std::remove(it->second.begin(), it->second.end(), id), it->second.end());
        if (it->second.empty())
            m_index.erase(it);
    }
    m_index[newName].push_back(id);
}

// Returns the first live record filed under the name, and falls back on an erased one only if
// asked. With two erased records A and B in that order, B overwrites A and is returned.
OdDbObjectId OdDbSymbolTable::find(const OdString& name, bool getErased, const OdDbObjectId& except) const {
    auto it = m_index.find(name);
    if (it == m_index.end())
        return OdDbObjectId();
    OdDbObjectId erasedMatch;
    for (const OdDbObjectId& id : it->second) {
        const OdDbSymbolTableRecord* rec = peekRecord(id);
        if (!rec || id == except)
            continue;
        if (!rec->isErased())
            return id;
        if (getErased)
            erasedMatch = id;
    }
    return erasedMatch;
}

OdDbObjectId OdDbSymbolTable::getAt(const OdString& name, bool getErasedRecord) const {
    assertReadEnabled();
    return find(name, getErasedRecord);
}

OdDbSymbolTableRecordPtr OdDbSymbolTable::getAt(const OdString& name, OdDb::OpenMode mode,
                                                bool getErasedRecord) const {
    OdDbObjectId id = getAt(name, getErasedRecord);
    if (id.isNull())
        return OdDbSymbolTableRecordPtr();
    // The flag is needed twice: to find an erased record and then to be allowed to open it.
    return OdDbSymbolTableRecord::cast(id.openObject(mode, getErasedRecord));
}

bool OdDbSymbolTable::has(const OdDbObjectId& id) const {
    assertReadEnabled();
    // The index goes by name, so an id is sought through the whole list. An erased record of this
    // table answers false.
    for (const OdDbObjectId& item : m_items)
        if (item == id)
            return !id.isErased();
    return false;
}

OdString OdDbSymbolTable::uniqueAnonymousName(const OdString& prefix) {
    // Numbers only grow, so that a name once given is not given again while its record exists.
    for (int& n = m_anonymousCounters[prefix];;) {
        // n refers to the stored counter, which starts at 0 for a new prefix. If "*U1" and "*U2"
        // are there already, the first call tries 1 and 2 and returns "*U3". Erased records block
        // their names too, since undo may revive them.
        ++n;
        OdString candidate = prefix + OdString::formatted(u"%d", n);
        if (find(candidate, true).isNull())
            return candidate;
    }
}

OdDbObjectId OdDbSymbolTable::add(OdDbSymbolTableRecord* record) {
    if (!record)
        throw OdError(eNullObjectPointer);
    if (record->isDBRO())
        throw OdError(eAlreadyInDb);
    OdDbDatabase* db = database();
    if (!db)
        throw OdError(eNoDatabase);
    // The name is settled in a copy, so a refusal leaves the record's own name as it was.
    OdString name = record->m_name;
    // A text style that only names a shape file has no name of its own; any number of them may
    // be added.
    const bool namelessShapes = name.isEmpty() && isShapeFileStyle(record);
    if (name.isEmpty() && !namelessShapes)
        throw OdError(eInvalidInput);
    // Upper case makes "*u" and "*U" draw on one counter.
    if (isAnonymousName(name))
        name = uniqueAnonymousName(name.upper());
    else if (!namelessShapes && !allowsSharedName(name) && !find(name, false).isNull())
        throw OdError(eDuplicateKey);
    // The table's list is not part of its undo state: an undone addition leaves the record
    // erased, which every lookup skips.
    assertWriteEnabled(false, false);
    // Set directly, not through changeName: the record has no place in the index yet and gets it
    // below, under this same name.
    record->m_name = name;
    OdDbObjectId id = db->addOdDbObject(record, objectId());
    m_items.push_back(id);
    m_index[name].push_back(id);
    return id;
}

OdDbSymbolTableIteratorPtr OdDbSymbolTable::newIterator(bool atBeginning, bool skipDeleted) const {
    assertReadEnabled();
    OdDbSymbolTableIteratorPtr it = OdRxObjectImpl<OdDbSymbolTableIterator>::createObject();
    // Must precede start, which reads the size of the table's list.
    it->m_table = this;
    it->start(atBeginning, skipDeleted);
    return it;
}

void OdDbSymbolTable::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbObject::dxfOutFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbSymbolTable"));
    // Counted one by one because the list keeps erased records, so its size could be too high.
    OdInt16 live = 0;
    for (const OdDbObjectId& id : m_items)
        if (!id.isErased())
            ++live;
    filer->wrInt16(70, live);
}

OdResult OdDbSymbolTable::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbObject::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(ODDB_MARKER("AcDbSymbolTable"));
    while (!filer->atEndOfObject())
        if (filer->nextItem() == 70)
            filer->rdInt16(); // the count is derived from the records
    return eOk;
}

// ---------------------------------------------------------------------------------------------
// Iterator

bool OdDbSymbolTableIterator::skip(bool forward, bool skipDeleted) {
    // Tests the current position first, then moves on. With live, erased and live records, a step
    // from 0 arrives at 1 and is carried on to 2. Without a match the index ends at -1 or n, which
    // done recognises.
    const long n = static_cast<long>(m_table->m_items.size());
    while (m_index >= 0 && m_index < n) {
        const OdDbObjectId& id = m_table->m_items[static_cast<size_t>(m_index)];
        if (!skipDeleted || (id.isValid() && !id.isErased()))
            return true;
        m_index += forward ? 1 : -1;
    }
    return false;
}

void OdDbSymbolTableIterator::start(bool atBeginning, bool skipDeleted) {
    // On an empty table a backward start gives -1 and a forward one 0; both already count as done.
    m_index = atBeginning ? 0 : static_cast<long>(m_table->m_items.size()) - 1;
    skip(atBeginning, skipDeleted);
}

bool OdDbSymbolTableIterator::done() const {
    return m_index < 0 || m_index >= static_cast<long>(m_table->m_items.size());
}

OdDbObjectId OdDbSymbolTableIterator::getRecordId() const {
    return done() ? OdDbObjectId() : m_table->m_items[static_cast<size_t>(m_index)];
}

OdDbSymbolTableRecordPtr OdDbSymbolTableIterator::getRecord(OdDb::OpenMode mode,
                                                            bool openErasedRecord) const {
    if (done())
        throw OdError(eIteratorDone);
    return OdDbSymbolTableRecord::cast(getRecordId().safeOpenObject(mode, openErasedRecord));
}

void OdDbSymbolTableIterator::step(bool forward, bool skipDeleted) {
    // An iterator that has run off an end stays there, even if stepped the other way; start or
    // seek puts it back on a record.
    if (done())
        return;
    m_index += forward ? 1 : -1;
    skip(forward, skipDeleted);
}

void OdDbSymbolTableIterator::seek(const OdDbObjectId& id) {
    const auto& items = m_table->m_items;
    // Erased records are found too, and a failed search leaves the position unchanged.
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] == id) {
            m_index = static_cast<long>(i);
            return;
        }
    }
    throw OdError(eKeyNotFound);
}

OdResult OdDbSymbolTableRecord::audit(OdDbAuditInfo* auditInfo) {
    OdResult res = OdDbObject::audit(auditInfo);
    // An empty name is reported through auditInfo while the result stays eOk; without an auditInfo
    // nothing is reported.
    if (res != eOk || !auditInfo || !m_name.isEmpty())
        return res;
    auditInfo->errorsFound(1);
    auditInfo->printError(this, OdString(), OdString("Empty name"), OdString());
    return eOk;
}
