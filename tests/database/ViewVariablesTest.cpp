// The view-derived variables: the SDK's saved accessors, the fallback to the stored value, the
// drawing's name and folder, and the dictionary entries that replace the SDK's.

#include "DatabaseVariablesFixture.h"
#include "FxHostVariableAccessors.h"
#include "FxVariableBinding.h"
#include "OdDbDictionary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
// Shared by the tests that install countingSetter; each sets it to 0 before the calls it counts.
int sdkSetterCalls = 0;
// Counts the call and drops the value, so whatever else happens during a set comes from the
// database's own code.
void countingSetter(OdDbDatabase*, const OdResBuf*) {
    ++sdkSetterCalls;
}
OdResBufPtr failingGetter(const OdDbDatabase*) {
    throw OdError(eNullObjectId);
}
OdResBufPtr answersOne(const OdDbDatabase*) {
    return OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(1));
}

// Looks in the registered dictionary that by-name access uses, not in a copy, so the function
// pointers compared by the tests are the ones in effect.
OdSysVarInfoPtr entryOf(const char* name) {
    OdRxDictionaryPtr dict = OdRxDictionary::cast(odrxSysRegistry()->getAt(OdString(ODDB_SYSVARDICT_KEY)));
    return FxFindSysVarInfo(dict.get(), OdString(name));
}
} // namespace

// Two drawings are open at once and each value is set in only one of them; a value kept per
// process instead of per drawing would show up in the other.
TEST_F(DatabaseVariablesTest, SdkAccessorsServeEachDrawing) {
    CFxDatabaseImplPtr other = newDatabase();
    EXPECT_TRUE(db->setGRIDUNIT(OdGePoint2d(5.0, 5.0)));
    EXPECT_TRUE(other->setSNAPANG(0.5));
    EXPECT_EQ(db->getGRIDUNIT(), OdGePoint2d(5.0, 5.0));
    EXPECT_NE(other->getGRIDUNIT(), OdGePoint2d(5.0, 5.0));
    EXPECT_EQ(other->getSNAPANG(), 0.5);
    EXPECT_EQ(db->getSNAPANG(), 0.0);
    // By name through the program's entries, the SDK's values come back.
    EXPECT_EQ(CFxResBufVariant(other->getSysVar(OdString("SNAPANG"))).toDouble(), 0.5);
    db->setSysVar(OdString("GRIDMODE"), OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(1)));
    EXPECT_TRUE(db->getGRIDMODE());
    EXPECT_FALSE(other->getGRIDMODE());
    EXPECT_EQ(db->getCTAB(), db->currentLayoutId());
    EXPECT_GT(db->getVIEWSIZE(), 0.0);
    EXPECT_EQ(db->getCPLOTSTYLE(), OdString("ByLayer"));
    EXPECT_EQ(db->getOLEFRAME(), 2);
}

TEST_F(DatabaseVariablesTest, WithSavedSetterTheSdkDecidesAlone) {
    // The saved getter is passed back in, so reads still work and only the setter is replaced.
    FxSdkAccessorsGuard<4455> snapang(FxSavedSdkAccessors<4455>::getter, &countingSetter);
    FxSdkAccessorsGuard<4438> ctab(FxSavedSdkAccessors<4438>::getter, &countingSetter);
    std::vector<std::string> trace;
    OdStaticRxObject<FxTraceDatabaseReactor> reactor("A", trace);
    // The reactor is a stack object that reference counting does not keep alive, and the database
    // outlives this test body, so it has to be removed before the scope ends.
    db->addReactor(&reactor);
    sdkSetterCalls = 0;
    EXPECT_TRUE(db->setSNAPANG(db->getSNAPANG())); // equal, still handed on
    EXPECT_TRUE(db->setCTAB(OdDbObjectId()));      // an id that does not open: not checked
    db->removeReactor(&reactor);
    // Both calls reached the setter, even the one with an equal value. As that setter does
    // nothing, an empty trace and no undo show that the database adds no notification or undo step
    // of its own on this path.
    EXPECT_EQ(sdkSetterCalls, 2);
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(db->hasUndo());
}

