/*
 * Keeps an ordered list of key and object id pairs, with keys compared without regard to case.
 * Erasing an object does not touch the list: lookups, counts and iterators test each id when asked
 * and pass over dead ones, while filing writes the entries as they stand. Changes by key go
 * through indexOf, so they too see only live entries. An iterator works on its own copy of the
 * live entries, taken when it is made.
 */
#include "OdDbDictionary.h"
#include "OdDbFieldIo.h"

#include "OdDbDatabase.h"
#include "OdRxObjectImpl.h"

#include <algorithm>

ODRX_BUILTIN_CONS_DEFINE_MEMBERS(OdDbDictionary, OdDbObject,
                                 OdRxObjectPtr(static_cast<OdRxObject*>(new OdDbDictionary), kOdRxObjAttach))
ODRX_BUILTIN_CONS_DEFINE_MEMBERS(OdDbDictionaryIterator, OdRxObject,
                                 OdRxObjectImpl<OdDbDictionaryIterator>::createObject())

namespace {
// Tested at each lookup and never stored, so an unerased object is found again under its key if
// its entry is still in the list.
bool isLive(const OdDbObjectId& id) {
    return id.isValid() && !id.isErased();
}
} // namespace

int OdDbDictionary::indexOf(const OdString& key) const {
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].first.iCompare(key) == 0 && isLive(m_entries[i].second))
            return static_cast<int>(i);
    return -1;
}

OdDbObjectId OdDbDictionary::getAt(const OdString& key) const {
    assertReadEnabled();
    int i = indexOf(key);
    return i < 0 ? OdDbObjectId() : m_entries[static_cast<size_t>(i)].second;
}

OdDbObjectPtr OdDbDictionary::getAt(const OdString& key, OdDb::OpenMode mode) const {
    OdDbObjectId id = getAt(key);
    return id.isNull() ? OdDbObjectPtr() : id.openObject(mode);
}

bool OdDbDictionary::has(const OdDbObjectId& id) const {
    // Works because no entry has an empty key: setAt and setName refuse one, and dxfInFields skips
    // ids that come before a key.
    return !nameAt(id).isEmpty();
}

OdString OdDbDictionary::nameAt(const OdDbObjectId& id) const {
    assertReadEnabled();
    for (const Entry& e : m_entries)
        if (e.second == id && isLive(id))
            return e.first;
    return OdString();
}

long OdDbDictionary::numEntries() const {
    assertReadEnabled();
    return static_cast<long>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return isLive(e.second); }));
}

OdDbObjectId OdDbDictionary::setAt(const OdString& key, OdDbObject* object) {
    if (key.isEmpty())
        throw OdError(eInvalidInput);
    if (!object)
        throw OdError(eNullObjectPointer);
    assertWriteEnabled();
    OdDbObjectId id = object->objectId();
    // An object not yet in a database is added to this one with the dictionary as its owner. A
    // resident object keeps the owner it has.
    if (!object->isDBRO()) {
        OdDbDatabase* db = database();
        if (!db)
            throw OdError(eNoDatabase);
        id = db->addOdDbObject(object, objectId());
    }
    // Entries of erased objects under the same key go; they cannot be found any more.
    m_entries.erase(
        std::remove_if(m_entries.begin(), m_entries.end(),
                       [&](const Entry& e) { return e.first.iCompare(key) == 0 && !isLive(e.second); }),
        m_entries.end());
    // Looked up only after the removal above, which shifts the indexes.
    int existing = indexOf(key);
    if (existing >= 0) {
        Entry& e = m_entries[static_cast<size_t>(existing)];
        OdDbObjectId old = e.second;
        e.second = id;
        // Setting the same object again must not erase it. Otherwise the replaced object is
        // erased, but only if this dictionary owns it. With "A" leading to object 1, setAt("a",
        // object 2) keeps the spelling "A", points it to object 2 and erases object 1 if owned.
        if (old != id) {
            OdDbObjectPtr oldObject = old.openObject(OdDb::kForWrite);
            if (oldObject && oldObject->ownerId() == objectId())
                oldObject->erase();
        }
    } else {
        m_entries.emplace_back(key, id);
    }
    return id;
}

