/*
 * Checks how drawing variables are read and written by name, against a database that the SdkDbTest
 * fixture supplies. Many tests write through setSysVar and read back through a typed getter, or
 * the other way round, so the two routes are held to the same state; refusals are compared as
 * result codes through errorOf. The values come from the header, the active viewport, the file
 * name, the current layout or an entry in the runtime's variable dictionary. Tests that touch that
 * dictionary or the editor run between odInitialize and odUninitialize, because the registry is
 * shared state that outlives a single database. Reactor tests register a log living on the stack
 * and take it off again before they end.
 */
#include "SdkDbFixture.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabaseReactor.h"
#include "OdDbDictionary.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbSymbolTables.h"
#include "OdDbViewport.h"
#include "OdDbViewportTableRecord.h"
#include "OdEditorReactor.h"
#include "OdDbSysVarMaps.h"
#include "OdRxInit.h"
#include "OdSysVarInfo.h"

namespace {
// The layer is named and given its frozen state before it joins the table. The returned id is the
// one the table assigned, which tests then compare with CLAYER.
OdDbObjectId addLayer(OdDbDatabase* db, const char* name, bool frozen = false) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(OdString(name));
    layer->setIsFrozen(frozen);
    return OdDbSymbolTable::cast(db->getLayerTableId().safeOpenObject(OdDb::kForWrite))->add(layer);
}

// The open mode applies to the viewport record alone; the table is opened with the default mode,
// since it is just asked for the active record's id.
OdDbViewportTableRecordPtr activeViewport(OdDbDatabase* db, OdDb::OpenMode mode = OdDb::kForRead) {
    OdDbViewportTablePtr table = OdDbViewportTable::cast(db->getViewportTableId().safeOpenObject());
    return OdDbViewportTableRecord::cast(table->getActiveViewportId().safeOpenObject(mode));
}

// Turns a thrown OdError into its code so that a refusal can be compared with EXPECT_EQ. A call
// that returns normally gives eOk; an exception of another type passes through and fails the test.
OdResult errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const OdError& e) {
        return e.code();
    }
    return eOk;
}
} // namespace

TEST_F(SdkDbTest, HeaderVariablesByName) {
    // Written in lower case and read back in upper case, so the lookup by name has to ignore case.
    db->setSysVar(OdString("ltscale"), OdResBuf::newRb(OdResBuf::kRtDouble, 2.5));
    EXPECT_EQ(db->getLTSCALE(), 2.5);
    EXPECT_EQ(db->getSysVar(OdString("LTSCALE"))->getDouble(), 2.5);
    db->setSysVar(OdString("LUPREC"), OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(6)));
    EXPECT_EQ(db->getLUPREC(), 6);
    db->setSysVar(OdString("USERS1"), OdResBuf::newRb(OdResBuf::kRtString, OdString("note")));
    EXPECT_EQ(db->getSysVar(OdString("USERS1"))->getString(), OdString("note"));

    // Record ids travel as record names.
    OdDbObjectId walls = addLayer(db, "Walls");
    EXPECT_EQ(db->getSysVar(OdString("CLAYER"))->getString(), OdString("0"));
    // The layer was created as "Walls"; the lower-case name must still resolve to that record's
    // id.
    db->setSysVar(OdString("CLAYER"), OdResBuf::newRb(OdResBuf::kRtString, OdString("walls")));
    EXPECT_EQ(db->getCLAYER(), walls);

    // One refused write per row. An unknown name gives eKeyNotFound, a variable that cannot be set
    // gives eNotApplicable, and a settable one offered a bad value gives eInvalidInput: a string
    // for a number, 100000 for a variable held in 16 bits, or a layer that does not exist.
    struct Bad {
        const char* name;
        OdResBufPtr value;
        OdResult expected;
    };
    const Bad bad[] = {{"NOSUCHVAR", OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(1)), eKeyNotFound},
                       {"TDCREATE", OdResBuf::newRb(OdResBuf::kRtDouble, 2450000.0), eNotApplicable},
                       {"VIEWSIZE", OdResBuf::newRb(OdResBuf::kRtDouble, 5.0), eNotApplicable},
                       {"LTSCALE", OdResBuf::newRb(OdResBuf::kRtString, OdString("big")), eInvalidInput},
                       {"LUPREC", OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(100000)), eInvalidInput},
                       {"CLAYER", OdResBuf::newRb(OdResBuf::kRtString, OdString("missing")), eInvalidInput}};
    for (const Bad& b : bad)
        EXPECT_EQ(errorOf([&] { db->setSysVar(OdString(b.name), b.value); }), b.expected) << b.name;
    EXPECT_EQ(errorOf([&] { db->getSysVar(OdString("NOSUCHVAR")); }), eKeyNotFound);
    // The refused string write must leave the 2.5 set at the start of the test.
    EXPECT_EQ(db->getLTSCALE(), 2.5);
}

