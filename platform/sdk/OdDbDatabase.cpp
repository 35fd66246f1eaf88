/*
 * Keeps a drawing's objects alive and reachable by handle or id, builds its standard tables and
 * records, holds its header variables, and reads, writes and audits it. addOdDbObject gives an
 * object the stub that ids refer to, and the database keeps one reference to it until its own
 * destruction. The header setters run through setHeaderValue, which notifies, records the old
 * value for undo and stores the new one; applyPartialUndo replays such a record through the same
 * body, and that makes the redo record. Building default objects and reading a file both run with
 * undo recording off and put the former setting back afterwards. A database is constructed, then
 * initialized, and takes a file only while it holds no objects.
 */
#include "OdDbDatabase.h"
#include "OdWorkAnswer.h"

#include "CFxDbExtension.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabaseReactor.h"
#include "OdDbAuditInfo.h"
#include "OdDbDictionary.h"
#include "OdDbEntity.h"
#include "OdDbFileAccess.h"
#include "OdDbVertexList.h"
#include "OdDbFileBytes.h"
#include "OdDbFileReader.h"
#include "OdDbFileWriter.h"
#include "OdDbHostAppProgressMeter.h"
#include "OdDbHostAppServices.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbLinetypeTableRecord.h"
#include "OdDbStub.h"
#include "OdDbSymbolTables.h"
#include "OdDbSysVarTable.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdDbUCSTableRecord.h"
#include "OdDbUndoHistory.h"
#include "OdDbValueIo.h"
#include "OdDbViewportTableRecord.h"
#include "OdEditorImpl.h"
#include "OdRxInit.h"
#include "OdSecuritySignature.h"

#include <algorithm>
#include <mutex>
#include <map>

ODDB_DEFINE_MEMBERS(OdDbDatabase, OdDbObject)
ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdDbDatabaseReactor, OdRxObject)

namespace {
// One row for each header variable, numbered from 0 in the order of ODDB_HEADER_VARIABLES. The row
// identifies the variable in an undo record: setHeaderValue writes it and applyPartialUndo
// switches on it, so both must be built from the same table.
enum HeaderRow {
#define ODDB_HV_ROW(Type, NAME, dflt, access) kRow_##NAME,
    ODDB_HEADER_VARIABLES(ODDB_HV_ROW)
#undef ODDB_HV_ROW
        kRowCount
};
// setHeaderValue narrows the row to 16 bits when it writes an undo record, and this bound keeps
// every row well inside that range. Codes from 4096 up cannot collide with a row.
static_assert(kRowCount < 4096, "header variable records use codes below 4096");

// Calls f on every reactor that is still registered when its turn comes; reactors added during
// the walk wait for the next event.
// Each reactor present when the notification starts hears it unless an earlier one removed it.
// The few reactors a drawing has are copied on the stack: a notification goes out for every
// object a file adds.
template <class F> void notifyReactors(const std::vector<OdDbDatabaseReactor*>& reactors, F f) {
    if (reactors.empty())
        return;
    // Up to 8 reactors are copied to the array and cost no heap allocation; with 9 the vector
    // takes the copy.
    const size_t kOnStack = 8;
    OdDbDatabaseReactor* onStack[kOnStack];
    std::vector<OdDbDatabaseReactor*> onHeap;
    OdDbDatabaseReactor** snapshot = onStack;
    if (reactors.size() > kOnStack) {
        onHeap = reactors;
        snapshot = onHeap.data();
    } else {
        std::copy(reactors.begin(), reactors.end(), onStack);
    }
    // The count is fixed before the first call because f may add or remove reactors in the live
    // list. Each pointer is looked up by value before it is used: if the first reactor removes and
    // deletes the second, the second is skipped without being touched.
    for (size_t i = 0, count = reactors.size(); i < count; ++i)
        if (std::find(reactors.begin(), reactors.end(), snapshot[i]) != reactors.end())
            f(snapshot[i]);
}

// These names serve both to create the two blocks and to find them again, so creation and lookup
// must go on sharing them.
const OdString kModelSpace("*Model_Space");
const OdString kPaperSpace("*Paper_Space");
} // namespace

// The undo history exists from construction on, which is why the undo methods use m_undo without
// testing it.
OdDbDatabase::OdDbDatabase() : m_undo(new OdDbUndoHistory(this)) {
    // The database is never resident; it is its own database.
    OdDbObject::m_ownDatabase = this;
}

namespace {
// The signatures set on live databases; a database's entry goes with it.
std::map<const OdDbDatabase*, OdSecuritySignature>& securitySignatures() {
    // Built at the first call, so the map is ready whatever the order in which static objects are
    // initialized.
    static std::map<const OdDbDatabase*, OdSecuritySignature> signatures;
    return signatures;
}
} // namespace

OdSecuritySignature odDbSecuritySignature(const OdDbDatabase* db) {
    // Uses find rather than the index operator, so that asking about a database without a
    // signature adds no entry; such a database yields a default-constructed signature.
    const auto found = securitySignatures().find(db);
    return found == securitySignatures().end() ? OdSecuritySignature() : found->second;
}

void odDbSetSecuritySignature(OdDbDatabase* db, const OdSecuritySignature& signature) {
    if (!db)
        throw OdError(eNullObjectPointer);
    // A second call replaces the first signature. The key is the database's address, so the
    // destructor must erase the entry, or a later database allocated at the same address would
    // inherit it.
    securitySignatures()[db] = signature;
}

