// Reading drawings for the host services: the reader chosen by extension, the repairs after a
// read, the file record, the failure messages with scripted box answers, and the recovery with
// its audit log.

#include "../common/FxOddFiles.h"
#include "CFxDatabaseImpl.h"
#include "CFxDrawingReader.h"
#include "CFxFileBuf.h"
#include "CFxIO.h"
#include "CFxReadEnvironment.h"
#include "DatabaseVariablesFixture.h"
#include "OdDbAttribute.h"
#include "OdDbAuditInfo.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDictionary.h"
#include "OdDbLayout.h"
#include "OdDbLine.h"
#include "OdDbSymbolTable.h"
#include "OdDbText.h"
#include "OdDbViewport.h"
#include "OdDbViewportTableRecord.h"
#include "OdFileStreamBuf.h"
#include "OdRxObjectImpl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <deque>
#include <stdexcept>

namespace {

// Records the boxes and lines, answers the boxes from a queue, and stands in for the settings.
class RecordingReadEnvironment : public CFxReadEnvironment {
public:
    int DebugMode() override { return debugMode; }
    int AuditCtl() override { return auditCtl; }
    bool TryRecovery() override { return tryRecovery; }
    CFxString ProgramName() override { return CFxString("Program"); }
    // Logs caption, flags and text in one string, so tests can compare the whole box. Answers are
    // used up in order, and an empty queue gives 1, so a box that offers no choice needs no
    // scripted answer.
    int MessageBox(const CFxString& text, const CFxString& caption, int flags) override {
        events.push_back("box " + caption.toQString().toStdString() + " " + std::to_string(flags) + ": " +
                         text.toQString().toStdString());
        if (answers.empty())
            return 1;
        int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void PrintLine(const CFxString& text) override {
        events.push_back("line " + text.toQString().toStdString());
    }
    void PrintLineOfDrawing(const CFxString& text) override {
        events.push_back("drawing line " + text.toQString().toStdString());
    }
    void PrintEmptyLine() override { events.push_back("empty line"); }
    CFxIO* FormatLibraries() override { return io; }

    // With auditCtl at 0 a recovery writes no log; the damaged-drawing test sets it to 1 to get
    // one.
    int debugMode = 0, auditCtl = 0;
    bool tryRecovery = true;
    std::deque<int> answers;
    std::vector<std::string> events;
    // Null stands for a program without the format libraries, which is the state of most tests
    // here.
    CFxIO* io = nullptr;
};

// A ZVK library that leaves the version as it is and reads nothing.
class SilentFormatLibraries : public CFxIO {
public:
    // Records the file name without its directory, because the temporary directory differs from
    // run to run. The call is noted before the failure is thrown, and success still yields no
    // database.
    OdDbDatabasePtr ReadZvkFile(const CFxString& path, CFxFileData::ZvkVersion& version) override {
        calls.push_back("zvk " + QFileInfo(path.toQString()).fileName().toStdString() + " " +
                        std::to_string(version));
        if (fail)
            throw std::runtime_error("library failure");
        return OdDbDatabasePtr();
    }
    bool WriteZvkFile(OdDbDatabasePtr, const CFxString&, CFxFileData::ZvkVersion) override { return false; }
    OdDbDatabasePtr ReadDwfFile(const CFxString&) override { return OdDbDatabasePtr(); }
    bool WriteDwfFile(OdDbDatabasePtr, const CFxString&) override { return false; }
    OdDbDatabasePtr ReadShpFile(const CFxString&) override { return OdDbDatabasePtr(); }
    bool WriteShpFile(OdDbDatabasePtr, const CFxString&) override { return false; }
    std::vector<std::string> calls;
    bool fail = false;
};

// Compares just the beginning of each event, since the ends may carry a reason the test does not
// fix. An event shorter than the text sought simply does not match.
bool Contains(const std::vector<std::string>& events, const std::string& start) {
    for (const std::string& e : events)
        if (e.compare(0, start.size(), start) == 0)
            return true;
    return false;
}

// Each test writes its drawings into a temporary directory and reads them back through
// CFxDrawingReader, while the recording environment catches boxes and lines. Expected results are
// mostly checked against that list of events, so a test that reads more than once clears it in
// between.
class DrawingReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // Installed before the first database is created, so that any question to the environment
        // already reaches the recorder.
        CFxReadEnvironment::Install(&m_env);
        m_db = m_services.createDatabase();
    }
    // The installed pointer refers to a member of this fixture, so it has to be withdrawn before
    // the fixture goes.
    void TearDown() override { CFxReadEnvironment::Install(nullptr); }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Writes in one fixed version, vAC24, which the tests later expect in the file record. The
    // stream is closed before the path is returned, so the reader finds a complete file.
    QString Save(OdDbDatabase* db, const QString& name, OdDb::SaveType type = OdDb::kDwg) {
        OdFileStreamBufPtr out = OdRxObjectImpl<OdFileStreamBuf>::createObject();
        EXPECT_TRUE(out->open(CFxString(Path(name)).toOdString(), Oda::kFileRead | Oda::kFileWrite,
                              Oda::kCreateAlways));
        db->writeFile(out, type, OdDb::vAC24);
        out->close();
        return Path(name);
    }
    // Puts arbitrary bytes under a chosen name, which is how a test pairs valid contents with a
    // wrong extension or damaged contents with a right one. The file is closed when the QFile goes
    // out of scope.
    QString SaveBytes(const std::string& bytes, const QString& name) {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return Path(name);
    }
    std::string Bytes(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll().toStdString();
    }

