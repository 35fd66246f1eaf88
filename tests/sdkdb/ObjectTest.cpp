/*
 * Exercises the drawing's objects from the outside: opening ids, write access, handles, block
 * iteration, extended data, reactors and raster images. Most tests put lines into model space with
 * addLine, keep the returned ids and open them again through the fixture. An object stays open as
 * long as a smart pointer holds it, and a modification is reported when a write open closes, so
 * the points where pointers are released matter. Reactors live on the stack here and are removed
 * from the drawing before their test ends.
 */
#include "SdkDbFixture.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabaseReactor.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdDbRasterImage.h"
#include "OdDbRasterImageDef.h"
#include "OdDbSymbolTables.h"

namespace {
// Gives back the id, not the line: both smart pointers go out of scope on return, which closes the
// line and model space. Callers can therefore open either one again in the mode they need.
OdDbObjectId addLine(OdDbDatabase* db, const OdGePoint3d& from = OdGePoint3d(0, 0, 0),
                     const OdGePoint3d& to = OdGePoint3d(1, 0, 0)) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(from);
    line->setEndPoint(to);
    line->setDatabaseDefaults(db);
    OdDbBlockTableRecordPtr ms =
        OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
    return ms->appendOdDbEntity(line);
}

// Writes each event as a line of text.
class EventLog : public OdDbDatabaseReactor {
public:
    // Grows in call order, so comparing the whole vector checks the order of events as well as
    // their number.
    std::vector<std::string> events;
    void objectAppended(const OdDbDatabase*, const OdDbObject* o) override { log("appended", o); }
    void objectUnAppended(const OdDbDatabase*, const OdDbObject* o) override { log("unappended", o); }
    void objectReAppended(const OdDbDatabase*, const OdDbObject* o) override { log("reappended", o); }
    void objectModified(const OdDbDatabase*, const OdDbObject* o) override { log("modified", o); }
    void objectErased(const OdDbDatabase*, const OdDbObject* o, bool erased) override {
        log(erased ? "erased" : "unerased", o);
    }
    // A header change is logged as a pair around the change, for example "will ORTHOMODE" and then
    // "changed ORTHOMODE".
    void headerSysVarWillChange(const OdDbDatabase*, const OdString& name) override {
        events.push_back("will " + name.toUtf8());
    }
    void headerSysVarChanged(const OdDbDatabase*, const OdString& name) override {
        events.push_back("changed " + name.toUtf8());
    }

private:
    // Joins the event word and the object's DXF name with a space, so erasing a line gives "erased
    // LINE". The name tells the kind of object but not which one, so two lines give the same text.
    void log(const char* what, const OdDbObject* o) {
        events.push_back(std::string(what) + " " + o->dxfName().toUtf8());
    }
};
} // namespace

// Follows one id through its states: null, live, erased, and left over from a closed drawing.
// openObject answers with a result code, while safeOpenObject turns the failure into an OdError.
TEST_F(SdkDbTest, OpeningReportsErasedStaleAndNullIds) {
    OdDbObjectId line = addLine(db);
    OdDbObjectPtr obj;
    EXPECT_EQ(OdDbObjectId().openObject(obj), eNullObjectId);
    EXPECT_EQ(line.openObject(obj, OdDb::kForWrite), eOk);
    EXPECT_EQ(obj->erase(), eOk);
    obj.release();
    EXPECT_EQ(line.openObject(obj), eWasErased);
    EXPECT_TRUE(obj.isNull());
    // The third argument asks for erased objects too, which turns eWasErased into eOk for the same
    // id.
    EXPECT_EQ(line.openObject(obj, OdDb::kForRead, true), eOk);
    obj.release();
    EXPECT_THROW(line.safeOpenObject(), OdError);

    // An id kept past its database opens to an error, not into freed memory.
    db.release();
    EXPECT_FALSE(line.isValid());
    // Even with erased objects allowed the open fails, because the whole drawing is gone and not
    // just the line.
    EXPECT_EQ(line.openObject(obj, OdDb::kForRead, true), ePermanentlyErased);
    EXPECT_TRUE(line.database() == nullptr);
}