OdDbDatabase::~OdDbDatabase() {
    securitySignatures().erase(this);
    // Whoever linked something to the database lets go of it while the database is still whole.
    if (odIsInitialized())
        if (OdEditorImpl* editor = dynamic_cast<OdEditorImpl*>(odedEditor()))
            editor->fire_databaseToBeDestroyed(this);
    // Reactors say goodbye before any object is released, so they can still open objects through
    // their ids.
    notifyReactors(m_reactors, [this](OdDbDatabaseReactor* r) { r->goodbye(this); });
    // With the list empty, an event fired while the objects below are released reaches no reactor
    // of this database.
    m_reactors.clear();
    CFxDbExtension* extension = GetFxDbExtension();
    // Objects go in the order they were appended, since m_stubOrder gains its entries in
    // addOdDbObject.
    for (OdDbStub* stub : m_stubOrder) {
        OdDbObject* object = stub->object;
        // The program forgets what it kept under the object's id while the id still names it.
        if (extension)
            extension->ResetObjectCache(nullptr, object);
        // The link to the stub is cut before the stub is retired. An object that someone else
        // still references outlives the database, and must not be left pointing at a retired stub.
        object->m_stub = nullptr;
        OdDbStub::retire(stub);
        // Gives back the reference that addOdDbObject took; the object is destroyed here unless
        // another holder remains.
        object->release();
    }
}

void OdDbDatabase::initialize(OdDbHostAppServices* services, bool defaultObjects,
                              OdDb::MeasurementValue measurement) {
    m_services = services;
    OdDbDate local(OdTimeStamp::kInitLocalTime);
    OdDbDate universal(OdTimeStamp::kInitUniversalTime);
    // Creation and last update start out as the same moment, once in local time and once in
    // universal time.
    m_header.TDCREATE = m_header.TDUPDATE = local;
    m_header.TDUCREATE = m_header.TDUUPDATE = universal;
    if (defaultObjects) {
        // The former setting is saved instead of assuming that recording was on, so a caller who
        // had already switched it off finds it still off. Both the normal and the throwing path
        // restore it.
        bool wasDisabled = isUndoRecordingDisabled();
        disableUndoRecording(true);
        try {
            createDefaultObjects(measurement);
        } catch (...) {
            disableUndoRecording(wasDisabled);
            throw;
        }
        disableUndoRecording(wasDisabled);
    }
    // The editor hears of the database last, when the default objects exist. If making them
    // throws, this is not reached; without defaultObjects it is still sent, for an empty database.
    if (OdEditorImplPtr editor = OdEditorImpl::cast(odedEditor()))
        editor->fire_databaseConstructed(this);
}

// ---------------------------------------------------------------------------------------------
// Objects

OdDbObjectId OdDbDatabase::addOdDbObject(OdDbObject* object, const OdDbObjectId& ownerId,
                                         const OdDbHandle& handle) {
    if (!object)
        throw OdError(eNullObjectPointer);
    // A stub means that the object is already resident, here or in another database. Adding it
    // again would leave two stubs naming one object.
    if (object->m_stub)
        throw OdError(eAlreadyInDb);
    // A database is its own database and has no stub, so it cannot be an object inside another.
    if (object->isKindOf(OdDbDatabase::desc()))
        throw OdError(eInvalidInput);
    // A free nonzero handle is honoured; zero or one in use is replaced by the next number. With
    // m_nextHandle at 5, asking for 20 gives 20 and moves the counter to 21, asking for a free 3
    // gives 3 and leaves it at 5, and asking for 0 gives 5 and moves it to 6.
    OdUInt64 h = static_cast<OdUInt64>(handle);
    if (h == 0 || m_stubs.contains(h))
        h = m_nextHandle;
    // Keeps the counter above the handles given out, which is what lets the replacement above be
    // used without checking that it is free. Taking h + 1 alone would move the counter back after
    // a low handle.
    m_nextHandle = std::max(m_nextHandle, h + 1);

    OdDbStub* stub = OdDbStub::make();
    stub->handle = OdDbHandle(h);
    stub->database = this;
    stub->object = object;
    // The stub goes into two containers: m_stubs finds it by handle, m_stubOrder keeps the order
    // of appending, which the destructor walks and readFile uses to tell whether the database is
    // empty.
    m_stubs.insert(stub);
    m_stubOrder.push_back(stub);

    // This reference belongs to the database, so the object stays alive after the caller drops its
    // own pointer.
    object->addRef();
    object->m_stub = stub;
    // The stub now carries the database, so the object's direct pointer is cleared.
    object->m_ownDatabase = nullptr;
    object->m_ownerId = ownerId;
    // The object comes out open for write and marked as new, so the caller can go on filling it in
    // through the pointer it already has.
    object->m_openMode = OdDb::kForWrite;
    object->m_newInOpen = true;
    if (!object->m_undoDisabled)
        m_undo->recordAppend(object);
    // Sent last, when handle, stub and owner are all set, so a reactor can already find the object
    // by its id or its handle.
    fireObjectAppended(object);
    return OdDbObjectId(stub);
}

OdDbObjectId OdDbDatabase::getOdDbObjectId(const OdDbHandle& handle) const {
    return OdDbObjectId(m_stubs.find(static_cast<OdUInt64>(handle)));
}

bool OdDbDatabase::holdsObjectId(const OdDbObjectId& id) const {
    // The order of the two tests matters: isRecord vets the stub pointer before anything is read
    // through it.
    return OdDbStub::isRecord(id.stub()) && id.stub()->database == this;
}

// ---------------------------------------------------------------------------------------------
// Default objects