TEST_F(SdkDbTest, ViewVariablesComeFromTheActiveViewport) {
    {
        // The inner block ends the write access to the viewport record before the variables are
        // read from it.
        OdDbViewportTableRecordPtr vp = activeViewport(db, OdDb::kForWrite);
        vp->setHeight(42.0);
        vp->setCenterPoint(OdGePoint2d(3.0, 4.0));
        vp->setBackClipDistance(-7.0);
        vp->setPerspectiveEnabled(true);
    }
    EXPECT_EQ(db->getSysVar(OdString("VIEWSIZE"))->getDouble(), 42.0);
    // The viewport stores a 2D centre, while the variable is a 3D point, so z is filled with 0.
    EXPECT_EQ(db->getSysVar(OdString("VIEWCTR"))->getPoint3d(), OdGePoint3d(3.0, 4.0, 0.0));
    EXPECT_EQ(db->getSysVar(OdString("BACKZ"))->getDouble(), -7.0);
    // Perspective contributes the 1. The back clip distance set above adds nothing, as a distance
    // alone does not switch clipping on.
    EXPECT_EQ(db->getSysVar(OdString("VIEWMODE"))->getInt16(), 1);
    EXPECT_EQ(db->getSysVar(OdString("CVPORT"))->getInt16(), 2);
    EXPECT_EQ(db->getSysVar(OdString("WORLDUCS"))->getInt16(), 1);

    // Both writes fall between this record start and the next, so the single undo takes them back
    // together: the grid goes off again and SNAPUNIT returns from 2,3 to 0.5,0.5.
    db->startUndoRecord();
    db->setSysVar(OdString("GRIDMODE"), OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(1)));
    db->setSysVar(OdString("SNAPUNIT"), OdResBuf::newRb(OdResBuf::kRtPoint2d, OdGePoint2d(2.0, 3.0)));
    EXPECT_TRUE(activeViewport(db)->gridEnabled());
    EXPECT_EQ(db->getSysVar(OdString("SNAPUNIT"))->getPoint2d(), OdGePoint2d(2.0, 3.0));
    db->startUndoRecord();
    db->undo();
    EXPECT_FALSE(activeViewport(db)->gridEnabled());
    EXPECT_EQ(db->getSysVar(OdString("SNAPUNIT"))->getPoint2d(), OdGePoint2d(0.5, 0.5));
    EXPECT_EQ(errorOf([&] {
                  // The isometric planes are numbered 0 to 2, which makes 3 the first value out of
                  // range.
                  db->setSysVar(OdString("SNAPISOPAIR"), OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(3)));
              }),
              eInvalidInput);
}

TEST_F(SdkDbTest, DrawingNameVariablesFollowTheFileName) {
    EXPECT_EQ(db->getSysVar(OdString("DWGTITLED"))->getInt16(), 0);
    EXPECT_EQ(db->getSysVar(OdString("DWGNAME"))->getString(), OdString("Drawing1.dwg"));
    // The path is split after its last slash. DWGPREFIX keeps that slash, so prefix and name
    // joined give the full path again.
    db->setFilename(OdString("/home/u/plans/floor.dwg"));
    EXPECT_EQ(db->getSysVar(OdString("DWGTITLED"))->getInt16(), 1);
    EXPECT_EQ(db->getSysVar(OdString("DWGNAME"))->getString(), OdString("floor.dwg"));
    EXPECT_EQ(db->getSysVar(OdString("DWGPREFIX"))->getString(), OdString("/home/u/plans/"));
}

