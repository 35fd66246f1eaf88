// Starts the real program offscreen in a private home and checks that it reaches
// the event loop (event 1279 is handled) and shuts down cleanly.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct RunResult {
    bool finished = false;
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString output;
};

// Runs TARVEKQT with the arguments; a test-only variable makes its main window
// report the end of start-up and close, which ends the program.
RunResult RunProgram(const QStringList& args, const QString& tarvekArgs = QString()) {
    QTemporaryDir home;
    QDir(home.path()).mkpath("runtime");
    QFile::setPermissions(home.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CACHE_HOME", home.filePath("cache"));
    env.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
    env.insert("TARVEKQT_QUIT_AFTER_STARTUP", "1");
    env.remove("TarvekArgs");
    if (!tarvekArgs.isNull())
        env.insert("TarvekArgs", tarvekArgs);

    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(home.path());
    process.start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), args);
    RunResult result;
    if (!process.waitForStarted(10000))
        return result;
    result.finished = process.waitForFinished(30000);
    if (!result.finished)
        process.kill();
    result.exitCode = process.exitCode();
    result.status = process.exitStatus();
    result.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return result;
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