template <class Table> OdDbObjectId OdDbDatabase::makeTable() {
    // Adds the new table without an owner or a wished-for handle.
    return addOdDbObject(Table::createObject());
}

namespace {
// Makes a named record, lets fill set it up and then adds it to the table, so the record is
// complete by the time it joins the drawing. tableId must name a live symbol table, because the
// result of the cast is used untested.
template <class Record>
OdDbObjectId addRecord(const OdDbObjectId& tableId, const OdString& name, void (*fill)(Record*) = nullptr) {
    OdSmartPtr<Record> rec = Record::createObject();
    rec->setName(name);
    if (fill)
        fill(rec);
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.safeOpenObject(OdDb::kForWrite));
    return table->add(rec);
}
} // namespace

// Common lookup behind the layout, group and table style dictionaries. Without a named objects
// dictionary the answer is null even when create is set, so that dictionary must be made first.
OdDbObjectId OdDbDatabase::dictionaryEntry(const OdString& key, bool create) {
    OdDbDictionaryPtr nod = OdDbDictionary::cast(m_namedObjectsId.openObject());
    if (!nod)
        return OdDbObjectId();
    OdDbObjectId id = nod->getAt(key);
    // An entry that is no dictionary (an object of a kind this program does not know, read from a
    // file) counts as none: asked to, a dictionary is made in its place.
    if (!id.isNull() && OdDbDictionary::cast(id.openObject()).isNull())
        id = OdDbObjectId();
    if (id.isNull() && create) {
        // The dictionary is opened for reading and upgraded just here, so a plain lookup does not
        // count as a write to it.
        nod->upgradeOpen();
        id = nod->setAt(key, OdDbDictionary::createObject());
    }
    return id;
}

// Makes a block and a layout that point at each other. The block comes first because the layout
// needs its id; the layout gets its own id from setAt, so the link back to it can be set only at
// the end, by opening the block again.
OdDbObjectId OdDbDatabase::makeLayout(const OdString& name, const OdString& blockName, OdInt16 tabOrder) {
    OdDbObjectId blockId = addRecord<OdDbBlockTableRecord>(m_blockTableId, blockName);
    OdDbLayoutPtr layout = OdDbLayout::createObject();
    layout->setLayoutName(name);
    layout->setTabOrder(tabOrder);
    layout->setBlockTableRecordId(blockId);
    OdDbDictionaryPtr layouts =
        OdDbDictionary::cast(getLayoutDictionaryId(true).safeOpenObject(OdDb::kForWrite));
    OdDbObjectId layoutId = layouts->setAt(name, layout);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.safeOpenObject(OdDb::kForWrite));
    block->setLayoutId(layoutId);
    return layoutId;
}

// The order follows the dependencies: tables before their records, the line type "Continuous"
// before layer "0" which uses it, the text style before the dimension style that refers to it, and
// the layout dictionary before the layouts.
void OdDbDatabase::createDefaultObjects(OdDb::MeasurementValue measurement) {
    m_blockTableId = makeTable<OdDbBlockTable>();
    m_layerTableId = makeTable<OdDbLayerTable>();
    m_textStyleTableId = makeTable<OdDbTextStyleTable>();
    m_linetypeTableId = makeTable<OdDbLinetypeTable>();
    m_viewTableId = makeTable<OdDbViewTable>();
    m_ucsTableId = makeTable<OdDbUCSTable>();
    m_viewportTableId = makeTable<OdDbViewportTable>();
    m_regAppTableId = makeTable<OdDbRegAppTable>();
    m_dimStyleTableId = makeTable<OdDbDimStyleTable>();
    // The two calls after this one look in m_namedObjectsId and would return null without creating
    // anything if it were not yet set.
    m_namedObjectsId = addOdDbObject(OdDbDictionary::createObject());
    getGroupDictionaryId(true);
    getLayoutDictionaryId(true);

    addRecord<OdDbLinetypeTableRecord>(m_linetypeTableId, OdString("ByBlock"));
    OdDbObjectId byLayer = addRecord<OdDbLinetypeTableRecord>(m_linetypeTableId, OdString("ByLayer"));
    OdDbObjectId continuous = addRecord<OdDbLinetypeTableRecord>(
        m_linetypeTableId, OdString("Continuous"),
        [](OdDbLinetypeTableRecord* r) { r->setComments(OdString("Solid line")); });
    OdDbObjectId layer0 = addRecord<OdDbLayerTableRecord>(m_layerTableId, OdString("0"));
    {
        // The inner scope closes the layer as soon as its line type is set, so it does not stay
        // open for write during the steps that follow.
        OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(layer0.safeOpenObject(OdDb::kForWrite));
        layer->setLinetypeObjectId(continuous);
    }
    OdDbObjectId standardStyle =
        addRecord<OdDbTextStyleTableRecord>(m_textStyleTableId, OdString("Standard"));
    OdDbObjectId standardDim = addRecord<OdDbDimStyleTableRecord>(m_dimStyleTableId, OdString("Standard"));
    OdDbDimStyleTableRecord::cast(standardDim.safeOpenObject(OdDb::kForWrite))->setDimtxsty(standardStyle);
    addRecord<OdDbRegAppTableRecord>(m_regAppTableId, OdString("ACAD"));
    addRecord<OdDbViewportTableRecord>(
        m_viewportTableId, OdString("*ACTIVE"),
        [](OdDbViewportTableRecord* r) { r->setCenterPoint(OdGePoint2d(6.0, 4.5)); });

    // The model layout's id is not kept, since it can be reached through the model space block.
    // The paper layout's id is, because it tells which sheet to show when TILEMODE is off.
    makeLayout(OdString("Model"), kModelSpace, 0);
    m_paperLayoutId = makeLayout(OdString("Layout1"), kPaperSpace, 1);

    // Written straight into m_header: the drawing is still being built, so no reactor is told and
    // no undo record is made.
    m_header.CLAYER = layer0;
    m_header.CELTYPE = byLayer;
    m_header.TEXTSTYLE = standardStyle;
    m_header.DIMSTYLE = standardDim;
    // Any other measurement leaves the defaults that the header variable table gives.
    if (measurement == OdDb::kMetric) {
        m_header.MEASUREMENT = 1;
        m_header.INSUNITS = 4;
        m_header.TEXTSIZE = 2.5;
        m_header.LIMMAX = m_header.PLIMMAX = OdGePoint2d(420.0, 297.0);
        // The layouts keep limits of their own: a metric drawing's sheet is an A3 page.
        for (const OdDbObjectId& id : {m_paperLayoutId, findLayoutNamed(OdString("Model"))})
            if (OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject(OdDb::kForWrite)))
                layout->setLimMax(OdGePoint2d(420.0, 297.0));
    }
}

