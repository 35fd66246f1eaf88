/*
 * Exercises three byte streams by writing or preparing known content and checking what comes back.
 * The memory filer keeps one position for both directions, so its tests write, seek back to the
 * start and then read in the same order. The memory stream is tried on a block lent by the caller
 * and on a buffer of its own, and the file stream is opened for reading on real paths in a
 * temporary folder. Refusals are part of the contract: a filer or memory stream throws OdError,
 * while opening a file returns false.
 */
#include "OdDbMemoryFiler.h"
#include "OdFileStreamBuf.h"
#include "OdFlatMemStream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

TEST(OdDbMemoryFiler, EveryTypeRoundTripsInOrder) {
    OdDbMemoryFilerPtr f = OdDbMemoryFiler::createNew(OdDbDwgFiler::kUndoFiler);
    int marker = 0;
    // Only the address of marker matters: it is written once as a raw pointer and once as the stub
    // behind an id.
    OdDbObjectId id(reinterpret_cast<OdDbStub*>(&marker));
    OdTimeStamp stamp(2460000, 12345);

    f->wrAddress(&marker);
    f->wrInt16(-4097);
    f->wrInt32(-123456789);
    f->wrBool(true);
    f->wrDouble(1.0 / 3.0);
    f->wrString(OdString(u"Gr\u00FC\u00DFe"));
    // An empty string sits between other values, so a read that takes too much or too little for
    // it would spoil the values after it.
    f->wrString(OdString());
    f->wrSoftPointerId(id);
    f->wrPoint2d(OdGePoint2d(1, 2));
    f->wrPoint3d(OdGePoint3d(3, 4, 5));
    f->wrVector3d(OdGeVector3d(6, 7, 8));
    f->wrInt8(-5);
    // This value needs more than 32 bits: its low 32 bits are all zero, so a filer that cut it
    // short would give back 0.
    f->wrInt64(-(1ll << 40));
    f->wrDbHandle(OdDbHandle(0x1Fu));
    f->wrTimeStamp(stamp);
    // Kept to show after the last read that reading consumed exactly as many bytes as writing
    // produced.
    OdUInt64 end = f->tell();

    f->seek(0, OdDb::kSeekFromStart);
    EXPECT_EQ(f->rdAddress(), &marker);
    EXPECT_EQ(f->rdInt16(), -4097);
    EXPECT_EQ(f->rdInt32(), -123456789);
    EXPECT_TRUE(f->rdBool());
    EXPECT_EQ(f->rdDouble(), 1.0 / 3.0); // bit-exact
    EXPECT_EQ(f->rdString(), OdString(u"Gr\u00FC\u00DFe"));
    EXPECT_EQ(f->rdString(), OdString());
    EXPECT_EQ(f->rdSoftPointerId(), id);
    EXPECT_EQ(f->rdPoint2d(), OdGePoint2d(1, 2));
    EXPECT_EQ(f->rdPoint3d(), OdGePoint3d(3, 4, 5));
    EXPECT_EQ(f->rdVector3d(), OdGeVector3d(6, 7, 8));
    EXPECT_EQ(f->rdInt8(), -5);
    EXPECT_EQ(f->rdInt64(), -(1ll << 40));
    EXPECT_EQ(f->rdDbHandle(), OdDbHandle(0x1Fu));
    EXPECT_EQ(f->rdTimeStamp(), stamp);
    EXPECT_EQ(f->tell(), end);
    EXPECT_EQ(f->filerType(), OdDbDwgFiler::kUndoFiler);
}

TEST(OdDbMemoryFiler, TellAndSeekLetAReaderPutARecordBack) {
    OdDbMemoryFilerPtr f = OdDbMemoryFiler::createNew();
    f->wrInt16(4095);
    f->wrString(OdString("payload"));
    f->seek(0, OdDb::kSeekFromStart);
    OdUInt64 start = f->tell();
    EXPECT_EQ(f->rdInt16(), 4095);
    // The position from tell() is unsigned, while seek() takes a signed offset because offsets may
    // be negative. Going back makes the next read give 4095 again, and the string after it is
    // still intact.
    f->seek(static_cast<OdInt64>(start), OdDb::kSeekFromStart);
    EXPECT_EQ(f->rdInt16(), 4095);
    EXPECT_EQ(f->rdString(), OdString("payload"));
}

