/*
 * Checks that database objects, the in-memory filers and the undo steps keep what is put into
 * them. The round-trip test fills one object per class, writes its groups to a DXF filer, passes
 * them through a binary filer into a second DXF filer and lets a fresh object read them. Two
 * further tests drive the DXF filer by itself, for its reading position and for bad input. The
 * last two work on the fixture's database, one on the table style dictionary and one on undo.
 */
#include "SdkDbFixture.h"

#include "OdDbDictionary.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdDbLinetypeTableRecord.h"
#include "OdDbMemoryDxfFiler.h"
#include "OdDbMemoryFiler.h"
#include "OdDbOle2Frame.h"
#include "OdDbTableStyle.h"
#include "OdDbViewportTableRecord.h"
#include "OdFlatMemStream.h"
#include "OdRxClass.h"

#include <functional>

namespace {
// Uses a new filer on each call, so the result holds the groups of this one object and two objects
// can be compared by what they write.
std::vector<OdDbDxfGroup> groupsOf(const OdDbObject* object) {
    OdDbMemoryDxfFilerPtr filer = OdDbMemoryDxfFiler::createNew();
    object->dxfOut(filer);
    return filer->groups();
}
} // namespace

// Every class's state survives its DXF groups, also after the groups went through a binary filer
// (the path of undo snapshots).
TEST_F(SdkDbTest, ObjectsReadBackWhatTheyWrite) {
    // Holds a maker instead of an object, so each object is built only when the loop reaches its
    // case.
    struct Case {
        const char* name;
        std::function<OdDbObjectPtr()> make;
    };
    const Case cases[] = {
        {"line",
         [] {
             OdDbLinePtr l = OdDbLine::createObject();
             l->setStartPoint(OdGePoint3d(1, 2, 3));
             l->setEndPoint(OdGePoint3d(4, 5, 6));
             l->setColorIndex(3);
             return OdDbObjectPtr(l);
         }},
        {"layer",
         [] {
             OdDbLayerTableRecordPtr r = OdDbLayerTableRecord::createObject();
             r->setName(OdString("Walls"));
             r->setIsFrozen(true);
             r->setColorIndex(5);
             return OdDbObjectPtr(r);
         }},
        {"viewport",
         [] {
             OdDbViewportTableRecordPtr r = OdDbViewportTableRecord::createObject();
             r->setName(OdString("*ACTIVE"));
             r->setLowerLeftCorner(OdGePoint2d(0.1, 0.1));
             r->setViewDirection(OdGeVector3d(1, 1, 1));
             r->setSnapPair(2);
             return OdDbObjectPtr(r);
         }},
        {"linetype",
         [] {
             OdDbLinetypeTableRecordPtr r = OdDbLinetypeTableRecord::createObject();
             r->setName(OdString("Dashed"));
             // The count is set first so that dashes 0 and 1 exist when their lengths are set; a
             // positive length is drawn, a negative one is a gap.
             r->setNumDashes(2);
             r->setDashLengthAt(0, 0.5);
             r->setDashLengthAt(1, -0.25);
             return OdDbObjectPtr(r);
         }},
        {"OLE frame",
         [] {
             OdDbOle2FramePtr f = OdDbOle2Frame::createObject();
             std::vector<OdUInt8> doc(300);
             // The cast keeps the low eight bits: i = 37 gives 259, stored as 3. As 7 and 256
             // share no factor, the first 256 bytes all differ, so a lost or shifted byte shows.
             for (size_t i = 0; i < doc.size(); ++i)
                 doc[i] = static_cast<OdUInt8>(i * 7);
             OdFlatMemStreamPtr s = OdFlatMemStream::createNew(doc.data(), doc.size());
             f->setCompoundDocument(static_cast<OdUInt32>(doc.size()), s);
             return OdDbObjectPtr(f);
         }},
        {"table style",
         [] {
             OdDbTableStylePtr t = OdDbTableStyle::createObject();
             t->setName(OdString("Standard"));
             t->setTextHeight(2.5);
             return OdDbObjectPtr(t);
         }},
    };
    for (const Case& c : cases) {
        OdDbObjectPtr original = c.make();
        OdDbMemoryDxfFilerPtr out = OdDbMemoryDxfFiler::createNew();
        original->dxfOut(out);
        OdDbMemoryFilerPtr binary = OdDbMemoryFiler::createNew();
        out->writeTo(binary);
        // Writing leaves the position behind the last byte; reading has to start at the first.
        binary->seek(0, OdDb::kSeekFromStart);
        OdDbMemoryDxfFilerPtr in = OdDbMemoryDxfFiler::createNew();
        in->readFrom(binary);

        // The runtime class makes the empty copy, so the loop needs no code per type.
        OdDbObjectPtr copy = OdDbObject::cast(original->isA()->create());
        // A failed read ends the whole test, while unequal groups still let the later cases run.
        ASSERT_EQ(copy->dxfIn(in), eOk) << c.name;
        EXPECT_EQ(groupsOf(copy), groupsOf(original)) << c.name;
    }
}

