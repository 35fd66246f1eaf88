// Command undo groups and the replay of the database's own undo records: group markers, host
// variables, reference-edit records, and records that cannot or must not be applied here.

#include "CFxDatabaseHistory.h"
#include "CFxGsModel.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxRefEditHistory.h"
#include "DatabaseVariablesFixture.h"
#include "FxHostVariableAccessors.h"
#include "FxVariableUndo.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbMemoryFiler.h"
#include "OdDbSymbolTables.h"

// Sets up a drawing, db, and a host services object whose variables live outside any drawing. The
// tests change either one, take steps back and forward, and compare values, printed markers and
// what is left to redo.
class UndoReplayTest : public DatabaseVariablesTest {
protected:
    void SetUp() override {
        DatabaseVariablesTest::SetUp();
        InstallHostVariableImpls();
    }
    // REFEDITNAME as the host services read it: the name kept by the active drawing's "REFEDIT".
    OdString RefEditName() { return host.getREFEDITNAME(); }
    // The result belongs to the drawing's history. It is null when the history of that name is not
    // a reference-edit one.
    CFxRefEditHistory* stack(const char16_t* name) {
        return dynamic_cast<CFxRefEditHistory*>(db->GetDatabaseHistory()->GetHistory(CFxString(name)));
    }
    // Opening a new group closes the one the test has been filling, and undo() then takes that one
    // back. The SDK's startUndoRecord gives no command name, so it adds no "Undo ..." line to the
    // output.
    void undoStep() {
        db->startUndoRecord();
        db->undo();
    }

    OdStaticRxObject<CFxHostAppServicesImpl> host;
};

