#include "FilingFixture.h"

#include "OdDbAuditInfo.h"
#include "OdDbDwgFileFormat.h"
#include "OdDbGroupStream.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdDbSymbolTable.h"

#include "OdFileStreamBuf.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <thread>

#include <stdlib.h>
#include <unistd.h>

namespace {
std::string replaced(std::string s, const std::string& from, const std::string& to) {
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        s.replace(at, from.size(), to);
    return s;
}

std::string flipped(std::string s, size_t at) {
    s[at] = static_cast<char>(s[at] ^ 0x5A);
    return s;
}

// An audit that keeps what it is told.
class RecordingAudit : public OdDbAuditInfo {
public:
    void printError(const OdString& name, const OdString& value, const OdString& validation,
                    const OdString& fix) override {
        lines.push_back(name + OdString(": ") + value + OdString(" ") + validation + OdString(" -> ") + fix);
    }
    std::vector<OdString> lines;
};
} // namespace

// Damaged, cut and hostile files are refused with the error that tells what is wrong, never
// with a crash, a hang or an allocation the file does not pay for.
TEST_F(FilingTest, DamagedFilesGiveTheirErrors) {
    buildRichDrawing();
    const std::string dxfText = write(db, OdDb::kDxf);
    const std::string dwg = write(db, OdDb::kDwg);
    std::string hugeChunk("AutoCAD Binary DXF\r\n\x1a\0", 22);
    hugeChunk += std::string("\x36\x01\xFF\xFF\xFF\xFF\xFF", 7); // group 310, a length of 4 GB
    std::string hugeCount = dwg;
    hugeCount.replace(16, 4, "\xFF\xFF\xFF\xFF");
    // One value longer than any a drawing holds, in text and in binary; the reader stops there.
    const std::string endless(OdDbGroupReader::kMaxValueBytes + 1, 'x');
    std::string endlessText("AutoCAD Binary DXF\r\n\x1a\0", 22);
    endlessText += std::string("\x00\x00", 2) + endless + std::string(1, '\0');

    const struct {
        const char* name;
        std::string bytes;
        OdResult code;
    } cases[] = {
        {"empty file", "", eNotValidDrawingFile},
        {"text that is no drawing", "hello\nworld\n", eNotValidDrawingFile},
        {"DXF cut in half", dxfText.substr(0, dxfText.size() / 2), eEndOfFile},
        {"DXF without its end", dxfText.substr(0, dxfText.rfind("EOF")), eEndOfFile},
        {"DXF group code that is no number", replaced(dxfText, "AcDbEntity\n  8\n", "AcDbEntity\n  x\n"),
         eInvalidDxfCode},
        {"DXF real that is no number", replaced(dxfText, "$LTSCALE\n 40\n2.5", "$LTSCALE\n 40\n2,5"),
         eInvalidDxfCode},
        {"drawing cut off", dwg.substr(0, dwg.size() - 100), eEndOfFile},
        {"drawing with a damaged section", flipped(dwg, dwg.size() - 20), eDwgCRCError},
        {"drawing with a damaged header", flipped(dwg, 30), eNotValidDrawingFile},
        {"drawing of a newer version", replaced(dwg, "AC1024", "AC1032"), eUnsupportedFileVersion},
        {"drawing of another program", "AC1024" + std::string(200, '\0'), eNotValidDrawingFile},
        {"binary DXF with a 4 GB chunk", hugeChunk, eInvalidDxfCode},
        {"DXF with an endless value", replaced(dxfText, "$LTSCALE\n 40\n2.5", "$LTSCALE\n 40\n" + endless),
         eInvalidDxfCode},
        {"DXF of one endless text", "  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n  1\n" + endless,
         eInvalidDxfCode},
        {"binary DXF with an endless text", endlessText, eInvalidDxfCode},
        {"drawing with 4 billion sections", hugeCount, eNotValidDrawingFile},
    };
    for (const auto& c : cases) {
        OdFlatMemStreamPtr in = OdFlatMemStream::createNew(const_cast<char*>(c.bytes.data()), c.bytes.size());
        try {
            services.readFile(in.get());
            ADD_FAILURE() << c.name << ": read";
        } catch (const OdError& e) {
            EXPECT_EQ(e.code(), c.code) << c.name << ": " << e.description().toUtf8();
            EXPECT_FALSE(e.description().isEmpty()) << c.name;
        }
    }
}