    // The file must exist, or the check on open fails before the reader is reached. The result is
    // null when the reader refuses the file or gives up.
    OdDbDatabasePtr Read(const QString& path) {
        OdFileStreamBufPtr in = OdRxObjectImpl<OdFileStreamBuf>::createObject();
        EXPECT_TRUE(in->open(CFxString(path).toOdString(), Oda::kFileRead, Oda::kOpenExisting))
            << path.toStdString();
        return CFxDrawingReader(m_services).ReadFile(in, false);
    }
    // The cast holds for databases made by the program's host services. The reference is into the
    // database and ends with it.
    static CFxFileData& Record(const OdDbDatabasePtr& db) {
        return *static_cast<CFxDatabaseImpl*>(db.get())->GetFileData();
    }

    QTemporaryDir m_dir;
    RecordingReadEnvironment m_env;
    OdStaticRxObject<FxTestHostServices> m_services;
    // Declared after m_services and so destroyed before it: the database does not outlive the
    // services that created it.
    OdDbDatabasePtr m_db;
};

// All names get the same valid DWG bytes, so the extension alone decides. Case does not matter,
// .dwt counts as a drawing, and a missing or unknown extension is refused although the contents
// could be read.
TEST_F(DrawingReaderTest, ExtensionChoosesTheReader) {
    const std::string dwg = Bytes(Save(m_db, "source.dwg"));
    const struct {
        const char* name;
        int type; // -1: refused
    } cases[] = {
        {"plan.dwg", CFxFileData::kDwg},
        {"plan.DwG", CFxFileData::kDwg},
        {"plan.dwt", CFxFileData::kDwg},
        {"plan", -1},
        {"plan.txt", -1},
    };
    for (const auto& c : cases) {
        m_env.events.clear();
        const QString path = SaveBytes(dwg, c.name);
        OdDbDatabasePtr db = Read(path);
        if (c.type < 0) {
            EXPECT_TRUE(db.isNull()) << c.name;
            // The list must match exactly: one box, and no offer of recovery for a file that is
            // refused by its name.
            EXPECT_EQ(m_env.events, (std::vector<std::string>{
                                        "box Open Drawing 48: Unable to open file " + path.toStdString() +
                                        ": it is no drawing file of a kind the program reads."}))
                << c.name;
            continue;
        }
        ASSERT_FALSE(db.isNull()) << c.name;
        // A clean read is silent; no box and no line may appear.
        EXPECT_TRUE(m_env.events.empty()) << c.name;
        EXPECT_EQ(Record(db).GetType(), c.type) << c.name;
        EXPECT_EQ(Record(db).GetFilename(), CFxString(path)) << c.name;
        EXPECT_EQ(Record(db).GetDwgVersion(), OdDb::vAC24) << c.name;
        EXPECT_TRUE(Record(db).IsLocked()) << c.name;
        // The standard table style is made current.
        EXPECT_FALSE(db->getCTABLESTYLE().isNull()) << c.name;
    }
}

