#pragma once
// A symbol table: records kept in the order they were added, found by name without regard to
// letter case. Erased records stay in the table (undo may bring them back) but lookups and
// iterators skip them unless asked not to.

#include "OdDbObject.h"
#include "OdDbSymbolTableRecord.h"

#include <map>
#include <unordered_map>
#include <vector>

class OdDbSymbolTableIterator;
typedef OdSmartPtr<OdDbSymbolTableIterator> OdDbSymbolTableIteratorPtr;

class OdDbSymbolTable : public OdDbObject {
    ODRX_DECLARE_MEMBERS(OdDbSymbolTable);

public:
    // The id of the live record of that name; erased records count only with getErasedRecord.
    OdDbObjectId getAt(const OdString& name, bool getErasedRecord = false) const;
    OdDbSymbolTableRecordPtr getAt(const OdString& name, OdDb::OpenMode mode,
                                   bool getErasedRecord = false) const;
    bool has(const OdString& name) const { return !getAt(name).isNull(); }
    bool has(const OdDbObjectId& id) const;

    // Adds a new record to the table and the database and returns its id. A name of a star and a
    // single letter ("*U") is an anonymous name and gets a number that makes it unique; any other
    // name that a live record already has raises eDuplicateKey, as does an empty name.
    OdDbObjectId add(OdDbSymbolTableRecord* record);

    OdDbSymbolTableIteratorPtr newIterator(bool atBeginning = true, bool skipDeleted = true) const;
    // The ids of all records, erased ones included, in table order.
    const std::vector<OdDbObjectId>& recordIds() const { return m_items; }

    OdString dxfName() const override { return OdString("TABLE"); }
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbSymbolTable() = default;
    // Whether several live records may share the name (the viewport table's "*ACTIVE").
    virtual bool allowsSharedName(const OdString&) const { return false; }

private:
    friend class OdDbSymbolTableRecord;
    friend class OdDbFileAccess;
    friend class OdDbSymbolTableIterator;
    // The live (or any) record of that name other than `except`.
    OdDbObjectId find(const OdString& name, bool getErased,
                      const OdDbObjectId& except = OdDbObjectId()) const;
    OdString uniqueAnonymousName(const OdString& prefix);
    void reindex(const OdDbObjectId& id, const OdString& oldName, const OdString& newName);

    // Names compared and hashed as their upper case, without making the upper-case text: a read
    // looks names up several times for every record.
    struct FoldedHash {
        size_t operator()(const OdString& name) const;
    };
    struct FoldedEqual {
        bool operator()(const OdString& a, const OdString& b) const;
    };

    std::vector<OdDbObjectId> m_items;
    // Record ids by name in any letter case, erased records included.
    std::unordered_map<OdString, std::vector<OdDbObjectId>, FoldedHash, FoldedEqual> m_index;
    std::map<OdString, int> m_anonymousCounters;
};

typedef OdSmartPtr<OdDbSymbolTable> OdDbSymbolTablePtr;

// Walks the records of a table in table order.
class OdDbSymbolTableIterator : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdDbSymbolTableIterator);

public:
    void start(bool atBeginning = true, bool skipDeleted = true);
    bool done() const;
    OdDbObjectId getRecordId() const;
    OdDbSymbolTableRecordPtr getRecord(OdDb::OpenMode mode = OdDb::kForRead,
                                       bool openErasedRecord = false) const;
    void step(bool forward = true, bool skipDeleted = true);
    // Positions the iterator on that record; eKeyNotFound (raised) when the table lacks it.
    void seek(const OdDbObjectId& id);

protected:
    OdDbSymbolTableIterator() = default;

private:
    friend class OdDbSymbolTable;
    bool skip(bool forward, bool skipDeleted);

    OdSmartPtr<OdDbSymbolTable> m_table;
    long m_index = 0;
};
