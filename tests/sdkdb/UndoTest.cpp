/*
 * Drives the undo and redo of a drawing database through header variables, objects, dictionaries
 * and reactors. startUndoRecord opens a step, later changes write their old state into it, and
 * undo or redo replays one step, newest record first. The later tests plug in a database class, an
 * object class and an undo storage of their own, the first and last of these by way of host
 * services that override what createDatabase uses. Records written by hand start with a class
 * marker, which applyPartialUndo uses to decide who reads the rest.
 */
#include "SdkDbFixture.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabaseReactor.h"
#include "OdDbDictionary.h"
#include "OdDbLine.h"
#include "OdDbMemoryUndoController.h"
#include "OdFlatMemStream.h"

namespace {
// The append is recorded in whichever step is open, so a test that wants it as a step of its own
// calls startUndoRecord first.
OdDbObjectId addLine(OdDbDatabase* db) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setDatabaseDefaults(db);
    return OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))
        ->appendOdDbEntity(line);
}

// The true argument lets an erased line be opened too.
double thickness(const OdDbObjectId& id) {
    return OdDbLine::cast(id.safeOpenObject(OdDb::kForRead, true))->thickness();
}

// Each call opens, changes and closes the line, so two calls are two separate changes even within
// one step.
void setThickness(const OdDbObjectId& id, double t) {
    OdDbLine::cast(id.safeOpenObject(OdDb::kForWrite))->setThickness(t);
}
} // namespace

TEST_F(SdkDbTest, HeaderVariablesUndoAndRedoStepByStep) {
    db->startUndoRecord();
    db->setLTSCALE(2.0);
    db->setUSERS1(OdString("a"));
    // The first step holds LTSCALE 1 to 2 and the USERS1 change, the second only LTSCALE 2 to 3.
    db->startUndoRecord();
    db->setLTSCALE(3.0);
    EXPECT_TRUE(db->isUndoBlockStarted());

    db->undo();
    EXPECT_EQ(db->getLTSCALE(), 2.0);
    EXPECT_EQ(db->getUSERS1(), OdString("a"));
    db->undo(); // both changes of the first step together
    EXPECT_EQ(db->getLTSCALE(), 1.0);
    EXPECT_EQ(db->getUSERS1(), OdString());
    EXPECT_FALSE(db->hasUndo());
    db->undo(); // nothing left: no effect
    EXPECT_EQ(db->getLTSCALE(), 1.0);

    db->redo();
    EXPECT_EQ(db->getLTSCALE(), 2.0);
    EXPECT_EQ(db->getUSERS1(), OdString("a"));
    db->redo();
    EXPECT_EQ(db->getLTSCALE(), 3.0);
    EXPECT_FALSE(db->hasRedo());
    // A redone step can be undone again: LTSCALE goes from 3 back to 2.
    db->undo();
    EXPECT_EQ(db->getLTSCALE(), 2.0);
}

TEST_F(SdkDbTest, ReadOnlyHeaderVariablesRecordOnlyWhenAsked) {
    db->startUndoRecord();
    odDbSetUCSORG(db, OdGePoint3d(1, 2, 3), true);
    odDbSetPSTYLEMODE(db, false); // stored without a record
    // This step stays empty, and undo passes over it to the step before, which is why a single
    // undo is enough to reset UCSORG.
    db->startUndoRecord();
    db->undo();
    EXPECT_EQ(db->getUCSORG(), OdGePoint3d(0, 0, 0));
    // Without a record there is nothing to replay, so the value set above survives the undo.
    EXPECT_FALSE(db->getPSTYLEMODE());
}

TEST_F(SdkDbTest, ObjectChangesAppendsAndErasesUndoAndRedo) {
    db->startUndoRecord();
    OdDbObjectId line = addLine(db);
    db->startUndoRecord();
    setThickness(line, 5.0);
    // Two changes in one step, 0 to 5 and 5 to 7. One undo has to end at 0 and one redo at 7, not
    // at the 5 in between.
    setThickness(line, 7.0);
    db->startUndoRecord();
    line.safeOpenObject(OdDb::kForWrite)->erase();

    db->undo();
    EXPECT_FALSE(line.isErased());
    db->undo();
    EXPECT_EQ(thickness(line), 0.0);
    db->undo();
    EXPECT_TRUE(line.isErased()) << "an undone append leaves the object erased";
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject());
    // A default iterator skips erased objects, so model space looks empty although the line's id
    // still exists.
    EXPECT_TRUE(ms->newIterator()->done());

    db->redo();
    EXPECT_FALSE(line.isErased());
    db->redo();
    EXPECT_EQ(thickness(line), 7.0);
    db->redo();
    EXPECT_TRUE(line.isErased());
}