// The contents are not a drawing at all, which does not matter because both extensions hand the
// path to the library without the program parsing it.
TEST_F(DrawingReaderTest, ZvkAndQcdGoToTheZvkLibraryWithVersion14) {
    SilentFormatLibraries io;
    m_env.io = &io;
    for (const char* name : {"plan.zvk", "plan.qcd"})
        EXPECT_TRUE(Read(SaveBytes("anything", name)).isNull());
    // A null database from the library is passed back as null, and both kinds of file are asked
    // for with the same version.
    EXPECT_EQ(io.calls, (std::vector<std::string>{"zvk plan.zvk 14", "zvk plan.qcd 14"}));
    // Without the library the user gets the open failure, and nothing is offered for recovery.
    m_env.io = nullptr;
    m_env.events.clear();
    // The file is still there from the loop above, so opening the stream succeeds and the failure
    // can come from the missing library alone.
    EXPECT_TRUE(Read(Path("plan.zvk")).isNull());
    EXPECT_EQ(m_env.events,
              (std::vector<std::string>{"box Open Drawing 16: Unable to open file " +
                                        Path("plan.zvk").toStdString() + ": the file could not be read."}));

    // A failure that is no SDK error is printed and passed on.
    io.fail = true;
    m_env.io = &io;
    m_env.events.clear();
    // SDK failures end as a null database, but this exception travels on to the caller after its
    // line is printed, so callers of ReadFile must expect exceptions too.
    EXPECT_THROW(Read(Path("plan.zvk")), std::runtime_error);
    EXPECT_EQ(m_env.events,
              (std::vector<std::string>{"line Unable to open file. Please attempt File -> Recover..."}));
}

// Each of these failures has a known reason, so the user gets one box that names it and is not
// asked about recovery.
TEST_F(DrawingReaderTest, FailuresGiveTheirMessages) {
    const std::string dwg = Bytes(Save(m_db, "source.dwg"));
    std::string newer = dwg;
    // The first six bytes of a DWG file hold its version tag. The replacement is six bytes long as
    // well, so everything after it keeps its place.
    newer.replace(0, 6, "AC1032");
    OdSecurityParams security;
    security.nFlags = OdSecurityParams::kEncryptData;
    security.password = OdString("secret");
    // Set after source.dwg was saved, so the password affects locked.dwg and not the bytes used
    // for the other cases.
    m_db->setSecurityParams(security);
    const std::string locked = Bytes(Save(m_db, "locked.dwg"));

    // One box names the file and the reason, and nothing else says it again.
    const std::string failing =
        "box Open Drawing 16: Unable to open file " + Path("failing.dwg").toStdString();
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> events;
    } cases[] = {
        {"newer version", newer, {failing + ": this version of drawing file is not supported."}},
        {"password", locked, {failing + ": the drawing file is password protected."}},
        {"no drawing", "hello", {failing + ": the file is not a drawing."}},
    };
    // Every case is written under the same name, failing.dwg, so the one expected prefix fits them
    // all.
    for (const auto& c : cases) {
        m_env.events.clear();
        EXPECT_TRUE(Read(SaveBytes(c.bytes, "failing.dwg")).isNull()) << c.name;
        // Comparing the whole list also proves that nothing was printed besides the box.
        EXPECT_EQ(m_env.events, c.events) << c.name;
    }
}