// Each command is followed by a change of HPSCALE to 2, 3, ...; one UNDO then shows which changes
// shared the last group, and which markers it held.
TEST_F(UndoReplayTest, ViewCommandsShareOneGroupUnderBit16) {
    struct Case {
        const char* name;
        short undoctl;
        std::vector<const char*> commands;
        double afterUndo;
        std::vector<std::string> printed;
    };
    // UNDOCTL 21 is 16 + 4 + 1 and 5 is 4 + 1, so the two differ only in bit 16. With zoom, LINE,
    // zoom, HPSCALE goes 1, 2, 3, 4 and one undo takes back just the last zoom's change, leaving
    // 3. When two view commands join, it goes 1, 2, 3 and the undo returns to 1.
    const std::vector<Case> cases = {
        {"zoom after zoom adds nothing", 21, {"INTELLIZOOM", "INTELLIZOOM"}, 1.0, {"\nUndo INTELLIZOOM"}},
        {"pan after zoom joins", 21, {"INTELLIZOOM", "PAN"}, 1.0, {"\nUndo PAN", "\nUndo INTELLIZOOM"}},
        {"3D mouse after pan joins",
         21,
         {"_PAN", "INTELLI3DMOUSE"},
         1.0,
         {"\nUndo INTELLI3DMOUSE", "\nUndo _PAN"}},
        {"a command between splits", 21, {"INTELLIZOOM", "LINE", "INTELLIZOOM"}, 3.0, {"\nUndo INTELLIZOOM"}},
        {"view after another command splits", 21, {"LINE", "PAN"}, 2.0, {"\nUndo PAN"}},
        {"without bit 16 each has its group", 5, {"INTELLIZOOM", "INTELLIZOOM"}, 2.0, {"\nUndo INTELLIZOOM"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db = newDatabase();
        db->setUNDOCTL(c.undoctl);
        double value = 2.0;
        for (const char* command : c.commands) {
            db->StartUndoRecord(CFxString(command));
            db->setHPSCALE(value++);
        }
        // Drops whatever was printed so far, by this case or earlier ones, so that the comparison
        // sees the undo's lines alone.
        environment.printed.clear();
        undoStep();
        EXPECT_EQ(db->getHPSCALE(), c.afterUndo);
        // Records replay newest first, so a joined group prints its later command first. The
        // repeated zoom prints one line because it wrote no second marker.
        EXPECT_EQ(environment.printed, c.printed);
    }
}

TEST_F(UndoReplayTest, ZoomAfterZoomKeepsTheLastNameAndAReplayEmptiesIt) {
    db->StartUndoRecord(CFxString(u"INTELLIZOOM"));
    db->setHPSCALE(2.0);
    db->StartUndoRecord(CFxString(u"INTELLIZOOM"));
    EXPECT_EQ(db->GetLastUndoCommandName(), CFxString(u"INTELLIZOOM"));
    undoStep();
    EXPECT_TRUE(db->GetLastUndoCommandName().isEmpty());

    // The next zoom starts a group of its own although the last command was a zoom.
    db->StartUndoRecord(CFxString(u"INTELLIZOOM"));
    db->setHPSCALE(4.0);
    db->StartUndoRecord(CFxString(u"LINE"));
    db->setHPSCALE(5.0);
    // The first undo takes LINE's change back from 5 to 4, the second takes the zoom's back from 4
    // to 1.
    undoStep();
    undoStep();
    EXPECT_EQ(db->getHPSCALE(), 1.0);
}

TEST_F(UndoReplayTest, MarkerPrintsUndoThenRedoWithTheCommandName) {
    db->StartUndoRecord(CFxString(u"CIRCLE"));
    db->setCIRCLERAD(5.0);
    undoStep();
    EXPECT_EQ(environment.printed, std::vector<std::string>{"\nUndo CIRCLE"});
    // Replaying the marker leaves a counterpart for the other direction, which prints "Redo" with
    // the same name. The further undo below shows that the redo leaves one in turn.
    db->redo();
    EXPECT_EQ(environment.printed, (std::vector<std::string>{"\nUndo CIRCLE", "\nRedo CIRCLE"}));
    EXPECT_EQ(db->getCIRCLERAD(), 5.0);
    undoStep();
    EXPECT_EQ(environment.printed.back(), "\nUndo CIRCLE");
    EXPECT_EQ(db->getCIRCLERAD(), 0.0);
}

TEST_F(UndoReplayTest, WithoutRecordingTheNameIsStillKept) {
    // 20 is 16 + 4: bit 1, which switches recording on, is clear, while grouping of view commands
    // stays on.
    db->setUNDOCTL(20);
    db->StartUndoRecord(CFxString(u"PAN"));
    EXPECT_EQ(db->GetLastUndoCommandName(), CFxString(u"PAN"));
    EXPECT_FALSE(db->hasUndo());
}

TEST_F(UndoReplayTest, ForeignClassOrLowOpcodeGoesBackToTheSdkAtTheOpcode) {
    OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew();
    // The record is laid out as in the undo stream, the opcode and then the value, and the filer
    // is rewound so that applyPartialUndo reads from the opcode.
    filer->wrInt16(4100); // CMDECHO
    CFxResBufVariant(static_cast<short>(0)).Write(filer.get());
    filer->seek(0, OdDb::kSeekFromStart);
    EXPECT_EQ(FxErrorOf([&] { db->applyPartialUndo(filer.get(), OdDbObject::desc()); }), eNotThatKindOfClass);
    // The filer must stand at the opcode again, or whoever reads the record next would start in
    // the middle of it. CMDECHO is still 1, so the 0 in the record was not applied.
    EXPECT_EQ(filer->tell(), 0u);
    EXPECT_EQ(db->getCMDECHO(), 1);
}

TEST_F(UndoReplayTest, HostVariablesOfEveryKindRoundTripThroughTheActiveDrawing) {
    // Host variables belong to no drawing, so their undo records go to the active one. Without it
    // undoStep(), which works on db, would have nothing of theirs to take back.
    environment.active = db.get();
    db->startUndoRecord();
    // The setters cover the value kinds: switch, whole number, real, text, line weight, proxy
    // image and unsigned long. Each value differs from the one the host starts with, so both
    // directions show.
    host.setUNDOZOOMPANGROUPING(true);
    host.setSAVETIME(30);
    host.setPOLARANG(0.5);
    host.setMODEMACRO(OdString("$(getvar,clayer)"));
    host.setLWDEFAULT(OdDb::kLnWt013);
    host.setPROXYSHOW(OdDb::kProxyBoundingBox);
    host.setPREVIEW_WIDTH(256UL);
    host.setLASTAPPLOADFOLDER(OdString("/apps/"));
    undoStep();
    EXPECT_FALSE(host.getUNDOZOOMPANGROUPING());
    EXPECT_EQ(host.getSAVETIME(), 0);
    EXPECT_EQ(host.getPOLARANG(), 0.0);
    EXPECT_EQ(host.getMODEMACRO(), OdString());
    EXPECT_EQ(host.getLWDEFAULT(), OdDb::LineWeight());
    EXPECT_EQ(host.getPROXYSHOW(), OdDb::ProxyImage());
    EXPECT_EQ(host.getPREVIEW_WIDTH(), 0UL);
    EXPECT_EQ(host.getLASTAPPLOADFOLDER(), OdString());
    db->redo();
    EXPECT_TRUE(host.getUNDOZOOMPANGROUPING());
    EXPECT_EQ(host.getSAVETIME(), 30);
    EXPECT_EQ(host.getPOLARANG(), 0.5);
    EXPECT_EQ(host.getMODEMACRO(), OdString("$(getvar,clayer)"));
    EXPECT_EQ(host.getLWDEFAULT(), OdDb::kLnWt013);
    EXPECT_EQ(host.getPROXYSHOW(), OdDb::kProxyBoundingBox);
    EXPECT_EQ(host.getPREVIEW_WIDTH(), 256UL);
    EXPECT_EQ(host.getLASTAPPLOADFOLDER(), OdString("/apps/"));
}

TEST_F(UndoReplayTest, HostCounterpartGoesToTheActiveDrawing) {
    CFxDatabaseImplPtr other = newDatabase();
    environment.active = db.get();
    db->startUndoRecord();
    host.setUNDOZOOMPANGROUPING(true);
    environment.active = other.get();
    // The other drawing needs an open group for the counterpart to be recorded in.
    other->startUndoRecord();
    undoStep();
    EXPECT_FALSE(host.getUNDOZOOMPANGROUPING());
    EXPECT_FALSE(db->hasRedo()) << "the counterpart went elsewhere";
    // Closes the group that received the counterpart, so that the undo below reaches it. Undoing
    // in the other drawing is what sets the variable again.
    other->startUndoRecord();
    ASSERT_TRUE(other->hasUndo());
    other->undo();
    EXPECT_TRUE(host.getUNDOZOOMPANGROUPING());
}

// Starts each test in the middle of a reference edit: one settings entry on "REFEDIT", the name
// "BLK" and one object in the working set. "REFEDITUNDO" starts empty.
class RefEditReplayTest : public UndoReplayTest {
protected:
    void SetUp() override {
        UndoReplayTest::SetUp();
        environment.document = db.get();
        environment.active = db.get();
        // Any object of the drawing that opens will do here; the layer table is always present.
        member = db->getLayerTableId();
        CFxRefEditSettings settings;
        settings.SetBlockId(db->getModelSpaceId());
        settings.SetBaseTranslation(OdGeVector3d(1, 2, 3));
        stack(u"REFEDIT")->Push(settings);
        stack(u"REFEDIT")->SetRefEditName(OdString("BLK"));
        environment.workingSet = {member};
        // Opened last, so a test's undo takes back the records it writes and not this setup.
        db->startUndoRecord();
    }
    // Writes one 4548 record: two flags, the name, the number of ids and then the ids. The replay
    // reads the fields in this order, so the count must match the ids that follow. With both flags
    // false its undo ends the edit and moves the settings to "REFEDITUNDO"; a true first flag
    // reads them from there instead.
    void writeState(bool first, bool second, const std::vector<OdDbObjectId>& ids) {
        OdDbDwgFiler* filer = BeginDatabaseUndoRecord(db.get(), 4548);
        filer->wrBool(first);
        filer->wrBool(second);
        filer->wrString(OdString("BLK"));
        filer->wrInt32(static_cast<OdInt32>(ids.size()));
        for (const OdDbObjectId& id : ids)
            filer->wrSoftPointerId(id);
    }
    // At least one redraw must have been asked for, since this takes the last entry of the list.
    const CFxGsModel::Redraw& lastRedraw() { return db->GetGsModel()->GetRedraws().back(); }

    OdDbObjectId member;
};

TEST_F(RefEditReplayTest, EndingAndResumingMovesNameSelectionAndSettings) {
    writeState(false, false, {member});
    undoStep();
    EXPECT_EQ(RefEditName(), OdString());
    EXPECT_TRUE(environment.workingSet.empty());
    EXPECT_TRUE(stack(u"REFEDIT")->IsEmpty());
    ASSERT_EQ(stack(u"REFEDITUNDO")->GetStackDepth(), 1);
    // The redraw names the block being edited, which the fixture set to model space. Ending the
    // edit clears flag 8 on it and resuming sets the flag again.
    EXPECT_EQ(lastRedraw().ids, std::vector<OdDbObjectId>{db->getModelSpaceId()});
    EXPECT_EQ(lastRedraw().set, 0);
    EXPECT_EQ(lastRedraw().clear, 8);

    db->redo();
    EXPECT_EQ(RefEditName(), OdString("BLK"));
    EXPECT_EQ(environment.workingSet, std::vector<OdDbObjectId>{member});
    ASSERT_EQ(stack(u"REFEDIT")->GetStackDepth(), 1);
    // The translation shows that the fixture's own entry came back, not a new empty one.
    EXPECT_EQ(stack(u"REFEDIT")->TopSettings()->GetBaseTranslation(), OdGeVector3d(1, 2, 3));
    EXPECT_TRUE(stack(u"REFEDITUNDO")->IsEmpty());
    EXPECT_EQ(lastRedraw().set, 8);
    EXPECT_EQ(lastRedraw().clear, 0);
}

TEST_F(RefEditReplayTest, SecondFlagNeverMovesSettings) {
    // Puts the name and the working set in the state of an ended edit but leaves the settings
    // entry, so that the replay has something to resume.
    stack(u"REFEDIT")->SetRefEditName(OdString());
    environment.workingSet.clear();
    writeState(false, true, {member});
    undoStep(); // resumes
    EXPECT_EQ(RefEditName(), OdString("BLK"));
    EXPECT_EQ(environment.workingSet, std::vector<OdDbObjectId>{member});
    db->redo(); // its counterpart ends
    EXPECT_EQ(RefEditName(), OdString());
    EXPECT_TRUE(environment.workingSet.empty());
    // The entry has stayed on "REFEDIT" through both directions; with the second flag false it
    // would have moved.
    EXPECT_EQ(stack(u"REFEDIT")->GetStackDepth(), 1);
    EXPECT_TRUE(stack(u"REFEDITUNDO")->IsEmpty());
}

TEST_F(RefEditReplayTest, WorkingSetAndBaseTranslationRoundTrip) {
    // This pointer is used across the undo and redo below. That works because records 4549 and
    // 4550 change the entry in place and leave it on its stack.
    CFxRefEditSettings* settings = stack(u"REFEDIT")->TopSettings();
    const OdDbObjectId added = db->getBlockTableId();
    // Record 4549 holds a flag, a count and the ids. With the flag false, its undo puts the ids
    // into the settings' objects, and the counterpart takes them out again.
    if (OdDbDwgFiler* filer = BeginDatabaseUndoRecord(db.get(), 4549)) {
        filer->wrBool(false);
        filer->wrInt32(1);
        filer->wrSoftPointerId(added);
    }
    if (OdDbDwgFiler* filer = BeginDatabaseUndoRecord(db.get(), 4549)) {
        filer->wrBool(true);
        // An empty list must replay too, without disturbing the records on either side of it.
        filer->wrInt32(0);
    }
    if (OdDbDwgFiler* filer = BeginDatabaseUndoRecord(db.get(), 4550))
        filer->wrVector3d(OdGeVector3d(0, 0, 9));
    undoStep();
    EXPECT_EQ(settings->GetBaseTranslation(), OdGeVector3d(0, 0, 9));
    EXPECT_EQ(settings->GetObjects(), std::vector<OdDbObjectId>{added});
    db->redo();
    EXPECT_EQ(settings->GetBaseTranslation(), OdGeVector3d(1, 2, 3)) << "the translation in force before";
    EXPECT_TRUE(settings->GetObjects().empty());
    undoStep();
    EXPECT_EQ(settings->GetObjects(), std::vector<OdDbObjectId>{added});
}

namespace {
// Adds a block to the drawing's block table and returns its id. A path makes it an external
// reference; the empty default leaves an ordinary block. The name is set before the add because
// the table files its records by name.
OdDbObjectId AddBlock(OdDbDatabase* db, const char* name, const char* path = "") {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(OdString(name));
    block->setPathName(OdString(path));
    return OdDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(block);
}
} // namespace

// For an external reference the block is looked up by name in the xref's own drawing.
TEST_F(RefEditReplayTest, XrefBlockIsFoundInTheXrefDrawing) {
    CFxDatabaseImplPtr xrefDrawing = newDatabase();
    const OdDbObjectId inXref = AddBlock(xrefDrawing.get(), "BLK");
    const OdDbObjectId xref = AddBlock(db.get(), "XR", "xr.dwg");
    // Links the reference to its drawing. That drawing is held by the local pointer above, so it
    // outlives the lookup during the undo.
    OdDbBlockTableRecord::cast(xref.safeOpenObject(OdDb::kForWrite))->setXrefDatabase(xrefDrawing.get());
    CFxRefEditSettings* settings = stack(u"REFEDIT")->TopSettings();
    settings->SetXref(true);
    settings->SetXrefBlockId(xref);
    // The blocks added above were changes to db as well. A new group keeps them out of the undo,
    // which must find the reference still in place.
    db->startUndoRecord();
    writeState(false, false, {member});
    undoStep();
    // The entry named model space before. It now holds the block called "BLK" that was found in
    // the other drawing.
    EXPECT_EQ(stack(u"REFEDITUNDO")->TopSettings()->GetBlockId(), inXref);
    EXPECT_EQ(lastRedraw().ids, std::vector<OdDbObjectId>{inXref});
}

// Without a document, a settings entry or objects that open, a record is consumed whole: the
// records around it still replay and no counterpart is left for the other direction.
TEST_F(RefEditReplayTest, RecordsThatCannotApplyAreConsumedWithoutCounterpart) {
    // HPSCALE goes 1, 2, 3 with the two unusable records between the changes. The undo gets back
    // to 1 only if both are read to their end, because the older change lies behind them.
    db->setHPSCALE(2.0);
    writeState(true, false, {member}); // reads REFEDITUNDO, which is empty
    if (OdDbDwgFiler* filer = BeginDatabaseUndoRecord(db.get(), 4549)) {
        filer->wrBool(false);
        filer->wrInt32(1);
        filer->wrSoftPointerId(OdDbObjectId()); // does not open
    }
    db->setHPSCALE(3.0);
    undoStep();
    EXPECT_EQ(db->getHPSCALE(), 1.0);
    EXPECT_EQ(RefEditName(), OdString("BLK"));
    EXPECT_EQ(stack(u"REFEDIT")->TopSettings()->GetObjects().size(), 0u);
    // Stray counterparts would replay here among the two HPSCALE changes.
    db->redo();
    EXPECT_EQ(db->getHPSCALE(), 3.0);

    environment.document = nullptr;
    db->startUndoRecord();
    writeState(false, false, {member});
    undoStep();
    // Without a document the settings entry stays where it is, and as the group held nothing else,
    // there is nothing to redo.
    EXPECT_EQ(stack(u"REFEDIT")->GetStackDepth(), 1);
    EXPECT_FALSE(db->hasRedo());
}

// A step that switched recording on in its middle: undoing it replays UNDOCTL back to "off",
// which takes effect only after the replay, so every record of the step can be redone.
TEST_F(UndoReplayTest, UndoctlReplayedInAStepTakesEffectAfterTheStep) {
    db->startUndoRecord();
    db->setCIRCLERAD(5.0);
    db->setUNDOCTL(20); // off: not recorded
    db->setUNDOCTL(21); // on again: recorded, with the old value 20
    db->setHPSCALE(3.0);
    // Replay runs HPSCALE, UNDOCTL, CIRCLERAD. If the 20 took effect at once, recording would be
    // off when CIRCLERAD is reached and its redo would be lost.
    undoStep();
    EXPECT_EQ(db->getCIRCLERAD(), 0.0);
    EXPECT_EQ(db->getHPSCALE(), 1.0);
    EXPECT_EQ(db->getUNDOCTL() & 1, 0) << "the replayed value holds after the step";
    ASSERT_TRUE(db->hasRedo());
    db->redo();
    EXPECT_EQ(db->getCIRCLERAD(), 5.0) << "the record older than UNDOCTL kept its redo";
    EXPECT_EQ(db->getHPSCALE(), 3.0);
    EXPECT_EQ(db->getUNDOCTL() & 1, 1);
}

// DIASTAT's and UNDOCTL's changes are recorded under their own ids with the value they replaced:
// taking a step back sets that variable back, and no other.
TEST_F(UndoReplayTest, DiastatAndUndoctlChangesAreTakenBackUnderTheirOwnIds) {
    // Set before the group opens, so 1 is the value the undo below has to return to.
    EXPECT_TRUE(db->setDIASTAT(1));
    db->startUndoRecord();
    EXPECT_TRUE(db->setDIASTAT(0));
    undoStep();
    EXPECT_EQ(db->getDIASTAT(), 1);
    EXPECT_EQ(db->getUNDOCTL() & 2, 0);

    db->startUndoRecord();
    // 23 is 21 with bit 2 added, so that bit alone shows whether the change was made and taken
    // back.
    EXPECT_TRUE(db->setUNDOCTL(23));
    EXPECT_EQ(db->getUNDOCTL() & 2, 2);
    undoStep();
    EXPECT_EQ(db->getUNDOCTL() & 2, 0);
    EXPECT_EQ(db->getDIASTAT(), 1);
}