// ---------------------------------------------------------------------------------------------
// Tables, dictionaries and layouts

OdDbObjectId OdDbDatabase::getLayoutDictionaryId(bool createIfNotFound) {
    return dictionaryEntry(OdString("ACAD_LAYOUT"), createIfNotFound);
}

OdDbObjectId OdDbDatabase::getGroupDictionaryId(bool createIfNotFound) {
    return dictionaryEntry(OdString("ACAD_GROUP"), createIfNotFound);
}

OdDbObjectId OdDbDatabase::getTableStyleDictionaryId(bool createIfNotFound) {
    return dictionaryEntry(OdString("ACAD_TABLESTYLE"), createIfNotFound);
}

namespace {
// A table that cannot be opened gives a null id, the same answer as a name that is not in it.
OdDbObjectId tableEntry(const OdDbObjectId& tableId, const OdString& name) {
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject());
    return table ? table->getAt(name) : OdDbObjectId();
}
} // namespace

OdDbObjectId OdDbDatabase::getModelSpaceId() const {
    // Looks the block up by name again when the block table was replaced, or when the kept id is
    // null or erased. noteObjectChange asks for this id at each entity change, so the usual case
    // must cost no more than these comparisons. A failed search leaves a null id, and the next
    // call tries again.
    if (m_modelSpaceTableId != m_blockTableId || m_modelSpaceId.isNull() || m_modelSpaceId.isErased()) {
        m_modelSpaceId = tableEntry(m_blockTableId, kModelSpace);
        m_modelSpaceTableId = m_blockTableId;
    }
    return m_modelSpaceId;
}

OdDbObjectId OdDbDatabase::getPaperSpaceId() const {
    OdDbLayoutPtr layout = OdDbLayout::cast(m_paperLayoutId.openObject());
    // The last active sheet decides. The block named "*Paper_Space" is the fallback when that
    // layout cannot be opened or has no block.
    if (layout && !layout->getBlockTableRecordId().isNull())
        return layout->getBlockTableRecordId();
    return tableEntry(m_blockTableId, kPaperSpace);
}

OdDbObjectId OdDbDatabase::getLinetypeByLayerId() const {
    return tableEntry(m_linetypeTableId, OdString("ByLayer"));
}
OdDbObjectId OdDbDatabase::getLinetypeByBlockId() const {
    return tableEntry(m_linetypeTableId, OdString("ByBlock"));
}
OdDbObjectId OdDbDatabase::getLinetypeContinuousId() const {
    return tableEntry(m_linetypeTableId, OdString("Continuous"));
}

OdDbObjectId OdDbDatabase::getTextStyleStandardId() const {
    return tableEntry(m_textStyleTableId, OdString("Standard"));
}

bool OdDbDatabase::isRegAppRegistered(const OdString& appName) const {
    return !tableEntry(m_regAppTableId, appName).isNull();
}

OdDbObjectId OdDbDatabase::currentLayoutId() const {
    // With TILEMODE off, a live paper layout is returned directly. In the other cases the layout
    // is found through its block: model space when TILEMODE is on, otherwise whatever
    // getPaperSpaceId falls back to.
    if (!m_header.TILEMODE && !m_paperLayoutId.isNull() && !m_paperLayoutId.isErased())
        return m_paperLayoutId;
    OdDbBlockTableRecordPtr block =
        OdDbBlockTableRecord::cast((m_header.TILEMODE ? getModelSpaceId() : getPaperSpaceId()).openObject());
    return block ? block->getLayoutId() : OdDbObjectId();
}

OdDbObjectId OdDbDatabase::getActiveLayoutBTRId() const {
    OdDbLayoutPtr layout = OdDbLayout::cast(currentLayoutId().openObject());
    return layout ? layout->getBlockTableRecordId() : OdDbObjectId();
}

OdDbObjectId OdDbDatabase::findLayoutNamed(const OdString& name) const {
    // The cast removes const only to reach a method that can create the dictionary. Called with
    // its default argument it creates nothing, so the database stays unchanged.
    OdDbDictionaryPtr layouts =
        OdDbDictionary::cast(const_cast<OdDbDatabase*>(this)->getLayoutDictionaryId().openObject());
    if (!layouts)
        return OdDbObjectId();
    // Compares the name stored in each layout, not the dictionary key, and ignores case: "LAYOUT1"
    // finds "Layout1". Entries that are no layouts are passed over.
    for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
        OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject());
        if (layout && layout->getLayoutName().iCompare(name) == 0)
            return it->objectId();
    }
    return OdDbObjectId();
}