TEST(OdDbMemoryFiler, TruncatedOrCorruptDataRaisesEndOfFile) {
    OdDbMemoryFilerPtr f = OdDbMemoryFiler::createNew();
    f->wrInt32(1000000); // a string length with no text behind it
    f->wrInt16(1);
    f->seek(0, OdDb::kSeekFromStart);
    try {
        f->rdString();
        // Reached only if rdString() returns. FAIL() records the failure and leaves the test
        // without throwing, so the catch below can't hide it.
        FAIL();
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eEndOfFile);
    }
    // Sets a known position after the failed read. At the very end even one byte is too many to
    // read, and a seek one byte further is refused.
    f->seek(0, OdDb::kSeekFromEnd);
    EXPECT_THROW(f->rdInt8(), OdError);
    EXPECT_THROW(f->seek(1, OdDb::kSeekFromEnd), OdError);
}

TEST(OdFlatMemStream, CallersBlockIsFixedOwnBufferGrows) {
    char block[4] = {'a', 'b', 'c', 'd'};
    // The last argument is the starting position: the first read gives block[1], and the write
    // that follows lands in block[2].
    OdFlatMemStreamPtr fixed = OdFlatMemStream::createNew(block, sizeof block, 1);
    EXPECT_EQ(fixed->getByte(), 'b');
    fixed->putByte('X');
    EXPECT_EQ(block[2], 'X');
    // One byte before the end is index 3, so writing two bytes would need index 4 of a block of
    // four. The write must throw and leave the length at 4.
    fixed->seek(-1, OdDb::kSeekFromEnd);
    EXPECT_THROW(fixed->putBytes("yz", 2), OdError);
    EXPECT_EQ(fixed->length(), 4u);

    OdFlatMemStreamPtr own = OdFlatMemStream::createNew();
    std::string big(10000, 'q');
    own->putBytes(big.data(), static_cast<OdUInt32>(big.size()));
    EXPECT_EQ(own->length(), 10000u);
    OdFlatMemStreamPtr copy = OdFlatMemStream::createNew();
    // The end of the range is exclusive: 9990 up to 10000 gives 10 bytes.
    own->copyDataTo(copy, 9990, 10000);
    EXPECT_EQ(copy->length(), 10u);
    own->seek(5, OdDb::kSeekFromStart);
    // Cuts at the current position, so 5 bytes remain and the position is then at the end.
    own->truncate();
    EXPECT_EQ(own->length(), 5u);
    EXPECT_TRUE(own->isEof());
}

// Opening for reading keeps only regular files: a missing path, a folder and a FIFO are refused
// without blocking; every disposition opens an existing file and creates none.
TEST(OdFileStreamBuf, ReadingOpensOnlyExistingRegularFiles) {
    char folderTemplate[] = "/tmp/odfilestreambuf_XXXXXX";
    // mkdtemp writes the final name over the X's, which is why the template is a writable array
    // and is copied into a string only afterwards.
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    const std::string folder = folderTemplate;
    const std::string file = folder + "/plan.dxf", fifo = folder + "/pipe.dxf",
                      missing = folder + "/none.dxf";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    // Two bytes for the first line and four for the second make the length of 6 expected below.
    std::fputs("0\nEOF\n", out);
    std::fclose(out);
    // Nobody writes to this FIFO, so a plain blocking open for reading would wait forever and hang
    // the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    OdFileStreamBufPtr stream = OdFileStreamBuf::createObject();
    for (const std::string& path : {missing, folder, fifo})
        for (Oda::FileCreationDisposition how : {Oda::kOpenExisting, Oda::kOpenAlways, Oda::kCreateAlways})
            EXPECT_FALSE(stream->open(OdString(path), Oda::kFileRead, how)) << path << " " << how;
    EXPECT_NE(::access(missing.c_str(), F_OK), 0) << "reading created the file";
    for (Oda::FileCreationDisposition how : {Oda::kOpenExisting, Oda::kOpenAlways, Oda::kCreateAlways}) {
        ASSERT_TRUE(stream->open(OdString(file), Oda::kFileRead, how)) << how;
        // Still 6 after kCreateAlways too, so opening for reading didn't empty the file.
        EXPECT_EQ(stream->length(), 6u);
        stream->close();
    }
    EXPECT_FALSE(stream->open(OdString(file), Oda::kFileRead, Oda::kCreateNew));

    // rmdir removes only an empty folder, so the file and the FIFO go first.
    std::remove(file.c_str());
    std::remove(fifo.c_str());
    ::rmdir(folder.c_str());
}
