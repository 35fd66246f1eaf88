/*
 * Drives a document through its life with a drawing: creation, attach, swap, failed attach, detach
 * and closing. AttachDatabase() is the hub: it gives the document its selection set and display
 * device and links it to the drawing's notifications, so that later edits show up as DBMOD bits,
 * posted events, printed messages and hook calls. The tests make a change on the drawing and then
 * read what the fixture's fakes recorded (output, API(), UserIO(), Frame()). Several check that
 * numRefs() is back to 1, meaning that the test's own pointer holds the last reference to the
 * drawing.
 */
#include "DocumentFixture.h"

#include "CFxCommand.h"
#include "CFxCustomEvent.h"
#include "CFxDisplayDeviceImpl.h"
#include "CFxExtendedRasterPE.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDictionary.h"
#include "OdDbLayoutManager.h"
#include "OdDbViewport.h"
#include "OdDbEntity.h"
#include "OdDbRasterImageDef.h"
#include "OdDbXrecord.h"
#include "OdEdCommandStack.h"
#include "OdRxClass.h"
#include "OdRxInit.h"

TEST_F(DocumentTest, NewDocumentHasItsPartsButNoDrawing) {
    CFxDocumentImpl* d = NewDocument();
    EXPECT_NE(d->GetDocumentWindow(), nullptr);
    EXPECT_NE(d->GetFxUserIO(), nullptr);
    EXPECT_NE(d->GetFxScriptEngine(), nullptr);
    EXPECT_NE(d->GetWorkingSelectionSet(), nullptr);
    // The selection set and the database stay null until AttachDatabase() runs, while the working
    // set above exists from the start.
    EXPECT_EQ(d->GetFxSelectionSet(), nullptr);
    EXPECT_EQ(d->GetFxDatabase(), nullptr);
    EXPECT_TRUE(d->IsValid());
    EXPECT_EQ(API(d).attached, d);
    EXPECT_EQ(odrxFindClass(OdString("CFxDocumentImpl")), d->isA());
    EXPECT_EQ(d->isA()->appName(), OdString("Moreth"));
    EXPECT_EQ(d->isA()->getClassVersion(), 29);
    // The cast starts from the CFxDocument side, so it has to find the command context base of the
    // same object; comparing addresses shows that no other object is returned.
    EXPECT_EQ(OdEdCommandContext::cast(static_cast<CFxDocument*>(d)).get(),
              static_cast<OdEdCommandContext*>(d));
    d->Uninitialize();
    EXPECT_FALSE(d->IsValid());
}

TEST_F(DocumentTest, AttachingASecondDrawingDetachesTheFirst) {
    CFxDocumentImpl* d = NewDocument();
    CFxDatabaseImplPtr first = NewDrawing();
    CFxDatabaseImplPtr second = NewDrawing();
    // Added before the attach, so this line does not count as a change when DBMOD is read below.
    const OdDbObjectId firstLine = AddLine(first.get());

    d->AttachDatabase(first.get());
    CFxSelectionSet* firstSet = d->GetFxSelectionSet();
    ASSERT_NE(firstSet, nullptr);
    ASSERT_NE(d->GetFxDisplayDevice(), nullptr);
    EXPECT_EQ(first->getDBMOD(), 0);

    d->AttachDatabase(second.get());
    EXPECT_EQ(d->GetFxDatabase(), second.get());
    EXPECT_EQ(second->getDBMOD(), 0);
    EXPECT_EQ(d->GetLISPKernel()->GetAPI(), d->GetFxAPI());
    // A second attach must not stack up listeners: were the old one left registered, this would be
    // 2.
    EXPECT_EQ(UserIO(d).reactors.size(), 1u) << "the history listens once";
    auto* device = static_cast<CFxDisplayDeviceImpl*>(d->GetFxDisplayDevice());
    EXPECT_EQ(device->GetReactors().size(), 2u);
    EXPECT_TRUE(device->HasLayout());

    // The first drawing no longer reaches the document.
    first->setDBMOD(0);
    // With the link still in place this erasure would set DBMOD to 1, as the "object erased" case
    // below does; 0 shows that the first drawing's notifications go nowhere.
    firstLine.safeOpenObject(OdDb::kForWrite)->erase();
    EXPECT_EQ(first->getDBMOD(), 0);
    EXPECT_EQ(API(d).hooks.size(), 0u);
}