// A drawing file's group sections are read where they lie in the file when they follow one
// another in order; in any other order they are joined first. Both read the same drawing, and a
// section that ends inside a group is refused either way.
TEST_F(FilingTest, SectionsReadInPlaceOrJoinedAlikeAndACutGroupIsRefused) {
    buildRichDrawing();
    const std::string dwg = write(db, OdDb::kDwg);
    const OdDbDwgFileFormat::Unpacked file = OdDbDwgFileFormat::unpack(dwg.data(), dwg.size(), {}, false);
    std::vector<OdDbDwgFileFormat::Section> sections;
    for (const auto& s : file.sections)
        sections.push_back({s.id, std::string(s.data()), {}});
    const auto packed = [&](std::vector<OdDbDwgFileFormat::Section> parts) {
        return OdDbDwgFileFormat::pack(file.version, parts, OdString());
    };
    EXPECT_EQ(packed(sections), dwg) << "the sections as written";
    expectSameDrawing(db, read(packed(sections)), "in place");
    std::vector<OdDbDwgFileFormat::Section> reversed(sections.rbegin(), sections.rend());
    expectSameDrawing(db, read(packed(reversed)), "joined");

    for (auto* order : {&sections, &reversed}) {
        std::vector<OdDbDwgFileFormat::Section> cut = *order;
        for (auto& s : cut)
            if (s.id == OdDbDwgFileFormat::kObjects)
                s.bytes.resize(s.bytes.size() - 3);
        const std::string bytes = packed(cut);
        OdFlatMemStreamPtr in = OdFlatMemStream::createNew(const_cast<char*>(bytes.data()), bytes.size());
        try {
            services.readFile(in.get());
            ADD_FAILURE() << "a drawing cut inside a group was read";
        } catch (const OdError& e) {
            EXPECT_EQ(e.code(), eEndOfFile) << e.description().toUtf8();
        }
    }
}

TEST_F(FilingTest, RecoveryRepairsADamagedDrawingAndReportsIt) {
    buildRichDrawing();
    // Damage the section of the tables: the layers are lost, the entities are not.
    std::string dwg = write(db, OdDb::kDwg);
    size_t inTables = dwg.find("AcDbLayerTableRecord");
    ASSERT_NE(inTables, std::string::npos);
    dwg = flipped(dwg, inTables + 3);

    RecordingAudit audit;
    OdDbDatabasePtr d = recover(dwg, &audit);
    ASSERT_TRUE(d);
    EXPECT_GT(audit.numErrors(), 0);
    EXPECT_EQ(audit.numFixes(), audit.numErrors());
    EXPECT_EQ(static_cast<int>(audit.lines.size()), audit.numErrors());

    OdDbObjectId layer0 = OdDbSymbolTable::cast(d->getLayerTableId().safeOpenObject())->getAt(OdString("0"));
    EXPECT_FALSE(layer0.isNull()) << "the standard layer is made again";
    auto line = open<OdDbLine>(d->getOdDbObjectId(modelLineId.getHandle()));
    EXPECT_EQ(line->endPoint(), OdGePoint3d(1e10, -1e-10, 7));
    EXPECT_EQ(OdDbLayerTableRecord::cast(line->layerId().safeOpenObject())->getName(), OdString("Wände"))
        << "a layer that entities name is made again";
    // The recovered drawing is sound: it saves and reads without complaint.
    OdDbDatabasePtr again = read(write(d, OdDb::kDwg));
    expectSameDrawing(d, again, "recovered");
}

TEST_F(FilingTest, RecoveryReadsACutDxfUpToTheCut) {
    buildRichDrawing();
    std::string dxfText = write(db, OdDb::kDxf);
    std::string cut = dxfText.substr(0, dxfText.find("OBJECTS") + 20); // in the middle of the objects
    RecordingAudit audit;
    OdDbDatabasePtr d = recover(cut, &audit);
    ASSERT_TRUE(d);
    EXPECT_GT(audit.numErrors(), 0);
    auto model = open<OdDbBlockTableRecord>(d->getModelSpaceId());
    EXPECT_EQ(model->entityIds().size(), 9u)
        << "line, text, insertion, ellipse, spline, ray, construction line, image and OLE frame";
    EXPECT_FALSE(d->currentLayoutId().isNull()) << "the lost layouts are made again";
}

