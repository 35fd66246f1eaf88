// Starts the real program offscreen in a private home and checks that it reaches
// the event loop (event 1279 is handled) and shuts down cleanly.
#include "FxProgramHome.h"
#include "FxWaitFor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The home with the environment of a run: the test aid quits after start-up, or with "forward"
// waits for a second start to hand over a drawing first.
class PrivateHome : public FxProgramHome {
public:
    QString path() const { return Path(); }
    QProcessEnvironment Environment(const QString& quitMode) const {
        return WithTestEvents(
            FxProgramHome::Environment(),
            {quitMode == "forward" ? QStringLiteral("quit forward") : QStringLiteral("quit")});
    }
};

const QString kProgram = QStringLiteral(FX_BIN_DIR "/TARVEKQT");

using RunResult = FxProgramHome::Run;

// Runs TARVEKQT with the arguments; a test-only variable makes its main window
// report the end of start-up and close, which ends the program.
RunResult RunProgram(const QStringList& args, const QString& tarvekArgs = QString(),
                     const PrivateHome& home = PrivateHome()) {
    QProcessEnvironment env = home.Environment("1");
    if (!tarvekArgs.isNull())
        env.insert("TarvekArgs", tarvekArgs);
    return home.Start(args, env, 30000);
}

} // namespace

TEST(StartupEndToEnd, ReachesTheEventLoopAndExitsCleanly) {
    const struct {
        const char* what;
        QStringList args;
        QString tarvekArgs;
    } cases[] = {
        {"splash and maximised window", {}, QString()},
        {"no splash, minimised", {"/NOLOGO", "-i"}, QString()},
        {"missing drawing is reported and a new drawing opens",
         {"-nologo", "no such drawing.dwg"},
         QString()},
        {"arguments from TarvekArgs", {"ignored"}, "-nologo /p Work"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult run = RunProgram(c.args, c.tarvekArgs);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.status, QProcess::NormalExit);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.output.contains("TARVEKQT: start-up finished")) << run.output.toStdString();
    }
}