TEST_F(DocumentTest, AFailingAttachLeavesTheDocumentDetachedAndUsable) {
    CFxDocumentImpl* d = NewDocument();
    CFxDatabaseImplPtr db = NewDrawing();
    // The hook throws partway through the attach, so the document has to undo the steps already
    // taken before the error reaches the caller.
    beforeMainSelectionSet = [] { throw OdError(eNotApplicable); };
    EXPECT_THROW(d->AttachDatabase(db.get()), OdError);
    EXPECT_EQ(d->GetFxDatabase(), nullptr);
    EXPECT_EQ(d->GetFxDisplayDevice(), nullptr);
    // A reference left behind by the failed attach would show here as 2 and keep the drawing alive
    // after the test drops it.
    EXPECT_EQ(db->numRefs(), 1);

    // Without this the retry would throw again. The same document and drawing are used, so
    // anything left half attached would get in its way.
    beforeMainSelectionSet = nullptr;
    d->AttachDatabase(db.get());
    EXPECT_EQ(d->GetFxDatabase(), db.get());
    EXPECT_NE(d->GetFxSelectionSet(), nullptr);
}

TEST_F(DocumentTest, AttachingNoDrawingDetachesTheOneHeld) {
    CFxDocumentImpl* d = NewDocument();
    CFxDatabaseImplPtr db = NewDrawing();
    d->AttachDatabase(db.get());
    d->AttachDatabase(nullptr);
    EXPECT_EQ(d->GetFxDatabase(), nullptr);
    EXPECT_EQ(d->GetFxDisplayDevice(), nullptr);
    EXPECT_EQ(db->numRefs(), 1);
    // Attaching the same drawing again shows that a detach leaves both sides ready for reuse.
    d->AttachDatabase(db.get());
    EXPECT_EQ(d->GetFxDatabase(), db.get());
}

// Each case makes one kind of change to an attached drawing and compares the whole DBMOD value, so
// an extra bit fails the test as much as a missing one. The viewport case expects 9, which is the
// 1 of a modified object plus an 8 that the viewport adds.
TEST_F(DocumentTest, DbmodBitsFollowTheKindOfChange) {
    struct Case {
        const char* name;
        std::function<void(CFxDatabaseImpl*, const OdDbObjectId&)> change;
        short expected;
    };
    const std::vector<Case> cases = {
        {"header variable", [](CFxDatabaseImpl* db, const OdDbObjectId&) { db->setLTSCALE(2.0); }, 4},
        {"object modified",
         [](CFxDatabaseImpl*, const OdDbObjectId& line) {
             OdDbEntityPtr o = line.safeOpenObject(OdDb::kForWrite);
             o->setColorIndex(3);
         },
         1},
        {"viewport modified",
         [](CFxDatabaseImpl* db, const OdDbObjectId&) {
             OdDbBlockTableRecordPtr paper =
                 OdDbBlockTableRecord::cast(db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite));
             const OdDbObjectId id = paper->appendOdDbEntity(OdDbViewport::createObject());
             // Dropping the pointer closes the paper space block before the viewport is opened for
             // the change under test.
             paper = nullptr;
             // Appending the viewport has already marked the drawing, so the value is cleared and
             // what follows measures the colour change alone.
             db->setDBMOD(0);
             OdDbEntity::cast(id.safeOpenObject(OdDb::kForWrite))->setColorIndex(2);
         },
         9},
        {"object erased",
         [](CFxDatabaseImpl*, const OdDbObjectId& line) { line.safeOpenObject(OdDb::kForWrite)->erase(); },
         1},
        {"object appended", [](CFxDatabaseImpl* db, const OdDbObjectId&) { AddLine(db); }, 1},
        // Undo takes the new line back, but DBMOD keeps no undo record: the drawing stays
        // marked, so closing still asks.
        {"appended, then undone back to the clean drawing",
         [](CFxDatabaseImpl* db, const OdDbObjectId&) {
             // The line lies between two record starts, which gives undo() one record holding just
             // the append.
             db->startUndoRecord();
             AddLine(db);
             db->startUndoRecord();
             db->undo();
         },
         1},
    };
    for (const Case& c : cases) {
        // A new document and drawing per case keep bits from one case out of the next. The line is
        // added before the attach, so it starts out as unmodified content.
        CFxDocumentImpl* d = NewDocument();
        CFxDatabaseImplPtr db = NewDrawing();
        const OdDbObjectId line = AddLine(db.get());
        d->AttachDatabase(db.get());
        c.change(db.get(), line);
        EXPECT_EQ(db->getDBMOD(), c.expected) << c.name;
        d->Uninitialize();
    }
}

TEST_F(DocumentTest, EachCvportChangePostsOneEvent) {
    CFxDocumentImpl* d = NewDocument();
    CFxDatabaseImplPtr db = NewDrawing();
    d->AttachDatabase(db.get());
    // The notification is fired directly, with no change of value. Two firings must give two
    // posted events, so equal events are not merged.
    db->fireHeaderSysVarChanged(OdString("CVPORT"));
    db->fireHeaderSysVarChanged(OdString("CVPORT"));
    EXPECT_EQ(output.posted, (std::vector<int>{CFxCustomEvent::kSystemVariableChanged,
                                               CFxCustomEvent::kSystemVariableChanged}));
}

