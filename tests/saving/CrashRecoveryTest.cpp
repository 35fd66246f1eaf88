/*
 * Tests how recovery copies are saved when the program must close: what the copy is called, what
 * the person is asked, what is written and what is reported. The fake environment supplies the
 * documents, a fixed date and the drawings folders, answers each message box alike and keeps the
 * boxes for comparison. CFxCrashRecovery::Run asks only once until Rearm is called, so the fixture
 * rearms it before each test and the loops do so before each round. Results are checked through
 * env.writes, marks read back from the copies, and the files on disk.
 */
#include "CFxCrashEnvironment.h"
#include "CFxCrashRecovery.h"
#include "FxOddFiles.h"
#include "SavingFixture.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Answers every question with `answer` and records the boxes.
class FxTestCrashEnvironment : public CFxCrashEnvironment {
public:
    std::vector<FxCrashDocument> Documents() override { return documents; }
    // A fixed day keeps the date in the recovery names, and so the expected texts, the same on
    // every run.
    QDate Today() override { return QDate(2011, 8, 15); }
    std::vector<QString> DrawingsPaths() override { return drawingsPaths; }
    QString ProgramName() override { return QStringLiteral("Tarvek"); }
    int MessageBox(const QString& text, const QString& caption, int flags) override {
        boxes.push_back({text, caption, flags});
        return answer;
    }

    std::vector<FxCrashDocument> documents;
    std::vector<QString> drawingsPaths;
    // The default answer makes Run save each drawing; a test sets 7 to answer No.
    int answer = 6;
    struct Box {
        QString text, caption;
        int flags;
    };
    std::vector<Box> boxes;
};

class CrashRecoveryTest : public SavingTest {
protected:
    void SetUp() override {
        SavingTest::SetUp();
        // The once-only state belongs to CFxCrashRecovery and not to this fixture, so without this
        // a Run in an earlier test would silence the next one.
        CFxCrashRecovery::Rearm();
    }
    FxTestCrashEnvironment crash;
};

// The recovery name is the only variable part, so comparing the whole text also proves that the
// person was told the name the copy really gets.
QString Question(const QString& recoveryName) {
    return "The program must close. Before the program closes, you can try to save changes in:\n\n" +
           recoveryName +
           "\n\nAny changes that are saved are those prior to the last command you used.\n\nDo you want to "
           "try "
           "to save changes?";
}

} // namespace

TEST_F(CrashRecoveryTest, RecoveryNamesOnAFixedDate) {
    const QDate date(2011, 8, 15);
    const QString plan = path("plan.dwg");
    const QString folder = QDir::toNativeSeparators(dir.path() + "/");
    EXPECT_EQ(CFxCrashRecovery::RecoveryFileName(plan, date, {}), folder + "plan_recover_2011-08-15.dwg");
    // The content is irrelevant; the file only has to occupy the name. Numbering starts at 0 with
    // the first clash, so two taken names lead to "_1_".
    writeText(folder + "plan_recover_2011-08-15.dwg", "taken");
    EXPECT_EQ(CFxCrashRecovery::RecoveryFileName(plan, date, {}), folder + "plan_recover_0_2011-08-15.dwg");
    writeText(folder + "plan_recover_0_2011-08-15.dwg", "taken");
    EXPECT_EQ(CFxCrashRecovery::RecoveryFileName(plan, date, {}), folder + "plan_recover_1_2011-08-15.dwg");

    // The complete base name ("a.b") and the complete suffix ("b.dwg").
    EXPECT_EQ(CFxCrashRecovery::RecoveryFileName(path("a.b.dwg"), date, {}),
              folder + "a.b_recover_2011-08-15.b.dwg");
    // Without a folder of its own the drawing goes to the first drawings folder.
    EXPECT_EQ(CFxCrashRecovery::RecoveryFileName("/no/such/folder/x.dwg", date, {"/drawings/", "/other/"}),
              "/drawings/x_recover_2011-08-15.dwg");
    // A bare file name has no folder either, so it takes the same road. The folder is given
    // without its final slash here and with one above, and both must yield exactly one separator.
    EXPECT_EQ(CFxCrashRecovery::RecoveryFileName("Drawing1.dwg", date, {"/drawings"}),
              "/drawings/Drawing1_recover_2011-08-15.dwg");
}

