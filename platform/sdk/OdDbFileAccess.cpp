/*
 * Reaches into the private members of the database, its symbol tables and its block records on
 * behalf of the code that loads and saves drawing files. The first half is thin setters and
 * getters that assign directly: a loader sets the table ids through the slots, binds a record to
 * its table and then names it, since the name search runs on the table itself. The second half
 * expands the ODDB_HEADER_VARIABLES list three times, into a writer, a setter by name and a
 * reader. The writer and the reader share one table of exceptions and the overloads chosen by a
 * variable's type, so a name or group code changed there changes both directions.
 */
#include "OdDbFileAccess.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbFileExtras.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLinetypeTableRecord.h"
#include "OdDbStub.h"
#include "OdDbSymbolTables.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdDbUCSTableRecord.h"
#include "OdDbViewTableRecord.h"
#include "OdDbViewportTableRecord.h"
#include "OdRxObjectImpl.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

// A slot ties a file's table name to a pointer to the database member holding the table's id, and
// to functions giving the classes of the table and its records. Callers can thus handle the tables
// in one loop. The list is built on the first call and the reference stays valid afterwards.
const std::vector<OdDbFileAccess::TableSlot>& OdDbFileAccess::tableSlots() {
    static const std::vector<TableSlot> slots = {
        {"VPORT", &OdDbDatabase::m_viewportTableId, &OdDbViewportTable::desc, &OdDbViewportTableRecord::desc},
        {"LTYPE", &OdDbDatabase::m_linetypeTableId, &OdDbLinetypeTable::desc, &OdDbLinetypeTableRecord::desc},
        {"LAYER", &OdDbDatabase::m_layerTableId, &OdDbLayerTable::desc, &OdDbLayerTableRecord::desc},
        {"STYLE", &OdDbDatabase::m_textStyleTableId, &OdDbTextStyleTable::desc,
         &OdDbTextStyleTableRecord::desc},
        {"VIEW", &OdDbDatabase::m_viewTableId, &OdDbViewTable::desc, &OdDbViewTableRecord::desc},
        {"UCS", &OdDbDatabase::m_ucsTableId, &OdDbUCSTable::desc, &OdDbUCSTableRecord::desc},
        {"APPID", &OdDbDatabase::m_regAppTableId, &OdDbRegAppTable::desc, &OdDbRegAppTableRecord::desc},
        {"DIMSTYLE", &OdDbDatabase::m_dimStyleTableId, &OdDbDimStyleTable::desc,
         &OdDbDimStyleTableRecord::desc},
        {"BLOCK_RECORD", &OdDbDatabase::m_blockTableId, &OdDbBlockTable::desc, &OdDbBlockTableRecord::desc},
    };
    return slots;
}

// The ids are copied into a new vector, so a caller may add objects to the database while going
// through the result; the additions do not appear in it.
std::vector<OdDbObjectId> OdDbFileAccess::allObjects(const OdDbDatabase* db) {
    std::vector<OdDbObjectId> ids;
    ids.reserve(db->m_stubOrder.size());
    for (OdDbStub* stub : db->m_stubOrder)
        ids.emplace_back(stub);
    return ids;
}

void OdDbFileAccess::setTableId(OdDbDatabase* db, const TableSlot& slot, const OdDbObjectId& id) {
    // The slot's pointer to member picks the field: the LAYER slot writes m_layerTableId, for
    // example.
    db->*(slot.member) = id;
}

void OdDbFileAccess::setNamedObjectsDictionaryId(OdDbDatabase* db, const OdDbObjectId& id) {
    db->m_namedObjectsId = id;
}

void OdDbFileAccess::setPaperLayoutId(OdDbDatabase* db, const OdDbObjectId& id) {
    db->m_paperLayoutId = id;
}

OdDbObjectId OdDbFileAccess::paperLayoutId(const OdDbDatabase* db) {
    return db->m_paperLayoutId;
}

void OdDbFileAccess::bindRecord(OdDbSymbolTable* table, const OdDbObjectId& recordId) {
    // The reader binds each record it made once: no search through the records bound before,
    // which would cost the square of a table of a million layers.
    table->m_items.push_back(recordId);
}

void OdDbFileAccess::setBlockMarkers(OdDbBlockTableRecord* block, const OdDbObjectId& begin,
                                     const OdDbObjectId& end) {
    // Each pair joins the address of the block's field with the id meant for it, so both markers
    // go through the same steps.
    for (const auto& marker :
         {std::make_pair(&block->m_blockBegin, begin), std::make_pair(&block->m_blockEnd, end)}) {
        if (marker.second.isNull())
            continue;
        *marker.first = marker.second;
        // The marker must name this block as its owner as well as be named by it. If the object
        // cannot be opened, the block still keeps the id and the owner is left as it was.
        if (OdDbObjectPtr object = marker.second.openObject(OdDb::kForWrite))
            object->setOwnerId(block->objectId());
    }
}

