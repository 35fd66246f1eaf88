// Files the program names itself, met as two users on one machine: another user plants a link (to a
// file of the person's, or dangling) under the name in a shared folder of mode 1777, the person
// runs the real program, and nothing is written or made where the link points.

#include "FxProgramHome.h"
#include "FxUnprivileged.h"
#include "FxWaitFor.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool IsLink(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A folder anyone may make files in, as /tmp is (mode 1777), outside the home so that the other
// user reaches it.
class SharedFolder {
public:
    SharedFolder() { ::chmod(QFile::encodeName(m_folder.path()).constData(), 01777); }
    QString Path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};

// Plants a link at `at` leading to `to`, as another user when the tests run as root.
bool PlantLink(const QString& to, const QString& at) {
    bool failed = false;
    const std::string answer = FxRunUnprivileged(
        [&] {
            return ::symlink(QFile::encodeName(to).constData(), QFile::encodeName(at).constData()) == 0
                       ? "yes"
                       : "no";
        },
        &failed);
    return !failed && answer == "yes";
}

// The person's notes, which a link another user planted leads to.
QString Notes(const FxProgramHome& home) {
    const QString notes = home.Path("notes.txt");
    QFile file(notes);
    if (file.open(QIODevice::WriteOnly))
        file.write("the person's notes\n");
    return notes;
}

} // namespace

// `/perfmon` writes its timers as the program ends: a link another user planted under
// allTimers.txt leaves the person's notes as they were and makes nothing where a dangling one
// points; the timers go to allTimers_1.txt, and standard error says so.
TEST(OwnNamedFilesEndToEnd, ThePerfmonTimersNeverGoThroughAnotherUsersLink) {
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "a dangling link" : "a link to the person's notes");
        const FxProgramHome home;
        const SharedFolder folder;
        const QString shared = folder.Path();
        const QString notes = Notes(home);
        const QString pointed = dangling ? home.Path("made-by-the-timers.txt") : notes;
        ASSERT_TRUE(PlantLink(pointed, shared + "/allTimers.txt"));
        QProcessEnvironment env = home.WithTestEvents(home.Environment(), {"quit"});
        env.insert("TMPDIR", shared);
        const FxProgramHome::Run run = home.Start({"-nologo", "/perfmon"}, env);
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0);

        EXPECT_EQ(ReadAll(notes), "the person's notes\n");
        EXPECT_FALSE(QFileInfo::exists(home.Path("made-by-the-timers.txt")));
        EXPECT_TRUE(IsLink(shared + "/allTimers.txt"));
        EXPECT_TRUE(ReadAll(shared + "/allTimers_1.txt").contains("main: pMainWindow->show"));
        EXPECT_TRUE(run.errors.contains("The performance timers were written to " + shared +
                                        "/allTimers_1.txt: " + shared +
                                        "/allTimers.txt is not a file of yours."))
            << run.errors.toStdString();
    }
}

// A dangling link planted as plan_recover_<date>.dxf beside the person's plan.dxf in a shared
// folder: ended by SIGTERM with unsaved changes, the program saves the recovery copy as a regular
// file of the person's under the next name, names that file, and makes nothing where the link
// points.
TEST(OwnNamedFilesEndToEnd, TheRecoveryCopyPassesOverADanglingLinkBesideTheDrawing) {
    const FxProgramHome home;
    const SharedFolder folder;
    const QString shared = folder.Path();
    const QString plan = shared + "/plan.dxf";
    ASSERT_TRUE(QFile::copy(QStringLiteral(FX_SOURCE_DIR "/tests/e2e/data/house.dxf"), plan));
    const QString date = QDate::currentDate().toString(Qt::ISODate);
    const QString planted = shared + "/plan_recover_" + date + ".dxf";
    const QString pointed = home.Path("made-through-the-link.dxf");
    ASSERT_TRUE(PlantLink(pointed, planted));

    const QStringList events =
        FxTypedEntries({"SETVAR", "FILEDIA", "0", "OPEN", plan, "LINE", "100,100", "120,130", ""}) +
        QStringList{"output " + home.Path("drawn.txt"), "waitfor " + home.Path("never"), "quit"};
    QProcess program;
    program.setProcessEnvironment(home.WithTestEvents(home.Environment(), events));
    program.setWorkingDirectory(home.Path());
    program.start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), {"-nologo"});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(FxWaitFor(
        [&] { return QFileInfo::exists(home.Path("drawn.txt")) || program.state() != QProcess::Running; },
        60000));
    ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
    ASSERT_TRUE(program.waitForFinished(30000));
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());

    const QString copy = shared + "/plan_recover_0_" + date + ".dxf";
    EXPECT_TRUE(
        errors.contains("The unsaved changes of " + plan + " were saved in " + copy + " before it ended."))
        << errors.toStdString();
    const QFileInfo made(copy);
    EXPECT_TRUE(made.isFile() && !made.isSymLink());
    EXPECT_EQ(made.ownerId(), ::geteuid());
    EXPECT_TRUE(ReadAll(copy).contains("LINE"));
    EXPECT_TRUE(IsLink(planted));
    EXPECT_FALSE(QFileInfo::exists(pointed));
}

// (Fx_FileCopy src dst) without its overwrite flag takes a dangling link at dst as a file that is
// there: it answers nil and makes nothing where the link points; a free dst is copied.
TEST(OwnNamedFilesEndToEnd, ACopyWithoutOverwritingRefusesADanglingLink) {
    const FxProgramHome home;
    const SharedFolder folder;
    const QString shared = folder.Path();
    const QString source = home.Path("source.txt");
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("source bytes") == 12);
    file.close();
    const QString pointed = home.Path("made-through-the-link.txt");
    ASSERT_TRUE(PlantLink(pointed, shared + "/copy.txt"));
    const QStringList typed = {
        "(loadext \"Tolvane.so\")",
        "(Fx_SetErrMsgFlag)",
        QStringLiteral("(Fx_FileCopy \"%1\" \"%2\")").arg(source, shared + "/copy.txt"),
        QStringLiteral("(Fx_FileCopy \"%1\" \"%2\")").arg(source, shared + "/free.txt"),
    };
    const FxProgramHome::Run run = home.Start(
        {"-nologo"},
        home.WithTestEvents(home.Environment(),
                            FxTypedEntries(typed) + QStringList{"output " + home.Path("out.txt"), "quit"}));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QString text = QString::fromUtf8(ReadAll(home.Path("out.txt")));
    const QStringList lines = text.split('\n');
    const int refused = lines.indexOf("Command: " + typed[2]);
    ASSERT_GE(refused, 0) << text.toStdString();
    // Its answer comes before the next command: the warning, then nil.
    const int next = lines.indexOf(QRegularExpression("^Command: .*"), refused + 1);
    EXPECT_TRUE(lines.mid(refused + 1, next - refused - 1).contains("nil")) << text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pointed));
    EXPECT_TRUE(IsLink(shared + "/copy.txt"));
    EXPECT_EQ(ReadAll(shared + "/free.txt"), "source bytes");
}