TEST_F(SdkDbTest, CurrentLayoutSwitchesTileMode) {
    OdDbObjectId model = db->findLayoutNamed(OdString("model"));
    OdDbObjectId paper = db->findLayoutNamed(OdString("LAYOUT1"));
    // Stops here if the lookup failed, since the comparisons with this id below would mean nothing
    // for a null one.
    ASSERT_FALSE(paper.isNull());
    EXPECT_EQ(db->getSysVar(OdString("CTAB"))->getObjectId(), model);
    // CTAB is read as an object id but also accepts a layout name, and setting it switches
    // TILEMODE and the active block along with the layout.
    db->setSysVar(OdString("CTAB"), OdResBuf::newRb(OdResBuf::kRtString, OdString("Layout1")));
    EXPECT_FALSE(db->getTILEMODE());
    EXPECT_EQ(db->currentLayoutId(), paper);
    EXPECT_EQ(db->getActiveLayoutBTRId(), db->getPaperSpaceId());
    // On paper CVPORT is 1, whereas a new drawing in model space reports 2.
    EXPECT_EQ(db->getSysVar(OdString("CVPORT"))->getInt16(), 1);
    db->setCurrentLayout(model);
    EXPECT_TRUE(db->getTILEMODE());
    EXPECT_EQ(errorOf([&] { db->setCurrentLayout(OdString("Nowhere")); }), eKeyNotFound);
}

TEST_F(SdkDbTest, CurrentLayerMustBeALayerOfThisDrawing) {
    OdDbObjectId frozen = addLayer(db, "Frozen", true);
    db->setCLAYER(frozen); // the host decides about frozen layers
    EXPECT_EQ(db->getCLAYER(), frozen);
    // A valid id of this drawing, but it belongs to a block record and not to a layer.
    EXPECT_EQ(errorOf([&] { db->setCLAYER(db->getModelSpaceId()); }), eInvalidInput);
    EXPECT_EQ(errorOf([&] { db->setCLAYER(OdDbObjectId()); }), eInvalidInput);
    // The other drawing's current layer is a real layer, so this refusal rests on which database
    // owns the id.
    OdDbDatabasePtr other = services.createDatabase();
    EXPECT_EQ(errorOf([&] { db->setCLAYER(other->getCLAYER()); }), eInvalidInput);
}

namespace {
// Ignores the drawing and returns 99, a value distinct from the 9 of a new drawing, so a result
// shows which getter served the call.
OdResBufPtr fixedViewSize(const OdDbDatabase*) {
    return OdResBuf::newRb(OdResBuf::kRtDouble, 99.0);
}
} // namespace

TEST_F(SdkDbTest, InitialisedRuntimeServesVariablesThroughTheDictionary) {
    odInitialize(nullptr);
    OdRxDictionaryPtr dict = OdRxDictionary::cast(odrxSysRegistry()->getAt(OdString(ODDB_SYSVARDICT_KEY)));
    ASSERT_TRUE(dict);
    // The smart pointer holds the entry while the raw pointer cast from it is in use.
    OdRxObjectPtr entry = dict->getAt(OdString("viewsize"));
    const OdSysVarInfo* info = dynamic_cast<const OdSysVarInfo*>(entry.get());
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->getFn, nullptr);
    EXPECT_EQ(info->setFn, nullptr) << "VIEWSIZE is read-only by name";

    // A host that replaces an entry is what every by-name access then reaches.
    OdSmartPtr<OdSysVarInfo> replacement = OdRxObjectImpl<OdSysVarInfo>::createObject();
    // No setter is assigned, so the replaced variable stays read-only and the write below is still
    // answered with eNotApplicable.
    replacement->getFn = &fixedViewSize;
    dict->putAt(OdString("VIEWSIZE"), replacement);
    EXPECT_EQ(db->getSysVar(OdString("VIEWSIZE"))->getDouble(), 99.0);
    EXPECT_EQ(
        errorOf([&] { db->setSysVar(OdString("VIEWSIZE"), OdResBuf::newRb(OdResBuf::kRtDouble, 1.0)); }),
        eNotApplicable);
    odUninitialize();
    // With the runtime down the replacement is out of reach, yet the name still resolves and gives
    // the drawing's own height.
    EXPECT_EQ(db->getSysVar(OdString("VIEWSIZE"))->getDouble(), 9.0);
}

