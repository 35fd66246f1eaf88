/*
 * Reads and writes drawing variables by name through a table of rows, each a name, a getter and a
 * setter that is null for read-only variables. Rows for header variables come from a macro list;
 * the others are written by hand and compute their values from the active viewport, the layouts or
 * the file name. The toRb and fromRb overloads, picked by C++ type, convert values to and from
 * result buffers. registerEntries copies the rows into the runtime's dictionary; get and set go
 * through that dictionary and turn to the table itself only when there is no runtime or no
 * dictionary.
 */
#include "OdDbSysVarTable.h"

#include "OdDbDatabase.h"
#include "OdDbLayout.h"
#include "OdDbSymbolTables.h"
#include "OdDbViewportTableRecord.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"
#include "OdSysVarInfo.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {
// ---------------------------------------------------------------------------------------------
// Values to and from result buffers

bool rbNumber(const OdResBuf* rb, double& out) {
    // Widening every numeric kind to double lets numberIn serve all targets with one range check.
    // Strings, points and ids end in the default case.
    switch (rb->kind()) {
    case OdResBuf::kBool:
        out = rb->getBool() ? 1.0 : 0.0;
        return true;
    case OdResBuf::kInt8:
        out = rb->getInt8();
        return true;
    case OdResBuf::kInt16:
        out = rb->getInt16();
        return true;
    case OdResBuf::kInt32:
        out = rb->getInt32();
        return true;
    case OdResBuf::kInt64:
        // Beyond 2^53 in magnitude a 64-bit integer may lose its low bits here; the ranges of the
        // integer targets refuse numbers that large.
        out = static_cast<double>(rb->getInt64());
        return true;
    case OdResBuf::kDouble:
        out = rb->getDouble();
        return true;
    default:
        return false;
    }
}

// Both bounds are inclusive. A null buffer, a non-numeric kind and a number out of range all raise
// the same eInvalidInput. Fractions pass, so a caller that needs a whole number must check for it.
double numberIn(const OdResBuf* rb, double low, double high) {
    double v = 0.0;
    if (!rb || !rbNumber(rb, v) || v < low || v > high)
        throw OdError(eInvalidInput);
    return v;
}

// The toRb overloads share one parameter list so that the macros can call them alike for any type;
// only the object id overload uses the database and the variable name.
OdResBufPtr toRb(const OdDbDatabase*, const char*, bool v) {
    return OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(v ? 1 : 0));
}
OdResBufPtr toRb(const OdDbDatabase*, const char*, OdInt8 v) {
    return OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(v));
}
OdResBufPtr toRb(const OdDbDatabase*, const char*, OdInt16 v) {
    return OdResBuf::newRb(OdResBuf::kRtInt16, v);
}
// The attribute prevents an unused-function warning when no variable in the list has this type.
[[maybe_unused]] OdResBufPtr toRb(const OdDbDatabase*, const char*, OdInt32 v) {
    return OdResBuf::newRb(OdResBuf::kRtInt32, v);
}
OdResBufPtr toRb(const OdDbDatabase*, const char*, double v) {
    return OdResBuf::newRb(OdResBuf::kRtDouble, v);
}
OdResBufPtr toRb(const OdDbDatabase*, const char*, const OdString& v) {
    return OdResBuf::newRb(OdResBuf::kRtString, v);
}
OdResBufPtr toRb(const OdDbDatabase*, const char*, const OdGePoint2d& v) {
    return OdResBuf::newRb(OdResBuf::kRtPoint2d, v);
}
OdResBufPtr toRb(const OdDbDatabase*, const char*, const OdGePoint3d& v) {
    return OdResBuf::newRb(OdResBuf::kRtPoint3d, v);
}
// A vector travels as a 3D point; the matching fromRb reads a point and turns it back into a
// vector.
OdResBufPtr toRb(const OdDbDatabase*, const char*, const OdGeVector3d& v) {
    return OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(v.x, v.y, v.z));
}
OdResBufPtr toRb(const OdDbDatabase*, const char*, const OdDbDate& v) {
    return OdResBuf::newRb(OdResBuf::kRtDouble, v.julianFraction());
}
OdResBufPtr toRb(const OdDbDatabase*, const char*, OdCodePageId v) {
    return OdResBuf::newRb(OdResBuf::kRtString, odCodePageName(v));
}
OdResBufPtr entName(const OdDbObjectId& id) {
    OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtEntName);
    rb->setObjectId(id);
    return rb;
}

