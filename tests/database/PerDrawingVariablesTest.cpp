// The per-drawing variables: defaults, acceptance, the order of a change, undo, the hand-written
// accessors and by-name access.

#include "DatabaseVariablesFixture.h"
#include "FxVariableUndo.h"

#include <cmath>
#include <functional>
#include <utility>

namespace {
// The double closest to a full turn, used as the inclusive upper limit of HPANG; std::nextafter
// then gives the very next double, the smallest step beyond it.
const double kTwoPi = 6.283185307179586;
}

TEST_F(DatabaseVariablesTest, NewDrawingHasTheDefaultsByName) {
    struct Row {
        const char* name;
        double number;
        // When set, the row is compared as text and its number is ignored.
        const char* text;
    };
    const Row rows[] = {
        {"ERRNO", 0, nullptr},     {"CMDECHO", 1, nullptr},          {"HPDRAWORDER", 3, nullptr},
        {"HPSCALE", 1.0, nullptr}, {"DONUTID", 0.5, nullptr},        {"DONUTOD", 1.0, nullptr},
        {"UNDOCTL", 21, nullptr},  {"HANDLES", 1, nullptr},          {"WRITESTAT", 1, nullptr},
        {"HPNAME", 0, "ANSI31"},   {"LOGFILENAME", 0, "output.log"}, {"INSNAME", 0, ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OdResBufPtr rb = db->getSysVar(OdString(row.name));
        // The variant reads integer and real buffers alike as a double, so one number column
        // serves both kinds.
        CFxResBufVariant value(rb);
        if (row.text)
            EXPECT_EQ(value.toString(), OdString(row.text));
        else
            EXPECT_EQ(value.toDouble(), row.number);
    }
    EXPECT_EQ(CFxResBufVariant(db->getSysVar(OdString("LASTPOINT"))).toPoint3d(), OdGePoint3d(0.0, 0.0, 0.0));
}

TEST_F(DatabaseVariablesTest, SettersAcceptAtTheLimitsAndRefuseBeyond) {
    struct Case {
        const char* what;
        // The lambdas look up db when they are called, not when the table is built, so each case
        // acts on the drawing assigned in the loop below.
        std::function<bool()> set;
        bool accepted;
    };
    // Setting a value that is already there records no undo, and the loop expects a record for
    // each accepted case. The HPANG 0 and CIRCLERAD 0 cases therefore move to another value first
    // and then to the limit. NaN needs a case of its own because every ordered comparison with it
    // is false: a check written as "less than zero" would let it through.
    const Case cases[] = {
        {"HPANG 0", [&] { return db->setHPANG(0.0) && db->setHPANG(1.0) && db->setHPANG(0.0); }, true},
        {"HPANG 2pi", [&] { return db->setHPANG(kTwoPi); }, true},
        {"HPANG just over 2pi", [&] { return db->setHPANG(std::nextafter(kTwoPi, 7.0)); }, false},
        {"HPANG negative", [&] { return db->setHPANG(-0.1); }, false},
        {"CMDACTIVE 127", [&] { return db->setCMDACTIVE(127); }, true},
        {"CMDACTIVE 128", [&] { return db->setCMDACTIVE(128); }, false},
        {"HPDRAWORDER 4", [&] { return db->setHPDRAWORDER(4); }, true},
        {"HPDRAWORDER 5", [&] { return db->setHPDRAWORDER(5); }, false},
        {"CIRCLERAD 0", [&] { return db->setCIRCLERAD(2.0) && db->setCIRCLERAD(0.0); }, true},
        {"CIRCLERAD negative", [&] { return db->setCIRCLERAD(-1.0); }, false},
        {"DONUTID negative", [&] { return db->setDONUTID(-0.001); }, false},
        {"FILLETRAD3D NaN", [&] { return db->setFILLETRAD3D(std::nan("")); }, false},
        {"CMDECHO 2", [&] { return db->setCMDECHO(2); }, false},
        {"HPBOUND -1", [&] { return db->setHPBOUND(-1); }, false},
        {"OFFSETDIST negative has no check", [&] { return db->setOFFSETDIST(-5.0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new drawing for each case, so hasUndo() cannot report a record left by the one before.
        CFxDatabaseImplPtr fresh = newDatabase();
        db = fresh;
        EXPECT_EQ(c.set(), c.accepted);
        EXPECT_EQ(db->hasUndo(), c.accepted);
    }
    // A refused value changes nothing.
    db = newDatabase();
    EXPECT_FALSE(db->setHPDRAWORDER(5));
    EXPECT_EQ(db->getHPDRAWORDER(), 3);
}

TEST_F(DatabaseVariablesTest, OneChangeRunsInOrder) {
    std::vector<std::string> trace;
    OdStaticRxObject<FxTraceDatabaseReactor> first("A", trace), second("B", trace);
    OdStaticRxObject<FxTraceEditorReactor> editorReactor(trace);
    // Runs inside the editor's notices and adds the value and undo state of that moment to the
    // trace. This shows that both the store and the undo record fall between the "will" and the
    // "changed" notice.
    editorReactor.probe = [&] {
        return db->getHPNAME().toUtf8() + (db->hasUndo() ? " recorded" : " unrecorded");
    };
    db->addReactor(&first);
    db->addReactor(&second);
    editor()->addReactor(&editorReactor);

    EXPECT_TRUE(db->setHPNAME(OdString("NET")));
    EXPECT_TRUE(db->setHPNAME(OdString("NET")));      // unchanged: nothing happens
    // The concatenation builds another string object, so the test for "unchanged" has to compare
    // content.
    EXPECT_TRUE(db->setHPNAME(OdString("NET") + "")); // still the same text
    // The reactors are locals of this test and must leave the lists before they go out of scope.
    editor()->removeReactor(&editorReactor);
    db->removeReactor(&first);
    db->removeReactor(&second);

    // Each database reactor gets its general and its HPNAME notice together before the next
    // reactor is called, and the editor comes last in both phases. Only one change appears, as the
    // two repeated sets add nothing.
    const std::vector<std::string> expected = {"A will HPNAME",
                                               "A HPNAME will",
                                               "B will HPNAME",
                                               "B HPNAME will",
                                               "editor will HPNAME ANSI31 unrecorded",
                                               "A changed HPNAME",
                                               "A HPNAME changed",
                                               "B changed HPNAME",
                                               "B HPNAME changed",
                                               "editor changed HPNAME NET recorded"};
    EXPECT_EQ(trace, expected);
}

TEST_F(DatabaseVariablesTest, UndoAndRedoRestoreValuesSetByName) {
    db->startUndoRecord();
    db->setSysVar(OdString("HPNAME"), OdResBuf::newRb(OdResBuf::kRtString, OdString("net")));
    db->setSysVar(OdString("LASTPOINT"), OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(1.0, 2.0, 3.0)));
    db->setSysVar(OdString("HPSCALE"), OdResBuf::newRb(OdResBuf::kRtDouble, 4.0));
    // Ends the first record, so the single undo below takes back the string, the point and the
    // real together as one step.
    db->startUndoRecord();
    db->undo();
    EXPECT_EQ(db->getHPNAME(), OdString("ANSI31"));
    EXPECT_EQ(db->getLASTPOINT(), OdGePoint3d(0.0, 0.0, 0.0));
    EXPECT_EQ(db->getHPSCALE(), 1.0);
    db->redo();
    EXPECT_EQ(db->getHPNAME(), OdString("net"));
    EXPECT_EQ(db->getLASTPOINT(), OdGePoint3d(1.0, 2.0, 3.0));
    EXPECT_EQ(db->getHPSCALE(), 4.0);
}

TEST_F(DatabaseVariablesTest, ErrnoAndDbmodAreStoredWithoutNoticeOrUndo) {
    std::vector<std::string> trace;
    OdStaticRxObject<FxTraceDatabaseReactor> reactor("A", trace);
    db->addReactor(&reactor);
    db->startUndoRecord();
    EXPECT_TRUE(db->setERRNO(52));
    EXPECT_TRUE(db->setDBMOD(4));
    // The by-name route must be as quiet as the typed setter. DBMOD is set only through its typed
    // setter here, because its row has no setter by name.
    db->setSysVar(OdString("ERRNO"), OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(7)));
    db->removeReactor(&reactor);
    EXPECT_TRUE(trace.empty());
    // The record opened above is still empty: starting one does not by itself count as something
    // to undo.
    EXPECT_FALSE(db->hasUndo());
    EXPECT_EQ(db->getERRNO(), 7);
    EXPECT_EQ(db->getDBMOD(), 4);
}

TEST_F(DatabaseVariablesTest, UndoctlReflectsAndSwitchesUndoRecording) {
    // 21 is 16 + 4 + 1.
    EXPECT_EQ(db->getUNDOCTL(), 21);
    db->startUndoRecord();
    // An open undo record adds 8 on reading, so 21 becomes 29. The 8 is computed and not part of
    // what was set.
    EXPECT_EQ(db->getUNDOCTL(), 29);

    EXPECT_TRUE(db->setUNDOCTL(20)); // bit 1 clear: recording goes off before the change
    EXPECT_TRUE(db->isUndoRecordingDisabled());
    EXPECT_EQ(db->undoFiler(), nullptr);
    // 20 + 8: the open record still shows in the value although recording is off.
    EXPECT_EQ(db->getUNDOCTL(), 28);
    EXPECT_TRUE(db->setHPNAME(OdString("SOLID")));
    // With recording off the set still succeeds, but it leaves nothing to undo.
    EXPECT_FALSE(db->hasUndo());

    // 5 is 4 + 1, so bit 1 is set again.
    EXPECT_TRUE(db->setUNDOCTL(5)); // back on first, so this change is recorded
    EXPECT_FALSE(db->isUndoRecordingDisabled());
    EXPECT_TRUE(db->hasUndo());
    EXPECT_EQ(db->getUNDOCTL(), 13); // bit 16 is the stored one, now clear
    // By name the variable cannot be set at all, not even to its default value, so switching
    // recording is left to the typed setter.
    EXPECT_EQ(FxErrorOf([&] {
                  db->setSysVar(OdString("UNDOCTL"), OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(21)));
              }),
              eNotApplicable);
}

TEST_F(DatabaseVariablesTest, ComputedVariablesFollowTheDocument) {
    EXPECT_TRUE(db->setCMDACTIVE(4)); // stored, but the read is computed
    // Without a document the computed reads fall back to 0 or an empty text, whatever was stored.
    EXPECT_EQ(db->getCMDACTIVE(), 0);
    EXPECT_EQ(db->getCMDNAMES(), OdString());
    EXPECT_EQ(db->getPREVCMD(), OdString());
    EXPECT_EQ(db->getOPENFORMATVERSION(), 0);

    // From here on the drawing has a document, and the same getters answer from it without any
    // further set on the drawing.
    environment.document = db.get();
    environment.activity = 1 | 32;
    // 1 | 32 is 33; the 4 stored at the start does not show up in it.
    EXPECT_EQ(db->getCMDACTIVE(), 33);
    EXPECT_EQ(CFxResBufVariant(db->getSysVar(OdString("CMDNAMES"))).toString(), OdString("LINE'ZOOM"));
    EXPECT_EQ(db->getPREVCMD(), OdString("_LINE 0,0"));
    EXPECT_EQ(db->getOPENFORMATVERSION(), 27);
}

TEST_F(DatabaseVariablesTest, DiastatZeroStopsCommandRepeatOfItsDocumentOnly) {
    CFxDatabaseImplPtr other = newDatabase();
    environment.document = db.get();
    EXPECT_TRUE(db->setDIASTAT(0)); // already 0: still clears
    EXPECT_TRUE(db->setDIASTAT(1));
    // The environment's document belongs to db, so the same set on another drawing must clear
    // nothing.
    EXPECT_TRUE(other->setDIASTAT(0));
    // Three sets have run and only the first counts: the second sets 1 and the third is for
    // another drawing. The assertion stops the test here on a wrong size, because the next line
    // reads element 0.
    ASSERT_EQ(environment.cleared.size(), 1u);
    EXPECT_EQ(environment.cleared[0], db.get());
    EXPECT_TRUE(db->setDIASTAT(0));
    // The second clearing comes from the set to 0 just above.
    EXPECT_EQ(environment.cleared.size(), 2u);
    EXPECT_EQ(db->getDIASTAT(), 0);
}

TEST_F(DatabaseVariablesTest, ByNameReadOnlyRowsHaveNoSetterAndDrawingsAreApart) {
    // DBMOD and DIASTAT do have typed setters, so the refusal concerns access by name only. The
    // value passed is irrelevant, as there is no setter to take it.
    for (const char* name : {"AREA", "CMDNAMES", "DBMOD", "VSMAX", "DIASTAT"})
        EXPECT_EQ(FxErrorOf([&] {
                      db->setSysVar(OdString(name), OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(1)));
                  }),
                  eNotApplicable)
            << name;

    CFxDatabaseImplPtr other = newDatabase();
    // The lower-case spelling must find the same row, since names are looked up without regard to
    // case.
    db->setSysVar(OdString("circlerad"), OdResBuf::newRb(OdResBuf::kRtDouble, 2.5));
    EXPECT_EQ(CFxResBufVariant(db->getSysVar(OdString("CIRCLERAD"))).toDouble(), 2.5);
    // The other drawing keeps its 0.0: the row is shared, but the value is stored for each
    // drawing.
    EXPECT_EQ(CFxResBufVariant(other->getSysVar(OdString("CIRCLERAD"))).toDouble(), 0.0);
    // A refused value by name returns normally and changes nothing.
    db->setSysVar(OdString("CIRCLERAD"), OdResBuf::newRb(OdResBuf::kRtDouble, -1.0));
    EXPECT_EQ(db->getCIRCLERAD(), 2.5);
    // A buffer that does not hold a number is refused rather than taken as zero.
    EXPECT_EQ(FxErrorOf([&] {
                  db->setSysVar(OdString("CMDECHO"), OdResBuf::newRb(OdResBuf::kRtString, OdString("x")));
              }),
              eInvalidInput);
    EXPECT_EQ(db->getCMDECHO(), 1);
}

