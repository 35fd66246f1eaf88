#include "FilingFixture.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"

// Every object kind and the header survive a write and a read, in each format.
TEST_F(FilingTest, EveryObjectKindSurvivesEachFormat) {
    buildRichDrawing();
    const struct {
        OdDb::SaveType type;
        OdDb::DwgVersion version;
        const char* name;
    } cases[] = {
        {OdDb::kDxf, OdDb::vAC24, "DXF 2010"},   {OdDb::kDxf, OdDb::vAC15, "DXF 2000"},
        {OdDb::kDxb, OdDb::vAC24, "binary DXF"}, {OdDb::kDwg, OdDb::vAC24, "DWG 2010"},
        {OdDb::kDwg, OdDb::vAC15, "DWG 2000"},
    };
    for (const auto& c : cases) {
        OdDbDatabasePtr copy = read(write(db, c.type, c.version));
        expectSameDrawing(db, copy, c.name);
        EXPECT_EQ(copy->originalFileVersion(), c.version) << c.name;
        // Writing what was read gives the same file again.
        std::string once = write(copy, c.type, c.version);
        std::string twice = write(read(once), c.type, c.version);
        size_t at = 0;
        while (at < once.size() && at < twice.size() && once[at] == twice[at])
            ++at;
        EXPECT_TRUE(once == twice) << c.name << ": files differ at byte " << at << ": "
                                   << once.substr(at > 80 ? at - 80 : 0, 160);
    }
}

TEST_F(FilingTest, ThumbnailTravelsInDrawingFilesOnly) {
    OdBinaryData bitmap;
    for (int i = 0; i < 1000; ++i)
        bitmap.push_back(static_cast<OdUInt8>(i * 7));
    db->setThumbnailBitmap(bitmap);
    EXPECT_EQ(read(write(db, OdDb::kDwg))->thumbnailBitmap().size(), 0u) << "only when asked";
    OdFlatMemStreamPtr out = OdFlatMemStream::createNew();
    db->writeFile(out, OdDb::kDwg, OdDb::vAC18, true);
    std::string bytes(reinterpret_cast<const char*>(out->data()), static_cast<size_t>(out->length()));
    EXPECT_EQ(bytes.substr(0, 6), "AC1018");
    EXPECT_TRUE(read(bytes)->thumbnailBitmap() == bitmap);
    out = OdFlatMemStream::createNew();
    db->writeFile(out, OdDb::kDxf, OdDb::vAC18, true);
    std::string dxfBytes(reinterpret_cast<const char*>(out->data()), static_cast<size_t>(out->length()));
    EXPECT_EQ(read(dxfBytes)->thumbnailBitmap().size(), 0u);
}

// A drawing that was read has no undo of its own and records the changes made to it.
TEST_F(FilingTest, ReadDrawingUndoesItsChanges) {
    buildRichDrawing();
    OdDbDatabasePtr d = read(write(db, OdDb::kDwg));
    EXPECT_FALSE(d->hasUndo());
    OdDbObjectId lineId = d->getOdDbObjectId(modelLineId.getHandle());
    d->startUndoRecord();
    open<OdDbLine>(lineId, OdDb::kForWrite)->setColorIndex(6);
    d->setLTSCALE(9.0);
    d->startUndoRecord();
    d->undo();
    EXPECT_EQ(open<OdDbLine>(lineId)->colorIndex(), 1);
    EXPECT_EQ(d->getLTSCALE(), 2.5);
}