TEST_F(DatabaseVariablesTest, WithoutSdkAccessorsTheStoredValueActsAsPerDrawing) {
    // With neither accessor saved, the database falls back to its own member, here m_SNAPANG, and
    // applies its own checks, notifications and undo.
    FxSdkAccessorsGuard<4455> snapang(nullptr, nullptr);
    FxSdkAccessorsGuard<4438> ctab(nullptr, nullptr);
    std::vector<std::string> trace;
    OdStaticRxObject<FxTraceDatabaseReactor> reactor("A", trace);
    db->addReactor(&reactor);

    EXPECT_EQ(db->getSNAPANG(), 0.0); // never set: value-initialised
    db->startUndoRecord();
    EXPECT_TRUE(db->setSNAPANG(1.5));
    EXPECT_EQ(db->m_SNAPANG.value, 1.5);
    EXPECT_EQ(db->getSNAPANG(), 1.5);
    EXPECT_TRUE(db->setCTAB(db->currentLayoutId()));
    EXPECT_FALSE(db->setCTAB(OdDbObjectId())); // does not open: refused
    EXPECT_EQ(db->getCTAB(), db->currentLayoutId());
    db->removeReactor(&reactor);
    // Only the first two entries are pinned: both announcements come before the change, in this
    // order.
    EXPECT_EQ(trace.front(), "A will SNAPANG");
    EXPECT_EQ(trace[1], "A SNAPANG will");

    // A new record closes the one holding the two changes, so the undo that follows takes back
    // SNAPANG 1.5 to 0.0.
    db->startUndoRecord();
    db->undo();
    EXPECT_EQ(db->getSNAPANG(), 0.0);
    // The null id it had before does not open, so the replay's setter refuses it.
    EXPECT_EQ(db->getCTAB(), db->currentLayoutId());
}

// The on/off getter turns an SDK error into "off", while VIEWSIZE lets the same error through to
// the caller, both directly and by name.
TEST_F(DatabaseVariablesTest, GridAndSnapModeReadOffWhenTheSdkFails) {
    {
        FxSdkAccessorsGuard<4448> grid(&failingGetter, nullptr);
        FxSdkAccessorsGuard<4473> viewsize(&failingGetter, nullptr);
        EXPECT_FALSE(db->getGRIDMODE());
        EXPECT_EQ(FxErrorOf([&] { db->getVIEWSIZE(); }), eNullObjectId);
        EXPECT_EQ(FxErrorOf([&] { db->getSysVar(OdString("VIEWSIZE")); }), eNullObjectId);
    }
    FxSdkAccessorsGuard<4458> snap(&answersOne, nullptr);
    EXPECT_TRUE(db->getSNAPMODE());
    // Without a saved getter the stored value serves.
    FxSdkAccessorsGuard<4448> none(nullptr, nullptr);
    // Still false although the SDK's getter answered before: what the SDK returns is not copied
    // into the stored value.
    EXPECT_FALSE(db->getGRIDMODE());
    EXPECT_TRUE(db->setGRIDMODE(true));
    EXPECT_TRUE(db->getGRIDMODE());
}

TEST_F(DatabaseVariablesTest, DrawingNameAndFolder) {
    QTemporaryDir drawings;
    ASSERT_TRUE(drawings.isValid());
    // The temporary path may run through a symbolic link. Resolving it first keeps the string
    // comparisons below from failing on two spellings of one folder.
    const QString folder = QDir(drawings.path()).canonicalPath();
    const QString expected = QDir::toNativeSeparators(folder) + QDir::separator();
    QDir(folder).mkdir("work");
    const QString file = folder + "/work/plan.dwg";
    QFile(file).open(QIODevice::WriteOnly);

    // Untitled: the profile's first drawings folder, with one trailing separator.
    db->SetTitled(false);
    EXPECT_EQ(db->getDWGPREFIX(), OdString());
    // Both entries end in a slash. The result must come from the first one and must not end in two
    // separators.
    environment.drawingsPaths = {folder + "/", folder + "/work/"};
    EXPECT_FALSE(db->getDWGTITLED());
    EXPECT_EQ(CFxString(db->getDWGPREFIX()).toQString(), expected);

    // Titled: the folder of its file; a file that is gone falls back.
    db->SetTitled(true);
    db->setFilename(CFxString(file).toOdString());
    EXPECT_EQ(CFxString(db->getDWGPREFIX()).toQString(), expected + "work" + QDir::separator());
    EXPECT_EQ(db->getDWGNAME(), OdString("plan.dwg"));
    // The prefix is worked out on each read from whether the file exists at that moment, so
    // removing it is enough to change the answer from the work folder back to the profile's.
    QFile::remove(file);
    EXPECT_EQ(CFxString(db->getDWGPREFIX()).toQString(), expected);
    EXPECT_EQ(FxErrorOf([&] {
                  db->setSysVar(OdString("DWGNAME"), OdResBuf::newRb(OdResBuf::kRtString, OdString("x")));
              }),
              eNotApplicable);
}