// A drawing whose read fails in no classified way is offered for recovery.
TEST_F(DrawingReaderTest, DamagedDrawingIsOfferedForRecovery) {
    const std::string dwg = Bytes(Save(m_db, "source.dwg"));
    std::string damaged = dwg;
    // Changes one byte near the end and leaves the length and the beginning alone, so the file is
    // still recognised as a drawing and fails later, in its contents. An exclusive or with a value
    // other than zero is certain to alter the byte.
    damaged[damaged.size() - 20] = static_cast<char>(damaged[damaged.size() - 20] ^ 0x5A);
    const std::string question =
        "box Open Drawing 52: Drawing file requires recovery.\nDo you want to proceed?";
    const QString path = SaveBytes(damaged, "plan.dwg");
    const QString log = Path("plan.adt");

    // No: the read ends with the open failure. What the read found is said with the question,
    // and nothing says the open failed while the question is open.
    const std::string damage =
        "Drawing file " + path.toStdString() + " requires recovery: section 6 of the drawing is damaged.";
    m_env.answers = {7};
    EXPECT_TRUE(Read(path).isNull());
    // Three events in order: the line with the damage, the question, and the box with the failure
    // after the answer.
    ASSERT_EQ(m_env.events.size(), 3u);
    EXPECT_EQ(m_env.events[0], "line " + damage);
    EXPECT_EQ(m_env.events[1], question);
    // Ends at the colon because the reason that follows is not laid down here; the comparison
    // covers just this part.
    const std::string failed = "box Open Drawing 16: Unable to open file " + path.toStdString() + ": ";
    EXPECT_EQ(m_env.events[2].compare(0, failed.size(), failed), 0) << m_env.events[2];

    // Yes with AUDITCTL 0: recovered, no log.
    m_env.events.clear();
    m_env.answers = {6};
    OdDbDatabasePtr db = Read(path);
    ASSERT_FALSE(db.isNull());
    EXPECT_EQ(m_env.events.back(), "empty line");
    EXPECT_FALSE(QFile::exists(log));
    EXPECT_TRUE(Record(db).IsLocked());
    // Lets go of the recovered drawing before the same path is read again below.
    db.release();

    // Yes with AUDITCTL 1: the audit goes to plan.adt beside the drawing.
    m_env.auditCtl = 1;
    m_env.answers = {6};
    // The database is dropped at the end of this statement; what counts afterwards is the log file
    // it leaves.
    ASSERT_FALSE(Read(path).isNull());
    QFile written(log);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_FALSE(written.readAll().isEmpty());

    // TryRecovery off: no question.
    m_env.tryRecovery = false;
    m_env.events.clear();
    EXPECT_TRUE(Read(path).isNull());
    // Two events are left of the three above: the line with the damage and the box with the
    // failure, with no question between them.
    EXPECT_EQ(m_env.events.size(), 2u);
    EXPECT_EQ(m_env.events.back().compare(0, failed.size(), failed), 0) << m_env.events.back();

    // Yes for a drawing beyond repair: "not valid".
    m_env.tryRecovery = true;
    m_env.events.clear();
    m_env.answers = {6};
    // The first 30 bytes keep the version tag but next to nothing else, so the read fails,
    // recovery is offered and accepted, and the recovery then fails as well.
    EXPECT_TRUE(Read(SaveBytes(dwg.substr(0, 30), "cut.dwg")).isNull());
    EXPECT_EQ(m_env.events.back(), "box Open Drawing 16: Unable to open file " +
                                       Path("cut.dwg").toStdString() + ": the drawing file is not valid.");
}

TEST_F(DrawingReaderTest, DuplicateLayoutNamesAreOfferedForRecovery) {
    // The dictionary key and the layout's own name are given separately. A dictionary holds each
    // key once, so this is how two layouts can carry the same name.
    auto addLayout = [&](const char* key, const char* name) {
        OdDbLayoutPtr layout = OdDbLayout::createObject();
        layout->setLayoutName(OdString(name));
        OdDbDictionary::cast(m_db->getLayoutDictionaryId(true).safeOpenObject(OdDb::kForWrite))
            ->setAt(OdString(key), layout);
    };
    addLayout("A", "Sheet");
    addLayout("B", "SHEET");
    // "Sheet" and "SHEET" are both present at this point and the drawing opens, so the test for
    // duplicates compares exactly. The third layout added below repeats "Sheet" letter for letter.
    ASSERT_FALSE(Read(Save(m_db, "case.dwg")).isNull()) << "names differing in case are distinct";
    addLayout("C", "Sheet");
    m_env.events.clear();
    // No answer is scripted, so the box returns 1, which is not the 6 that accepts the recovery;
    // the read therefore ends with null.
    EXPECT_TRUE(Read(Save(m_db, "twice.dwg")).isNull());
    ASSERT_GE(m_env.events.size(), 2u);
    EXPECT_TRUE(Contains(m_env.events,
                         "line Drawing file " + Path("twice.dwg").toStdString() + " requires recovery: "));
    // 34 is the length of the text compared, up to the space before the path.
    EXPECT_EQ(m_env.events[1].compare(0, 34, "box Open Drawing 52: Drawing file "), 0);
}