TEST_F(SdkDbTest, WritesNeedAWriteOpenAndAWritableDatabase) {
    OdDbObjectId lineId = addLine(db);
    OdDbLinePtr line = open<OdDbLine>(lineId);
    // A setter on an object opened for read throws. After upgradeOpen() the same pointer may
    // write, without a second open.
    EXPECT_THROW(line->setThickness(2.0), OdError);
    EXPECT_EQ(line->upgradeOpen(), eOk);
    line->setThickness(2.0);
    line.release();
    EXPECT_EQ(open<OdDbLine>(lineId)->thickness(), 2.0);

    // The read-only state is tested when write access is requested, so both ways to get it, a
    // write open and an upgrade, fail with eLockViolation. Reading still works.
    db->setReadOnly(true);
    OdDbObjectPtr obj;
    EXPECT_EQ(lineId.openObject(obj, OdDb::kForWrite), eLockViolation);
    EXPECT_EQ(lineId.openObject(obj, OdDb::kForRead), eOk);
    EXPECT_EQ(obj->upgradeOpen(), eLockViolation);
}

TEST_F(SdkDbTest, EntitiesKeepAppendOrderAndOwner) {
    std::vector<OdDbObjectId> lines;
    for (int i = 0; i < 4; ++i)
        lines.push_back(addLine(db, OdGePoint3d(i, 0, 0)));
    open<OdDbObject>(lines[1], OdDb::kForWrite)->erase();
    std::vector<OdDbObjectId> seen;
    OdDbBlockTableRecordPtr ms = open<OdDbBlockTableRecord>(db->getModelSpaceId());
    for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step())
        seen.push_back(it->objectId());
    // Iteration follows the order of appending, and the erased lines[1] drops out without moving
    // the others.
    EXPECT_EQ(seen, (std::vector<OdDbObjectId>{lines[0], lines[2], lines[3]}));
    OdDbLinePtr line = open<OdDbLine>(lines[0]);
    EXPECT_EQ(line->ownerId(), db->getModelSpaceId());
    // The layer and colour were not set by the test; they are the values the line has after
    // setDatabaseDefaults in addLine.
    EXPECT_EQ(line->layer(), OdString("0"));
    EXPECT_EQ(line->colorIndex(), kOdColorByLayer);
    // A handle leads back to the same id, so the two can be exchanged within one drawing.
    EXPECT_EQ(db->getOdDbObjectId(lines[2].getHandle()), lines[2]);
}

// Handles given by the caller (sparse, out of order) and made by the database, across the
// table's growth; a handle given twice or taken already gets the next free one.
TEST_F(SdkDbTest, HandlesFindTheirObjectsThroughGrowth) {
    std::vector<std::pair<OdUInt64, OdDbObjectId>> added;
    for (OdUInt64 i = 0; i < 3000; ++i) {
        // Each third object passes 0 and lets the database choose. The others count down in steps
        // of 7: i = 1 asks for 0x100000 - 7 = 0xFFFF9 and i = 2999 for 1048576 - 20993 = 1027583,
        // so no wanted handle repeats.
        const OdUInt64 wanted = i % 3 == 0 ? 0 : 0x100000 - i * 7;
        OdDbLinePtr line = OdDbLine::createObject();
        added.emplace_back(wanted, db->addOdDbObject(line, db->getModelSpaceId(), OdDbHandle(wanted)));
    }
    // The lookups run after the 3000 insertions, so entries placed early must still be found once
    // the table has grown.
    for (const auto& a : added) {
        if (a.first) {
            EXPECT_EQ(static_cast<OdUInt64>(a.second.getHandle()), a.first);
        }
        EXPECT_EQ(db->getOdDbObjectId(a.second.getHandle()), a.second);
    }
    // Entry 1 is the first with a handle of its own choosing, 0xFFFF9. Asking for it again must
    // give the new line another handle and leave the old entry in place.
    const OdDbObjectId taken = added[1].second;
    OdDbObjectId twice = db->addOdDbObject(OdDbLine::createObject(), OdDbObjectId(), taken.getHandle());
    EXPECT_NE(twice.getHandle(), taken.getHandle());
    EXPECT_EQ(db->getOdDbObjectId(taken.getHandle()), taken);
    // Looking up a handle that no object has gives a null id, not an exception.
    EXPECT_TRUE(db->getOdDbObjectId(OdDbHandle(OdUInt64(0x7FFFFFFF))).isNull());
}