// The table whose record names stand for the ids of a header variable; null for variables
// whose ids are not table records.
OdDbObjectId nameTable(const OdDbDatabase* db, const char* var) {
    // The map is static and shared by all databases, so it holds member functions rather than ids;
    // the table id is asked of the given database on each call.
    static const std::map<OdString, OdDbObjectId (OdDbDatabase::*)() const> tables = {
        {OdString("CLAYER"), &OdDbDatabase::getLayerTableId},
        {OdString("CELTYPE"), &OdDbDatabase::getLinetypeTableId},
        {OdString("TEXTSTYLE"), &OdDbDatabase::getTextStyleTableId},
        {OdString("DIMSTYLE"), &OdDbDatabase::getDimStyleTableId},
        {OdString("UCSNAME"), &OdDbDatabase::getUCSTableId},
        {OdString("PUCSNAME"), &OdDbDatabase::getUCSTableId}};
    auto it = tables.find(OdString(var));
    return it == tables.end() ? OdDbObjectId() : (db->*(it->second))();
}

// Variables tied to a symbol table are given out by record name, the rest as an id. The true
// argument lets an erased record open too, so its name can still be reported; an id that opens no
// record gives an empty string.
OdResBufPtr toRb(const OdDbDatabase* db, const char* var, const OdDbObjectId& v) {
    if (nameTable(db, var).isNull())
        return entName(v);
    OdDbSymbolTableRecordPtr rec = OdDbSymbolTableRecord::cast(v.openObject(OdDb::kForRead, true));
    return OdResBuf::newRb(OdResBuf::kRtString, rec ? rec->getName() : OdString());
}

// Any number in the 16-bit range is taken, and whatever is not zero counts as true, so 0, 1 and -1
// give false, true and true.
void fromRb(OdDbDatabase*, const char*, const OdResBuf* rb, bool& v) {
    v = numberIn(rb, -32768, 32767) != 0.0;
}
void fromRb(OdDbDatabase*, const char*, const OdResBuf* rb, OdInt8& v) {
    v = static_cast<OdInt8>(numberIn(rb, -128, 127));
}
void fromRb(OdDbDatabase*, const char*, const OdResBuf* rb, OdInt16& v) {
    // The range is checked before the cast, so the cast cannot overflow; it drops a fraction, so
    // 2.7 is stored as 2.
    v = static_cast<OdInt16>(numberIn(rb, -32768, 32767));
}
[[maybe_unused]] void fromRb(OdDbDatabase*, const char*, const OdResBuf* rb, OdInt32& v) {
    v = static_cast<OdInt32>(numberIn(rb, -2147483648.0, 2147483647.0));
}
void fromRb(OdDbDatabase*, const char*, const OdResBuf* rb, double& v) {
    // The bounds keep infinities out of the drawing.
    v = numberIn(rb, -1e308, 1e308);
}
void fromRb(OdDbDatabase*, const char*, const OdResBuf* rb, OdString& v) {
    if (!rb || rb->kind() != OdResBuf::kString)
        throw OdError(eInvalidInput);
    v = rb->getString();
}
void fromRb(OdDbDatabase*, const char*, const OdResBuf* rb, OdGePoint2d& v) {
    if (!rb || rb->kind() != OdResBuf::kPoint)
        throw OdError(eInvalidInput);
    v = rb->getPoint2d();
}
void fromRb(OdDbDatabase*, const char*, const OdResBuf* rb, OdGePoint3d& v) {
    if (!rb || rb->kind() != OdResBuf::kPoint)
        throw OdError(eInvalidInput);
    v = rb->getPoint3d();
}
void fromRb(OdDbDatabase* db, const char* var, const OdResBuf* rb, OdGeVector3d& v) {
    OdGePoint3d p;
    fromRb(db, var, rb, p);
    v = p.asVector();
}
void fromRb(OdDbDatabase*, const char*, const OdResBuf* rb, OdDbDate& v) {
    v.setJulianFraction(numberIn(rb, 0, 1e8));
}
void fromRb(OdDbDatabase* db, const char* var, const OdResBuf* rb, OdCodePageId& v) {
    OdString name;
    fromRb(db, var, rb, name);
    v = odCodePageFromName(name);
}
// Accepts an id directly or, for variables tied to a symbol table, a record name.
void fromRb(OdDbDatabase* db, const char* var, const OdResBuf* rb, OdDbObjectId& v) {
    if (!rb)
        throw OdError(eInvalidInput);
    if (rb->kind() == OdResBuf::kObjectId) {
        v = rb->getObjectId(db);
        return;
    }
    // For a variable without a name table the id is null and no table opens, so the check below
    // refuses a string for it.
    OdDbObjectId tableId = nameTable(db, var);
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject());
    if (!table || rb->kind() != OdResBuf::kString)
        throw OdError(eInvalidInput);
    v = table->getAt(rb->getString());
    // An unknown name is an error; it never clears the variable.
    if (v.isNull())
        throw OdError(eInvalidInput);
}