TEST_F(DatabaseVariablesTest, HeaderVariablesGoThroughTheSdk) {
    EXPECT_TRUE(db->setUSERS3(OdString("note")));
    EXPECT_EQ(db->getUSERS3(), OdString("note"));
    // Reading through the SDK's own class must give the text that the typed setter stored.
    EXPECT_EQ(static_cast<OdDbDatabase*>(db.get())->getUSERS3(), OdString("note"));
    EXPECT_TRUE(db->setBINDTYPE(1));
    EXPECT_EQ(db->getBINDTYPE(), 1);
}

TEST_F(DatabaseVariablesTest, QueryXAnswersTheDatabaseItself) {
    const long before = db->numRefs();
    // queryX returns a raw pointer that already carries a reference for the caller. That is why
    // the count rises by one and release() has to follow.
    OdRxObject* self = db->queryX(CFxDatabaseImpl::desc());
    EXPECT_EQ(self, db.get());
    EXPECT_EQ(db->numRefs(), before + 1);
    self->release();
    // cast() returns a smart pointer, which gives its reference back by itself at the end of the
    // statement.
    EXPECT_TRUE(CFxDatabase::cast(db.get()).get() == db.get());
    EXPECT_EQ(db->isA(), CFxDatabaseImpl::desc());
    // A class the object does not belong to gives null, with no reference to release.
    EXPECT_EQ(db->queryX(OdDbDatabaseReactor::desc()), nullptr);
}