namespace {
OdResBufPtr otherViewSize(const OdDbDatabase*) {
    return OdResBuf::newRb(OdResBuf::kRtDouble, 42.0);
}

OdSmartPtr<OdSysVarInfo> viewSizeEntry(OdSysVarInfo::GetFn get) {
    OdSmartPtr<OdSysVarInfo> entry = OdRxObjectImpl<OdSysVarInfo>::createObject();
    entry->getFn = get;
    return entry;
}

double viewSizeByName(OdDbDatabase* db, const char* spelling = "VIEWSIZE") {
    return db->getSysVar(OdString(spelling))->getDouble();
}
} // namespace

// By-name calls keep what they found; every later change of the entry, the dictionary, the
// registry or the runtime is what the next call reaches.
TEST_F(SdkDbTest, ByNameAccessFollowsEveryChangeOfTheVariableDictionary) {
    odInitialize(nullptr);
    OdRxDictionaryPtr dict = OdRxDictionary::cast(odrxSysRegistry()->getAt(OdString(ODDB_SYSVARDICT_KEY)));
    ASSERT_TRUE(dict);
    // This first read gives the by-name access something to remember; the changes below then have
    // to displace it.
    EXPECT_EQ(viewSizeByName(db), 9.0);

    const OdUInt64 before = dict->changeStamp();
    dict->putAt(OdString("VIEWSIZE"), viewSizeEntry(&fixedViewSize));
    // Only a difference is asked of the stamp, not that it grows.
    EXPECT_NE(dict->changeStamp(), before);
    EXPECT_EQ(viewSizeByName(db), 99.0);

    // Changed in place, as a host rebinding an entry does.
    OdSysVarInfo* entry = dynamic_cast<OdSysVarInfo*>(dict->getAt(OdString("VIEWSIZE")).get());
    // The new getter is written straight into the entry with no call on the dictionary, so it has
    // to be picked up from the entry itself.
    entry->getFn = &otherViewSize;
    EXPECT_EQ(viewSizeByName(db), 42.0);

    // While the runtime is up a removed entry means eKeyNotFound; there is no falling back to the
    // SDK's own getter. The raw entry pointer above must not be used from here on, as the
    // dictionary has given up its reference.
    dict->remove(OdString("viewsize"));
    EXPECT_EQ(errorOf([&] { viewSizeByName(db); }), eKeyNotFound);
    dict->putAt(OdString("viewsize"), viewSizeEntry(&fixedViewSize));
    EXPECT_EQ(viewSizeByName(db, "ViewSize"), 99.0);
    EXPECT_EQ(viewSizeByName(db), 99.0);

    // Another dictionary in the registry; a fresh one has a stamp of its own.
    OdRxDictionaryPtr other = odrxCreateRxDictionary(false);
    // Equal stamps could not tell the two dictionaries apart after the swap in the registry below.
    EXPECT_NE(other->changeStamp(), dict->changeStamp());
    other->putAt(OdString("VIEWSIZE"), viewSizeEntry(&otherViewSize));
    odrxSysRegistry()->putAt(OdString(ODDB_SYSVARDICT_KEY), other);
    EXPECT_EQ(viewSizeByName(db), 42.0);
    // Putting the first dictionary back must bring back its own entry, 99, and not the 42 just
    // read from the other.
    odrxSysRegistry()->putAt(OdString(ODDB_SYSVARDICT_KEY), dict);
    EXPECT_EQ(viewSizeByName(db), 99.0);
    // Both pointers are dropped first, so the test holds no dictionary across the shutdown.
    dict.release();
    other.release();

    // A runtime started again has its own registry and the SDK's own entries.
    odUninitialize();
    EXPECT_EQ(viewSizeByName(db), 9.0);
    odInitialize(nullptr);
    EXPECT_EQ(viewSizeByName(db), 9.0);
    odUninitialize();
}