OdString OdDbFileAccess::nameRecord(OdDbSymbolTable* table, OdDbSymbolTableRecord* record,
                                    const OdString& name, std::unordered_map<std::u16string, int>* tried) {
    // The wanted name is tried as it stands. If it is taken and the table does not allow it to be
    // shared, the suffixes _2, _3 and so on are tried until one is free.
    OdString free = name;
    if (!table->allowsSharedName(name) && !table->find(free, false, record->objectId()).isNull()) {
        // The key is the upper-case name, so "Walls" and "WALLS" share one counter; a new entry
        // starts at 0. The key does not include the table, so a map used for several tables would
        // skip suffixes still free in some of them.
        int* next = tried ? &(*tried)[name.upper().str()] : nullptr;
        // With a counter of 0 the search starts at 2. Once "walls_2" is given the counter is 3,
        // and the next duplicate starts at "walls_3". Without a map each duplicate starts again at
        // 2.
        for (int n = next && *next > 2 ? *next : 2;; ++n) {
            free = name + OdString::formatted(u"_%d", n);
            // The counter is just a starting point: the file may itself hold a record called
            // "walls_3", so the candidate is still looked up.
            if (table->find(free, false, record->objectId()).isNull()) {
                if (next)
                    *next = n + 1;
                break;
            }
        }
    }
    record->changeName(free);
    return free;
}

void OdDbFileAccess::bindEntity(OdDbBlockTableRecord* block, const OdDbObjectId& entityId) {
    block->appendEntityId(entityId);
}

// Sets both versions, so a different last saved version has to be set after this call or it is
// overwritten.
void OdDbFileAccess::setVersions(OdDbDatabase* db, OdDb::DwgVersion original) {
    db->m_originalVersion = db->m_lastSavedVersion = original;
}

void OdDbFileAccess::setLastSavedVersion(OdDbDatabase* db, OdDb::DwgVersion version) {
    db->m_lastSavedVersion = version;
}

void OdDbFileAccess::attachInput(OdDbDatabase* db, OdStreamBuf* stream) {
    db->m_input = stream;
}

OdDbFileExtras* OdDbFileAccess::extras(OdDbDatabase* db, bool create) {
    if (!db->m_fileExtras && create)
        db->m_fileExtras = OdRxObjectImpl<OdDbFileExtras>::createObject();
    // The static cast is unchecked: it relies on m_fileExtras holding an OdDbFileExtras, as the
    // object created here is.
    return static_cast<OdDbFileExtras*>(db->m_fileExtras.get());
}

size_t OdDbFileAccess::objectCount(const OdDbDatabase* db) {
    return db->m_stubOrder.size();
}

void OdDbFileAccess::reserveObjects(OdDbDatabase* db, size_t count) {
    // reserve takes a total, not an increase: with 100 objects held and 1000 to come, room is made
    // for 1100.
    db->m_stubs.reserve(db->m_stubs.size() + count);
    db->m_stubOrder.reserve(db->m_stubOrder.size() + count);
}

void OdDbFileAccess::setHandseed(OdDbDatabase* db, OdUInt64 handseed) {
    // The next handle never moves back. A file whose seed is lower than the handles already
    // reached would otherwise lead to the same handle being given twice.
    db->m_nextHandle = std::max(db->m_nextHandle, handseed);
}

// ---------------------------------------------------------------------------------------------
// Header variables