TEST_F(DatabaseVariablesTest, ViewVariablesHaveEntriesOfTheirOwn) {
    const OdSysVarInfoPtr viewctr = entryOf("VIEWCTR");
    ASSERT_FALSE(viewctr.isNull());
    EXPECT_EQ(viewctr->getFn, &SysVarGetter<FxSysVarRow_VIEWCTR>);
    // No setter in the entry makes the variable read-only by name, and no map function means its
    // value is shown as read.
    EXPECT_EQ(viewctr->setFn, nullptr);
    EXPECT_EQ(viewctr->mapFn, nullptr);
    EXPECT_NE(FxSavedSdkAccessors<4470>::getter, nullptr);
    EXPECT_EQ(entryOf("CTAB")->setFn, &SysVarSetter<FxSysVarRow_CTAB>);
    EXPECT_EQ(entryOf("ERRNO")->setFn, &SysVarSetter<FxSysVarRow_ERRNO>);
    EXPECT_EQ(entryOf("AREA")->setFn, nullptr);

    // Binding again keeps the SDK's functions: reads still reach the SDK.
    const OdSysVarInfo::GetFn sdkViewSize = FxSavedSdkAccessors<4473>::getter;
    BindSystemVariables();
    EXPECT_EQ(FxSavedSdkAccessors<4473>::getter, sdkViewSize);
    EXPECT_GT(db->getVIEWSIZE(), 0.0);
}

TEST_F(DatabaseVariablesTest, BindingReusesOrCreatesEntries) {
    // A dictionary of the test's own, so the registered entries the other tests rely on stay as
    // they are.
    OdRxDictionaryPtr dict = odrxCreateRxDictionary(false);
    OdSysVarInfoPtr sdkEntry = NewSysVarInfo();
    sdkEntry->setFn = &countingSetter;
    sdkEntry->mapFn = [](const OdDbDatabase*, OdResBuf*, int) {};
    dict->putAt(OdString("AREA"), sdkEntry.get());

    OdSysVarInfoPtr entry = NewSysVarInfo(); // what the caller held before is let go
    // The first argument marks the variable read-only. An entry already in the dictionary is
    // reused: the caller's pointer is switched to it and its map function is cleared.
    BindSysVar<FxSysVarRow_AREA>(true, dict, entry, CFxString(u"AREA"));
    EXPECT_EQ(entry.get(), sdkEntry.get());
    EXPECT_EQ(entry->setFn, &countingSetter); // read-only: the SDK's setter stays
    EXPECT_EQ(entry->mapFn, nullptr);
    // HPNAME has no entry in this dictionary, so one is made and added. Its two references are the
    // dictionary's and the caller's.
    BindSysVar<FxSysVarRow_HPNAME>(false, dict, entry, CFxString(u"HPNAME"));
    EXPECT_EQ(dict->getAt(OdString("HPNAME")).get(), entry.get());
    EXPECT_EQ(entry->numRefs(), 2);

    {
        // Empties the saved pair first, since functions already saved are kept on a later binding
        // and sdkBackz's would not be taken.
        FxSdkAccessorsGuard<4437> keep(nullptr, nullptr);
        OdSysVarInfoPtr sdkBackz = NewSysVarInfo();
        sdkBackz->getFn = &answersOne;
        sdkBackz->setFn = &countingSetter;
        dict->putAt(OdString("BACKZ"), sdkBackz.get());
        // Unlike BindSysVar, this puts a new entry in place of the SDK's and keeps the SDK's two
        // functions aside for the database's accessors.
        HookSysVar<FxSysVarRow_BACKZ>(true, dict, entry, CFxString(u"BACKZ"));
        EXPECT_NE(dict->getAt(OdString("BACKZ")).get(), sdkBackz.get());
        EXPECT_EQ(entry->setFn, nullptr);
        EXPECT_EQ(FxSavedSdkAccessors<4437>::getter, &answersOne);
        // Read-only by name, yet the database's setter still reaches the SDK's.
        sdkSetterCalls = 0;
        EXPECT_TRUE(db->setBACKZ(3.0));
        EXPECT_EQ(sdkSetterCalls, 1);
    }

    dict->putAt(OdString("CVPORT"), dict); // not an entry
    EXPECT_EQ(FxErrorOf([&] { BindSysVar<FxSysVarRow_CVPORT>(false, dict, entry, CFxString(u"CVPORT")); }),
              eNotThatKindOfClass);
    // The dictionary holds a reference to itself through this key; without the removal its count
    // would never reach zero.
    dict->remove(OdString("CVPORT"));
}