// Whether an id is the drawing's is answered without following it: ids of another drawing, of a
// drawing that is gone, and made-up pointers are not the drawing's.
TEST_F(SdkDbTest, HoldsObjectIdOnlyForItsOwnIds) {
    const OdDbObjectId own = addLine(db);
    EXPECT_TRUE(db->holdsObjectId(own));
    EXPECT_TRUE(db->holdsObjectId(db->getModelSpaceId()));
    OdDbDatabasePtr other = services.createDatabase();
    const OdDbObjectId foreign = addLine(other);
    EXPECT_FALSE(db->holdsObjectId(foreign));
    other.release();
    // The same id is asked about again after its drawing has closed. The answer must come from the
    // address alone, as the stub behind it may no longer be read.
    EXPECT_FALSE(db->holdsObjectId(foreign));
    long local = 0;
    // The four pointers are an address on the stack, a place seven stubs past a real one, one byte
    // into a real one, and null. The one-byte offset lies inside a real stub, so a test of the
    // address range alone would wrongly accept it.
    OdDbStub* madeUp[] = {reinterpret_cast<OdDbStub*>(&local), reinterpret_cast<OdDbStub*>(own.stub()) + 7,
                          reinterpret_cast<OdDbStub*>(reinterpret_cast<char*>(own.stub()) + 1), nullptr};
    for (OdDbStub* stub : madeUp)
        EXPECT_FALSE(db->holdsObjectId(OdDbObjectId(stub)));
}

TEST_F(SdkDbTest, BlockIteratorsSeekByIdAndHandleAndKeepTheirList) {
    std::vector<OdDbObjectId> lines;
    for (int i = 0; i < 5; ++i)
        lines.push_back(addLine(db, OdGePoint3d(i, 0, 0)));
    open<OdDbObject>(lines[2], OdDb::kForWrite)->erase();
    OdDbBlockTableRecordPtr ms = open<OdDbBlockTableRecord>(db->getModelSpaceId());
    OdDbObjectIteratorPtr it = ms->newIterator();
    // Seeking finds erased entities too; a stepping back that includes them stands on them.
    ASSERT_TRUE(it->seek(lines[2]));
    EXPECT_EQ(it->objectId(), lines[2]);
    // The arguments are direction and whether to skip erased entities. Going back from the erased
    // lines[2] reaches lines[1]; going forward while skipping passes over lines[2] and lands on
    // lines[3].
    it->step(false, false);
    EXPECT_EQ(it->objectId(), lines[1]);
    it->step(true, true);
    EXPECT_EQ(it->objectId(), lines[3]);
    // A seek that finds nothing returns false and leaves the iterator where it stood.
    EXPECT_FALSE(it->seek(db->getModelSpaceId()));
    EXPECT_EQ(it->objectId(), lines[3]);
    // By handle: the first entity at or after the bound, erased ones skipped.
    it->seekHandle(lines[2].getHandle());
    EXPECT_EQ(it->objectId(), lines[3]);
    it->seekHandle(lines[2].getHandle(), false);
    EXPECT_EQ(it->objectId(), lines[2]);
    // A bound one above the last line's handle has no entity at or after it, so the iterator ends
    // up done.
    it->seekHandle(OdDbHandle(OdUInt64(lines[4].getHandle()) + 1));
    EXPECT_TRUE(it->done());
    // An iterator keeps the list it was made with; a new one sees the appended entity.
    ms.release();
    const OdDbObjectId later = addLine(db, OdGePoint3d(9, 0, 0));
    // Starting backwards goes to the last entry of the kept list, which is lines[4] and not the
    // line appended after the iterator was made.
    it->start(false, true);
    EXPECT_EQ(it->objectId(), lines[4]);
    ms = open<OdDbBlockTableRecord>(db->getModelSpaceId());
    // A new iterator made with false starts from the end, so it stands on the newest entity at
    // once.
    OdDbObjectIteratorPtr fresh = ms->newIterator(false);
    EXPECT_EQ(fresh->objectId(), later);
    EXPECT_TRUE(fresh->seek(later));
}