TEST_F(DatabaseVariablesTest, ReplayLeavesOtherRecordsToTheSdkAndIgnoresUnknownOpcodes) {
    db->startUndoRecord();
    db->setLTSCALE(2.5); // the SDK's own header record
    EXPECT_TRUE(db->setHPNAME(OdString("DOTS")));
    // The payload is written only if a filer comes back. Replay has no row for this opcode, so it
    // must pass over the record without disturbing those around it.
    if (OdDbDwgFiler* filer = BeginDatabaseUndoRecord(db.get(), 4470)) // VIEWCTR: no replay row
        CFxResBufVariant(OdGePoint3d(1.0, 1.0, 0.0)).Write(filer);
    // A second unknown opcode, this time with no data after it.
    BeginDatabaseUndoRecord(db.get(), 4096);
    db->startUndoRecord();
    // One step now mixes an SDK record, a known variable and two unknown opcodes; undo and redo
    // must both get through it and restore the two values.
    db->undo();
    EXPECT_EQ(db->getLTSCALE(), 1.0);
    EXPECT_EQ(db->getHPNAME(), OdString("ANSI31"));
    db->redo();
    EXPECT_EQ(db->getLTSCALE(), 2.5);
    EXPECT_EQ(db->getHPNAME(), OdString("DOTS"));
}