// ---------------------------------------------------------------------------------------------
// Header variables

#define ODDB_SV_STORE_RW(NAME) db->set##NAME(value);
#define ODDB_SV_STORE_VSET(NAME) db->set##NAME(value);
// Generates a getter and a setter for one header variable. The setter converts into a local first,
// and fromRb throws on bad input, so a refused value never reaches the database. The access word
// is pasted onto ODDB_SV_STORE_ to choose what storing means.
#define ODDB_SV_FUNCS(Type, NAME, dflt, access)                                                              \
    OdResBufPtr getHeader_##NAME(const OdDbDatabase* db) {                                                   \
        return toRb(db, #NAME, db->get##NAME());                                                             \
    }                                                                                                        \
    [[maybe_unused]] void setHeader_##NAME(OdDbDatabase* db, const OdResBuf* rb) {                           \
        Type value = db->get##NAME();                                                                        \
        fromRb(db, #NAME, rb, value);                                                                        \
        ODDB_SV_STORE_##access(NAME)                                                                         \
    }
// Read-only kinds store nothing. Their setters are still generated but not entered in the table,
// hence the maybe_unused above. These macros may follow ODDB_SV_FUNCS because they are resolved
// only when the list is expanded, but they must come before that expansion.
#define ODDB_SV_STORE_RO(NAME)
#define ODDB_SV_STORE_VGET(NAME)
ODDB_HEADER_VARIABLES(ODDB_SV_FUNCS)
#undef ODDB_SV_FUNCS

#define ODDB_SV_SETTER_RW(NAME) &setHeader_##NAME
#define ODDB_SV_SETTER_VSET(NAME) &setHeader_##NAME
#define ODDB_SV_SETTER_RO(NAME) nullptr
#define ODDB_SV_SETTER_VGET(NAME) nullptr

// ---------------------------------------------------------------------------------------------
// Variables computed from the active viewport, the layout and the file

OdDbViewportTableRecordPtr activeViewport(const OdDbDatabase* db, OdDb::OpenMode mode = OdDb::kForRead) {
    // Only the record is opened in the requested mode; the table is just read. A missing table and
    // a missing active record raise the same error, so callers use the result without a null
    // check.
    OdDbViewportTablePtr table = OdDbViewportTable::cast(db->getViewportTableId().openObject());
    OdDbViewportTableRecordPtr vport;
    if (table)
        vport = OdDbViewportTableRecord::cast(table->getActiveViewportId().openObject(mode));
    if (!vport)
        throw OdError(eNullObjectId);
    return vport;
}