TEST(StartupEndToEnd, TheDrawingNamedOnTheCommandLineBecomesTheActiveDocument) {
    PrivateHome home;
    QFile plan(QDir(home.path()).filePath("plan.dxf"));
    ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
    plan.write("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n  0\nEOF\n");
    plan.close();
    const struct {
        const char* what;
        QStringList args;
        const char* active;
    } cases[] = {
        {"an existing drawing opens", {"-nologo", "plan.dxf"}, "TARVEKQT: active drawing plan.dxf\n"},
        {"a missing drawing gives an untitled one", {"-nologo", "missing.dxf"}, "(untitled)\n"},
        {"no drawing gives an untitled one",
         {"-nologo"},
         "TARVEKQT: active drawing Drawing1.dwg (untitled)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult run = RunProgram(c.args, QString(), home);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.output.contains(QString::fromLatin1(c.active))) << run.output.toStdString();
    }
}

TEST(StartupEndToEnd, PerfmonWritesTheStartupTimers) {
    PrivateHome home;
    const QString tmp = QDir(home.path()).filePath("tmp");
    QDir().mkpath(tmp);
    qputenv("TMPDIR", tmp.toLocal8Bit());
    const RunResult run = RunProgram({"-nologo", "/perfmon"}, QString(), home);
    qunsetenv("TMPDIR");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    QFile timers(QDir(tmp).filePath("allTimers.txt"));
    ASSERT_TRUE(timers.open(QIODevice::ReadOnly));
    const QByteArray text = timers.readAll();
    for (const char* label :
         {"main: registerResource", "main: InitializeDWGDirect", "main: pMainWindow->show"})
        EXPECT_TRUE(text.contains(label)) << label;
}

namespace {

// A first instance that stays open until a second start forwards a drawing to it, or that plays
// the lines given and opens the arguments given.
class ForwardingInstance {
public:
    explicit ForwardingInstance(const PrivateHome& home, const QStringList& events = {},
                                const QStringList& arguments = {}) {
        m_process.setProcessEnvironment(events.isEmpty()
                                            ? home.Environment("forward")
                                            : home.WithTestEvents(home.FxProgramHome::Environment(), events));
        m_process.setWorkingDirectory(home.path());
        m_process.start(kProgram, QStringList{"-nologo"} + arguments);
        if (!m_process.waitForStarted(10000))
            return;
        while (!m_output.contains("start-up finished") && m_process.waitForReadyRead(30000))
            m_output += m_process.readAllStandardOutput();
    }
    ~ForwardingInstance() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
    bool IsReady() const { return m_output.contains("start-up finished"); }
    // Waits for the instance to end and returns all it printed.
    QByteArray Finish() {
        m_finished = m_process.waitForFinished(30000);
        m_output += m_process.readAllStandardOutput();
        return m_output;
    }
    bool Finished() const { return m_finished; }
    int ExitCode() const { return m_process.exitCode(); }

private:
    QProcess m_process;
    QByteArray m_output;
    bool m_finished = false;
};

void MakeEmptyFile(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

// The second start runs in another folder than the first; a drawing named relative to
// the second start's folder still reaches the first as the file that was meant.
TEST(StartupEndToEnd, SecondStartWithADrawingHandsItToTheRunningInstance) {
    PrivateHome home;
    const QString elsewhere = QDir(home.path()).filePath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // An empty file does not open and gives a new drawing; a real one becomes the active drawing.
    const QString twoBlanks = QDir(home.path()).filePath("a  b/plan.dxf");
    const struct {
        const char* what;
        QString argument;
        QString drawing;
        const char* active;
    } cases[] = {
        {"absolute name", QDir(home.path()).filePath("site plan.dwg"),
         QDir(home.path()).filePath("site plan.dwg"), "(untitled)"},
        {"name relative to the second start's folder", "floor plan.dwg",
         QDir(elsewhere).filePath("floor plan.dwg"), "(untitled)"},
        {"two blanks in a row", twoBlanks, twoBlanks, "active drawing plan.dxf"},
    };
    ASSERT_TRUE(QDir().mkpath(QFileInfo(twoBlanks).path()));
    ASSERT_TRUE(QFile::copy(QStringLiteral(FX_SOURCE_DIR "/tests/e2e/data/shed.dxf"), twoBlanks));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!QFileInfo::exists(c.drawing))
            MakeEmptyFile(c.drawing);
        ForwardingInstance first(home);
        ASSERT_TRUE(first.IsReady());

        // The second start would report its own start-up if it did not forward.
        QProcess second;
        second.setProcessEnvironment(home.Environment("1"));
        second.setWorkingDirectory(elsewhere);
        second.start(kProgram, {"-nologo", c.argument});
        ASSERT_TRUE(second.waitForFinished(30000));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_FALSE(second.readAllStandardOutput().contains("start-up finished"));

        const QByteArray firstOutput = first.Finish();
        ASSERT_TRUE(first.Finished()) << firstOutput.toStdString();
        EXPECT_EQ(first.ExitCode(), 0);
        const QByteArray forwarded = "TARVEKQT: forwarded " + c.drawing.toLocal8Bit() + ", ";
        EXPECT_EQ(firstOutput.count(forwarded), 1) << firstOutput.toStdString();
        const int at = firstOutput.indexOf(forwarded);
        EXPECT_TRUE(firstOutput.mid(at, firstOutput.indexOf('\n', at) - at).contains(c.active))
            << firstOutput.toStdString();
    }
}

// A start that names a drawing and a script while the program runs is a batch of its own: the
// script runs on the drawing and its outcome is the start's exit status, and the running instance
// is handed nothing. A drawing the running instance has open stops the batch at its save, named,
// with status 1, and the drawing stays as the person has it.
TEST(StartupEndToEnd, AStartWithADrawingAndAScriptRunsItsBatchInAnInstanceOfItsOwn) {
    const struct {
        const char* what;
        bool openInFirst;
        int exitCode;
        int circles;
        const char* said; // on the batch's standard error
    } cases[] = {
        {"a drawing nobody has open", false, 0, 2, ""},
        {"the drawing the running instance has open", true, 1, 1,
         "run.scr stopped at its line 2: the drawing could not be saved as "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrivateHome home;
        const QString plan = QDir(home.path()).filePath("plan.dxf");
        ASSERT_TRUE(QFile::copy(QStringLiteral(FX_SOURCE_DIR "/tests/e2e/data/shed.dxf"), plan));
        const QString done = QDir(home.path()).filePath("batch-done");
        ForwardingInstance first(home, {"waitfor " + done, "quit"},
                                 c.openInFirst ? QStringList{plan} : QStringList{});
        ASSERT_TRUE(first.IsReady());
        QFile script(QDir(home.path()).filePath("run.scr"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("_CIRCLE 1,1 0.5\n_QSAVE\n_QUIT\n");
        script.close();

        const RunResult batch = home.Start({"-nologo", "plan.dxf", "/b", "run.scr"},
                                           home.FxProgramHome::Environment(), 60000, home.path());
        MakeEmptyFile(done);
        ASSERT_TRUE(batch.finished) << batch.errors.toStdString();
        EXPECT_EQ(batch.exitCode, c.exitCode) << batch.errors.toStdString();
        EXPECT_TRUE(batch.errors.contains(QString::fromLatin1(c.said))) << batch.errors.toStdString();
        int circles = 0;
        for (const FxDxfEntity& entity : FxDxfEntities(plan))
            circles += entity.kind == "CIRCLE" ? 1 : 0;
        EXPECT_EQ(circles, c.circles);
        const QByteArray firstOutput = first.Finish();
        ASSERT_TRUE(first.Finished()) << firstOutput.toStdString();
        EXPECT_FALSE(firstOutput.contains("forwarded")) << firstOutput.toStdString();
        EXPECT_FALSE(firstOutput.contains("did not appear")) << firstOutput.toStdString();
    }
}

// A batch takes no drawings from later starts while its script runs (the hand-over would cancel
// the script's command): a start with a drawing meanwhile runs alone. Once the script has ended and
// left the program open for the person, the next start hands its drawing over as to any instance.
TEST(StartupEndToEnd, ABatchTakesHandOversOnlyOnceItsScriptHasEnded) {
    PrivateHome home;
    const QString plan = QDir(home.path()).filePath("plan.dxf");
    ASSERT_TRUE(QFile::copy(QStringLiteral(FX_SOURCE_DIR "/tests/e2e/data/shed.dxf"), plan));
    const QString loop = QDir(home.path()).filePath("loop.scr");
    const QString running = QDir(home.path()).filePath("running.dxf");
    auto write = [&](const QString& name, const QString& text) {
        QFile file(QDir(home.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    };
    write("loop.scr", QStringLiteral("_SETVAR\nUSERI2\n1\n_SCRIPT\n%1\n").arg(loop));
    write("batch.scr", QStringLiteral("_SAVEAS\n%1\n_SCRIPT\n%2\n").arg(running, loop));
    write("short.scr", "_SETVAR\nUSERI2\n1\n");

    QProcess batch;
    batch.setProcessEnvironment(home.FxProgramHome::Environment());
    batch.setWorkingDirectory(home.path());
    batch.start(kProgram, {"-nologo", "/b", "batch.scr"});
    ASSERT_TRUE(batch.waitForStarted(10000));
    ASSERT_TRUE(FxWaitFor([&] { return QFileInfo::exists(running) || batch.waitForFinished(0); }, 60000));
    ASSERT_EQ(batch.state(), QProcess::Running) << batch.readAllStandardError().toStdString();
    const RunResult alone = RunProgram({"-nologo", plan}, QString(), home);
    batch.kill();
    batch.waitForFinished(10000);
    ASSERT_TRUE(alone.finished);
    EXPECT_EQ(alone.exitCode, 0);
    EXPECT_TRUE(alone.output.contains("TARVEKQT: active drawing plan.dxf")) << alone.output.toStdString();

    ForwardingInstance ended(home, {}, {"/b", "short.scr"});
    ASSERT_TRUE(ended.IsReady());
    const RunResult handed = RunProgram({"-nologo", plan}, QString(), home);
    ASSERT_TRUE(handed.finished);
    EXPECT_EQ(handed.exitCode, 0);
    EXPECT_FALSE(handed.output.contains("start-up finished")) << handed.output.toStdString();
    const QByteArray endedOutput = ended.Finish();
    EXPECT_TRUE(endedOutput.contains("TARVEKQT: forwarded " + plan.toLocal8Bit()))
        << endedOutput.toStdString();
}
