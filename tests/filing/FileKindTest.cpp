/*
 * Checks how a file's format is told from its first bytes or its name, how protected drawings ask
 * for their password, and what ends up in a stream or on disk after a write. The two format tests
 * need no drawing; the others work on the fixture's db and services. Where content matters they
 * call buildRichDrawing first, then write, read back and compare, so a failure can come from
 * either half of the round trip.
 */
#include "FilingFixture.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbFileReader.h"
#include "OdDbFileWriter.h"
#include "OdDbLine.h"
#include "OdRxInit.h"
#include "OdRxSystemServices.h"
#include "OdWrFileBuf.h"

#include <cstdio>
#include <deque>
#include <unistd.h>

TEST(FileKind, ByFirstBytes) {
    // Six characters of version are enough for a drawing, while "AC10" and "ACAD" are not. Text
    // DXF must open with group 0 or 999, after an optional UTF-8 byte order mark, so the
    // well-formed pair "10, 1.0" stays unknown. The count 22 keeps the zero byte that ends the
    // binary signature.
    const struct {
        std::string bytes;
        OdDbFileReader::FileKind kind;
    } cases[] = {
        {"AC1024FXDWG1", OdDbFileReader::kDwg},
        {"AC1015", OdDbFileReader::kDwg},
        {std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "\0\0", OdDbFileReader::kDxfBinary},
        {"  0\nSECTION\n", OdDbFileReader::kDxfText},
        {"0\r\nSECTION\r\n", OdDbFileReader::kDxfText},
        {"999\nwritten by a program\n", OdDbFileReader::kDxfText},
        {"\xEF\xBB\xBF  0\nSECTION\n", OdDbFileReader::kDxfText},
        {"AC10", OdDbFileReader::kUnknown},
        {"ACAD", OdDbFileReader::kUnknown},
        {"%PDF-1.4", OdDbFileReader::kUnknown},
        {"10\n1.0\n", OdDbFileReader::kUnknown},
        {"", OdDbFileReader::kUnknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OdDbFileReader::kindOf(c.bytes.data(), c.bytes.size()), c.kind) << c.bytes;
}

TEST(FileKind, ByExtension) {
    // Case is ignored and the last dot decides, but a dot in a folder does not count: "d.dxf/plan"
    // has no extension.
    const struct {
        const char* name;
        OdDbFileReader::FileKind kind;
    } cases[] = {
        {"plan.dwg", OdDbFileReader::kDwg},       {"C:\\d\\plan.DwG", OdDbFileReader::kDwg},
        {"/t/a.DWT", OdDbFileReader::kDwg},       {"a.b.dxf", OdDbFileReader::kDxfText},
        {"plan", OdDbFileReader::kUnknown},       {"plan.txt", OdDbFileReader::kUnknown},
        {"d.dxf/plan", OdDbFileReader::kUnknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OdDbFileReader::kindOfName(OdString(c.name)), c.kind) << c.name;
}

namespace {
// Host services that answer password questions from a list.
class PasswordServices : public OdDbHostAppServices {
public:
    // The question is recorded before the list is looked at, so asked also counts the one that
    // gets no answer.
    bool getPassword(const OdString& name, bool, OdString& password) override {
        asked.push_back(name);
        if (answers.empty())
            return false;
        password = OdString(answers.front());
        answers.pop_front();
        return true;
    }
    std::deque<const char*> answers;
    std::vector<OdString> asked;
};
} // namespace

TEST_F(FilingTest, PasswordProtectedDrawings) {
    buildRichDrawing();
    OdSecurityParams security;
    security.nFlags = OdSecurityParams::kEncryptData;
    security.password = OdString("Geheim 1");
    db->setSecurityParams(security);
    const std::string dwg = write(db, OdDb::kDwg);
    EXPECT_EQ(dwg.find("AcDbLine"), std::string::npos) << "the sections are enciphered";

    expectSameDrawing(db, read(dwg, OdString("Geheim 1")), "with the password");

    OdStaticRxObject<PasswordServices> host;
    // Both lists start afresh on each call, so host.asked tells of the latest read alone. No
    // password is passed, which leaves the reader to ask the host.
    auto readWith = [&](std::deque<const char*> answers) {
        host.answers = std::move(answers);
        host.asked.clear();
        OdFlatMemStreamPtr in = OdFlatMemStream::createNew(const_cast<char*>(dwg.data()), dwg.size());
        return host.readFile(in.get());
    };
    // No answer at all gives eNoPassword. Once a wrong one was given the error is
    // eInvalidPassword, even if the list then runs dry, as with {"wrong"}. "Geheim" shows that a
    // mere beginning of the password is refused.
    const struct {
        std::deque<const char*> answers;
        OdResult code;
    } refusals[] = {
        {{}, eNoPassword},
        {{"wrong", "geheim 2", "Geheim"}, eInvalidPassword},
        {{"wrong"}, eInvalidPassword},
    };
    for (const auto& r : refusals) {
        try {
            readWith(r.answers);
            ADD_FAILURE() << "read without the right password";
        } catch (const OdError& e) {
            EXPECT_EQ(e.code(), r.code);
        }
    }
    // Passwords are not case-sensitive: the dialog upper-cases what is typed, and a program may
    // pass it as the user wrote it.
    for (const char* typed : {"GEHEIM 1", "geheim 1"})
        expectSameDrawing(db, read(dwg, OdString(typed)), typed);
    // The host is asked until it gives the right one; the drawing keeps it for its next save.
    OdDbDatabasePtr opened = readWith({"wrong", "Geheim 1"});
    // One question for "wrong" and one for "Geheim 1"; a right answer ends the asking.
    EXPECT_EQ(host.asked.size(), 2u);
    OdSecurityParams kept;
    EXPECT_TRUE(opened->securityParams(kept));
    // No security parameters are set on opened here, so the enciphering comes from what the read
    // kept.
    EXPECT_EQ(write(opened, OdDb::kDwg).find("AcDbLine"), std::string::npos);
}

TEST_F(FilingTest, AFailedWriteLeavesTheTargetUntouched) {
    OdFlatMemStreamPtr out = OdFlatMemStream::createNew();
    out->putBytes("previous", 8);
    const struct {
        OdDb::SaveType type;
        // Held as int because 99 is no named version; the cast waits until the call.
        int version;
    } refused[] = {
        {OdDb::kDwg, 99}, {OdDb::kDxf, OdDb::vAC09}, {static_cast<OdDb::SaveType>(7), OdDb::vAC24}};
    for (const auto& r : refused) {
        EXPECT_THROW(db->writeFile(out, r.type, static_cast<OdDb::DwgVersion>(r.version)), OdError);
        // Still the 8 bytes of "previous": the refusal comes before anything is appended.
        EXPECT_EQ(out->length(), 8u);
    }
    EXPECT_EQ(db->lastSavedAsVersion(), OdDb::kDHL_CURRENT);
}

// Files by name go through the system services; a DXF file under a drawing's name still reads,
// since the content decides.
TEST_F(FilingTest, FilesByName) {
    odInitialize(nullptr);
    char folder[] = "/tmp/filingXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    OdString name = OdString(folder) + OdString("/plan.dwg");
    {
        // The inner scope drops the writer's reference before the same file is opened by name.
        OdWrFileBufPtr file = OdWrFileBuf::createObject();
        ASSERT_TRUE(file->open(name, Oda::kShareDenyNo, Oda::kFileWrite, Oda::kCreateAlways));
        db->setLTSCALE(3.0);
        db->writeFile(file, OdDb::kDxf, OdDb::vAC21);
    }
    OdDbDatabasePtr d = services.readFile(name);
    EXPECT_EQ(d->getLTSCALE(), 3.0);
    EXPECT_EQ(d->getFilename(), name);
    EXPECT_EQ(d->originalFileVersion(), OdDb::vAC21);
    EXPECT_FALSE(d->isInputAttached());
    // With true as its third argument the read keeps its input attached until closeInput.
    OdDbDatabasePtr partial = services.readFile(name, false, true);
    EXPECT_TRUE(partial->isInputAttached());
    partial->closeInput();
    EXPECT_FALSE(partial->isInputAttached());
    EXPECT_THROW(services.readFile(OdString(folder) + OdString("/missing.dwg")), OdError);
    std::remove(name.toUtf8().c_str());
    rmdir(folder);
    odUninitialize();
}

// Files are streamed into the stream as they are made, a chunk at a time (a drawing file's
// section table written last, in its place); the bytes are those of the whole file made in
// memory, also where the stream does not start at its beginning.
TEST_F(FilingTest, StreamedFilesEqualTheWholeFile) {
    buildRichDrawing();
    OdDbBlockTableRecordPtr model = open<OdDbBlockTableRecord>(db->getModelSpaceId(), OdDb::kForWrite);
    for (int i = 0; i < 12000; ++i) { // several chunks of the stream
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d(i, i * 0.5, 0));
        line->setEndPoint(OdGePoint3d(i + 1.25, i * 0.5 - 3, 0));
        model->appendOdDbEntity(line);
    }
    model.release();
    for (OdDb::SaveType type : {OdDb::kDwg, OdDb::kDxf, OdDb::kDxb}) {
        const std::string whole = OdDbFileWriter::write(db, type, OdDb::vAC24, false, 16);
        // 3 << 19 is 1,572,864 bytes; a smaller file might fit one chunk and prove nothing about
        // streaming.
        ASSERT_GT(whole.size(), 3u << 19);
        OdFlatMemStreamPtr out = OdFlatMemStream::createNew();
        // The file now starts at offset 8, so a section table put at an absolute position would
        // overwrite these bytes.
        out->putBytes("previous", 8);
        db->writeFile(out, type, OdDb::vAC24, false, 16);
        const std::string streamed(reinterpret_cast<const char*>(out->data()), size_t(out->length()));
        EXPECT_TRUE(streamed == "previous" + whole) << "type " << int(type);
        // Writing the section table last moves the stream back, so the position must be returned
        // to the end.
        EXPECT_EQ(out->tell(), out->length());
    }
}
