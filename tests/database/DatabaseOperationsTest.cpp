// The drawing database's own operations: the user timer, the recorded header setters, the current
// layer and tile mode, marked objects, views by viewport, the file name and the history stacks.

#include "CFxDatabaseHistoryImpl.h"
#include "CFxFileData.h"
#include "CFxFindFileDatabaseCache.h"
#include "CFxRefEditHistory.h"
#include "CFxUCSHistory.h"
#include "DatabaseVariablesFixture.h"
#include "OdDbFileAccess.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbSymbolTables.h"

#include <functional>

namespace {
// A span of zero days plus milliseconds: 13 seconds become day 0 and 13000 ms.
OdTimeStamp kSeconds(int seconds) {
    return OdTimeStamp(0, seconds * 1000);
}

// The layer table must be open for writing to take the record. The returned id is the one the
// table gave the layer.
OdDbObjectId AddLayer(OdDbDatabase* db, const char* name, bool frozen) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(OdString(name));
    layer->setIsFrozen(frozen);
    return OdDbSymbolTable::cast(db->getLayerTableId().safeOpenObject(OdDb::kForWrite))->add(layer);
}

bool IsFrozen(const OdDbObjectId& id) {
    return OdDbLayerTableRecord::cast(id.safeOpenObject())->isFrozen();
}

class FakeView : public CFxDocumentView {
public:
    explicit FakeView(OdInt32 viewport) : m_viewport(viewport) {}
    void GetClientViewRecord(FxClientViewRecord& record) const override {
        // The caller must hand over a record whose first field is already -1, so each search
        // through a fake view checks this too.
        EXPECT_EQ(record.fields[0], -1);
        // Only the third field is filled, the one that FindViewByViewport compares.
        record.fields[2] = m_viewport;
    }

private:
    OdInt32 m_viewport;
};
} // namespace

class DatabaseOperationsTest : public DatabaseVariablesTest {
protected:
    // A drawing made while the test's clock runs, shown by the active document.
    CFxDatabaseImplPtr activeDatabase() {
        // The environment keeps plain pointers to the drawing, so the caller must hold the
        // returned pointer for as long as the environment is asked about it.
        CFxDatabaseImplPtr made = newDatabase();
        environment.active = made.get();
        environment.document = made.get();
        return made;
    }
};

TEST_F(DatabaseOperationsTest, UserTimerCountsWhileOnAndResumesAfterASwitchOff) {
    // The fixture's own drawing is made before the fake environment is installed, so a test that
    // compares creation times needs a drawing made afterwards.
    CFxDatabaseImplPtr active = activeDatabase();
    const OdTimeStamp start = environment.now;
    EXPECT_EQ(active->getTDUSRTIMER(), OdDbDate(start));

    environment.Advance(10);
    EXPECT_EQ(active->GetUserElapsedTime(), kSeconds(10));
    active->setUSRTIMER(false);
    environment.Advance(5);
    EXPECT_EQ(active->GetUserElapsedTime(), kSeconds(10)) << "frozen while off";
    active->setUSRTIMER(true);
    // Switching on moves the date to the present, so the ten seconds counted earlier must be kept
    // apart from it: 10 + 3 gives the 13 below, and the 5 seconds spent switched off do not count.
    EXPECT_EQ(active->getTDUSRTIMER(), OdDbDate(environment.now)) << "the moment of resumption";
    environment.Advance(3);
    EXPECT_EQ(active->GetUserElapsedTime(), kSeconds(13));

    environment.Advance(7);
    // Drops both the earlier ten seconds and the ten since the resumption.
    active->ResetUserTimer();
    EXPECT_EQ(active->getTDUSRTIMER(), OdDbDate(environment.now));
    EXPECT_EQ(active->GetUserElapsedTime(), kSeconds(0));
}