TEST(MemoryDxfFiler, ReadingStepsPushesBackAndFindsSubclasses) {
    OdDbMemoryDxfFilerPtr f = OdDbMemoryDxfFiler::createNew();
    f->wrString(0, OdString("LINE"));
    f->wrSubclassMarker(OdString("AcDbLine"));
    f->wrPoint3d(10, OdGePoint3d(1, 2, 3));
    f->rewind();
    EXPECT_EQ(f->nextItem(), 0);
    // A failed match must leave the position alone, since the next check expects the marker still
    // there; the match then steps past it, to code 10.
    EXPECT_FALSE(f->atSubclassData(OdString("acdbline"))) << "subclass names compare exactly";
    EXPECT_TRUE(f->atSubclassData(OdString("AcDbLine")));
    EXPECT_EQ(f->nextItem(), 10);
    f->pushBackItem();
    EXPECT_EQ(f->nextItem(), 10);
    EXPECT_EQ(f->rdPoint3d(), OdGePoint3d(1, 2, 3));
    EXPECT_TRUE(f->atEOF());
    // The end can be asked for repeatedly, but reading a value there throws.
    EXPECT_EQ(f->nextItem(), OdDbDxfFiler::kEndOfData);
    EXPECT_EQ(f->nextItem(), OdDbDxfFiler::kEndOfData);
    EXPECT_THROW(f->rdDouble(), OdError);
}

TEST(MemoryDxfFiler, DamagedBinaryFormIsRefused) {
    OdDbMemoryFilerPtr binary = OdDbMemoryFiler::createNew();
    binary->wrInt32(-5);
    binary->seek(0, OdDb::kSeekFromStart);
    EXPECT_THROW(OdDbMemoryDxfFiler::createNew()->readFrom(binary), OdError);
    binary->reset();
    binary->wrInt32(3); // three groups announced, none there
    binary->seek(0, OdDb::kSeekFromStart);
    OdDbMemoryDxfFilerPtr f = OdDbMemoryDxfFiler::createNew();
    // One group is put in beforehand, so a size of 1 afterwards shows that the failed read neither
    // cleared nor added groups.
    f->wrInt16(70, 1);
    EXPECT_THROW(f->readFrom(binary), OdError);
    EXPECT_EQ(f->groups().size(), 1u) << "a failed read leaves the groups as they were";
}

TEST_F(SdkDbTest, TableStylesLiveInTheirDictionary) {
    EXPECT_TRUE(db->getTableStyleDictionaryId().isNull());
    OdDbTableStylePtr style = OdDbTableStyle::createObject();
    style->setDatabaseDefaults(db);
    OdDbObjectId id = style->postTableStyleToDb(db, OdString("Standard"));
    db->setCTABLESTYLE(id);
    OdDbDictionaryPtr styles = OdDbDictionary::cast(db->getTableStyleDictionaryId().safeOpenObject());
    // Posted as "Standard" and found as "STANDARD": dictionary keys ignore case, unlike the
    // subclass names above.
    EXPECT_EQ(styles->getAt(OdString("STANDARD")), id);
    EXPECT_EQ(OdDbTableStyle::cast(id.safeOpenObject())->textStyle(), db->getTEXTSTYLE());
}

TEST_F(SdkDbTest, BlockedUndoGathersSeveralCommandsInOneStep) {
    db->startUndoRecord();
    db->blockUndoRecording(true);
    db->setLTSCALE(2.0);
    // While blocked, this opens no new step, though changes are still recorded. Otherwise the
    // single undo would take back the text size and leave LTSCALE at 2.0.
    db->startUndoRecord();
    db->setTEXTSIZE(3.0);
    db->blockUndoRecording(false);
    db->startUndoRecord();
    db->undo();
    EXPECT_EQ(db->getLTSCALE(), 1.0);
    EXPECT_EQ(db->getTEXTSIZE(), 0.2);
}