// Takes out the entry only; the object itself is not erased. A key that is not found returns a
// null id before write access is asked for.
OdDbObjectId OdDbDictionary::remove(const OdString& key) {
    int i = indexOf(key);
    if (i < 0)
        return OdDbObjectId();
    assertWriteEnabled();
    OdDbObjectId id = m_entries[static_cast<size_t>(i)].second;
    m_entries.erase(m_entries.begin() + i);
    return id;
}

bool OdDbDictionary::remove(const OdDbObjectId& id) {
    OdString key = nameAt(id);
    return !key.isEmpty() && !remove(key).isNull();
}

bool OdDbDictionary::setName(const OdString& oldKey, const OdString& newKey) {
    int i = indexOf(oldKey);
    if (i < 0 || newKey.isEmpty())
        return false;
    int taken = indexOf(newKey);
    // A match on the entry itself is allowed, so "abc" can be renamed to "ABC".
    if (taken >= 0 && taken != i)
        return false;
    assertWriteEnabled();
    m_entries[static_cast<size_t>(i)].first = newKey;
    return true;
}

OdDbDictionaryIteratorPtr OdDbDictionary::newIterator(OdRx::DictIterType type) const {
    assertReadEnabled();
    OdDbDictionaryIteratorPtr it = OdRxObjectImpl<OdDbDictionaryIterator>::createObject();
    for (const Entry& e : m_entries)
        if (isLive(e.second))
            it->m_entries.push_back(e);
    // Other types keep the order of the list.
    if (type == OdRx::kDictSorted)
        std::stable_sort(it->m_entries.begin(), it->m_entries.end(),
                         [](const Entry& a, const Entry& b) { return a.first.iCompare(b.first) < 0; });
    return it;
}

void OdDbDictionary::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbObject::dxfOutFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbDictionary"));
    for (const Entry& e : m_entries) {
        filer->wrString(3, e.first);
        filer->wrObjectId(350, e.second);
    }
}

OdResult OdDbDictionary::dxfInFields(OdDbDxfFiler* filer) {
    // A failure in the base class returns before the list is cleared, so the old entries stay.
    OdResult res = OdDbObject::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(ODDB_MARKER("AcDbDictionary"));
    m_entries.clear();
    OdString key;
    while (!filer->atEndOfObject()) {
        int code = filer->nextItem();
        // A key is held until an id follows it. Ids are accepted under 350, the code dxfOutFields
        // writes, and also under 360; other codes are passed over.
        if (code == 3)
            key = filer->rdString();
        else if ((code == 350 || code == 360) && !key.isEmpty())
            m_entries.emplace_back(key, filer->rdObjectId());
    }
    return eOk;
}

bool OdDbDictionaryIterator::next() {
    if (done())
        return false;
    // Steps first, then reports whether there is an entry to read, so leaving the last entry
    // returns false.
    ++m_index;
    return !done();
}

OdString OdDbDictionaryIterator::name() const {
    return done() ? OdString() : m_entries[m_index].first;
}

OdDbObjectId OdDbDictionaryIterator::objectId() const {
    return done() ? OdDbObjectId() : m_entries[m_index].second;
}

OdDbObjectPtr OdDbDictionaryIterator::getObject(OdDb::OpenMode mode) const {
    // Throws past the end, where name() and objectId() return empty values instead.
    if (done())
        throw OdError(eIteratorDone);
    return objectId().openObject(mode);
}

// Searches the iterator's own copy, so an entry added to the dictionary later is not found. On a
// miss the position stays as it was.
bool OdDbDictionaryIterator::setPosition(const OdDbObjectId& id) {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].second == id) {
            m_index = i;
            return true;
        }
    }
    return false;
}