// A value longer than any a drawing holds ends the recovery's reading there: what came before
// it is kept, and nothing after it is taken into memory.
TEST_F(FilingTest, RecoveryReadsUpToAnEndlessValue) {
    buildRichDrawing();
    const std::string dxfText = write(db, OdDb::kDxf);
    const size_t objects = dxfText.find("OBJECTS");
    ASSERT_NE(objects, std::string::npos);
    const std::string damaged = dxfText.substr(0, objects) + "OBJECTS\n  0\nDICTIONARY\n  1\n" +
                                std::string(OdDbGroupReader::kMaxValueBytes + 10, 'x') + "\n" +
                                dxfText.substr(objects + 7);
    RecordingAudit audit;
    OdDbDatabasePtr d = recover(damaged, &audit);
    ASSERT_TRUE(d);
    bool reported = false;
    for (const OdString& line : audit.lines)
        reported = reported || line.find(OdString("Rest of the file left out")) >= 0;
    EXPECT_TRUE(reported) << "the audit says where the reading stopped";
    auto model = open<OdDbBlockTableRecord>(d->getModelSpaceId());
    EXPECT_EQ(model->entityIds().size(), 9u) << "the entities before it";
}

namespace {
// The live entities of the drawing's blocks and spaces.
size_t liveEntities(OdDbDatabase* d) {
    size_t n = 0;
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(d->getBlockTableId().openObject());
    for (const OdDbObjectId& id : blocks->recordIds())
        if (OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject()))
            for (const OdDbObjectId& e : block->entityIds())
                n += e.isErased() ? 0 : 1;
    return n;
}
} // namespace

// Bytes changed anywhere never crash a read or a recovery: either the drawing comes back or an
// OdError says why not; and a recovered drawing saves and reads back.
TEST_F(FilingTest, ChangedBytesNeverCrashReadOrRecovery) {
    buildRichDrawing();
    unsigned seed = 12345;
    auto random = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (OdDb::SaveType type : {OdDb::kDxf, OdDb::kDxb, OdDb::kDwg}) {
        const std::string good = write(db, type);
        for (int round = 0; round < 200; ++round) {
            std::string bad = good;
            for (int n = 1 + static_cast<int>(random(4)); n > 0; --n) {
                size_t at = random(static_cast<unsigned>(bad.size()));
                switch (random(3)) {
                case 0:
                    bad[at] = static_cast<char>(random(256));
                    break;
                case 1:
                    bad.erase(at, random(64));
                    break;
                default:
                    bad.insert(at, bad.substr(random(static_cast<unsigned>(bad.size())), random(64)));
                    break;
                }
            }
            OdFlatMemStreamPtr in = OdFlatMemStream::createNew(const_cast<char*>(bad.data()), bad.size());
            try {
                services.readFile(in.get());
            } catch (const OdError&) {
            }
            in->rewind();
            OdDbAuditInfo audit;
            OdDbDatabasePtr d;
            try {
                d = services.recoverFile(in.get(), &audit);
            } catch (const OdError&) {
                continue;
            }
            // What recovery gives can be saved, and what is saved reads back whole.
            for (OdDb::SaveType saved : {OdDb::kDwg, OdDb::kDxf}) {
                SCOPED_TRACE(round);
                OdDbDatabasePtr again = read(write(d, saved));
                EXPECT_EQ(liveEntities(again), liveEntities(d)) << "saved as type " << saved;
            }
        }
    }
}