TEST_F(SdkDbTest, DictionaryEntriesComeBackWithUndo) {
    OdDbObjectId nodId = db->getNamedObjectsDictionaryId();
    db->startUndoRecord();
    OdDbObjectId entry = OdDbDictionary::cast(nodId.safeOpenObject(OdDb::kForWrite))
                             ->setAt(OdString("MINE"), OdDbDictionary::createObject());
    db->startUndoRecord();
    OdDbDictionary::cast(nodId.safeOpenObject(OdDb::kForWrite))->remove(OdString("MINE"));
    db->undo();
    // The entry was stored as "MINE" and is found as "mine", since keys ignore case. It must be
    // the same id, not a new dictionary under the old name.
    EXPECT_EQ(OdDbDictionary::cast(nodId.safeOpenObject())->getAt(OdString("mine")), entry);
    db->undo();
    EXPECT_TRUE(OdDbDictionary::cast(nodId.safeOpenObject())->getAt(OdString("mine")).isNull());
}

TEST_F(SdkDbTest, NewChangeAfterUndoDropsRedo) {
    db->startUndoRecord();
    db->setLTSCALE(2.0);
    db->startUndoRecord();
    db->undo();
    ASSERT_TRUE(db->hasRedo());

    // A change recorded without a new step drops the redo data too.
    db->setTEXTSIZE(5.0);
    EXPECT_FALSE(db->hasRedo());
    // With the redo data gone this call has no effect, so LTSCALE stays at the undone value of 1.
    db->redo();
    EXPECT_EQ(db->getLTSCALE(), 1.0);

    db->startUndoRecord();
    db->setLTSCALE(4.0);
    db->startUndoRecord();
    db->undo();
    ASSERT_TRUE(db->hasRedo());
    // Opening a step is enough to drop the redo data, even with no change written to it.
    db->startUndoRecord();
    EXPECT_FALSE(db->hasRedo());
    db->redo();
    EXPECT_EQ(db->getLTSCALE(), 1.0);
}

TEST_F(SdkDbTest, RecordingCanBeSwitchedOff) {
    db->disableUndoRecording(true);
    // A null filer tells recording code to write nothing. CountingDatabase::setCounter and
    // Counter::set test for it before they write.
    EXPECT_EQ(db->undoFiler(), nullptr);
    db->startUndoRecord();
    db->setLTSCALE(2.0);
    // Appending and changing an object go unrecorded as well, not just header variables.
    setThickness(addLine(db), 3.0);
    EXPECT_FALSE(db->hasUndo());
    db->disableUndoRecording(false);
    EXPECT_NE(db->undoFiler(), nullptr);
}

TEST_F(SdkDbTest, ReactorsHearUndoneAndRedoneAppends) {
    struct Log : OdDbDatabaseReactor {
        std::vector<std::string> events;
        void objectUnAppended(const OdDbDatabase*, const OdDbObject*) override {
            events.push_back("unappended");
        }
        void objectReAppended(const OdDbDatabase*, const OdDbObject*) override {
            events.push_back("reappended");
        }
        void objectModified(const OdDbDatabase*, const OdDbObject*) override { events.push_back("modified"); }
    };
    OdStaticRxObject<Log> log;
    db->startUndoRecord();
    OdDbObjectId line = addLine(db);
    db->startUndoRecord();
    setThickness(line, 1.0);
    // The reactor is added after the append and the change, so the log holds what undo and redo
    // cause and nothing of the original edits.
    db->addReactor(&log);
    db->undo();
    db->undo();
    db->redo();
    // The log is a local object, so it must be taken off the database before it goes out of scope.
    db->removeReactor(&log);
    EXPECT_EQ(log.events, (std::vector<std::string>{"modified", "unappended", "reappended"}));
}

// ---------------------------------------------------------------------------------------------
// A database subclass with undo records of its own, told apart by their class marker.

namespace undotest {
// Each record is a class marker followed by its data, and the data must be read in the order it
// was written. The marker has been consumed by the time applyPartialUndo gets the filer.
class CountingDatabase : public OdDbDatabase {
    ODRX_DECLARE_MEMBERS(CountingDatabase);

public:
    int counter = 0;
    std::vector<std::string> replayed;