namespace {
// The file's name of a variable where it differs from the database's, and the group code of
// variables whose code is not the one of their type. A record the header names under group 2,
// which names blocks elsewhere, is looked up in the table given.
struct HeaderException {
    const char* name;
    // Null when the file uses the database's own name.
    const char* fileName;
    int code;
    OdDbObjectId (OdDbDatabase::*table)() const = nullptr;
};
const HeaderException kHeaderExceptions[] = {
    {"MENUNAME", "MENU", 1},
    {"CLAYER", nullptr, 8},
    {"CELTYPE", nullptr, 6},
    {"TEXTSTYLE", nullptr, 7},
    {"DIMSTYLE", nullptr, 2, &OdDbDatabase::getDimStyleTableId},
    {"UCSNAME", nullptr, 2, &OdDbDatabase::getUCSTableId},
    {"PUCSNAME", nullptr, 2, &OdDbDatabase::getUCSTableId},
    {"CTABLESTYLE", nullptr, 340},
    {"LWDISPLAY", nullptr, 290},
    {"PSTYLEMODE", nullptr, 290},
    {"ANGBASE", nullptr, 50},
    {"OLEFRAME", nullptr, 280},
};

const HeaderException* exceptionOf(const char* name) {
    for (const HeaderException& e : kHeaderExceptions)
        if (std::string(e.name) == name)
            return &e;
    return nullptr;
}

// MENUNAME becomes "$MENU", while CLAYER, whose entry has no file name, becomes "$CLAYER".
OdString fileNameOf(const char* name) {
    const HeaderException* e = exceptionOf(name);
    return OdString("$") + OdString(e && e->fileName ? e->fileName : name);
}

// An entry's code wins over that of the type: CELTYPE gets 6 and DIMSTYLE gets 2. A variable
// without an entry keeps typeCode.
int codeOf(const char* name, int typeCode) {
    const HeaderException* e = exceptionOf(name);
    return e && e->code ? e->code : typeCode;
}

// Value writing and reading by type.
int typeCode(bool) {
    return 70;
}
// The variable's declared type picks the overload and the value is ignored. A new type in the
// header list needs an overload here, in put and in get; without one the macros fail to compile or
// convert the value to another type.
int typeCode(OdInt8) {
    return 280;
}
int typeCode(OdInt16) {
    return 70;
}
int typeCode(double) {
    return 40;
}
int typeCode(const OdString&) {
    return 1;
}
int typeCode(const OdGePoint2d&) {
    return 10;
}
int typeCode(const OdGePoint3d&) {
    return 10;
}
int typeCode(const OdGeVector3d&) {
    return 10;
}
int typeCode(const OdDbObjectId&) {
    return 8;
}
int typeCode(const OdDbDate&) {
    return 40;
}
int typeCode(OdCodePageId) {
    return 3;
}

void put(OdDbDxfFiler* f, int code, bool v) {
    f->wrInt16(code, v ? 1 : 0);
}
void put(OdDbDxfFiler* f, int code, OdInt8 v) {
    f->wrInt8(code, v);
}
void put(OdDbDxfFiler* f, int code, OdInt16 v) {
    f->wrInt16(code, v);
}
void put(OdDbDxfFiler* f, int code, double v) {
    f->wrDouble(code, v);
}
void put(OdDbDxfFiler* f, int code, const OdString& v) {
    f->wrString(code, v);
}
void put(OdDbDxfFiler* f, int code, const OdGePoint2d& v) {
    f->wrPoint2d(code, v);
}
void put(OdDbDxfFiler* f, int code, const OdGePoint3d& v) {
    f->wrPoint3d(code, v);
}
void put(OdDbDxfFiler* f, int code, const OdGeVector3d& v) {
    f->wrVector3d(code, v);
}
void put(OdDbDxfFiler* f, int code, const OdDbObjectId& v) {
    f->wrObjectId(code, v);
}
void put(OdDbDxfFiler* f, int code, const OdDbDate& v) {
    f->wrDouble(code, v.packedValue());
}
void put(OdDbDxfFiler* f, int code, OdCodePageId v) {
    f->wrString(code, odCodePageName(v));
}

// The get overloads take no group code, because the filer already stands on the value; the code
// the file used is not compared with codeOf.
void get(OdDbDxfFiler* f, bool& v) {
    v = f->rdBool();
}
void get(OdDbDxfFiler* f, OdInt8& v) {
    v = f->rdInt8();
}
void get(OdDbDxfFiler* f, OdInt16& v) {
    v = f->rdInt16();
}
void get(OdDbDxfFiler* f, double& v) {
    v = f->rdDouble();
}
void get(OdDbDxfFiler* f, OdString& v) {
    v = f->rdString();
}
void get(OdDbDxfFiler* f, OdGePoint2d& v) {
    v = f->rdPoint2d();
}
void get(OdDbDxfFiler* f, OdGePoint3d& v) {
    v = f->rdPoint3d();
}
void get(OdDbDxfFiler* f, OdGeVector3d& v) {
    v = f->rdVector3d();
}
void get(OdDbDxfFiler* f, OdDbObjectId& v) {
    v = f->rdObjectId();
}
void get(OdDbDxfFiler* f, OdDbDate& v) {
    // Both limits are themselves refused, and so is a NaN, since it fails both comparisons.
    double julian = f->rdDouble();
    // Dates far outside the calendar are damage; they keep the value the drawing had.
    if (julian > -1e7 && julian < 1e8)
        v.setPackedValue(julian);
}
void get(OdDbDxfFiler* f, OdCodePageId& v) {
    // A name that is not recognised leaves the code page as it was.
    OdCodePageId cp = odCodePageFromName(f->rdString());
    if (cp != CP_UNDEFINED)
        v = cp;
}

// A header variable's value; a record named under a code shared by several tables is found in
// the variable's own table (a name it does not hold reads as none).
template <class T> void getVariable(OdDbDatabase*, const char*, OdDbDxfFiler* f, T& v) {
    get(f, v);
}
// Being no template, this overload is preferred for object ids; other types take the template
// above.
void getVariable(OdDbDatabase* db, const char* name, OdDbDxfFiler* f, OdDbObjectId& v) {
    const HeaderException* e = exceptionOf(name);
    // CLAYER has an entry but no table, so it is read like a variable without an entry, through
    // rdObjectId.
    if (!e || !e->table) {
        get(f, v);
        return;
    }
    // The search runs on the table as it is now: a record not yet bound and named reads as none.
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast((db->*(e->table))().openObject());
    const OdString recordName = f->rdString();
    // Unlike an unusable date or code page, a name that is not found replaces the old value, with
    // a null id.
    v = table && !recordName.isEmpty() ? table->getAt(recordName) : OdDbObjectId();
}
} // namespace