TEST_F(CrashRecoveryTest, SavesEachDrawingAskedForOnceOnly) {
    name(db.get(), path("plan.dwg"));
    setMark(db.get(), "unsaved work");
    CFxDatabaseImplPtr fresh = newDatabase();
    // The name has no folder, so the copy must land in the drawings folder. The DXF type and older
    // version set next are deliberately unlike the expected result, to show that neither carries
    // over to the recovery copy.
    fresh->GetFileData()->SetFilename(CFxString("Drawing1.dwg"));
    fresh->GetFileData()->SetType(CFxFileData::kDxf);
    fresh->GetFileData()->SetDwgVersion(OdDb::vAC15);
    QDir(dir.path()).mkdir("drawings");
    crash.drawingsPaths = {path("drawings") + "/"};
    crash.documents = {{db.get(), true}, {nullptr, false}, {fresh.get(), false}};

    CFxCrashRecovery::Run(crash);

    const QString recovery = QDir::toNativeSeparators(path("plan_recover_2011-08-15.dwg"));
    const QString freshRecovery = path("drawings") + "/Drawing1_recover_2011-08-15.dwg";
    // Two drawings give two questions, and a single closing message follows them both.
    ASSERT_EQ(crash.boxes.size(), 3u) << "the document still opening is passed over";
    EXPECT_EQ(crash.boxes[0].text, Question(recovery));
    EXPECT_EQ(crash.boxes[0].caption, "Tarvek Alert");
    EXPECT_EQ(crash.boxes[0].flags, 20);
    EXPECT_EQ(crash.boxes[1].text, Question(freshRecovery));
    EXPECT_EQ(crash.boxes[2].text, "Saving Completed. Tarvek will now create a crash report.");
    EXPECT_EQ(crash.boxes[2].flags, 16);

    EXPECT_EQ(markOf(recovery), "unsaved work");
    // Saving a recovery copy must not leave a backup beside the person's drawing.
    EXPECT_FALSE(QFileInfo::exists(path("plan.bak")));
    // A never-saved drawing becomes a drawing file of the current version.
    ASSERT_EQ(env.writes.size(), 2u);
    EXPECT_EQ(env.writes[1].saveType, OdDb::kDwg);
    EXPECT_EQ(env.writes[1].version, OdDb::vAC24);
    EXPECT_TRUE(QFileInfo::exists(freshRecovery));

    // Run is called again without Rearm. The old boxes are cleared first, so that any box found
    // afterwards comes from the second call.
    crash.boxes.clear();
    CFxCrashRecovery::Run(crash);
    EXPECT_TRUE(crash.boxes.empty()) << "a second call asks nothing";
}

// A drawing never saved is written as what its recovery name says, which keeps the drawing's
// suffix: a DXF for a name an extension gave it that ends in ".dxf", else a drawing file.
TEST_F(CrashRecoveryTest, ANeverSavedDrawingIsWrittenAsItsNameSays) {
    const struct {
        const char* name;
        int saveType;
    } cases[] = {
        {"Drawing1.dwg", OdDb::kDwg},
        {"part.dxf", OdDb::kDxf},
        {"PART2.DXF", OdDb::kDxf},
        {"bare", OdDb::kDwg},
    };
    for (const auto& c : cases) {
        CFxCrashRecovery::Rearm();
        // Writes accumulate in env, so they are cleared for the check of exactly one write to hold
        // in every round.
        env.writes.clear();
        CFxDatabaseImplPtr fresh = newDatabase();
        fresh->GetFileData()->SetFilename(CFxString(path(c.name)));
        // The type is set to -1 so that the expected save type has to come from the name.
        fresh->GetFileData()->SetType(-1);
        crash.documents = {{fresh.get(), true}};
        CFxCrashRecovery::Run(crash);
        ASSERT_EQ(env.writes.size(), 1u) << c.name;
        EXPECT_EQ(env.writes[0].saveType, c.saveType) << c.name;
    }
}

