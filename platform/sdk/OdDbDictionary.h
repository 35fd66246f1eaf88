#pragma once
// A dictionary: objects under string keys. Keys are unique regardless of letter case; entries
// whose object is erased are neither found nor iterated.

#include "OdDbObject.h"
#include "OdRxDictionary.h"

#include <utility>
#include <vector>

class OdDbDictionaryIterator;
typedef OdSmartPtr<OdDbDictionaryIterator> OdDbDictionaryIteratorPtr;

class OdDbDictionary : public OdDbObject {
    ODRX_DECLARE_MEMBERS(OdDbDictionary);

public:
    OdDbObjectId getAt(const OdString& key) const;
    OdDbObjectPtr getAt(const OdString& key, OdDb::OpenMode mode) const;
    bool has(const OdString& key) const { return !getAt(key).isNull(); }
    bool has(const OdDbObjectId& id) const;
    // The key of that object; empty when the dictionary does not hold it.
    OdString nameAt(const OdDbObjectId& id) const;
    long numEntries() const;

    // Stores the object under the key and returns its id. An object that is not in a database yet
    // is added to this dictionary's database with the dictionary as its owner. An entry already
    // under the key is replaced; its object is erased when the dictionary owned it.
    OdDbObjectId setAt(const OdString& key, OdDbObject* object);
    // Removes the entry and returns the id it held (null when there was none); the object stays in
    // the database.
    OdDbObjectId remove(const OdString& key);
    bool remove(const OdDbObjectId& id);
    // Renames an entry; false when the old key is missing or the new one is empty or taken.
    bool setName(const OdString& oldKey, const OdString& newKey);

    OdDbDictionaryIteratorPtr newIterator(OdRx::DictIterType type = OdRx::kDictCollated) const;

    OdString dxfName() const override { return OdString("DICTIONARY"); }
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbDictionary() = default;

private:
    typedef std::pair<OdString, OdDbObjectId> Entry;
    // Position of the live entry with the key, or -1.
    int indexOf(const OdString& key) const;

    std::vector<Entry> m_entries;
};

typedef OdSmartPtr<OdDbDictionary> OdDbDictionaryPtr;

// Walks a dictionary's entries as they were when the iterator was made.
class OdDbDictionaryIterator : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdDbDictionaryIterator);

public:
    bool done() const { return m_index >= m_entries.size(); }
    // Steps to the next entry; false when that ends the walk.
    bool next();
    OdString name() const;
    OdDbObjectId objectId() const;
    OdDbObjectPtr getObject(OdDb::OpenMode mode = OdDb::kForRead) const;
    // Positions the iterator on the entry of that object; false when there is none.
    bool setPosition(const OdDbObjectId& id);

protected:
    OdDbDictionaryIterator() = default;

private:
    friend class OdDbDictionary;
    std::vector<std::pair<OdString, OdDbObjectId>> m_entries;
    size_t m_index = 0;
};