TEST_F(DatabaseVariablesTest, AReactorRemovedDuringTheWalkIsNotCalled) {
    std::vector<std::string> trace;
    OdStaticRxObject<FxTraceDatabaseReactor> second("B", trace);
    // Takes another reactor off the list while the notices are being sent. The walk must cope with
    // the list changing under it and must not call an entry that is gone.
    struct Remover : FxTraceDatabaseReactor {
        Remover(std::vector<std::string>& trace, CFxDatabaseImpl* db, CFxDatabaseReactor* victim)
            : FxTraceDatabaseReactor("A", trace), db(db), victim(victim) {}
        void headerSysVar_HPNAME_WillChange(const OdDbDatabase* d) override {
            FxTraceDatabaseReactor::headerSysVar_HPNAME_WillChange(d);
            db->removeReactor(victim);
        }
        CFxDatabaseImpl* db;
        CFxDatabaseReactor* victim;
    };
    OdStaticRxObject<Remover> first(trace, db.get(), &second);
    db->addReactor(&first);
    db->addReactor(&second);
    EXPECT_TRUE(db->setHPNAME(OdString("EARTH")));
    // Only the first needs removing, as it has already removed the second during the change.
    db->removeReactor(&first);
    // No entry from B, neither in the round where it was removed nor in the "changed" round.
    const std::vector<std::string> expected = {"A will HPNAME", "A HPNAME will", "A changed HPNAME",
                                               "A HPNAME changed"};
    EXPECT_EQ(trace, expected);
}