    // Writes the old value before storing the new one. Replay calls this method again, which
    // records the value being replaced and so feeds redo: setting 5 over 0 records 0, undo reads 0
    // and records 5, redo reads 5.
    void setCounter(int value) {
        // The false turns off the automatic undo copy of the whole object, as a partial record is
        // written by hand. The true still marks the object as modified.
        assertWriteEnabled(false, true);
        if (OdDbDwgFiler* f = undoFiler()) {
            f->wrAddress(CountingDatabase::desc());
            f->wrInt32(counter);
        }
        counter = value;
    }
    // A record under the base class's marker with a code the base does not know.
    void writeForeignCode() {
        assertWriteEnabled(false, true);
        undoFiler()->wrAddress(OdDbDatabase::desc());
        undoFiler()->wrInt16(4500);
    }
    // The marker names a class the database does not derive from, so the replay of this record
    // throws. Recording must be on, as the filer is used without a null test.
    void writeUnknownClass() {
        assertWriteEnabled(false, true);
        undoFiler()->wrAddress(OdDbLine::desc());
    }

    void applyPartialUndo(OdDbDwgFiler* filer, OdRxClass* cls) override {
        if (cls != CountingDatabase::desc()) {
            // Logged before the base class is called, so a record that makes it throw is counted
            // too.
            replayed.push_back("base");
            OdDbDatabase::applyPartialUndo(filer, cls);
            return;
        }
        replayed.push_back("own");
        setCounter(filer->rdInt32());
    }
};
ODDB_DEFINE_MEMBERS(CountingDatabase, OdDbDatabase)

class CountingServices : public OdDbHostAppServices {
public:
    // createDatabase instantiates the class named here, which lets the tests hold the result as a
    // CountingDatabase.
    OdRxClass* databaseClass() const override { return CountingDatabase::desc(); }
};
} // namespace undotest
using undotest::CountingDatabase;

TEST_F(SdkDbTest, ReplayDispatchesByClassMarker) {
    // Declared before the database so that it is destroyed after it.
    OdStaticRxObject<undotest::CountingServices> counting;
    OdSmartPtr<CountingDatabase> cdb = counting.createDatabase();
    cdb->startUndoRecord();
    cdb->setCounter(5);
    cdb->setLTSCALE(2.0);
    cdb->writeForeignCode();
    cdb->startUndoRecord();
    cdb->undo();
    EXPECT_EQ(cdb->counter, 0);
    EXPECT_EQ(cdb->getLTSCALE(), 1.0);
    // Read backwards, the step holds the foreign code, LTSCALE and the counter. The base class
    // passes over the code it does not know and the replay goes on.
    EXPECT_EQ(cdb->replayed, (std::vector<std::string>{"base", "base", "own"})) << "newest record first";
    cdb->redo();
    EXPECT_EQ(cdb->counter, 5);
    EXPECT_EQ(cdb->getLTSCALE(), 2.0);

    cdb->startUndoRecord();
    cdb->writeUnknownClass();
    cdb->startUndoRecord();
    EXPECT_THROW(cdb->undo(), OdError_NotThatKindOfClass);
}

// A record that fails during UNDO ends the replay with its error; the records older than it stay
// undoable, and what was replayed can be redone.
TEST_F(SdkDbTest, AFailingRecordKeepsTheOlderRecordsOfItsStep) {
    OdStaticRxObject<undotest::CountingServices> counting;
    OdSmartPtr<CountingDatabase> cdb = counting.createDatabase();
    cdb->startUndoRecord();
    cdb->setLTSCALE(2.0);
    cdb->startUndoRecord();
    cdb->setCounter(5);
    // The failing record sits between the counter and TEXTSIZE, so newest first the replay
    // restores TEXTSIZE, throws here and never reaches the counter.
    cdb->writeUnknownClass();
    cdb->setTEXTSIZE(9.0);
    cdb->startUndoRecord();

    EXPECT_THROW(cdb->undo(), OdError_NotThatKindOfClass);
    EXPECT_EQ(cdb->getTEXTSIZE(), 0.2) << "replayed before the failure";
    EXPECT_EQ(cdb->counter, 5) << "older than the failure";
    EXPECT_EQ(cdb->getLTSCALE(), 2.0);
    ASSERT_TRUE(cdb->hasUndo());
    // The failing record no longer stands in the way, and this undo picks up the older rest of the
    // step, taking the counter from 5 to 0.
    cdb->undo();
    EXPECT_EQ(cdb->counter, 0) << "the rest of the step stayed undoable";
    EXPECT_EQ(cdb->getLTSCALE(), 2.0) << "one step at a time";
    cdb->undo();
    EXPECT_EQ(cdb->getLTSCALE(), 1.0);
    cdb->redo();
    cdb->redo();
    EXPECT_EQ(cdb->counter, 5);
}

// ---------------------------------------------------------------------------------------------
// Undo storage that can damage what it keeps.