void OdDbDatabase::setCurrentLayout(const OdDbObjectId& layoutId) {
    // The object is kept apart from the cast so that the error can name the class it really has.
    OdDbObjectPtr object = layoutId.safeOpenObject();
    OdDbLayoutPtr layout = OdDbLayout::cast(object);
    if (!layout)
        throw OdError_NotThatKindOfClass(object->isA(), OdDbLayout::desc());
    bool model = layout->getBlockTableRecordId() == getModelSpaceId();
    // Set before TILEMODE, so a reactor told of that change already gets the new sheet from
    // currentLayoutId. Choosing the model layout leaves the id alone, and switching TILEMODE off
    // later returns to the same sheet. Going from sheet to sheet changes just this id: TILEMODE is
    // already off, so setHeaderValue returns at once.
    if (!model)
        m_paperLayoutId = layoutId;
    // Stored directly: a host's own TILEMODE setter may itself switch layouts through here.
    setHeaderValue(kRow_TILEMODE, "TILEMODE", m_header.TILEMODE, model);
}

void OdDbDatabase::setCurrentLayout(const OdString& name) {
    OdDbObjectId id = findLayoutNamed(name);
    if (id.isNull())
        throw OdError(eKeyNotFound);
    setCurrentLayout(id);
}

// ---------------------------------------------------------------------------------------------
// Header variables

template <class T>
void OdDbDatabase::setHeaderValue(int row, const char* name, T& slot, const T& value, bool recordUndo) {
    // Setting the value already held sends no event and adds no undo record.
    if (slot == value)
        return;
    OdString varName(name);
    // Sent while the slot still has the old value, so a listener can read it; the matching event
    // at the end finds the new one.
    fireHeaderSysVarWillChange(varName);
    if (recordUndo) {
        assertWriteEnabled(false, true);
        // No filer means that undo recording is off, and the change goes through unrecorded.
        // Otherwise the record is the class, the row and the old value, in the order that replay
        // depends on. It must be written before the slot is overwritten: changing TEXTSIZE from
        // 2.5 to 3.0 records 2.5.
        if (OdDbDwgFiler* f = undoFiler()) {
            f->wrAddress(OdDbDatabase::desc());
            f->wrInt16(static_cast<OdInt16>(row));
            odDbUndoWrite(f, slot);
        }
    }
    slot = value;
    fireHeaderSysVarChanged(varName);
}

// The access column of the variable table picks one of the four macros below by token pasting. RW
// variables get a member setter.
#define ODDB_HV_SETTER_RW(Type, NAME)                                                                        \
    void OdDbDatabase::set##NAME(Type value) {                                                               \
        setHeaderValue(kRow_##NAME, #NAME, m_header.NAME, value);                                            \
    }
// Expands to nothing because these setters are virtual and written by hand, as setCLAYER and
// setTILEMODE are.
#define ODDB_HV_SETTER_VSET(Type, NAME)
// These variables have no setter on the class. The free function made here is declared a friend
// there, which is how it reaches m_header and setHeaderValue.
#define ODDB_HV_SETTER_RO(Type, NAME)                                                                        \
    void odDbSet##NAME(OdDbDatabase* db, Type value, bool recordUndo) {                                      \
        db->setHeaderValue(kRow_##NAME, #NAME, db->m_header.NAME, value, recordUndo);                        \
    }
// Differs from RO in the getter alone, which the class declares by hand, so the setter is shared.
#define ODDB_HV_SETTER_VGET ODDB_HV_SETTER_RO
#define ODDB_HV_SETTER(Type, NAME, dflt, access) ODDB_HV_SETTER_##access(Type, NAME)
ODDB_HEADER_VARIABLES(ODDB_HV_SETTER)
#undef ODDB_HV_SETTER

void OdDbDatabase::setDimfit(OdInt16 value) {
    // Both ends are allowed: 0 and 5 pass, -1 and 6 are refused before anything is stored or
    // announced.
    if (value < 0 || value > 5)
        throw OdError(eInvalidInput);
    setDIMFIT(value);
}

void OdDbDatabase::setCLAYER(OdDbObjectId layerId) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(layerId.openObject());
    // A layer of another drawing can be opened just as well, so the id's database is compared too.
    // Replaying undo goes straight to setHeaderValue and does not repeat this check.
    if (!layer || layerId.database() != this)
        throw OdError(eInvalidInput);
    setHeaderValue(kRow_CLAYER, "CLAYER", m_header.CLAYER, layerId);
}

void OdDbDatabase::setCurrentUCS(const OdDbObjectId& ucsId) {
    OdDbUCSTableRecordPtr ucs = OdDbUCSTableRecord::cast(ucsId.openObject());
    if (!ucs || ucsId.database() != this)
        throw OdError(eInvalidInput);
    // The four values are separate changes, each with its own events and undo record. The name
    // goes first, so a listener told of it still sees the old origin and axes. Origin and axes are
    // copied, and a later edit of the UCS record does not alter them here.
    if (getTILEMODE()) {
        setHeaderValue(kRow_UCSNAME, "UCSNAME", m_header.UCSNAME, ucsId);
        setHeaderValue(kRow_UCSORG, "UCSORG", m_header.UCSORG, ucs->origin());
        setHeaderValue(kRow_UCSXDIR, "UCSXDIR", m_header.UCSXDIR, ucs->xAxis());
        setHeaderValue(kRow_UCSYDIR, "UCSYDIR", m_header.UCSYDIR, ucs->yAxis());
    } else {
        setHeaderValue(kRow_PUCSNAME, "PUCSNAME", m_header.PUCSNAME, ucsId);
        setHeaderValue(kRow_PUCSORG, "PUCSORG", m_header.PUCSORG, ucs->origin());
        setHeaderValue(kRow_PUCSXDIR, "PUCSXDIR", m_header.PUCSXDIR, ucs->xAxis());
        setHeaderValue(kRow_PUCSYDIR, "PUCSYDIR", m_header.PUCSYDIR, ucs->yAxis());
    }
}