// A drawing with a single active viewport record comes back with corners (0, 0) and (1, 1) and
// render mode 0. Two such records mean a divided screen, and then both must keep their corners and
// modes.
TEST_F(DrawingReaderTest, OneActiveViewportIsMadeFullScreen) {
    OdDbSymbolTablePtr table =
        OdDbSymbolTable::cast(m_db->getViewportTableId().safeOpenObject(OdDb::kForWrite));
    OdDbViewportTableRecordPtr active =
        OdDbViewportTableRecord::cast(table->getAt(OdString("*Active"), OdDb::kForWrite));
    ASSERT_FALSE(active.isNull());
    // Values that the repair has to change, so that a read without the repair would be noticed:
    // the corners cover less than the screen and the mode is not 0.
    active->setLowerLeftCorner(OdGePoint2d(0.1, 0.1));
    active->setUpperRightCorner(OdGePoint2d(0.9, 0.9));
    active->setRenderMode(3);
    // The handle is stored with the drawing, unlike the object id, so it finds the same record
    // again in the database that was read.
    const OdDbHandle activeHandle = active->objectId().getHandle();
    // The record and its table were opened for write; they are let go before the drawing is saved.
    active.release();
    table.release();
    {
        OdDbDatabasePtr db = Read(Save(m_db, "one.dwg"));
        // Asked for as "*ACTIVE" although stored as "*Active", since symbol names are looked up
        // without regard to case.
        OdDbViewportTableRecordPtr back =
            OdDbViewportTableRecord::cast(OdDbSymbolTable::cast(db->getViewportTableId().safeOpenObject())
                                              ->getAt(OdString("*ACTIVE"), OdDb::kForRead));
        EXPECT_EQ(back->lowerLeftCorner(), OdGePoint2d(0, 0));
        EXPECT_EQ(back->upperRightCorner(), OdGePoint2d(1, 1));
        EXPECT_EQ(back->renderMode(), 0);
    }
    // With a second "*ACTIVE" record nothing changes.
    OdDbViewportTableRecordPtr second = OdDbViewportTableRecord::createObject();
    // Differs from the first record's name in case alone, so the two count as viewports of one
    // arrangement.
    second->setName(OdString("*ACTIVE"));
    second->setLowerLeftCorner(OdGePoint2d(0.5, 0.0));
    OdDbSymbolTable::cast(m_db->getViewportTableId().safeOpenObject(OdDb::kForWrite))->add(second);
    OdDbDatabasePtr db = Read(Save(m_db, "two.dwg"));
    // The name would fit both records now, so the first one is found by its handle.
    OdDbObjectId firstId = db->getOdDbObjectId(activeHandle);
    OdDbViewportTableRecordPtr first = OdDbViewportTableRecord::cast(firstId.safeOpenObject());
    EXPECT_EQ(first->lowerLeftCorner(), OdGePoint2d(0.1, 0.1));
    EXPECT_EQ(first->renderMode(), 3);
}

// A sheet shows model space only through the viewports its file holds: a drawing read with a
// sheet active gets no viewport it did not have.
TEST_F(DrawingReaderTest, AnActiveSheetGetsNoViewportItsFileDoesNotHold) {
    // Gives model space something to show, so a reader that made up a viewport for the sheet would
    // have a reason to do so here.
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(100.0, 50.0, 0.0));
    OdDbBlockTableRecord::cast(m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))
        ->appendOdDbEntity(line);
    m_db->setCurrentLayout(OdString("Layout1"));
    // Lists the DXF names of all entities on the sheet, so an unexpected viewport or anything else
    // would appear in a failure by its kind.
    auto sheetKinds = [](OdDbDatabase* db) {
        std::vector<std::string> kinds;
        OdDbBlockTableRecordPtr sheet = OdDbBlockTableRecord::cast(db->getPaperSpaceId().safeOpenObject());
        for (const OdDbObjectId& id : sheet->entityIds())
            kinds.push_back(id.safeOpenObject()->dxfName().toUtf8());
        return kinds;
    };
    for (OdDb::SaveType type : {OdDb::kDwg, OdDb::kDxf}) {
        OdDbDatabasePtr db = Read(Save(m_db, type == OdDb::kDwg ? "sheet.dwg" : "sheet.dxf", type));
        // Shows that the sheet is still the active layout after the read; without this the empty
        // list below would say little.
        EXPECT_FALSE(db->getTILEMODE());
        EXPECT_TRUE(sheetKinds(db).empty());
    }
}