TEST_F(DatabaseVariablesTest, AnEditorOfAnotherClassStopsTheChangeBeforeTheStore) {
    // An editor by its SDK type but not the application's own class, so a change cannot be
    // announced through it.
    struct OtherEditor : OdEditor {
        void addReactor(OdRxEventReactor*) override {}
        void removeReactor(OdRxEventReactor*) override {}
    };
    // Both routes must fail in the same way, which shows that the by-name set does not pass around
    // the editor check.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"setter", [&] { db->setHPNAME(OdString("GRAVEL")); }},
        {"by name",
         [&] {
             db->setSysVar(OdString("HPNAME"), OdResBuf::newRb(OdResBuf::kRtString, OdString("GRAVEL")));
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.first);
        std::vector<std::string> trace;
        OdStaticRxObject<FxTraceDatabaseReactor> reactor("A", trace);
        db->addReactor(&reactor);
        // Held by a smart pointer so that the real editor survives being replaced in the registry
        // and can be put back.
        OdRxObjectPtr real = odrxSysRegistry()->getAt(OdString("OdEditor"));
        OdStaticRxObject<OtherEditor> other;
        odrxSysRegistry()->putAt(OdString("OdEditor"), &other);
        // FxErrorOf turns the raised error into a result, so the next line still runs. It has to,
        // because other lives on the stack and must not stay registered after this pass.
        const OdResult result = FxErrorOf(way.second);
        odrxSysRegistry()->putAt(OdString("OdEditor"), real.get());
        db->removeReactor(&reactor);
        EXPECT_EQ(result, eNotThatKindOfClass);
        EXPECT_EQ(db->getHPNAME(), OdString("ANSI31"));
        EXPECT_FALSE(db->hasUndo());
        EXPECT_TRUE(trace.empty()) << "nobody hears of a change that cannot run";
    }
}