// Changes the active viewport as a variable change: the reactors hear of it by the name and the
// viewport's own undo record keeps the old state.
template <class F> void changeViewport(OdDbDatabase* db, const char* name, F change) {
    // The viewport is opened before the first notice, so when there is none the error is raised
    // with no reactor told. The change must stay between the two notices.
    OdDbViewportTableRecordPtr vport = activeViewport(db, OdDb::kForWrite);
    OdString varName(name);
    db->fireHeaderSysVarWillChange(varName);
    change(vport.get());
    db->fireHeaderSysVarChanged(varName);
}

// The result may be null, and callers that can go on without a layout test for that.
OdDbLayoutPtr currentSheet(const OdDbDatabase* db, OdDb::OpenMode mode = OdDb::kForRead) {
    return OdDbLayout::cast(db->currentLayoutId().openObject(mode));
}

// The number of the current viewport: on a sheet, the number of the model viewport worked in
// through, or 1 for the paper; else 2 + the current tile's place among the tiles.
int currentViewportNumber(const OdDbDatabase* db) {
    if (!db->getTILEMODE()) {
        OdDbLayoutPtr sheet = currentSheet(db);
        // Starting at 1 makes a missing layout report the paper.
        long number = 1;
        if (sheet)
            sheet->activeModelViewport(&number);
        // The number goes out in a 16-bit buffer, so one that does not fit is reported as 1.
        return number <= 32767 ? static_cast<int>(number) : 1;
    }
    OdDbViewportTablePtr table = OdDbViewportTable::cast(db->getViewportTableId().openObject());
    if (!table)
        return 2;
    const OdDbObjectIdArray tiles = table->getActiveViewportIds();
    const OdDbObjectId current = table->getActiveViewportId();
    // With tiles A, B and C and B current, i is 1 and the result is 3.
    for (unsigned i = 0; i < tiles.size(); ++i)
        if (tiles[i] == current)
            return static_cast<int>(2 + i);
    return 2;
}

// Makes a sheet's model viewport of that number the one worked in through, or with 1 the paper
// (the sheet's own viewport becomes the active one); a number no viewport of the sheet has is
// refused.
void setSheetViewport(OdDbDatabase* db, double number) {
    OdDbLayoutPtr sheet = currentSheet(db);
    // The number arrives as a double, so a fraction such as 2.5 is refused here rather than cut to
    // 2.
    if (!sheet || number != std::floor(number))
        throw OdError(eInvalidInput);
    const OdDbObjectId viewport =
        number == 1 ? sheet->overallVportId() : sheet->modelViewportNumbered(static_cast<long>(number));
    // A null id is an error only for a model viewport; number 1 is allowed through with whatever
    // id the sheet has for its own viewport.
    if (number != 1 && viewport.isNull())
        throw OdError(eInvalidInput);
    // Naming the viewport that is already active ends here, with no notice and without opening the
    // layout for writing.
    if (sheet->activeViewportId() == viewport)
        return;
    // The paper named while the paper is worked on changes no number: nothing is told.
    const bool changes = number != 1 || !sheet->activeModelViewport().isNull();
    // Drops this function's read reference before the same layout is opened for writing below.
    // From here on sheet must not be used.
    sheet.release();
    if (changes)
        db->fireHeaderSysVarWillChange(OdString("CVPORT"));
    currentSheet(db, OdDb::kForWrite)->setActiveViewportId(viewport);
    if (changes)
        db->fireHeaderSysVarChanged(OdString("CVPORT"));
}

OdString fileNamePart(const OdString& path, bool folder) {
    // The last separator of either kind counts. In "/work/a.dwg" it is at 5, so the folder is
    // left(6), "/work/", and the name is mid(6), "a.dwg". Without a separator the index is -1: the
    // folder is empty and the name is the whole path.
    int slash = std::max(path.reverseFind(u'/'), path.reverseFind(u'\\'));
    return folder ? path.left(slash + 1) : path.mid(slash + 1);
}

OdResBufPtr short_(int v) {
    return OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(v));
}

