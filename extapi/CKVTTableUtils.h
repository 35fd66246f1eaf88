#pragma once
// The table access layer of the extension API: the short table names ("LAYER", "APPDATA", ...)
// as object ids of the bound drawing, records found by name, one remembered step position per
// API object for walking a table or dictionary, new records of the right class, and dictionary
// entries added, removed and renamed. It works on the drawing library alone; result-buffer
// chains are its callers' business. Every operation answers 5100 or -5001.

#include "CFxString.h"
#include "OdArray.h"
#include "OdDbObject.h"

#include <map>

class CFxAPIImpl;
class OdDbDatabase;
class OdRxClass;

typedef OdArray<OdDbObjectId> OdDbObjectIdArray;

class CKVTTableUtils {
public:
    explicit CKVTTableUtils(CFxAPIImpl* api) : m_api(api) {}
    virtual ~CKVTTableUtils() = default;
    CKVTTableUtils(const CKVTTableUtils&) = delete;
    CKVTTableUtils& operator=(const CKVTTableUtils&) = delete;

    // Binds the table names to the database's tables and dictionaries, making the "APPDATA"
    // dictionary when the drawing has none. A null database keeps what the map held.
    virtual void SetDatabase(OdDbDatabase* database);
    // The id of a table by name in any letter case; -5001 without a drawing or for an unknown
    // name.
    virtual int GetTableId(const CFxString& name, OdDbObjectId& id);
    virtual int GetLastRecordId(OdDbObjectId& id);
    // The step position in that table: the last record found, open for read, when the table
    // owns it and no rewind is asked; else nothing. Always 5100.
    virtual int GetRecordOwnerId(const OdDbObjectId& tableId, int rewind, OdDbObjectPtr& position);
    virtual int SearchRecord(const OdDbObjectId& tableId, const CFxString& name, OdDbObjectId& id,
                             bool remember);
    // The table by name and the record by name in it (not remembered for stepping): 5100, or the
    // failing lookup's status.
    int FindRecord(const CFxString& table, const CFxString& name, OdDbObjectId& tableId, OdDbObjectId& id);
    virtual int RenameDictionaryEntry(const OdDbObjectId& dictionaryId, const CFxString& oldKey,
                                      const CFxString& newKey);
    virtual int AddDictionaryEntry(const OdDbObjectId& dictionaryId, const CFxString& key,
                                   const OdDbObjectId& id);
    virtual int RemoveDictionaryEntry(const OdDbObjectId& dictionaryId, const CFxString& key,
                                      OdDbObjectId& id);
    // One step through a symbol table or a dictionary (sorted by key) from the position; the
    // record found becomes the last record id.
    virtual int NextRecord(const OdDbObjectId& tableId, int rewind, OdDbObjectPtr position);
    virtual int NextDictionaryEntry(const OdDbObjectId& dictionaryId, int rewind, OdDbObjectPtr position);
    // A new record of the table's record class under the name, in the table; otherwise empty.
    virtual int CreateRecord(const OdDbObjectId& tableId, const CFxString& tableName,
                             const CFxString& recordName, OdDbObjectId& id);
    virtual int GetRecordIds(const OdDbObjectId& tableId, OdDbObjectIdArray& ids);
    virtual int GetNamedObjectsDictionaryId(OdDbObjectId& id);

private:
    struct NoCaseLess {
        bool operator()(const char16_t* a, const char16_t* b) const;
    };
    OdDbDatabase* Database() const;
    static OdDbObjectId AppDataDictionary(OdDbDatabase* database);

    OdDbObjectId m_lastRecordId;
    CFxAPIImpl* m_api;
    std::map<const char16_t*, OdDbObjectId, NoCaseLess> m_tables;
};

// The record class of a table name given in upper case ("UCS" and "CCS" alike): 5100, or -5001
// and no class for any other text.
int TableRecordClass(const CFxString& tableName, OdRxClass*& recordClass);