TEST_F(SdkDbTest, ExtendedDataIsKeptPerRegisteredApplication) {
    OdDbRegAppTableRecordPtr app = OdDbRegAppTableRecord::createObject();
    app->setName(OdString("MYAPP"));
    // The application must be in the registration table before setXData names it; the unregistered
    // name further down is refused.
    open<OdDbSymbolTable>(db->getRegAppTableId(), OdDb::kForWrite)->add(app);

    OdDbLinePtr line = open<OdDbLine>(addLine(db), OdDb::kForWrite);
    // Spelled differently from the registered "MYAPP" on purpose: the lookup ignores case, while
    // the stored chain keeps the spelling it was given.
    OdResBufPtr xd = OdResBuf::newRb(OdResBuf::kDxfRegAppName, OdString("MyApp"));
    xd->setNext(OdResBuf::newRb(OdResBuf::kDxfXdInteger16, OdInt16(42)));
    line->setXData(xd);
    OdResBufPtr acad = OdResBuf::newRb(OdResBuf::kDxfRegAppName, OdString("ACAD"));
    acad->setNext(OdResBuf::newRb(OdResBuf::kDxfXdAsciiString, OdString("note")));
    // Setting data for a second application adds a section beside the first and does not replace
    // it, as the lookups below show.
    line->setXData(acad);

    OdResBufPtr mine = line->xData(OdString("MYAPP"));
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->getString(), OdString("MyApp"));
    EXPECT_EQ(mine->next()->getInt16(), 42);
    EXPECT_TRUE(line->xData(OdString("ACAD")));
    EXPECT_FALSE(line->xData(OdString("OTHER")));

    OdResBufPtr unknown = OdResBuf::newRb(OdResBuf::kDxfRegAppName, OdString("NOTREGISTERED"));
    unknown->setNext(OdResBuf::newRb(OdResBuf::kDxfXdInteger16, OdInt16(1)));
    // Caught by hand instead of with EXPECT_THROW so that the error code can be compared too.
    try {
        line->setXData(unknown);
        FAIL() << "data of an unregistered application was taken";
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eInvalidRegApp);
    }
    // A section without groups removes that application's data.
    line->setXData(OdResBuf::newRb(OdResBuf::kDxfRegAppName, OdString("myapp")));
    EXPECT_FALSE(line->xData(OdString("MYAPP")));
    EXPECT_TRUE(line->xData(OdString("ACAD")));

    // Several sections in one chain: each keeps only its own groups; an empty one removes.
    OdResBufPtr both = OdResBuf::newRb(OdResBuf::kDxfRegAppName, OdString("MYAPP"));
    both->setNext(OdResBuf::newRb(OdResBuf::kDxfXdInteger16, OdInt16(7)));
    // last() is the integer group, so the chain reads MYAPP, 7, ACAD. The ACAD section has no
    // groups after its name, which removes the note stored earlier.
    both->last()->setNext(OdResBuf::newRb(OdResBuf::kDxfRegAppName, OdString("ACAD")));
    line->setXData(both);
    mine = line->xData(OdString("MYAPP"));
    ASSERT_TRUE(mine && mine->next());
    EXPECT_EQ(mine->next()->getInt16(), 7);
    // The chain returned for one application stops at the end of its section and does not run on
    // into the next name.
    EXPECT_FALSE(mine->next()->next());
    EXPECT_FALSE(line->xData(OdString("ACAD")));
}