TEST_F(DatabaseOperationsTest, BackgroundDrawingKeepsItsTimerAndRecordsAZeroDate) {
    CFxDatabaseImplPtr background = newDatabase();
    // Another drawing is the active one, which makes the new drawing a background drawing.
    environment.active = db.get();
    // The qualified call passes by the override and reads the date stored in the header.
    const OdDbDate stored = background->OdDbDatabase::getTDUSRTIMER();
    environment.Advance(60);
    background->ResetUserTimer();
    EXPECT_EQ(background->OdDbDatabase::getTDUSRTIMER(), stored);
    // For a drawing that is not active the override answers the zero date, whatever the header
    // holds.
    EXPECT_EQ(background->getTDUSRTIMER(), OdDbDate());

    background->startUndoRecord();
    const OdDbDate newDate(OdTimeStamp(2459990, 500));
    // Setting the date works in the background too, unlike the reset above.
    EXPECT_TRUE(background->setTDUSRTIMER(newDate));
    EXPECT_EQ(background->OdDbDatabase::getTDUSRTIMER(), newDate);
    // The clock stands at day 2460000 plus 60000 ms and the new date is day 2459990 plus 500 ms,
    // so the span is 10 days and 59500 ms.
    EXPECT_EQ(background->GetUserElapsedTime(), environment.now - newDate) << "counted from the new date";
    // Opening another record closes the one that holds the change, so undo takes back exactly that
    // change.
    background->startUndoRecord();
    background->undo();
    // The recorded value is what the override answered before the change, so undo leaves the zero
    // date and not the date stored at first.
    EXPECT_EQ(background->OdDbDatabase::getTDUSRTIMER(), OdDbDate()) << "the recorded old value";
}