TEST_F(DocumentTest, LtscaleRebuildsOnlyWithRegenmodeOn) {
    CFxDocumentImpl* d = NewDocument();
    CFxDatabaseImplPtr db = NewDrawing();
    d->AttachDatabase(db.get());
    CFxDrawContext& context = Frame(d).context;
    // Taken after the attach, so that any regeneration done while attaching stays out of the
    // comparison.
    const int regenerations = context.GetRegenerateCount();

    db->setREGENMODE(0);
    // Cleared after REGENMODE is set, so that the list holds what the LTSCALE change printed and
    // nothing older.
    output.printed.clear();
    db->setLTSCALE(3.0);
    EXPECT_EQ(output.printed, std::vector<std::string>{"Rebuild queued."});
    EXPECT_EQ(context.GetRegenerateCount(), regenerations);

    db->setREGENMODE(1);
    output.printed.clear();
    // A value other than the 3.0 set above, so this is a real change and not a repeat.
    db->setLTSCALE(4.0);
    EXPECT_EQ(output.printed, std::vector<std::string>{"Rebuilding model."});
    EXPECT_EQ(context.GetRegenerateCount(), regenerations + 1);
}

TEST_F(DocumentTest, ErasingTheWalkCursorEntityResetsTheWalk) {
    CFxDocumentImpl* d = NewDocument();
    CFxDatabaseImplPtr db = NewDrawing();
    d->AttachDatabase(db.get());
    const OdDbObjectId line = AddLine(db.get());
    const OdDbObjectId other = AddLine(db.get());
    // After this change the cursor stands on line, although other was appended later.
    OdDbEntity::cast(line.safeOpenObject(OdDb::kForWrite))->setColorIndex(3);
    EXPECT_EQ(API(d).cursor, line);
    other.safeOpenObject(OdDb::kForWrite)->erase();
    EXPECT_EQ(API(d).cursor, line) << "another entity leaves the walk alone";
    line.safeOpenObject(OdDb::kForWrite)->erase();
    EXPECT_TRUE(API(d).cursor.isNull());
    // A new entity is appended (4) and, once closed, modified (1) like any other.
    EXPECT_EQ(API(d).hooks, (std::vector<int>{4, 1, 4, 1, 1, 2, 2}));
}

TEST_F(DocumentTest, IdlePromptFollowsAttach) {
    CFxDocumentImpl* d = NewDocument();
    CFxDatabaseImplPtr db = NewDrawing();
    d->AttachDatabase(db.get());
    // Stops the test here if nothing was printed, since back() on an empty vector is undefined.
    ASSERT_FALSE(output.printed.empty());
    EXPECT_EQ(output.printed.back(), "\nCommand: ");
}

TEST_F(DocumentTest, UnloadRasterImagesSkipsEntriesThatAreNoImages) {
    OdRxObjectPtr extension = OdRxObjectImpl<CFxExtendedRasterPE>::createObject();
    // The extension is registered on the class descriptor, which outlives this test, so it has to
    // be taken off again at the end.
    OdDbRasterImageDef::desc()->addX(CFxExtendedRasterPE::desc(), extension.get());
    CFxDocumentImpl* d = NewDocument();
    CFxDatabaseImplPtr db = NewDrawing();
    d->AttachDatabase(db.get());
    OdDbDictionaryPtr images = OdDbDictionary::cast(
        OdDbRasterImageDef::createImageDictionary(db.get()).safeOpenObject(OdDb::kForWrite));
    // An entry that is not an image definition: a cast to OdDbRasterImageDef gives null for it,
    // and the walk has to pass over it to deal with PHOTO.
    images->setAt(OdString("NOTE"), OdDbXrecord::createObject());
    OdDbRasterImageDefPtr definition = OdDbRasterImageDef::createObject();
    const OdDbObjectId defId = images->setAt(OdString("PHOTO"), definition);
    definition->load(false);
    // Both objects are open for writing. Dropping the pointers closes them, so that
    // UnloadRasterImages() can open them itself.
    definition = nullptr;
    images = nullptr;

    EXPECT_NO_THROW(d->UnloadRasterImages());
    EXPECT_FALSE(OdDbRasterImageDef::cast(defId.safeOpenObject())->isLoaded());
    OdDbRasterImageDef::desc()->delX(CFxExtendedRasterPE::desc());
}

