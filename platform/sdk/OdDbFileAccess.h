#pragma once
// What the file reader and writer need of the database's inside: its objects in order, the
// binding of tables, records, entities and layouts read from a file into a bare database, the
// header variables as DXF groups, and the versions and input stream of the file.

#include <string>
#include <unordered_map>
#include "OdDbDatabase.h"
#include "OdDbFileDxfFiler.h"

#include <vector>

class OdDbBlockTableRecord;
class OdDbSymbolTable;
class OdDbSymbolTableRecord;

class OdDbFileAccess {
public:
    // The symbol tables in the order DXF files list them, with their table names.
    struct TableSlot {
        const char* name;
        OdDbObjectId OdDbDatabase::*member;
        OdRxClass* (*tableClass)();
        OdRxClass* (*recordClass)();
    };
    static const std::vector<TableSlot>& tableSlots();

    // Every resident object, in the order it was added.
    static std::vector<OdDbObjectId> allObjects(const OdDbDatabase* db);

    static void setTableId(OdDbDatabase* db, const TableSlot& slot, const OdDbObjectId& id);
    static void setNamedObjectsDictionaryId(OdDbDatabase* db, const OdDbObjectId& id);
    static void setPaperLayoutId(OdDbDatabase* db, const OdDbObjectId& id);
    static OdDbObjectId paperLayoutId(const OdDbDatabase* db);
    // Enters a resident record in the table's list, once (the reader binds each record it made
    // once); its name is indexed when it is set.
    static void bindRecord(OdDbSymbolTable* table, const OdDbObjectId& recordId);
    // Names a bound record as the file names it. A name that a live record of the table already
    // has (letter case aside) gets a free variant ("walls_2"); the name given is returned.
    // `tried` keeps, per name a file gave twice, the variant to try first, so that a table of a
    // million records of one name costs no square of that.
    static OdString nameRecord(OdDbSymbolTable* table, OdDbSymbolTableRecord* record, const OdString& name,
                               std::unordered_map<std::u16string, int>* tried = nullptr);
    static void bindEntity(OdDbBlockTableRecord* block, const OdDbObjectId& entityId);
    // Gives the block the begin and end objects read from the file (a null id keeps its own).
    static void setBlockMarkers(OdDbBlockTableRecord* block, const OdDbObjectId& begin,
                                const OdDbObjectId& end);
    static void setVersions(OdDbDatabase* db, OdDb::DwgVersion original);
    static void setLastSavedVersion(OdDbDatabase* db, OdDb::DwgVersion version);
    static void attachInput(OdDbDatabase* db, OdStreamBuf* stream);
    // How many objects the database holds, erased ones included.
    static size_t objectCount(const OdDbDatabase* db);
    // Room for this many more objects, so that reading a large file does not rehash.
    static void reserveObjects(OdDbDatabase* db, size_t count);
    static void setHandseed(OdDbDatabase* db, OdUInt64 handseed);

    // The file data the objects do not keep; null when there is none and create is false.
    static class OdDbFileExtras* extras(OdDbDatabase* db, bool create);

    // Header variables as "$NAME" groups: name (9) then the value under its code.
    static void writeHeader(const OdDbDatabase* db, OdDbFileDxfFiler* filer);
    // Sets a reference variable by name without undo or notification.
    static void setHeaderId(OdDbDatabase* db, const char* name, const OdDbObjectId& value);
    // Takes one variable's value from the filer, which stands on its value group; false for a
    // name this database does not keep.
    static bool readHeaderVariable(OdDbDatabase* db, const OdString& name, OdDbFileDxfFiler* filer);
};