// Each wrapped setter records the replaced value: undo brings it back, redo the new one.
TEST_F(DatabaseOperationsTest, WrappedHeaderSettersUndoAndRedo) {
    // The drawing must be active, or TDUSRTIMER would read as the zero date both before and after
    // the change.
    environment.active = db.get();
    const OdDbDate date(OdTimeStamp(2455000, 1234));
    struct Case {
        const char* name;
        std::function<void()> set;
        // Gives the value as text, so that one loop can compare numbers, dates, points and
        // vectors.
        std::function<std::string()> read;
    };
    // The z coordinate is left out, so a case must change x or y to be seen.
    auto point = [](const OdGePoint3d& p) { return std::to_string(p.x) + "," + std::to_string(p.y); };
    auto vector = [](const OdGeVector3d& v) { return std::to_string(v.x) + "," + std::to_string(v.y); };
    auto stamp = [](const OdDbDate& d) {
        return std::to_string(d.julianDay()) + ":" + std::to_string(d.msecsPastMidnight());
    };
    // Each setter must give a value that differs from the one in a new drawing, since the loop
    // expects a change. PSTYLEMODE is flipped for that reason.
    const std::vector<Case> cases = {
        {"DWGCODEPAGE", [&] { db->setDWGCODEPAGE(CP_ANSI_1251); },
         [&] { return std::to_string(db->getDWGCODEPAGE()); }},
        {"TDUCREATE", [&] { db->setTDUCREATE(date); }, [&] { return stamp(db->getTDUCREATE()); }},
        {"TDUUPDATE", [&] { db->setTDUUPDATE(date); }, [&] { return stamp(db->getTDUUPDATE()); }},
        {"TDINDWG", [&] { db->setTDINDWG(date); }, [&] { return stamp(db->getTDINDWG()); }},
        {"TDUSRTIMER", [&] { db->setTDUSRTIMER(date); }, [&] { return stamp(db->getTDUSRTIMER()); }},
        {"PSTYLEMODE", [&] { db->setPSTYLEMODE(!db->getPSTYLEMODE()); },
         [&] { return std::to_string(db->getPSTYLEMODE()); }},
        {"PUCSORG", [&] { db->setPUCSORG(OdGePoint3d(4, 5, 6)); }, [&] { return point(db->getPUCSORG()); }},
        {"PUCSXDIR", [&] { db->setPUCSXDIR(OdGeVector3d(0, 1, 0)); },
         [&] { return vector(db->getPUCSXDIR()); }},
        {"PUCSYDIR", [&] { db->setPUCSYDIR(OdGeVector3d(-1, 0, 0)); },
         [&] { return vector(db->getPUCSYDIR()); }},
        {"UCSORG", [&] { db->setUCSORG(OdGePoint3d(7, 8, 9)); }, [&] { return point(db->getUCSORG()); }},
        {"UCSXDIR", [&] { db->setUCSXDIR(OdGeVector3d(0, 1, 0)); }, [&] { return vector(db->getUCSXDIR()); }},
        {"UCSYDIR", [&] { db->setUCSYDIR(OdGeVector3d(-1, 0, 0)); },
         [&] { return vector(db->getUCSYDIR()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a record of its own, so its undo does not touch the cases before it.
        db->startUndoRecord();
        const std::string before = c.read();
        c.set();
        const std::string after = c.read();
        EXPECT_NE(before, after);
        db->startUndoRecord();
        db->undo();
        EXPECT_EQ(c.read(), before);
        db->redo();
        EXPECT_EQ(c.read(), after);
    }
}

TEST_F(DatabaseOperationsTest, WrappedSetterRecordsEvenAnUnchangedValue) {
    db->startUndoRecord();
    // Writes the value already there. The setter must not skip it as equal, or the undo history
    // would stay empty.
    db->setUCSORG(db->getUCSORG());
    EXPECT_TRUE(db->hasUndo());
}

TEST_F(DatabaseOperationsTest, FrozenLayerIsRefusedWhileACommandOtherThanUnisolateRuns) {
    environment.active = db.get();
    const OdDbObjectId layer0 = db->getCLAYER();
    const OdDbObjectId frozen = AddLayer(db.get(), "F", true);
    // The refusal needs an active document with a running command. It raises no error: the old
    // layer stays current and a message is printed.
    environment.commandName = OdString("LAYER");
    db->setCLAYER(frozen);
    EXPECT_EQ(db->getCLAYER(), layer0);
    EXPECT_TRUE(IsFrozen(frozen));
    // The leading line feed is the one that PrintLine of the fake environment adds.
    EXPECT_EQ(environment.printed, std::vector<std::string>{"\nCannot set CLAYER to that value."});

    // Under this command the same call succeeds and also thaws the layer, so the current layer
    // does not stay frozen.
    environment.commandName = OdString("_UNISOLATELAYER");
    db->setCLAYER(frozen);
    EXPECT_EQ(db->getCLAYER(), frozen);
    EXPECT_FALSE(IsFrozen(frozen));
}

TEST_F(DatabaseOperationsTest, FrozenLayerIsAcceptedFrozenWithoutAnActiveDocument) {
    const OdDbObjectId frozen = AddLayer(db.get(), "F", true);
    // No document is active in the fixture by default, so the layer is neither refused nor thawed.
    db->setCLAYER(frozen);
    EXPECT_EQ(db->getCLAYER(), frozen);
    EXPECT_TRUE(IsFrozen(frozen));
    EXPECT_TRUE(environment.printed.empty());
}

// A drawing without a current layer takes the first thawed layer, else thaws the first layer.
TEST_F(DatabaseOperationsTest, DrawingWithoutCurrentLayerFindsOne) {
    environment.active = db.get();
    environment.commandName = OdString("LAYER");
    const OdDbObjectId layer0 = db->getCLAYER();
    // Layer 0 comes first in the table and would be chosen at once if it were thawed.
    OdDbLayerTableRecord::cast(layer0.safeOpenObject(OdDb::kForWrite))->setIsFrozen(true);
    const OdDbObjectId frozen = AddLayer(db.get(), "F", true);
    const OdDbObjectId thawed = AddLayer(db.get(), "T", false);
    // Empties the header field directly, because setCLAYER itself refuses a null id while the
    // drawing has a current layer.
    OdDbFileAccess::setHeaderId(db.get(), "CLAYER", OdDbObjectId());
    db->setCLAYER(OdDbObjectId());
    // The order is 0, F, T; the first two are frozen, so T is taken.
    EXPECT_EQ(db->getCLAYER(), thawed);

    // Now all three are frozen, so the first one, layer 0, is thawed and taken while F stays
    // frozen.
    OdDbLayerTableRecord::cast(thawed.safeOpenObject(OdDb::kForWrite))->setIsFrozen(true);
    OdDbFileAccess::setHeaderId(db.get(), "CLAYER", OdDbObjectId());
    db->setCLAYER(OdDbObjectId());
    EXPECT_EQ(db->getCLAYER(), layer0);
    EXPECT_FALSE(IsFrozen(layer0));
    EXPECT_TRUE(IsFrozen(frozen));
    EXPECT_TRUE(environment.printed.empty());
}

TEST_F(DatabaseOperationsTest, CurrentLayerMustBeALayer) {
    // The id belongs to an existing object that is a table and not a layer record.
    EXPECT_EQ(FxErrorOf([&] { db->setCLAYER(db->getLayerTableId()); }), eNotThatKindOfClass);
    EXPECT_EQ(FxErrorOf([&] { db->setCLAYER(OdDbObjectId()); }), eInvalidInput) << "left to the SDK";
}

TEST_F(DatabaseOperationsTest, TileModeSwitchesByActivatingALayout) {
    ASSERT_TRUE(db->getTILEMODE());
    // Setting the mode it already has changes nothing.
    db->setTILEMODE(true);
    EXPECT_TRUE(db->getTILEMODE());
    db->setTILEMODE(false);
    EXPECT_FALSE(db->getTILEMODE());
    // Leaving tile mode makes the first paper layout current, and returning makes Model current
    // again.
    OdDbLayoutPtr layout = OdDbLayout::cast(db->currentLayoutId().safeOpenObject());
    EXPECT_EQ(layout->getLayoutName(), OdString("Layout1"));
    db->setTILEMODE(true);
    EXPECT_TRUE(db->getTILEMODE());
    EXPECT_EQ(db->currentLayoutId(), db->findLayoutNamed(OdString("Model")));
}

TEST_F(DatabaseOperationsTest, MarkedObjectsAreASetAndEveryCallAnswersRtnorm) {
    const OdDbObjectId a = db->getLayerTableId(), b = db->getBlockTableId();
    // 5100 is the value of RTNORM. Marking twice keeps one entry, and unmarking an object that was
    // never marked is no error.
    EXPECT_EQ(db->SetObjectMarked(a, true), 5100);
    EXPECT_EQ(db->SetObjectMarked(a, true), 5100);
    EXPECT_EQ(db->SetObjectMarked(b, false), 5100);
    EXPECT_EQ(db->GetMarkedObjects(), std::set<OdDbObjectId>{a});
    EXPECT_EQ(db->SetObjectMarked(a, false), 5100);
    EXPECT_TRUE(db->GetMarkedObjects().empty());
}

TEST_F(DatabaseOperationsTest, FindViewByViewportComparesTheThirdField) {
    // Two views share viewport 7, so the search must answer the first of them in the order of the
    // list.
    FakeView first(3), second(7), third(7);
    environment.views = {&first, &second, &third};
    // The fake hands out its views only for the drawing set as its document, so the list is empty
    // here.
    EXPECT_EQ(db->FindViewByViewport(7), nullptr) << "no document shows the drawing";
    environment.document = db.get();
    EXPECT_EQ(db->FindViewByViewport(7), &second);
    EXPECT_EQ(db->FindViewByViewport(4), nullptr);
}

TEST_F(DatabaseOperationsTest, FileNameComesFromTheFileRecordFirst) {
    db->setFilename(OdString("/sdk/name.dwg"));
    // The SDK's name shows only while the file record has no name of its own.
    EXPECT_EQ(db->getFilename(), OdString("/sdk/name.dwg"));
    db->GetFileData()->SetFilename(CFxString(u"/own/name.dwg"));
    EXPECT_EQ(db->getFilename(), OdString("/own/name.dwg"));
}

TEST_F(DatabaseOperationsTest, StoreLastPointWritesNoRecord) {
    db->startUndoRecord();
    // Unlike the wrapped setters, this changes the variable and leaves the undo history empty.
    EXPECT_TRUE(db->StoreLastPoint(OdGePoint3d(1, 2, 3)));
    EXPECT_EQ(db->getLASTPOINT(), OdGePoint3d(1, 2, 3));
    EXPECT_FALSE(db->hasUndo());
}

TEST_F(DatabaseOperationsTest, FreshDrawingHasItsFiveStacks) {
    CFxDatabaseHistory* history = db->GetDatabaseHistory();
    EXPECT_NE(dynamic_cast<CFxUCSHistory*>(history->GetHistory(CFxString(u"CCS"))), nullptr);
    auto* refEdit = dynamic_cast<CFxRefEditHistory*>(history->GetHistory(CFxString(u"REFEDIT")));
    ASSERT_NE(refEdit, nullptr);
    EXPECT_EQ(refEdit->GetDatabase(), db.get());
    auto* refEditUndo =
        dynamic_cast<CFxRefEditHistoryForUndo*>(history->GetHistory(CFxString(u"REFEDITUNDO")));
    ASSERT_NE(refEditUndo, nullptr);
    // The undo variant is not tied to a drawing, unlike the stack under REFEDIT.
    EXPECT_EQ(refEditUndo->GetDatabase(), nullptr);
    EXPECT_NE(dynamic_cast<CFxFindFileDatabaseCache*>(history->GetHistory(CFxString(u"FINDFILEDATA"))),
              nullptr);
    EXPECT_NE(history->GetHistory(CFxString(u"LASTDIM")), nullptr);
    EXPECT_EQ(history->GetHistory(CFxString(u"refedit")), nullptr) << "names are case-sensitive";
    EXPECT_EQ(history->GetHistory(CFxString(u"NONE")), nullptr);
}

TEST_F(DatabaseOperationsTest, ReplacedStackSurvivesAndRegisteredStackDiesWithTheDrawing) {
    struct Watched : CFxRefEditHistoryForUndo {
        // Holds a reference to the flag, so the flag must outlive the drawing that owns this
        // stack; it is declared first for that reason.
        explicit Watched(bool& gone) : gone(gone) {}
        ~Watched() override { gone = true; }
        bool& gone;
    };
    bool gone = false;
    CFxDatabaseImplPtr drawing = newDatabase();
    CFxDatabaseHistory* history = drawing->GetDatabaseHistory();
    // SetHistory does not delete the stack it replaces, so the test takes ownership of it here.
    std::unique_ptr<CFxRefEditHistory> former(
        dynamic_cast<CFxRefEditHistory*>(history->GetHistory(CFxString(u"REFEDIT"))));
    ASSERT_EQ(former->GetDatabase(), drawing.get());
    // The drawing owns the registered stack from here on and deletes it when it dies.
    history->SetHistory(CFxString(u"REFEDIT"), new Watched(gone));
    EXPECT_NE(history->GetHistory(CFxString(u"REFEDIT")), former.get());
    // Lets go of the last reference, which destroys the drawing.
    drawing = CFxDatabaseImplPtr();
    // The former stack outlives the drawing, so a pointer left in it would dangle.
    EXPECT_EQ(former->GetDatabase(), nullptr) << "the former stack let go of the drawing";
    EXPECT_TRUE(gone);
    EXPECT_EQ(former->GetStackDepth(), 0) << "the former stack is still usable";
}

TEST(HistoryStacksTest, StacksCopyWhatIsPushedAndTheFindFileMemoryKeepsOneItem) {
    CFxRefEditHistoryForUndo stack;
    CFxRefEditSettings settings;
    settings.SetBaseTranslation(OdGeVector3d(1, 2, 3));
    stack.Push(settings);
    // Changes the original after the push. The entry on the stack keeps (1, 2, 3) because Push
    // made a copy.
    settings.SetBaseTranslation(OdGeVector3d(0, 0, 0));
    ASSERT_EQ(stack.GetStackDepth(), 1);
    EXPECT_EQ(stack.TopSettings()->GetBaseTranslation(), OdGeVector3d(1, 2, 3));
    stack.Pop();
    // The stack is already empty here, and popping it again must do no harm.
    stack.Pop();
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(stack.TopSettings(), nullptr);

    // The find-file memory is filled in place; pushing and popping leave it as it is.
    CFxFindFileDatabaseCache cache;
    // The one item is there from the start, so Top can be called without a push.
    EXPECT_EQ(cache.GetStackDepth(), 1);
    EXPECT_FALSE(cache.IsEmpty());
    auto& memory = static_cast<CFxFindFileDatabaseData&>(cache.Top());
    // Top answers a reference, so this writes into the stored item itself.
    memory.GetData()[CFxString(u"a.shx")] = CFxString(u"/fonts/a.shx");
    CFxFindFileDatabaseData other;
    cache.Push(other);
    // The pushed item is empty, so a size of 1 shows that it did not replace the stored one.
    EXPECT_EQ(static_cast<CFxFindFileDatabaseData&>(cache.Top()).GetData().size(), 1u);
    cache.Pop();
    EXPECT_EQ(cache.GetStackDepth(), 1);
    EXPECT_EQ(static_cast<CFxFindFileDatabaseData&>(cache.Top()).GetData().size(), 1u);
}

// Each drawing has its own units formatter, bound to it, so that values it leaves open follow the
// drawing's own unit settings.
TEST_F(DatabaseOperationsTest, UnitsFormatterFollowsItsOwnDrawing) {
    CFxDatabaseImplPtr other = newDatabase();
    ASSERT_NE(db->GetUnitsFormatter(), nullptr);
    EXPECT_NE(db->GetUnitsFormatter(), other->GetUnitsFormatter());
    EXPECT_EQ(db->GetUnitsFormatter()->GetFxDatabase(), db.get());
    // The precisions differ, so a formatter bound to the wrong drawing shows: 1.5 gives 1.50 with
    // two decimals and 1.500000 with six.
    db->setLUPREC(2);
    other->setLUPREC(6);
    CFxString text;
    EXPECT_EQ(db->GetUnitsFormatter()->RealToString(text, 1.5), 5100);
    EXPECT_EQ(text.toQString(), QString("1.50"));
    EXPECT_EQ(other->GetUnitsFormatter()->RealToString(text, 1.5), 5100);
    EXPECT_EQ(text.toQString(), QString("1.500000"));
    ASSERT_NE(db->GetRecentlyErased(), nullptr);
    EXPECT_EQ(db->GetRecentlyErased()->GetErasedObjects().size(), 0u);
}