namespace {
// A minimal command registered in the document's LISP group. It lives on the test's stack, so
// addRef() and release() do nothing and reference counting cannot delete it. document must be set
// before groupName() is called, because the group name is worked out from it.
class LispCommand : public OdEdCommand {
public:
    void addRef() override {}
    void release() override {}
    const OdString groupName() const override { return CFxCommand::GetLISPGroupName(document).toOdString(); }
    const OdString globalName() const override { return OdString("MYCMD"); }
    void execute(OdEdCommandContext*) override {}
    CFxDocument* document = nullptr;
};

// Makes the removal of a command fail by throwing from the notification sent before it, which is
// how the test gets an error into the closing of the document.
class RefusingRemoval : public OdEdCommandStackReactor {
public:
    void commandWillBeRemoved(OdEdCommand*) override { throw OdError(eNotApplicable); }
};
} // namespace

TEST_F(DocumentTest, ClosingSwallowsAnErrorRemovingTheLispGroupAndDetaches) {
    CFxDocumentImpl* d = NewDocument();
    CFxDatabaseImplPtr db = NewDrawing();
    d->AttachDatabase(db.get());
    // Gives the command line history an entry, so that finding it empty after closing means
    // something.
    d->AddCommandLine(CFxCommandToken("LINE", nullptr, CFxCommandToken::kUnresolved));
    LispCommand command;
    command.document = d;
    odedRegCmds()->addCommand(&command);
    RefusingRemoval refusing;
    odedRegCmds()->addReactor(&refusing);

    EXPECT_NO_THROW(d->Uninitialize());
    // The reactor goes first, because it would throw again from removeGroup(). Both it and the
    // command are locals, while the command stack outlives them and must not keep pointers to
    // them.
    odedRegCmds()->removeReactor(&refusing);
    odedRegCmds()->removeGroup(command.groupName());

    EXPECT_FALSE(d->IsValid());
    EXPECT_EQ(d->GetFxDatabase(), nullptr);
    EXPECT_EQ(db->numRefs(), 1);
    EXPECT_TRUE(d->GetRecord(CViRuvavudaHistoryImpl::kCommandLines).empty());
    EXPECT_TRUE(UserIO(d).trackers.empty()) << "main tracker and last-point marker removed";
    EXPECT_EQ(UserIO(d).releases, 1) << "the input contexts let go of the drawing";
}

// Both documents share one layout manager, so a switch is announced to all its listeners and each
// document has to tell by the database whether it is meant.
TEST_F(DocumentTest, LayoutSwitchesReachOnlyTheDocumentOfThatDrawing) {
    CFxDocumentImpl* d = NewDocument();
    CFxDocumentImpl* other = NewDocument();
    CFxDatabaseImplPtr db = NewDrawing();
    CFxDatabaseImplPtr otherDb = NewDrawing();
    d->AttachDatabase(db.get());
    other->AttachDatabase(otherDb.get());
    const OdDbObjectId line = AddLine(db.get());
    // Selected so that the switch has something to clear; the count must be 0 afterwards.
    d->GetFxSelectionSet()->Append(line, false);

    odDbLayoutManager()->setCurrentLayout(OdString("Layout1"), db.get());
    auto* device = static_cast<CFxDisplayDeviceImpl*>(d->GetFxDisplayDevice());
    EXPECT_EQ(device->GetLayoutId(), db->findLayoutNamed(OdString("Layout1")));
    EXPECT_TRUE(device->HasLayout());
    EXPECT_EQ(d->GetFxSelectionSet()->GetCount(), 0u);
    EXPECT_EQ(UserIO(d).layoutSwitches, 1);
    EXPECT_EQ(UserIO(other).layoutSwitches, 0);
    EXPECT_EQ(static_cast<CFxDisplayDeviceImpl*>(other->GetFxDisplayDevice())->GetLayoutId(),
              otherDb->currentLayoutId());
}

TEST_F(DocumentTest, TheLastReferenceTakesTheWindowAndTheDocument) {
    // Documents and windows of other tests may be counted too, so both counts are compared with
    // their values from before.
    const std::size_t live = CFxDocumentImpl::GetLiveDocumentCount();
    const int windows = FakeFrame::alive;
    CFxDocumentPtr document = CFxDocumentImpl::Create();
    EXPECT_EQ(FakeFrame::alive, windows + 1);
    // The window adds no reference of its own. If it did, the two would keep each other alive and
    // the assignment below would free neither.
    EXPECT_EQ(document->numRefs(), 1);
    document = nullptr;
    EXPECT_EQ(FakeFrame::alive, windows);
    EXPECT_EQ(CFxDocumentImpl::GetLiveDocumentCount(), live);
}