namespace undotest {
// Passes each block of undo data on to the memory storage, with one byte changed when a test has
// asked for it.
class DamagingController : public OdDbMemoryUndoController {
public:
    static bool damageNext;
    void pushData(OdStreamBuf* source, OdUInt32 size, OdUInt8 type) override {
        std::vector<OdUInt8> bytes(size);
        source->getBytes(bytes.data(), size);
        // For a block of 100 bytes the byte at index 97 is changed. Blocks of 40 bytes or fewer
        // pass unchanged.
        if (damageNext && size > 40)
            bytes[size - 3] ^= 0x5A;
        // Cleared on each push, whether or not a byte was changed, so a request reaches no further
        // than the next block.
        damageNext = false;
        // getBytes has already read through the source, so the base class gets a fresh stream over
        // the copied bytes.
        OdFlatMemStreamPtr copy = OdFlatMemStream::createNew(bytes.data(), size);
        OdDbMemoryUndoController::pushData(copy, size, type);
    }
};
// Static because the controller is created inside the database's set-up, where the test has no
// pointer to it.
bool DamagingController::damageNext = false;

class DamagingServices : public OdDbHostAppServices {
public:
    OdDbUndoControllerPtr newUndoController() override {
        return OdRxObjectImpl<DamagingController, OdDbUndoController>::createObject();
    }
};
} // namespace undotest

TEST_F(SdkDbTest, DamagedStepFailsLoudlyAndReplaysNothing) {
    OdStaticRxObject<undotest::DamagingServices> damaging;
    OdDbDatabasePtr ddb = damaging.createDatabase();
    ddb->startUndoRecord();
    ddb->setLTSCALE(2.0);
    ddb->startUndoRecord();
    ddb->setLTSCALE(3.0);
    ddb->setTEXTSIZE(9.0);
    // Set just before the step is closed, since that is when its data is pushed. Set any earlier,
    // the push of the first step would have used up the request.
    undotest::DamagingController::damageNext = true;
    ddb->startUndoRecord();

    EXPECT_THROW(ddb->undo(), OdError);
    // Both values stay as they were: the damage is noticed before any record of the step is
    // replayed.
    EXPECT_EQ(ddb->getLTSCALE(), 3.0);
    EXPECT_EQ(ddb->getTEXTSIZE(), 9.0);
    EXPECT_THROW(ddb->undo(), OdError) << "the damaged step stays where it was";
    ddb->clearUndo();
    EXPECT_FALSE(ddb->hasUndo());
}

// An object that records its changes itself.
namespace undotest {
// The same record pattern as CountingDatabase, for an object. The filer comes from the owning
// database, so the object must have been added to one before set is called.
class Counter : public OdDbObject {
    ODRX_DECLARE_MEMBERS(Counter);

public:
    int value = 0;
    void set(int v) {
        assertWriteEnabled(false, true);
        if (OdDbDwgFiler* f = database()->undoFiler()) {
            f->wrAddress(Counter::desc());
            f->wrInt32(value);
        }
        value = v;
    }
    void applyPartialUndo(OdDbDwgFiler* filer, OdRxClass* cls) override {
        // Records under another marker go to the base class. Reading them here would take foreign
        // data for a counter value.
        if (cls != Counter::desc()) {
            OdDbObject::applyPartialUndo(filer, cls);
            return;
        }
        set(filer->rdInt32());
    }
};
ODDB_DEFINE_MEMBERS(Counter, OdDbObject)
} // namespace undotest
using undotest::Counter;

TEST_F(SdkDbTest, ObjectsReplayTheirOwnRecords) {
    // Both objects are added before the step opens, so the undo below takes back values and not
    // the appends.
    OdDbObjectId id = db->addOdDbObject(Counter::createObject());
    OdDbObjectId quiet = db->addOdDbObject(Counter::createObject());
    // Switches recording off for this one object, while the database goes on recording the others.
    Counter::cast(quiet.safeOpenObject(OdDb::kForWrite))->disableUndoRecording(true);

    db->startUndoRecord();
    // Written first in the step, with nothing recorded before it to run into.
    Counter::cast(quiet.safeOpenObject(OdDb::kForWrite))->set(9);
    Counter::cast(id.safeOpenObject(OdDb::kForWrite))->set(4);
    db->setLTSCALE(2.0);
    db->startUndoRecord();

    db->undo();
    EXPECT_EQ(Counter::cast(id.safeOpenObject())->value, 0);
    // The unrecorded change stays at 9 while its neighbours in the same step are undone.
    EXPECT_EQ(Counter::cast(quiet.safeOpenObject())->value, 9);
    EXPECT_EQ(db->getLTSCALE(), 1.0);
    db->redo();
    EXPECT_EQ(Counter::cast(id.safeOpenObject())->value, 4);
    EXPECT_EQ(db->getLTSCALE(), 2.0);
}