// Builds the expected list step by step: append and close give two events, the thickness change
// one, erase and unerase one each, and the first ORTHOMODE change two, seven in all.
TEST_F(SdkDbTest, ReactorsHearAppendModifyEraseAndHeaderChangesInOrder) {
    OdStaticRxObject<EventLog> log;
    db->addReactor(&log);
    OdDbObjectId lineId = addLine(db);
    {
        OdDbLinePtr line = open<OdDbLine>(lineId, OdDb::kForWrite);
        line->setThickness(1.0);
        // The new line was reported appended and, once closed, modified; this change is
        // reported when this open closes.
        EXPECT_EQ(log.events.size(), 2u) << "modification is reported on close";
    }
    { open<OdDbLine>(lineId, OdDb::kForRead); } // a read open reports nothing
    open<OdDbObject>(lineId, OdDb::kForWrite)->erase();
    // An erased line has to be opened with the erased flag before erase(false) can bring it back.
    lineId.safeOpenObject(OdDb::kForWrite, true)->erase(false);
    db->setORTHOMODE(true);
    db->setORTHOMODE(true); // unchanged: no events
    db->removeReactor(&log);
    // Changes the value after the reactor is removed, so an event from here would show up as an
    // extra entry in the list.
    db->setORTHOMODE(false);
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"appended LINE", "modified LINE", "modified LINE", "erased LINE",
                                        "unerased LINE", "will ORTHOMODE", "changed ORTHOMODE"}));
}

// A reactor told of a modification reads the object it is handed, as it is after the change.
TEST_F(SdkDbTest, AModifiedObjectCanBeReadByItsReactors) {
    struct Reader : OdDbDatabaseReactor {
        // Starts at a value the test does not set, so finding 2.5 shows that the callback ran and
        // read the new thickness.
        double thickness = -1;
        OdResult reopened = eOk;
        void objectModified(const OdDbDatabase*, const OdDbObject* o) override {
            thickness = static_cast<const OdDbLine*>(o)->thickness();
            // Opens the object for read while its modification is being reported. The notice must
            // therefore come when the write access no longer blocks a reader.
            OdDbObjectPtr again;
            reopened = o->objectId().openObject(again);
        }
    };
    OdStaticRxObject<Reader> reader;
    db->addReactor(&reader);
    OdDbObjectId lineId = addLine(db);
    // Closing the line in addLine reports a modification as well; this later one overwrites what
    // the reader stored then.
    open<OdDbLine>(lineId, OdDb::kForWrite)->setThickness(2.5);
    db->removeReactor(&reader);
    EXPECT_EQ(reader.thickness, 2.5);
    EXPECT_EQ(reader.reopened, eOk);
    EXPECT_EQ(open<OdDbLine>(lineId, OdDb::kForRead)->thickness(), 2.5) << "closed afterwards";
}

// The image dictionary is absent in a new drawing and made on request. Asking again returns the
// existing id, so callers need not look first.
TEST_F(SdkDbTest, RasterImageFrameAndImageDictionary) {
    EXPECT_TRUE(OdDbRasterImageDef::imageDictionary(db).isNull());
    OdDbObjectId dict = OdDbRasterImageDef::createImageDictionary(db);
    EXPECT_EQ(OdDbRasterImageDef::imageDictionary(db), dict);
    EXPECT_EQ(OdDbRasterImageDef::createImageDictionary(db), dict);

    OdDbRasterImagePtr image = OdDbRasterImage::createObject();
    image->setOrigin(OdGePoint3d(1, 1, 0));
    image->setUVector(OdGeVector3d(4, 0, 0));
    image->setVVector(OdGeVector3d(0, 3, 0));
    OdGePoint3dArray frame;
    image->getVertices(frame);
    ASSERT_EQ(frame.size(), 5u);
    // U and V span the whole image here, so the corner opposite the origin is (1,1,0) + (4,0,0) +
    // (0,3,0) = (5,4,0). The fifth point repeats the first to close the outline.
    EXPECT_EQ(frame[2], OdGePoint3d(5, 4, 0));
    EXPECT_EQ(frame[4], frame[0]);
}