// The entries are shared by all databases in the process, so the program's getters and setters
// also run on a plain SDK database. They must check the class before using it as their own.
TEST_F(DatabaseVariablesTest, ByNameOnADatabaseOfAnotherClassFailsCleanly) {
    OdStaticRxObject<OdDbHostAppServices> plainServices;
    OdDbDatabasePtr plain = plainServices.createDatabase();
    EXPECT_EQ(FxErrorOf([&] { plain->getSysVar(OdString("HPNAME")); }), eNotThatKindOfClass);
    EXPECT_EQ(FxErrorOf([&] {
                  plain->setSysVar(OdString("CTAB"), OdResBuf::newRb(OdResBuf::kRtString, OdString("Model")));
              }),
              eNotThatKindOfClass);
}

namespace {
// CTAB as by-name readers show it: read, then mapped for showing.
OdString ShownCtab(OdDbDatabase* db) {
    OdResBufPtr value = db->getSysVar(OdString("CTAB"));
    // The read gives a layout id; mapping with 0 replaces it in the same buffer with the layout's
    // name.
    entryOf("CTAB")->mapFn(db, value.get(), 0);
    return value->getString();
}
} // namespace

// By name CTAB shows the current layout's name, and a layout's name switches to it; a name that
// no layout has is refused and changes nothing.
TEST_F(DatabaseVariablesTest, CurrentLayoutByNameIsTheLayoutsName) {
    EXPECT_EQ(entryOf("CTAB")->mapFn, &MapCTAB);
    EXPECT_EQ(ShownCtab(db.get()), OdString("Model"));
    // The lower-case name finds the layout, since lookup ignores case, and reading back gives the
    // layout's own spelling, "Layout1".
    db->setSysVar(OdString("CTAB"), OdResBuf::newRb(OdResBuf::kRtString, OdString("layout1")).get());
    EXPECT_EQ(db->currentLayoutId(), db->findLayoutNamed(OdString("Layout1")));
    EXPECT_EQ(ShownCtab(db.get()), OdString("Layout1"));
    EXPECT_NE(FxErrorOf([&] {
                  db->setSysVar(OdString("CTAB"),
                                OdResBuf::newRb(OdResBuf::kRtString, OdString("Nowhere")).get());
              }),
              eOk);
    EXPECT_EQ(db->currentLayoutId(), db->findLayoutNamed(OdString("Layout1")));
}

TEST_F(DatabaseVariablesTest, LayoutNamesMapToLayoutIdsBothWays) {
    const OdDbObjectId layout1 = db->findLayoutNamed(OdString("Layout1"));
    ASSERT_FALSE(layout1.isNull());
    OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtString, OdString("Layout1"));
    // Direction 1 turns a name into an id and 0 turns an id into a name, in both cases by
    // rewriting the buffer passed in.
    MapCTAB(db.get(), value.get(), 1);
    ASSERT_EQ(value->kind(), OdResBuf::kObjectId);
    EXPECT_EQ(value->getObjectId(), layout1);
    MapCTAB(db.get(), value.get(), 1);
    EXPECT_EQ(value->getObjectId(), layout1) << "an id stays an id";
    MapCTAB(db.get(), value.get(), 0);
    EXPECT_EQ(value->restype(), OdResBuf::kRtString);
    EXPECT_EQ(value->getString(), OdString("Layout1"));

    OdResBufPtr unknown = OdResBuf::newRb(OdResBuf::kRtString, OdString("Nowhere"));
    // An unknown name raises no error here and stays a string.
    MapCTAB(db.get(), unknown.get(), 1);
    EXPECT_EQ(unknown->getString(), OdString("Nowhere"));
    OdResBufPtr notALayout = OdResBuf::newRb(OdResBuf::kRtEntName);
    // Model space is a block table record, not a layout, so there is no layout name to show and
    // the id is left in place.
    notALayout->setObjectId(db->getModelSpaceId());
    MapCTAB(db.get(), notALayout.get(), 0);
    EXPECT_EQ(notALayout->getObjectId(), db->getModelSpaceId());
}

TEST_F(DatabaseVariablesTest, MappingMakesAMissingLayoutDictionary) {
    {
        // Opened in a scope of its own so that the dictionary is closed again before the lookups
        // below need it.
        OdDbDictionaryPtr named =
            OdDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite));
        named->remove(OdString("ACAD_LAYOUT"));
    }
    // Passing false asks without creating; otherwise this check would itself make the dictionary
    // that the mapping is meant to make.
    ASSERT_TRUE(db->getLayoutDictionaryId(false).isNull());
    OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtString, OdString("Layout1"));
    MapCTAB(db.get(), value.get(), 1);
    EXPECT_EQ(value->getString(), OdString("Layout1")) << "the new dictionary holds no layout";
    EXPECT_FALSE(db->getLayoutDictionaryId(false).isNull());
}