void OdDbDatabase::setTILEMODE(bool tileMode) {
    // Only the flag changes. m_paperLayoutId stays as it is, so switching the flag off shows the
    // sheet that was current last.
    setHeaderValue(kRow_TILEMODE, "TILEMODE", m_header.TILEMODE, tileMode);
}

void OdDbDatabase::setUSRTIMER(bool timerOn) {
    setHeaderValue(kRow_USRTIMER, "USRTIMER", m_header.USRTIMER, timerOn);
}

void OdDbDatabase::applyPartialUndo(OdDbDwgFiler* undoFiler, OdRxClass* objClass) {
    // Records of another class belong to the base class. For the database's own, the class has
    // been taken off already and the filer stands at the row.
    if (objClass != OdDbDatabase::desc()) {
        OdDbObject::applyPartialUndo(undoFiler, objClass);
        return;
    }
    // Replaying through the setter body writes the record that redoes the change.
    switch (undoFiler->rdInt16()) {
// Makes one case for each variable, reading the value in the variable's own type as setHeaderValue
// wrote it. After TEXTSIZE went from 2.5 to 3.0, the record gives 2.5; setting it writes a new
// record holding 3.0, which is what redo replays.
#define ODDB_HV_REPLAY(Type, NAME, dflt, access)                                                             \
    case kRow_##NAME: {                                                                                      \
        Type old = Type();                                                                                   \
        odDbUndoRead(undoFiler, old);                                                                        \
        setHeaderValue(kRow_##NAME, #NAME, m_header.NAME, old);                                              \
        break;                                                                                               \
    }
        ODDB_HEADER_VARIABLES(ODDB_HV_REPLAY)
#undef ODDB_HV_REPLAY
    default:
        break; // a code this database does not know (a subclass's records end up here): ignored
    }
}

void OdDbDatabase::setSysVar(const OdString& name, const OdResBuf* value) {
    OdDbSysVarTable::set(this, name, value);
}

// ---------------------------------------------------------------------------------------------
// Reactors

void OdDbDatabase::addReactor(OdDbDatabaseReactor* reactor) {
    // Null is ignored, and so is a reactor already listed, which would otherwise hear each event
    // twice.
    if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
        m_reactors.push_back(reactor);
}

void OdDbDatabase::removeReactor(OdDbDatabaseReactor* reactor) {
    // Removing an unknown reactor changes nothing. A removal made during a notification counts at
    // once, because notifyReactors checks this list before each call.
    m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}

// Entities of layouts are the commonest to change, and no block draws them; layers and view
// records change what shows and where, not what a block draws.
void OdDbDatabase::noteObjectChange(const OdDbObject* object) {
    // Raised ahead of the early returns below, so it counts each change reported here, including
    // those that no block drawing depends on.
    ++m_changeVersion;
    if (object->isKindOf(OdDbEntity::desc())) {
        const OdDbObjectId owner = object->ownerId();
        // Comparing ids settles the commonest case without opening the owner.
        if (owner == getModelSpaceId())
            return;
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(owner.openObject());
        // Sheets are left out like model space. An entity whose owner is not a block falls through
        // and is counted, so that what is kept about blocks is rebuilt once too often rather than
        // left stale.
        if (block && block->isLayout())
            return;
    } else if (object->isKindOf(OdDbLayerTableRecord::desc()) ||
               object->isKindOf(OdDbViewportTableRecord::desc())) {
        return;
    }
    // Reached by entities of ordinary blocks and by other objects such as block records and
    // styles. A line added to a block that is no layout raises both counters; one added to model
    // space raises m_changeVersion alone.
    ++m_blockDrawingVersion;
}