// Builds a table row for a variable kept in the active viewport. The cast to Type selects the toRb
// overload whatever the getter returns. The value is converted before changeViewport runs, so bad
// input raises an error before the viewport is opened for writing or a reactor is told.
#define ODDB_VPORT_VAR(NAME, Type, getter, setter)                                                           \
    {                                                                                                        \
#NAME, [](const OdDbDatabase* db) { return toRb(db, #NAME, Type(activeViewport(db)->getter())); },     \
     [](OdDbDatabase* db, const OdResBuf* rb) {                                                             \
         Type value = Type();                                                                               \
         fromRb(db, #NAME, rb, value);                                                                      \
         changeViewport(db, #NAME, [&](OdDbViewportTableRecord* v) { v->setter(value); });                  \
     }     \
    }
// The null setter makes OdDbSysVarTable::set answer with eNotApplicable.
#define ODDB_VPORT_VAR_RO(NAME, Type, getter)                                                                \
    {                                                                                                        \
#NAME,                                                                                               \
            [](const OdDbDatabase* db) { return toRb(db, #NAME, Type(activeViewport(db)->getter())); },      \
                                                                                                     nullptr \
    }

// Each header row expands with its own trailing comma, which is why the first viewport row follows
// the expansion directly. Header rows come first, and index() keeps the first row of a name.
std::vector<OdDbSysVarTable::Entry> makeEntries() {
    std::vector<OdDbSysVarTable::Entry> entries = {
#define ODDB_SV_ENTRY(Type, NAME, dflt, access) {#NAME, &getHeader_##NAME, ODDB_SV_SETTER_##access(NAME)},
        ODDB_HEADER_VARIABLES(ODDB_SV_ENTRY)
#undef ODDB_SV_ENTRY
            ODDB_VPORT_VAR_RO(BACKZ, double, backClipDistance),
        ODDB_VPORT_VAR_RO(FRONTZ, double, frontClipDistance),
        ODDB_VPORT_VAR(GRIDMODE, bool, gridEnabled, setGridEnabled),
        ODDB_VPORT_VAR(GRIDUNIT, OdGePoint2d, gridIncrements, setGridIncrements),
        ODDB_VPORT_VAR(SNAPANG, double, snapAngle, setSnapAngle),
        ODDB_VPORT_VAR(SNAPBASE, OdGePoint2d, snapBase, setSnapBase),
        ODDB_VPORT_VAR(SNAPMODE, bool, snapEnabled, setSnapEnabled),
        ODDB_VPORT_VAR(SNAPSTYL, bool, isometricSnapEnabled, setIsometricSnapEnabled),
        ODDB_VPORT_VAR(SNAPUNIT, OdGePoint2d, snapIncrements, setSnapIncrements),
        ODDB_VPORT_VAR_RO(TARGET, OdGePoint3d, target),
        ODDB_VPORT_VAR(UCSFOLLOW, bool, ucsFollowMode, setUcsFollowMode),
        ODDB_VPORT_VAR(UCSVP, bool, isUcsSavedWithViewport, setUcsPerViewport),
        ODDB_VPORT_VAR_RO(VIEWDIR, OdGeVector3d, viewDirection),
        ODDB_VPORT_VAR_RO(VIEWSIZE, double, height),
        ODDB_VPORT_VAR_RO(VIEWTWIST, double, viewTwist),
        ODDB_VPORT_VAR(PERSPECTIVE, bool, perspectiveEnabled, setPerspectiveEnabled),
        {"SNAPISOPAIR", [](const OdDbDatabase* db) { return short_(activeViewport(db)->snapPair()); },
         [](OdDbDatabase* db, const OdResBuf* rb) {
             // Checked and converted before the viewport is opened, as in the macro rows.
             OdInt16 pair = static_cast<OdInt16>(numberIn(rb, 0, 2));
             changeViewport(db, "SNAPISOPAIR", [&](OdDbViewportTableRecord* v) { v->setSnapPair(pair); });
         }},
        {"UCSICON",
         [](const OdDbDatabase* db) {
             OdDbViewportTableRecordPtr v = activeViewport(db);
             // Bit 1 tells that the icon is shown, bit 2 that it sits at the origin; both together
             // read as 3.
             return short_((v->iconEnabled() ? 1 : 0) | (v->iconAtOrigin() ? 2 : 0));
         },
         [](OdDbDatabase* db, const OdResBuf* rb) {
             int bits = static_cast<int>(numberIn(rb, 0, 3));
             // Both flags change inside one call, so reactors get a single pair of notices. A
             // value of 2, for example, turns the icon off and keeps it at the origin.
             changeViewport(db, "UCSICON", [&](OdDbViewportTableRecord* v) {
                 v->setIconEnabled((bits & 1) != 0);
                 v->setIconAtOrigin((bits & 2) != 0);
             });
         }},
        {"VIEWCTR",
         [](const OdDbDatabase* db) {
             OdGePoint2d c = activeViewport(db)->centerPoint();
             // The centre is a 2D point but is given out as a 3D one with z set to 0.
             return OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(c.x, c.y, 0.0));
         },
         nullptr},
        {"VIEWMODE",
         [](const OdDbDatabase* db) {
             OdDbViewportTableRecordPtr v = activeViewport(db);
             // Packs four switches into one number: perspective with back clipping reads as 1 + 4
             // = 5.
             return short_((v->perspectiveEnabled() ? 1 : 0) | (v->frontClipEnabled() ? 2 : 0) |
                           (v->backClipEnabled() ? 4 : 0) | (v->ucsFollowMode() ? 8 : 0));
         },
         nullptr},
        {"CTAB", [](const OdDbDatabase* db) { return entName(db->currentLayoutId()); },
         [](OdDbDatabase* db, const OdResBuf* rb) {
             // Writing accepts a layout's name or its id, while reading gives the id.
             if (rb && rb->kind() == OdResBuf::kString)
                 db->setCurrentLayout(rb->getString());
             else if (rb && rb->kind() == OdResBuf::kObjectId)
                 db->setCurrentLayout(rb->getObjectId(db));
             else
                 throw OdError(eInvalidInput);
         }},
        {"CVPORT", [](const OdDbDatabase* db) { return short_(currentViewportNumber(db)); },
         [](OdDbDatabase* db, const OdResBuf* rb) {
             // Model space numbers its tiles 2, 3, ... in table order; a sheet's paper is viewport 1
             // and its model viewports carry their own numbers.
             if (!db->getTILEMODE()) {
                 setSheetViewport(db, numberIn(rb, 1, 32767));
                 return;
             }
             OdDbViewportTablePtr table = OdDbViewportTable::cast(db->getViewportTableId().openObject());
             const OdDbObjectIdArray tiles = table ? table->getActiveViewportIds() : OdDbObjectIdArray();
             // Three tiles allow 2 to 4. With no tiles or no table the upper bound is 1, below the
             // lower bound of 2, so every number is refused and the lines below can rely on a
             // table and a valid index.
             const double number = numberIn(rb, 2, 1.0 + static_cast<double>(tiles.size()));
             if (number != std::floor(number))
                 throw OdError(eInvalidInput);
             // Number 2 is the first tile, so 3 picks index 1.
             const OdDbObjectId tile = tiles[static_cast<unsigned>(number) - 2];
             // Choosing the current tile again tells the reactors nothing.
             if (tile == table->getActiveViewportId())
                 return;
             db->fireHeaderSysVarWillChange(OdString("CVPORT"));
             table->setActiveViewportId(tile);
             db->fireHeaderSysVarChanged(OdString("CVPORT"));
         }},
        {"DWGNAME",
         [](const OdDbDatabase* db) {
             OdString file = db->getFilename();
             // A drawing without a file name still reports a name, while DWGTITLED tells the two
             // cases apart.
             return OdResBuf::newRb(OdResBuf::kRtString,
                                    file.isEmpty() ? OdString("Drawing1.dwg") : fileNamePart(file, false));
         },
         nullptr},
        {"DWGPREFIX",
         [](const OdDbDatabase* db) {
             // The folder keeps its trailing separator, so prefix and name can be joined directly.
             // It is empty when the drawing has no file name.
             return OdResBuf::newRb(OdResBuf::kRtString, fileNamePart(db->getFilename(), true));
         },
         nullptr},
        {"DWGTITLED", [](const OdDbDatabase* db) { return short_(db->getFilename().isEmpty() ? 0 : 1); },
         nullptr},
        {"SYSCODEPAGE", [](const OdDbDatabase* db) { return toRb(db, "SYSCODEPAGE", CP_ANSI_1252); },
         nullptr},
        {"WORLDUCS",
         [](const OdDbDatabase* db) {
             // The origin and the X and Y axes settle the answer, since the Z axis follows from
             // the other two.
             bool world = db->getUCSORG() == OdGePoint3d(0.0, 0.0, 0.0) &&
                          db->getUCSXDIR() == OdGeVector3d(1.0, 0.0, 0.0) &&
                          db->getUCSYDIR() == OdGeVector3d(0.0, 1.0, 0.0);
             return short_(world ? 1 : 0);
         },
         nullptr},
        {"LOGINNAME",
         [](const OdDbDatabase*) {
             // USER is preferred to LOGNAME; with neither set the name is an empty string, not an
             // error.
             const char* user = std::getenv("USER");
             if (!user)
                 user = std::getenv("LOGNAME");
             return OdResBuf::newRb(OdResBuf::kRtString, OdString(user ? user : ""));
         },
         nullptr},
        {"DATE",
         [](const OdDbDatabase* db) { return toRb(db, "DATE", OdDbDate(OdTimeStamp::kInitLocalTime)); },
         nullptr},
    };
    return entries;
}

// Maps names, without regard to case, to positions in entries(). It is built once on first use,
// and emplace ignores a repeated name.
const std::map<OdString, size_t, OdStringLessNoCase>& index() {
    static const std::map<OdString, size_t, OdStringLessNoCase> map = [] {
        std::map<OdString, size_t, OdStringLessNoCase> m;
        const auto& all = OdDbSysVarTable::entries();
        for (size_t i = 0; i < all.size(); ++i)
            m.emplace(OdString(all[i].name), i);
        return m;
    }();
    return map;
}
} // namespace

// Built on first use and never changed afterwards, so references and the pointers find() returns
// stay valid while the program runs.
const std::vector<OdDbSysVarTable::Entry>& OdDbSysVarTable::entries() {
    static const std::vector<Entry> all = makeEntries();
    return all;
}

// Gives null for an unknown name and leaves the choice of error to the caller.
const OdDbSysVarTable::Entry* OdDbSysVarTable::find(const OdString& name) {
    auto it = index().find(name);
    return it == index().end() ? nullptr : &entries()[it->second];
}

void OdDbSysVarTable::registerEntries(OdRxDictionary* sysVarDictionary) {
    for (const Entry& e : entries()) {
        // The dictionary entry gets the same functions as the table row, so both routes behave
        // alike. No map function is set here.
        OdSmartPtr<OdSysVarInfo> info = OdRxObjectImpl<OdSysVarInfo>::createObject();
        info->getFn = e.get;
        info->setFn = e.set;
        sysVarDictionary->putAt(OdString(e.name), info);
    }
}

namespace {
// The functions of a variable's dictionary entry, copied out so that a call through them does
// not depend on the entry staying in the dictionary.
struct EntryFunctions {
    // A null get or set makes that access raise eNotApplicable; a null map passes the value to the
    // setter as it came.
    OdSysVarInfo::GetFn get = nullptr;
    OdSysVarInfo::SetFn set = nullptr;
    OdSysVarInfo::MapFn map = nullptr;
};

// Looks the name up in the registry's variable dictionary. Null when the runtime keeps no variable
// dictionary; a name the dictionary lacks raises eKeyNotFound, an entry of another kind
// eNotThatKindOfClass.
const OdSysVarInfo* lookUp(OdRxDictionary* registry, const OdString& name,
                           OdDbSysVarTable::FoundEntry& slot) {
    static const OdString key(ODDB_SYSVARDICT_KEY);
    // Taken before the look-up: a change meanwhile makes the slot miss next time.
    const OdUInt64 stamp = OdRxDictionary::lastStamp();
    const OdRxObjectPtr found = registry->getAt(key); // the registry's reference keeps it alive
    OdRxDictionary* dict = dynamic_cast<OdRxDictionary*>(found.get());
    if (!dict)
        return nullptr;
    const OdRxObjectPtr entry = dict->getAt(name);
    if (!entry)
        throw OdError(eKeyNotFound);
    const OdSysVarInfo* info = dynamic_cast<const OdSysVarInfo*>(entry.get());
    if (!info)
        throw OdError_NotThatKindOfClass();
    // Only an entry that passed both checks is kept, so a name that fails is looked up afresh next
    // time. The returned pointer owns nothing, so callers copy what they need at once.
    slot.keep(name.str(), stamp, info);
    return info;
}

inline const OdSysVarInfo* keptEntry(const std::u16string& key) {
    return OdDbSysVarTable::keptEntry(key);
}

inline OdDbSysVarTable::FoundEntry& foundSlot(const std::u16string& key) {
    return OdDbSysVarTable::foundSlot(key);
}

// The functions of the name's dictionary entry; false when the runtime is not initialised.
bool dictionaryEntry(const OdString& name, EntryFunctions& out) {
    // The registry is tested before the kept entry, so without a runtime no kept entry is used.
    OdRxDictionary* registry = odrxSysRegistry();
    if (!registry)
        return false;
    const OdSysVarInfo* info = keptEntry(name.str());
    if (!info) {
        // The slot is passed along so that a successful look-up fills it for the next call with
        // this name.
        info = lookUp(registry, name, foundSlot(name.str()));
        if (!info)
            return false;
    }
    out = {info->getFn, info->setFn, info->mapFn};
    return true;
}
} // namespace

namespace {
// A read by name whose entry this thread has not kept: looked up in the dictionary, or in the
// table without a runtime.
[[gnu::noinline]] OdResBufPtr getLookedUp(const OdDbDatabase* db, const OdString& name) {
    // Kept out of line so that the short path in get() stays small.
    EntryFunctions entry;
    if (dictionaryEntry(name, entry)) {
        // A dictionary entry without a getter is an error; the built-in table is not tried in its
        // place.
        if (!entry.get)
            throw OdError(eNotApplicable);
        return entry.get(db);
    }
    // Reached only without a runtime or its variable dictionary, since a name the dictionary lacks
    // has already raised an error.
    const OdDbSysVarTable::Entry* e = OdDbSysVarTable::find(name);
    if (!e)
        throw OdError(eKeyNotFound);
    return e->get(db);
}
} // namespace

OdResBufPtr OdDbSysVarTable::get(const OdDbDatabase* db, const OdString& name) {
    // A kept entry was found through the registry, which is still there while the stamp holds.
    const OdSysVarInfo* kept = keptEntry(name.str());
    // A kept entry without a getter falls through to getLookedUp, which raises the error. The
    // value comes back as the getter gives it; no map function is applied on reading.
    if (kept && kept->getFn)
        return kept->getFn(db);
    return getLookedUp(db, name);
}

void OdDbSysVarTable::set(OdDbDatabase* db, const OdString& name, const OdResBuf* value) {
    EntryFunctions entry;
    // The setter receives the stored form: a mapped variable gets a mapped copy of the value.
    OdResBufPtr mapped;
    if (dictionaryEntry(name, entry)) {
        // A null value is not mapped but goes straight to the setter, where fromRb and numberIn
        // refuse it.
        if (entry.set && entry.map && value) {
            // Mapping works in place, so it is done on a copy and the caller's buffer stays
            // unchanged. Direction 1 asks for the stored form, for instance a name turned into an
            // id.
            mapped = OdResBuf::newRb();
            mapped->copyFrom(value);
            entry.map(db, mapped.get(), 1);
            // The pointer is valid to the end of the function because mapped is declared outside
            // this block.
            value = mapped.get();
        }
    } else {
        // Table rows carry no map function, so on this route the setter gets the caller's value as
        // it is.
        const Entry* e = find(name);
        if (!e)
            throw OdError(eKeyNotFound);
        entry.set = e->set;
    }
    // One test serves both routes, so a read-only variable gives the same error with or without a
    // runtime.
    if (!entry.set)
        throw OdError(eNotApplicable);
    entry.set(db, value);
}