// DXF texts are placed by their alignment points, in named blocks and attributes too; anonymous
// blocks are left as they are.
TEST_F(DrawingReaderTest, DxfTextsAreRealignedExceptInAnonymousBlocks) {
    // The position is not set and stays at 0, while the alignment point is at 10. The x of the
    // position thus tells later whether the text was realigned.
    auto centeredText = [](OdDbBlockTableRecord* block) {
        OdDbTextPtr text = OdDbText::createObject();
        text->setTextString(OdString("AB"));
        text->setHeight(1.0);
        text->setHorizontalMode(2); // right: the position is 2 left of the alignment point (no font)
        text->setAlignmentPoint(OdGePoint3d(10, 0, 0));
        return block->appendOdDbEntity(text);
    };
    OdDbSymbolTablePtr blocks =
        OdDbSymbolTable::cast(m_db->getBlockTableId().safeOpenObject(OdDb::kForWrite));
    OdDbBlockTableRecordPtr named = OdDbBlockTableRecord::createObject();
    named->setName(OdString("Named"));
    blocks->add(named);
    OdDbBlockTableRecordPtr anonymous = OdDbBlockTableRecord::createObject();
    // The star marks a block as anonymous.
    anonymous->setName(OdString("*U"));
    blocks->add(anonymous);
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecord::cast(m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
    const OdDbObjectId inModel = centeredText(model), inNamed = centeredText(named),
                       inAnonymous = centeredText(anonymous);
    // The reference is put into model space before it gets its attribute, whose id is then used to
    // find it again after the read.
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(named->objectId());
    model->appendOdDbEntity(ref);
    OdDbAttributePtr attribute = OdDbAttribute::createObject();
    attribute->setTextString(OdString("AB"));
    attribute->setHeight(1.0);
    attribute->setHorizontalMode(2);
    attribute->setAlignmentPoint(OdGePoint3d(10, 0, 0));
    const OdDbObjectId inAttribute = ref->appendAttribute(attribute);
    // Everything opened above is released before the first save, innermost object first.
    attribute.release();
    ref.release();
    model.release();
    anonymous.release();
    named.release();
    blocks.release();

    // One drawing is saved in both formats. The DXF read moves the texts and the DWG read must
    // leave the stored positions alone, which shows that the realignment belongs to DXF.
    for (OdDb::SaveType type : {OdDb::kDxf, OdDb::kDwg}) {
        const bool dxf = type == OdDb::kDxf;
        OdDbDatabasePtr db = Read(Save(m_db, dxf ? "texts.dxf" : "texts.dwg", type));
        ASSERT_FALSE(db.isNull());
        // The ids belong to m_db and mean nothing in the database that was read, so each text is
        // found by its handle.
        auto x = [&](const OdDbObjectId& id) {
            return OdDbText::cast(db->getOdDbObjectId(id.getHandle()).safeOpenObject())->position().x;
        };
        // Realigned, the text starts at 10 - 2 = 8; left alone, it stays at the 0 it was saved
        // with.
        EXPECT_NEAR(x(inModel), dxf ? 8.0 : 0.0, 1e-9);
        EXPECT_NEAR(x(inNamed), dxf ? 8.0 : 0.0, 1e-9);
        EXPECT_NEAR(x(inAttribute), dxf ? 8.0 : 0.0, 1e-9);
        // The same in both formats: a text in an anonymous block keeps its stored position even
        // from DXF.
        EXPECT_NEAR(x(inAnonymous), 0.0, 1e-9);
        EXPECT_EQ(Record(db).GetType(), dxf ? CFxFileData::kDxf : CFxFileData::kDwg);
    }
}

// Whether the drawing is held follows from two things: the sharing mode of the stream it came
// through, and whether the file can be written. Each scope drops its stream and drawing before the
// next opening, so one hold cannot disturb the other.
TEST_F(DrawingReaderTest, HoldDependsOnWriteAccessAndSharing) {
    const QString path = Save(m_db, "plan.dwg");
    {
        // Opened by a kernel stream that shares the file with every writer: no hold.
        OdSmartPtr<CFxFileBuf> shared = OdRxObjectImpl<CFxFileBuf>::createObject();
        ASSERT_TRUE(shared->open(CFxString(path).toOdString(), Oda::kFileRead, Oda::kShareDenyNo,
                                 Oda::kOpenExisting));
        OdDbDatabasePtr db = CFxDrawingReader(m_services).ReadFile(shared, false);
        ASSERT_FALSE(db.isNull());
        // Not read-only and yet not held: the two answers are independent, and one cannot be
        // derived from the other.
        EXPECT_FALSE(Record(db).IsReadOnly());
        EXPECT_FALSE(Record(db).IsLocked());
    }
    {
        OdSmartPtr<CFxFileBuf> denyWrite = OdRxObjectImpl<CFxFileBuf>::createObject();
        ASSERT_TRUE(denyWrite->open(CFxString(path).toOdString(), Oda::kFileRead, Oda::kShareDenyWrite,
                                    Oda::kOpenExisting));
        OdDbDatabasePtr db = CFxDrawingReader(m_services).ReadFile(denyWrite, false);
        ASSERT_FALSE(db.isNull());
        EXPECT_TRUE(Record(db).IsLocked());
    }
    // A file that cannot be opened for writing: read-only and not held.
    class ReadOnlyEnvironment : public RecordingReadEnvironment {
        // Simulates a file without write access, so the test does not depend on file permissions
        // or on the user who runs it.
        bool CanWrite(const CFxString&) override { return false; }
    } readOnly;
    CFxReadEnvironment::Install(&readOnly);
    OdDbDatabasePtr db = Read(path);
    ASSERT_FALSE(db.isNull());
    EXPECT_TRUE(Record(db).IsReadOnly());
    EXPECT_FALSE(Record(db).IsLocked());
}

// A drawing whose lock file is a FIFO opens at once, unheld, and its own command line says why;
// the FIFO stays.
TEST_F(DrawingReaderTest, ALockFileThatIsNoRegularFileLeavesTheDrawingUnheldAndSaysSo) {
    const QString path = Save(m_db, "plan.dwg");
    FxOddFiles odd;
    // The lock file's name is the drawing's full name with .lock added.
    ASSERT_TRUE(odd.Make(path + ".lock", "FIFO"));
    OdDbDatabasePtr db;
    // Opening a FIFO can block until something opens its other end, so the read runs under a
    // bound: an open that waits for the FIFO is to fail the test, not to stall it.
    FxOddFiles::WithinBound({path + ".lock"}, "the open", [&] { db = Read(path); });
    ASSERT_FALSE(db.isNull());
    EXPECT_FALSE(Record(db).IsLocked());
    // The notice goes to the drawing's own command line, not to the general one. The path is
    // compared in canonical form because the temporary directory may be reached through a link.
    EXPECT_TRUE(Contains(m_env.events, "drawing line " + QFileInfo(path).canonicalFilePath().toStdString() +
                                           ".lock is not a regular file: other sessions are not told that "
                                           "plan.dwg is open, and it cannot be saved under its name."));
    EXPECT_EQ(FxOddFiles::KindAt(path + ".lock"), "FIFO");
}

TEST_F(DrawingReaderTest, RecoverFileByExtension) {
    const QString path = Save(m_db, "plan.dwg");
    OdDbAuditInfo audit;
    for (const char* name : {"plan.dwg", "plan.dwf", "plan.txt"}) {
        m_env.events.clear();
        // QFile::copy does not overwrite an existing file, so for plan.dwg it does nothing and the
        // saved drawing is used; the other two names get the same bytes.
        QFile::copy(path, Path(name));
        OdFileStreamBufPtr in = OdRxObjectImpl<OdFileStreamBuf>::createObject();
        ASSERT_TRUE(in->open(CFxString(Path(name)).toOdString(), Oda::kFileRead, Oda::kOpenExisting));
        OdDbDatabasePtr db = CFxDrawingReader(m_services).RecoverFile(in, &audit, OdString());
        // Recovery goes by extension as reading does, but an extension it does not handle gives
        // null without a box, where ReadFile would show one.
        EXPECT_EQ(db.isNull(), std::string(name) != "plan.dwg") << name;
        EXPECT_TRUE(m_env.events.empty()) << name;
    }
    // A recovery that fails with an SDK error is reported.
    const QString broken = SaveBytes("hello", "broken.dxf");
    OdFileStreamBufPtr in = OdRxObjectImpl<OdFileStreamBuf>::createObject();
    ASSERT_TRUE(in->open(CFxString(broken).toOdString(), Oda::kFileRead, Oda::kOpenExisting));
    EXPECT_TRUE(CFxDrawingReader(m_services).RecoverFile(in, &audit, OdString()).isNull());
    // Unlike the box of a failed read, this one names neither the file nor a reason.
    EXPECT_EQ(m_env.events,
              (std::vector<std::string>{"box Recover Drawing 0: Unable to recover drawing file"}));
}

} // namespace