namespace {
// Maps CTAB between layout names and ids, through the drawing's layout dictionary.
void mapLayouts(const OdDbDatabase* db, OdResBuf* value, int direction) {
    // The direction is handed on unchanged: 0 turns an id into a name, 1 turns a name into an id.
    map_type_DICT_ITEM_ID(const_cast<OdDbDatabase*>(db)->getLayoutDictionaryId(), value, direction);
}
} // namespace

// A value to set goes through the entry's map function into the stored form, on a copy; a value
// read stays in the stored form for the reader to map.
TEST_F(SdkDbTest, ByNameAccessAppliesTheEntrysMapFunction) {
    odInitialize(nullptr);
    OdRxDictionaryPtr dict = OdRxDictionary::cast(odrxSysRegistry()->getAt(OdString(ODDB_SYSVARDICT_KEY)));
    OdSysVarInfo* ctab = dynamic_cast<OdSysVarInfo*>(dict->getAt(OdString("CTAB")).get());
    ASSERT_NE(ctab, nullptr);
    ctab->mapFn = &mapLayouts;
    // The read still yields an id although a map function is now set, so reading does not apply
    // it.
    EXPECT_EQ(db->getSysVar(OdString("CTAB"))->getObjectId(), db->findLayoutNamed(OdString("Model")));
    const OdResBufPtr name = OdResBuf::newRb(OdResBuf::kRtString, OdString("LAYOUT1"));
    db->setSysVar(OdString("CTAB"), name);
    EXPECT_EQ(db->currentLayoutId(), db->findLayoutNamed(OdString("Layout1")));
    // Had the mapping worked on the caller's value, this would now hold an object id instead of
    // the name.
    EXPECT_EQ(name->getString(), OdString("LAYOUT1"));
    // The entry lets go of the test's function while the runtime, and with it the raw pointer, is
    // still there.
    ctab->mapFn = nullptr;
    odUninitialize();
}

TEST_F(SdkDbTest, DictionaryItemsMapBetweenNamesAndIds) {
    const OdDbObjectId layouts = db->getLayoutDictionaryId();
    const OdDbObjectId model = db->findLayoutNamed(OdString("Model"));
    OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtEntName);
    value->setObjectId(model);
    map_type_DICT_ITEM_ID(layouts, value, 0);
    EXPECT_EQ(value->restype(), OdResBuf::kRtString);
    EXPECT_EQ(value->getString(), OdString("Model"));
    map_type_DICT_ITEM_ID(layouts, value, 0);
    EXPECT_EQ(value->getString(), OdString("Model")) << "a name read again stays that name";
    map_type_DICT_ITEM_ID(layouts, value, 1);
    EXPECT_EQ(value->restype(), OdResBuf::kRtEntName);
    EXPECT_EQ(value->getObjectId(), model);

    // Unknown values stay as they are, or take the default's form when one is given.
    const OdString fallback("Layout1");
    OdResBufPtr unknown = OdResBuf::newRb(OdResBuf::kRtString, OdString("Nowhere"));
    map_type_DICT_ITEM_ID(layouts, unknown, 1);
    EXPECT_EQ(unknown->getString(), OdString("Nowhere"));
    map_type_DICT_ITEM_ID(layouts, unknown, 1, &fallback);
    EXPECT_EQ(unknown->getObjectId(), db->findLayoutNamed(fallback));
    OdResBufPtr stranger = OdResBuf::newRb(OdResBuf::kRtEntName);
    // The model space block is an object of this drawing but no item of the layout dictionary, so
    // no name can be found for it.
    stranger->setObjectId(db->getModelSpaceId());
    map_type_DICT_ITEM_ID(layouts, stranger, 0);
    EXPECT_EQ(stranger->getObjectId(), db->getModelSpaceId());
    map_type_DICT_ITEM_ID(layouts, stranger, 0, &fallback);
    EXPECT_EQ(stranger->getString(), fallback);
    // The value holds an id at this point, which direction 0 would turn into "Model" if there were
    // a dictionary to search.
    map_type_DICT_ITEM_ID(OdDbObjectId(), value, 0);
    EXPECT_EQ(value->getObjectId(), model) << "without a dictionary nothing changes";
}

