#include "FilingFixture.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdFileStreamBuf.h"

#include <cstdio>
#include <unistd.h>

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

// A file on disk large enough to be read in place, its passed pages given back on the way,
// reads as the same drawing as its bytes read from memory, in text and binary DXF.
TEST_F(FilingTest, LargeFileOnDiskReadsAsFromMemory) {
    OdDbBlockTableRecordPtr model = open<OdDbBlockTableRecord>(db->getModelSpaceId(), OdDb::kForWrite);
    for (int i = 0; i < 70000; ++i) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d(i, -i, 0.5));
        line->setEndPoint(OdGePoint3d(i + 0.25, i * 2.0, 0));
        model->appendOdDbEntity(line);
    }
    model.release();
    for (OdDb::SaveType type : {OdDb::kDxf, OdDb::kDxb}) {
        SCOPED_TRACE(type == OdDb::kDxf ? "DXF" : "binary DXF");
        const std::string bytes = write(db, type);
        ASSERT_GT(bytes.size(), 8u << 20) << "large enough to be read in place";
        char path[] = "/tmp/fx-large-XXXXXX";
        int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
        OdFileStreamBufPtr file = OdFileStreamBuf::createObject();
        ASSERT_TRUE(file->open(OdString(path), Oda::kFileRead, Oda::kOpenExisting));
        OdDbDatabasePtr fromDisk = services.readFile(file.get());
        EXPECT_EQ(file->tell(), bytes.size()) << "the stream stands at the end, as after a copy";
        file.release();
        std::remove(path);
        expectSameDrawing(read(bytes), fromDisk, "from disk");
    }
}