TEST_F(CrashRecoveryTest, AnsweringNoShowsNoFinalMessage) {
    name(db.get(), path("plan.dwg"));
    crash.documents = {{db.get(), true}};
    crash.answer = 7;
    CFxCrashRecovery::Run(crash);
    EXPECT_EQ(crash.boxes.size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(path("plan_recover_2011-08-15.dwg")));
}

TEST_F(CrashRecoveryTest, FailedSaveIsNotReportedAsCompleted) {
    name(db.get(), path("plan.dwg"));
    crash.documents = {{db.get(), true}};
    // Makes the write step fail. The person has already agreed to save by then, so a second box
    // still follows, with the failure text.
    env.failAt = "write";
    CFxCrashRecovery::Run(crash);
    ASSERT_EQ(crash.boxes.size(), 2u);
    EXPECT_EQ(crash.boxes[1].text, "Saving failed. Tarvek will now create a crash report.");
}

// In a shared folder another user may plant anything under the recovery name beside the person's
// drawing: the copy goes to the next name as a regular file of the person's, asked about and
// reported under that name, and the planted thing (and where a link points) stays as it was.
TEST_F(CrashRecoveryTest, AnythingPlantedUnderTheRecoveryNameIsPassedOver) {
    int round = 0;
    for (const QString& kind : FxOddFiles::SpecialKinds()) {
        SCOPED_TRACE(kind.toStdString());
        // Each kind gets a folder of its own, such as shared1 and then shared2, so copies from one
        // round cannot take names in the next.
        const QString folder = path(QString("shared%1").arg(++round));
        ASSERT_TRUE(QDir().mkdir(folder));
        const QString planted = folder + "/plan_recover_2011-08-15.dwg";
        const QString copy = folder + "/plan_recover_0_2011-08-15.dwg";
        FxOddFiles files;
        ASSERT_TRUE(files.Make(planted, kind));
        // The kind is noted before saving, to be compared once both saves are over.
        const QString before = FxOddFiles::KindAt(planted);

        CFxCrashRecovery::Rearm();
        CFxDatabaseImplPtr drawing = newDatabase();
        name(drawing.get(), folder + "/plan.dwg");
        setMark(drawing.get(), "unsaved work");
        crash.boxes.clear();
        crash.documents = {{drawing.get(), true}};
        CFxCrashRecovery::Run(crash);
        ASSERT_EQ(crash.boxes.size(), 2u);
        EXPECT_EQ(crash.boxes[0].text, Question(copy));
        EXPECT_EQ(crash.boxes[1].text, "Saving Completed. Tarvek will now create a crash report.");
        EXPECT_EQ(FxOddFiles::KindAt(copy), "file");
        EXPECT_EQ(markOf(copy), "unsaved work");

        // The fault road, without a question, does the same.
        name(drawing.get(), folder + "/plan.dwg");
        setMark(drawing.get(), "more work");
        // Marks the drawing as changed, since SaveModified is meant for modified drawings. It is
        // called here after Run with no Rearm between, so the once-only rule does not hold it
        // back.
        drawing->setDBMOD(1);
        const std::vector<CFxCrashRecovery::Saved> saved = CFxCrashRecovery::SaveModified(crash);
        ASSERT_EQ(saved.size(), 1u);
        // The number is 1 because the plain name is held by the planted thing and "_0_" by the
        // copy that Run has just made.
        EXPECT_EQ(saved[0].copy, folder + "/plan_recover_1_2011-08-15.dwg");
        EXPECT_EQ(markOf(saved[0].copy), "more work");

        EXPECT_EQ(FxOddFiles::KindAt(planted), before);
        // An unchanged kind at the planted path would not reveal a file created elsewhere, so this
        // neighbouring name is checked to be still empty as well.
        EXPECT_EQ(FxOddFiles::KindAt(planted + ".nowhere"), "nothing");
    }
}