// A real where a whole number is expected is taken when it fits and refused with the reader's
// message when it does not; the variable keeps its value, and a recovery reports it.
TEST_F(FilingTest, RealsBeyondTheIntegersAreRefused) {
    OdDbMemoryDxfFilerPtr filer = OdDbMemoryDxfFiler::createNew();
    for (double v : {2.0, 1e300, -1e300, 9.3e18})
        filer->wrDouble(40, v);
    filer->nextItem();
    EXPECT_EQ(filer->rdInt32(), 2);
    for (const char* text : {"1e+300", "-1e+300", "9.3e+18"}) {
        filer->nextItem();
        try {
            filer->rdInt16();
            ADD_FAILURE() << text << " was taken";
        } catch (const OdError& e) {
            EXPECT_EQ(e.description(),
                      OdString("Invalid integer '") + OdString(text) + OdString("' for group 40"));
        }
    }

    buildRichDrawing();
    const std::string file =
        replaced(write(db, OdDb::kDxf), "$ORTHOMODE\n 70\n1\n", "$ORTHOMODE\n 40\n1e300\n");
    EXPECT_FALSE(read(file)->getORTHOMODE());
    RecordingAudit audit;
    OdDbDatabasePtr recovered = recover(file, &audit);
    ASSERT_TRUE(recovered);
    EXPECT_FALSE(recovered->getORTHOMODE());
    bool reported = false;
    for (const OdString& line : audit.lines)
        reported = reported || line.find(OdString("$ORTHOMODE")) == 0;
    EXPECT_TRUE(reported);
}

namespace {
// A file stream whose file another thread cuts to a few bytes right after the reader has mapped
// it (the reader seeks past the bytes it maps).
class CutAfterMappingStream : public OdFileStreamBuf {
public:
    OdUInt64 seek(OdInt64 offset, OdDb::FilerSeekType whence) override {
        const OdUInt64 at = OdFileStreamBuf::seek(offset, whence);
        if (whence == OdDb::kSeekFromCurrent && offset > 0 && !cut) {
            cut = true;
            const std::string name = fileName().toUtf8();
            std::thread([name] { EXPECT_EQ(::truncate(name.c_str(), 4096), 0); }).join();
        }
        return at;
    }
    bool cut = false;
};
} // namespace

// A large drawing that another program truncates while it is read makes the read fail with an
// error; the process goes on and can read the next drawing.
TEST_F(FilingTest, ADrawingCutShortWhileReadFailsWithoutEndingTheProcess) {
    char folder[] = "/tmp/fx-cut-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/large.dxf";
    std::string dxf = "0\nSECTION\n2\nENTITIES\n";
    while (dxf.size() < (size_t(20) << 20))
        dxf += "0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n1.0\n21\n1.0\n31\n0.0\n";
    dxf += "0\nENDSEC\n0\nEOF\n";
    std::ofstream(path, std::ios::binary).write(dxf.data(), static_cast<std::streamsize>(dxf.size()));
    OdSmartPtr<CutAfterMappingStream> in = OdRxObjectImpl<CutAfterMappingStream>::createObject();
    ASSERT_TRUE(in->open(OdString(path.c_str()), Oda::kFileRead, Oda::kOpenExisting));
    try {
        services.readFile(in.get());
        ADD_FAILURE() << "a drawing cut short was read";
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eFileAccessErr) << e.description().toUtf8();
    }
    EXPECT_TRUE(in->cut);
    in->close();
    std::remove(path.c_str());
    rmdir(folder);
}

// The checksum of drawing files is the standard CRC-32, the same whether a section comes in one
// piece or several, and for pieces of every length: files saved before keep reading.
TEST(DwgChecksum, IsTheStandardCrc32InPiecesOfAnyLength) {
    EXPECT_EQ(OdDbDwgFileFormat::crc32("123456789", 9), 0xCBF43926u);
    std::string bytes;
    for (int i = 0; i < 1000; ++i)
        bytes.push_back(static_cast<char>(i * 37 + i / 7));
    // A byte at a time, the definition.
    OdUInt32 expected = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        expected ^= c;
        for (int k = 0; k < 8; ++k)
            expected = (expected & 1) ? 0xEDB88320u ^ (expected >> 1) : expected >> 1;
    }
    expected = ~expected;
    EXPECT_EQ(OdDbDwgFileFormat::crc32(bytes.data(), bytes.size()), expected);
    for (size_t cut : {size_t(1), size_t(7), size_t(8), size_t(13), size_t(999)}) {
        const OdUInt32 first = OdDbDwgFileFormat::crc32(bytes.data(), cut);
        EXPECT_EQ(OdDbDwgFileFormat::crc32(bytes.data() + cut, bytes.size() - cut, first), expected) << cut;
    }
}