// The name group goes out before it is known whether a value will follow. If put adds nothing, the
// last group is still the 9 just written and is taken back. This works because no value is written
// under code 9.
void OdDbFileAccess::writeHeader(const OdDbDatabase* db, OdDbFileDxfFiler* filer) {
#define ODDB_HV_WRITE(Type, NAME, dflt, access)                                                              \
    {                                                                                                        \
        Type value = db->m_header.NAME;                                                                      \
        int code = codeOf(#NAME, typeCode(value));                                                           \
        filer->wrString(9, fileNameOf(#NAME));                                                               \
        put(filer, code, value);                                                                             \
        if (filer->writtenGroups().back().code == 9)                                                         \
            filer->writtenGroups().pop_back(); /* a reference to nothing: the variable is left out */        \
    }
    ODDB_HEADER_VARIABLES(ODDB_HV_WRITE)
#undef ODDB_HV_WRITE
}

namespace {
// The macro below expands an assignment for variables of every type, so one that is not a
// reference needs this empty version to compile.
template <class T> void assignId(T&, const OdDbObjectId&) {}
void assignId(OdDbObjectId& slot, const OdDbObjectId& value) {
    slot = value;
}
} // namespace

// The name is the database's own, in its exact case and without the "$". An unknown name, or that
// of a variable that is not an object id, changes nothing and is not reported.
void OdDbFileAccess::setHeaderId(OdDbDatabase* db, const char* name, const OdDbObjectId& value) {
#define ODDB_HV_SETID(Type, NAME, dflt, access)                                                              \
    if (std::strcmp(name, #NAME) == 0)                                                                       \
        assignId(db->m_header.NAME, value);
    ODDB_HEADER_VARIABLES(ODDB_HV_SETID)
#undef ODDB_HV_SETID
}

bool OdDbFileAccess::readHeaderVariable(OdDbDatabase* db, const OdString& name, OdDbFileDxfFiler* filer) {
    // By upper-case file name, made once: every drawing read looks up a few hundred names.
    typedef void (*Reader)(OdDbDatabase*, OdDbDxfFiler*);
    static const std::unordered_map<std::u16string, Reader> readers = [] {
        std::unordered_map<std::u16string, Reader> byName;
// The lambda captures nothing, so it converts to the plain function pointer the map holds. The key
// is the file's name in upper case: MENUNAME is entered as "$MENU".
#define ODDB_HV_READ(Type, NAME, dflt, access)                                                               \
    byName.emplace(fileNameOf(#NAME).upper().str(),                                                          \
                   [](OdDbDatabase* d, OdDbDxfFiler* f) { getVariable(d, #NAME, f, d->m_header.NAME); });
        ODDB_HEADER_VARIABLES(ODDB_HV_READ)
#undef ODDB_HV_READ
        return byName;
    }();
    // Files write the names in upper case: the name as it stands is found without a copy.
    auto it = readers.find(name.str());
    // A name such as "$clayer" misses the first search and is found by this one.
    if (it == readers.end())
        it = readers.find(name.upper().str());
    // Nothing has been taken from the filer at this point, so the caller still has the value group
    // to deal with.
    if (it == readers.end())
        return false;
    it->second(db, filer);
    // True means the name is known, not that the value was accepted: a date out of range also ends
    // here.
    return true;
}