void OdDbDatabase::fireObjectAppended(const OdDbObject* o) {
    // The counters go up before the reactors are told, so one that rebuilds kept data in its
    // callback compares against the new version.
    noteObjectChange(o);
    notifyReactors(m_reactors, [&](OdDbDatabaseReactor* r) { r->objectAppended(this, o); });
}
void OdDbDatabase::fireObjectUnAppended(const OdDbObject* o) {
    noteObjectChange(o);
    odDbVertexChanged(o);
    notifyReactors(m_reactors, [&](OdDbDatabaseReactor* r) { r->objectUnAppended(this, o); });
}
void OdDbDatabase::fireObjectReAppended(const OdDbObject* o) {
    noteObjectChange(o);
    odDbVertexChanged(o);
    notifyReactors(m_reactors, [&](OdDbDatabaseReactor* r) { r->objectReAppended(this, o); });
}
// Neither this event nor the next two raise the version counters; noteObjectChange is called
// separately, before the object changes.
void OdDbDatabase::fireObjectOpenedForModify(const OdDbObject* o) {
    notifyReactors(m_reactors, [&](OdDbDatabaseReactor* r) { r->objectOpenedForModify(this, o); });
}
void OdDbDatabase::fireObjectModified(const OdDbObject* o) {
    notifyReactors(m_reactors, [&](OdDbDatabaseReactor* r) { r->objectModified(this, o); });
}
void OdDbDatabase::fireObjectErased(const OdDbObject* o, bool erased) {
    odDbVertexChanged(o);
    notifyReactors(m_reactors, [&](OdDbDatabaseReactor* r) { r->objectErased(this, o, erased); });
}
// A header variable is a system variable of the drawing: after the drawing's own reactors, the
// editor's reactors hear of the change with the drawing.
void OdDbDatabase::fireHeaderSysVarWillChange(const OdString& name) {
    notifyReactors(m_reactors, [&](OdDbDatabaseReactor* r) { r->headerSysVarWillChange(this, name); });
    if (OdEditorImplPtr editor = OdEditorImpl::cast(odedEditor()))
        editor->fire_sysVarWillChange(this, name);
}
void OdDbDatabase::fireHeaderSysVarChanged(const OdString& name) {
    notifyReactors(m_reactors, [&](OdDbDatabaseReactor* r) { r->headerSysVarChanged(this, name); });
    if (OdEditorImplPtr editor = OdEditorImpl::cast(odedEditor()))
        editor->fire_sysVarChanged(this, name);
}

// ---------------------------------------------------------------------------------------------
// Undo

OdDbUndoHistory& OdDbDatabase::undoHistory() {
    return *m_undo;
}
void OdDbDatabase::startUndoRecord() {
    // While blocked the group stays open, so the changes of the next command join the same undo
    // step.
    if (!m_undoBlocked)
        m_undo->startGroup();
}
bool OdDbDatabase::isUndoBlockStarted() const {
    return m_undo->isGroupStarted();
}
OdDbDwgFiler* OdDbDatabase::undoFiler() {
    return m_undo->filer();
}
bool OdDbDatabase::hasUndo() const {
    return m_undo->hasUndo();
}
bool OdDbDatabase::hasRedo() const {
    return m_undo->hasRedo();
}
void OdDbDatabase::undo() {
    m_undo->undo();
}
void OdDbDatabase::redo() {
    m_undo->redo();
}
void OdDbDatabase::clearUndo() {
    m_undo->clear();
}

// ---------------------------------------------------------------------------------------------
// Files

namespace {
// Files past this size are refused before any of it is read: the reader keeps the file in memory.
const OdUInt64 kMaxFileSize = 0xFFFFFFFFu;

// The progress of a read, shown by the services' meter: a step each thousandth, and after each
// step the user may stop the read (eUserBreak).
class ReadProgress {
public:
    static constexpr int kSteps = 1000;

    ReadProgress(OdDbHostAppServices* services, const OdString& fileName) : m_services(services) {
        // Without services, or when they offer no meter, m_meter stays null and the other methods
        // do nothing. A set m_meter therefore implies a set m_services, which the destructor
        // relies on.
        m_meter = services ? services->newProgressMeter() : nullptr;
        if (!m_meter)
            return;
        m_meter->setLimit(kSteps);
        m_meter->start(OdString("Opening ") + fileName);
    }
    // Runs also when the read ends in an exception, so the meter is stopped and handed back to the
    // services in that case too.
    ~ReadProgress() {
        if (!m_meter)
            return;
        m_meter->stop();
        m_services->releaseProgressMeter(m_meter);
    }
    // A copy would stop and release the same meter a second time.
    ReadProgress(const ReadProgress&) = delete;
    ReadProgress& operator=(const ReadProgress&) = delete;

    void at(double part) {
        if (!m_meter)
            return;
        // part runs from 0 to 1. Going from 0.25 to 0.5 moves the step from 250 to 500, with 250
        // single calls of the meter. A part at or below the one already reached does nothing, so
        // the meter does not run backwards.
        const int step = int(part * kSteps);
        while (m_step < step) {
            ++m_step;
            m_meter->meterProgress();
            if (m_meter->breakRequested())
                throw OdError(eUserBreak);
        }
    }

    // Lets the meter look for Escape (and so the window answer) without a step of progress.
    void answer() {
        if (m_meter && m_meter->breakRequested())
            throw OdError(eUserBreak);
    }

private:
    OdDbHostAppServices* m_services;
    OdDbHostAppProgressMeter* m_meter = nullptr;
    // The last step told to the meter.
    int m_step = 0;
};
} // namespace