namespace {

// A viewport of the active sheet that its file leaves without a view is zoomed to the drawing,
// with a margin.
TEST_F(DrawingReaderTest, AViewportWithoutAViewIsZoomedToTheDrawing) {
    // The line spans 10 by 4, which puts the middle of the drawing at (5, 2), the view centre
    // expected below.
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(0, 0, 0));
    line->setEndPoint(OdGePoint3d(10, 4, 0));
    OdDbBlockTableRecord::cast(m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))
        ->appendOdDbEntity(line);
    line.release();
    const OdDbObjectId layoutId = m_db->findLayoutNamed(OdString("Layout1"));
    ASSERT_FALSE(layoutId.isNull());
    m_db->setCurrentLayout(layoutId);
    OdDbViewportPtr empty = OdDbViewport::createObject();
    empty->setCenterPoint(OdGePoint3d(5.0, 4.0, 0.0));
    empty->setWidth(8.0);
    empty->setHeight(6.0);
    empty->setNumber(2);
    // A view height of zero is what marks the viewport as having no view; its size on the sheet, 8
    // by 6, is valid and is used for the proportions.
    empty->setViewHeight(0.0);
    OdDbBlockTableRecord::cast(m_db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite))
        ->appendOdDbEntity(empty);
    OdDbDatabasePtr db = Read(Save(m_db, "sheet.dwg"));
    ASSERT_FALSE(db.isNull());
    OdDbBlockTableRecordPtr sheet = OdDbBlockTableRecord::cast(db->getActiveLayoutBTRId().safeOpenObject());
    std::vector<OdDbViewportPtr> viewports;
    // Entities of other kinds give a null pointer from the cast and are passed over.
    for (const OdDbObjectId& id : sheet->entityIds())
        if (OdDbViewportPtr viewport = OdDbViewport::cast(id.openObject()))
            viewports.push_back(viewport);
    // One viewport went in and one must come out, so the repair fills in the existing one and adds
    // none.
    ASSERT_EQ(viewports.size(), 1u);
    const OdDbViewportPtr& viewport = viewports.front();
    EXPECT_EQ(viewport->viewCenter(), OdGePoint2d(5, 2));
    // The viewport is 8 by 6: the line's width decides.
    EXPECT_NEAR(viewport->viewHeight(), 10.0 / (8.0 / 6.0) * 1.02, 1e-9);
}

} // namespace