TEST_F(SdkDbTest, DimfitIsAHeaderVariableThatUndoes) {
    EXPECT_EQ(db->dimfit(), 3);
    db->startUndoRecord();
    db->setDimfit(5);
    EXPECT_EQ(db->dimfit(), 5);
    // The accepted range is 0 to 5: the 5 above is taken, while 6 and -1 lie one step outside it
    // and leave the 5 in place.
    EXPECT_EQ(errorOf([&] { db->setDimfit(6); }), eInvalidInput);
    EXPECT_EQ(errorOf([&] { db->setDimfit(-1); }), eInvalidInput);
    EXPECT_EQ(db->dimfit(), 5);
    db->startUndoRecord();
    db->undo();
    EXPECT_EQ(db->dimfit(), 3);
}

TEST_F(SdkDbTest, EveryViewDerivedVariableHasAGetterAndTheRightAccess) {
    const char* readWrite[] = {"CTAB",       "CPLOTSTYLE", "CVPORT",      "GRIDMODE", "GRIDUNIT",
                               "SNAPANG",    "SNAPBASE",   "SNAPISOPAIR", "SNAPMODE", "SNAPSTYL",
                               "SNAPUNIT",   "UCSFOLLOW",  "UCSICON",     "UCSVP",    "PERSPECTIVE",
                               "IMAGEFRAME", "OLEFRAME"};
    const char* readOnly[] = {"BACKZ",       "DWGNAME",   "DWGPREFIX", "DWGTITLED", "FRONTZ",
                              "SYSCODEPAGE", "TARGET",    "VIEWCTR",   "VIEWDIR",   "VIEWMODE",
                              "VIEWSIZE",    "VIEWTWIST", "WORLDUCS",  "LOGINNAME", "DATE"};
    for (const char* name : readWrite) {
        OdResBufPtr value = db->getSysVar(OdString(name));
        ASSERT_TRUE(value) << name;
        // For CTAB the value read is an object id, so its setter has to take ids as well as the
        // layout names used elsewhere.
        EXPECT_NO_THROW(db->setSysVar(OdString(name), value)) << name; // its own value back
    }
    for (const char* name : readOnly) {
        OdResBufPtr value = db->getSysVar(OdString(name));
        ASSERT_TRUE(value) << name;
        // The value offered is the one just read, so its type and range are right and the refusal
        // can come only from the variable's access.
        EXPECT_EQ(errorOf([&] { db->setSysVar(OdString(name), value); }), eNotApplicable) << name;
    }
}

namespace {
// Hears variable changes as "<who> <will|changed> <name>".
class VariableLog : public OdEditorReactor, public OdDbDatabaseReactor {
public:
    void sysVarWillChange(OdDbDatabase* d, const OdString& name) override { log("editor will", d, name); }
    void sysVarChanged(OdDbDatabase* d, const OdString& name) override { log("editor changed", d, name); }
    void headerSysVarWillChange(const OdDbDatabase* d, const OdString& name) override {
        log("drawing will", d, name);
    }
    void headerSysVarChanged(const OdDbDatabase* d, const OdString& name) override {
        log("drawing changed", d, name);
    }
    // The log is a local object of the test, so reference counting must not delete it. One pair of
    // empty overrides answers for both reactor bases.
    void addRef() override {}
    void release() override {}

    // The drawing the notifications should name; one for a different drawing is marked in the text
    // and so fails the comparison.
    const OdDbDatabase* expected = nullptr;
    std::vector<std::string> heard;

private:
    void log(const char* what, const OdDbDatabase* d, const OdString& name) {
        heard.push_back(std::string(what) + " " + name.toUtf8() + (d == expected ? "" : " (other drawing)"));
    }
};
} // namespace

TEST_F(SdkDbTest, HeaderChangeReachesTheDrawingsReactorsThenTheEditors) {
    odInitialize(nullptr);
    VariableLog log;
    log.expected = db.get();
    db->addReactor(&log);
    odedEditor()->addReactor(&log);
    db->setORTHOMODE(true);
    db->setORTHOMODE(true); // unchanged: nobody hears of it
    // The order matters as well as the content: both parties hear "will" before either hears
    // "changed", and the drawing's reactors come first each time.
    EXPECT_EQ(log.heard, (std::vector<std::string>{"drawing will ORTHOMODE", "editor will ORTHOMODE",
                                                   "drawing changed ORTHOMODE", "editor changed ORTHOMODE"}));
    // Both lists were given the address of a local object, so it has to leave them before it goes
    // out of scope.
    odedEditor()->removeReactor(&log);
    db->removeReactor(&log);
    odUninitialize();
}