// A reactor that raises while the change is announced stops it: the old value stays, nothing is
// recorded, the reactors after it hear nothing, and the error reaches the caller, also by name.
TEST_F(DatabaseVariablesTest, AReactorThatRaisesBeforeTheStoreKeepsTheOldValue) {
    // Writes its trace entry first and raises afterwards, so the trace proves that the notice
    // arrived.
    struct Raising : FxTraceDatabaseReactor {
        using FxTraceDatabaseReactor::FxTraceDatabaseReactor;
        void headerSysVar_HPNAME_WillChange(const OdDbDatabase* d) override {
            FxTraceDatabaseReactor::headerSysVar_HPNAME_WillChange(d);
            throw OdError(eLockViolation);
        }
    };
    std::vector<std::string> trace;
    OdStaticRxObject<Raising> first("A", trace);
    OdStaticRxObject<FxTraceDatabaseReactor> second("B", trace);
    db->addReactor(&first);
    db->addReactor(&second);
    EXPECT_EQ(FxErrorOf([&] { db->setHPNAME(OdString("SAND")); }), eLockViolation);
    // The by-name route must pass the reactor's own error code on unchanged.
    EXPECT_EQ(FxErrorOf([&] {
                  db->setSysVar(OdString("HPNAME"), OdResBuf::newRb(OdResBuf::kRtString, OdString("SAND")));
              }),
              eLockViolation);
    db->removeReactor(&first);
    db->removeReactor(&second);
    EXPECT_EQ(db->getHPNAME(), OdString("ANSI31"));
    EXPECT_FALSE(db->hasUndo());
    // Two attempts give two pairs from A. B is listed after it and is not reached, and no
    // "changed" notice follows.
    const std::vector<std::string> expected = {"A will HPNAME", "A HPNAME will", "A will HPNAME",
                                               "A HPNAME will"};
    EXPECT_EQ(trace, expected);
}

// A reactor added twice is listed once and hears each change once; removed, it hears nothing.
TEST_F(DatabaseVariablesTest, AReactorAddedTwiceHearsAChangeOnce) {
    std::vector<std::string> trace;
    OdStaticRxObject<FxTraceDatabaseReactor> reactor("A", trace);
    db->addReactor(&reactor);
    db->addReactor(&reactor);
    EXPECT_TRUE(db->setHPNAME(OdString("DOTS")));
    // A single removal is enough after two adds, because the second add made no second entry.
    db->removeReactor(&reactor);
    // This change is carried out too, but the trace must not grow beyond the four entries of the
    // first one.
    EXPECT_TRUE(db->setHPNAME(OdString("NET")));
    const std::vector<std::string> expected = {"A will HPNAME", "A HPNAME will", "A changed HPNAME",
                                               "A HPNAME changed"};
    EXPECT_EQ(trace, expected);
}