void OdDbDatabase::readFile(OdStreamBuf* stream, bool partialLoad, OdDbAuditInfo* audit,
                            const OdString& password) {
    if (!stream)
        throw OdError(eNullObjectPointer);
    // In a database that already has objects a wanted handle could be taken, and addOdDbObject
    // would then give out another number without an error.
    if (m_stubOrder.size() > 0)
        throw OdError(eInvalidInput, OdString("A drawing file is read into an empty database only"));
    OdUInt64 start = stream->tell();
    OdUInt64 length = stream->length();
    // What counts is the part after the stream's present position: at 100 of 1100 bytes, 1000 are
    // left to read. A position past the end is refused first, because the unsigned subtraction
    // would wrap.
    if (length < start || length - start > kMaxFileSize)
        throw OdError(eOutOfMemory, OdString("The drawing file is too large"));
    OdDbFileBytes bytes(stream, static_cast<size_t>(length - start));

    OdString usedPassword;
    OdDbFileReader::Options options;
    options.audit = audit;
    OdString fileName = stream->fileName();
    OdDbHostAppServices* services = m_services;
    ReadProgress progress(services, fileName);
    // The callbacks hold references to locals of this function, so options must not be kept beyond
    // the call.
    options.passed = [&bytes](const char* upTo) { bytes.passed(upTo); };
    options.progress = [&progress](double part) { progress.at(part); };
    options.answer = [&progress] { progress.answer(); };
    // Work over the pieces of one large entity during the read (a long polyline measured as it
    // is read) answers through the read's meter too.
    OdWorkAnswerScope answering(options.answer);
    // The password passed in is tried first, on attempt 0. If it is empty or was wrong, the
    // services are asked at each further attempt, and returning false gives up.
    options.password = [&](int attempt, OdString& out) {
        if (attempt == 0 && !password.isEmpty())
            out = password;
        else if (!services || !services->getPassword(fileName, false, out))
            return false;
        // Remembers the latest password offered; once the read succeeds, that is the one that
        // opened the file.
        usedPassword = out;
        return true;
    };
    bool wasDisabled = isUndoRecordingDisabled();
    disableUndoRecording(true);
    try {
        OdDbFileReader::read(this, bytes.data(), bytes.size(), options);
        // Needed even after a read that seemed to succeed, since missing bytes are seen by the
        // reader as zeros. A throw from here passes through the handler below like any other.
        bytes.checkWhole();
    } catch (...) {
        // The undo setting is put back first because checkWhole may throw, replacing the reader's
        // error with the one about the cut file. If the file was whole, the original error goes
        // on.
        disableUndoRecording(wasDisabled);
        bytes.checkWhole(); // whatever the reader made of the zeros, the cut is the reason
        throw;
    }
    disableUndoRecording(wasDisabled);
    // The password is kept so that the next write is encrypted with it. Without one, the security
    // settings stay as they were.
    if (!usedPassword.isEmpty()) {
        m_security.nFlags |= OdSecurityParams::kEncryptData;
        m_security.password = usedPassword;
    }
    // Reached only after a successful read, so a failed one leaves the former file name in place.
    m_fileName = fileName;
    if (partialLoad)
        m_input = stream;
}

void OdDbDatabase::writeFile(OdStreamBuf* stream, OdDb::SaveType type, OdDb::DwgVersion version,
                             bool saveThumbnailImage, int dxfPrecision) {
    if (!stream)
        throw OdError(eNullObjectPointer);
    OdDbFileWriter::write(this, stream, type, version, saveThumbnailImage, dxfPrecision);
    // Set after the write, so one that throws leaves the last saved version unchanged.
    m_lastSavedVersion = version;
}

void OdDbDatabase::setSecurityParams(const OdSecurityParams& params, bool) {
    m_security = params;
}

bool OdDbDatabase::securityParams(OdSecurityParams& params) const {
    // The parameters are filled in whatever the answer. The result is true only when the
    // encryption flag is set and the password is not empty: either alone protects nothing.
    params = m_security;
    return (m_security.nFlags & OdSecurityParams::kEncryptData) != 0 && !m_security.password.isEmpty();
}

void OdDbDatabase::auditDatabase(OdDbAuditInfo* info) {
    if (!info)
        throw OdError(eNullObjectPointer);
    // A read-only database refuses opening for write, so its objects are audited for reading even
    // when errors are to be fixed.
    OdDb::OpenMode mode = info->fixErrors() && !m_readOnly ? OdDb::kForWrite : OdDb::kForRead;
    for (const OdDbObjectId& id : OdDbFileAccess::allObjects(this))
        if (OdDbObjectPtr object = id.openObject(mode))
            object->audit(info);
    // Header references to records that are gone fall back to the standard records.
    struct HeaderRef {
        // Pointers to members let one loop handle the four variables: slot selects the header
        // value, table the getter of the table that holds the fallback record.
        const char* name;
        OdDbObjectId HeaderValues::*slot;
        OdDbObjectId (OdDbDatabase::*table)() const;
        const char* standard;
    };
    const HeaderRef refs[] = {
        {"CLAYER", &HeaderValues::CLAYER, &OdDbDatabase::getLayerTableId, "0"},
        {"CELTYPE", &HeaderValues::CELTYPE, &OdDbDatabase::getLinetypeTableId, "ByLayer"},
        {"TEXTSTYLE", &HeaderValues::TEXTSTYLE, &OdDbDatabase::getTextStyleTableId, "Standard"},
        {"DIMSTYLE", &HeaderValues::DIMSTYLE, &OdDbDatabase::getDimStyleTableId, "Standard"},
    };
    for (const HeaderRef& ref : refs) {
        // A reference into m_header, so the assignment further down repairs the header itself.
        OdDbObjectId& slot = m_header.*(ref.slot);
        if (slot.isValid() && !slot.isErased())
            continue;
        // Each bad reference is counted and reported, whether or not it can be repaired.
        info->errorsFound(1);
        info->printError(OdString(ref.name), OdString("Invalid reference"), OdString("Invalid"),
                         OdString(ref.standard));
        OdDbSymbolTablePtr table = OdDbSymbolTable::cast((this->*(ref.table))().openObject());
        OdDbObjectId standard = table ? table->getAt(OdString(ref.standard)) : OdDbObjectId();
        // Repairs only when fixing was asked for and the standard record exists. An erased current
        // layer then becomes "0" and counts as fixed; without a layer "0" it stays found but not
        // fixed.
        if (info->fixErrors() && !standard.isNull()) {
            // Stored directly, so this repair sends no header variable events and leaves no undo
            // record.
            slot = standard;
            info->errorsFixed(1);
        }
    }
}