// A named-objects entry whose object is of a kind this program does not know (the table styles
// read from a file whose dictionary type is damaged) counts as missing: the repairs make it again
// and the drawing opens, its current table style set; one whose value groups lie is read the same.
TEST_F(DrawingReaderTest, AWrongKindOfObjectWhereADictionaryBelongsIsMadeAgain) {
    const QString path = Path("styles.dxf");
    // Reads a copy in the temporary directory, so that anything written beside the drawing stays
    // out of the source tree.
    ASSERT_TRUE(
        QFile::copy(FX_SOURCE_DIR "/tests/fuzz/drawing-corpus/table-styles-not-a-dictionary.dxf", path));
    const OdDbDatabasePtr db = Read(path);
    // Prints the recorded events on failure, since the box text tells why the drawing did not
    // open.
    ASSERT_FALSE(db.isNull()) << ::testing::PrintToString(m_env.events);
    // The argument false asks for the dictionary without creating it, so a dictionary found here
    // was made by the read and not by this check.
    EXPECT_TRUE(OdDbDictionary::cast(db->getTableStyleDictionaryId(false).openObject()));
    EXPECT_FALSE(db->getCTABLESTYLE().isNull());
    // Written and read again, the drawing keeps the dictionary made for it.
    const OdDbDatabasePtr again = Read(Save(db, "again.dxf", OdDb::kDxf));
    ASSERT_FALSE(again.isNull());
    EXPECT_TRUE(OdDbDictionary::cast(again->getTableStyleDictionaryId(false).openObject()));
}