namespace {
// A viewport on the paper of Layout1, numbered as a file numbered it (0: not at all).
OdDbObjectId addSheetViewport(OdDbDatabase* db, OdInt16 number, bool on = true) {
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    viewport->setNumber(number);
    // A stack order of 0 is how a viewport is marked as off.
    viewport->setStackOrder(on ? 1 : 0);
    OdDbBlockTableRecordPtr paper =
        OdDbBlockTableRecord::cast(db->getPaperSpaceId().openObject(OdDb::kForWrite));
    return paper->appendOdDbEntity(viewport);
}
} // namespace

// On a sheet CVPORT names the model viewport worked in through, or 1 for the paper. Viewports a
// file left unnumbered take the next numbers after the sheet's own (the first); one that is off,
// and a number the sheet does not have, are refused and change nothing; a change is heard once.
TEST_F(SdkDbTest, CvportOnASheetChoosesAModelViewportOrThePaper) {
    // The order of appending decides the numbers: the first becomes 1, the second 2, the one that
    // is off gets none, and the fourth becomes 3.
    const OdDbObjectId own = addSheetViewport(db, 0);
    const OdDbObjectId second = addSheetViewport(db, 0);
    addSheetViewport(db, 0, false);
    const OdDbObjectId fourth = addSheetViewport(db, 0);
    db->setCurrentLayout(OdString("Layout1"));
    VariableLog log;
    log.expected = db.get();
    // Registered after the switch to Layout1, so that the log starts with the CVPORT changes.
    db->addReactor(&log);
    const auto cvport = [&] { return db->getSysVar(OdString("CVPORT"))->getInt16(); };
    const auto setCvport = [&](OdInt16 number) {
        return errorOf(
            [&] { db->setSysVar(OdString("CVPORT"), OdResBuf::newRb(OdResBuf::kRtInt16, number)); });
    };
    OdDbLayoutPtr sheet = OdDbLayout::cast(db->currentLayoutId().openObject());
    EXPECT_EQ(sheet->overallVportId(), own);
    // Gives up the open layout before the CVPORT writes below change its active viewport.
    sheet.release();
    EXPECT_EQ(cvport(), 1);
    EXPECT_EQ(setCvport(2), eOk);
    EXPECT_EQ(cvport(), 2);
    EXPECT_EQ(OdDbLayout::cast(db->currentLayoutId().openObject())->activeViewportId(), second);
    EXPECT_EQ(setCvport(3), eOk); // the third viewport is off: the fourth is numbered 3
    EXPECT_EQ(OdDbLayout::cast(db->currentLayoutId().openObject())->activeViewportId(), fourth);
    // The sheet has four viewports but just three numbers, so 4 is refused like 0, and CVPORT
    // stays at 3.
    EXPECT_EQ(setCvport(4), eInvalidInput);
    EXPECT_EQ(setCvport(0), eInvalidInput);
    EXPECT_EQ(cvport(), 3);
    EXPECT_EQ(setCvport(1), eOk);
    EXPECT_EQ(cvport(), 1);
    EXPECT_EQ(OdDbLayout::cast(db->currentLayoutId().openObject())->activeViewportId(), own);
    EXPECT_EQ(setCvport(1), eOk); // the paper again: nothing to hear
    // Three pairs for the three real changes, 1 to 2, 2 to 3 and 3 to 1; the refused numbers and
    // the repeated 1 add nothing. No editor lines appear because the log is registered with the
    // drawing alone.
    EXPECT_EQ(log.heard, (std::vector<std::string>{"drawing will CVPORT", "drawing changed CVPORT",
                                                   "drawing will CVPORT", "drawing changed CVPORT",
                                                   "drawing will CVPORT", "drawing changed CVPORT"}));
    db->removeReactor(&log);
}
