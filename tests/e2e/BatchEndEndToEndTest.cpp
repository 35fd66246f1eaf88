// Starts the real program offscreen with scripts that cannot run to their end, and checks that
// each ends by itself: a batch (/b) says on standard error which script stopped at which line and
// why, keeps the changes it made in the folder of automatic saves and ends with exit status 1; a
// typed SCRIPT says the same on the command line, and the program goes on.
#include "FxProgramHome.h"
#include "FxWaitFor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using ProgramRun = FxProgramHome::Run;

class BatchHome : public FxProgramHome {
public:
    BatchHome() { QDir(Path()).mkpath("work"); }

    void Write(const QString& name, const QByteArray& bytes) const {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // The environment, with the folder of automatic saves in the home.
    QProcessEnvironment Env() const {
        QProcessEnvironment env = Environment();
        env.insert("TMPDIR", Path("saves"));
        QDir(Path()).mkpath("saves");
        return env;
    }

    // Runs the script as a batch in the home's working folder.
    ProgramRun Batch(const QString& script) const {
        return Start({"-nologo", "/b", script}, Env(), 60000, Path("work"));
    }

    QString Shown() const {
        QFile file(Path("output.txt"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

} // namespace

// Each way a batch cannot run to its end ends the program by itself: standard error names the
// script, the line and the cause, the line drawn first is kept in the folder of automatic saves
// (not as Drawing1.dwg in the working folder, where the batch meant to save nothing), and the exit
// status is 1.
TEST(BatchEndEndToEnd, ABatchThatCannotGoOnEndsSayingWhereAndWhy) {
    const BatchHome home;
    const QString script = home.Path("run.scr");
    const QString missing = home.Path("missing.dxf");
    const QString lisp = home.Path("setup.lsp");
    const struct {
        const char* name;
        QByteArray lines; // after the line drawn on lines 1 and 2
        QString said;     // on standard error
    } cases[] = {
        {"unknown command", "_SETVAR\nUSERS1\nx\nFROBNICATE\n_QUIT\n",
         QStringLiteral("The script %1 stopped at its line 6: unknown command FROBNICATE.").arg(script)},
        {"failed open", QStringLiteral("_OPEN\n%1\n_QUIT\n").arg(missing).toUtf8(),
         QStringLiteral("The script %1 stopped at its line 4: unable to open file %2: no such file.")
             .arg(script, missing)},
        {"script it cannot read", "_SCRIPT\n/dev/zero\n_QUIT\n",
         QStringLiteral("The script %1 stopped at its line 4: cannot read script file \"/dev/zero\": not a "
                        "regular file.")
             .arg(script)},
        {"prompt left unanswered", "_LINE\n0,0\n5,5\n",
         QStringLiteral("The script %1 stopped at its line 5: LINE asks \"Specify next point [Undo]\" and "
                        "nothing in the script answers it.")
             .arg(script)},
        {"load of a file whose second form fails",
         QStringLiteral("(load \"%1\")\n_QUIT\n").arg(lisp).toUtf8(),
         QStringLiteral("The script %1 stopped at its line 3: (load \"%2\") failed: no function definition: "
                        "FROBNICATE (in %2, the form that begins on line 2).")
             .arg(script, lisp)},
        {"load of a file that is not there", "(load \"missing.lsp\")\n_QUIT\n",
         QStringLiteral("The script %1 stopped at its line 3: (load \"missing.lsp\") failed: LOAD failed: "
                        "\"missing.lsp\".")
             .arg(script)},
    };
    home.Write("setup.lsp", "(setq ready 1)\n(frobnicate)\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        home.Write("run.scr", "_LINE 0,0 10,10\n\n" + c.lines);
        QDir(home.Path("saves")).removeRecursively();
        const ProgramRun run = home.Batch(script);
        ASSERT_TRUE(run.finished) << "the batch waited: " << run.errors.toStdString();
        EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(c.said)) << run.errors.toStdString();
        const QString kept = QRegularExpression("The changes of Drawing1.dwg were saved as (\\S+)\\.\\n")
                                 .match(run.errors)
                                 .captured(1);
        EXPECT_TRUE(kept.startsWith(home.Path("saves"))) << run.errors.toStdString();
        EXPECT_GT(QFileInfo(kept).size(), 0);
        EXPECT_EQ(QDir(home.Path("work")).entryList(QDir::Files), QStringList());
    }
}

// A start-up script that is not there, or that the user may not read, is named with the reason
// and ends the program with exit status 1 at once, instead of leaving it waiting for input nobody
// gives. Permissions do not hold for root, so the unreadable one runs as another user where that
// can be done.
TEST(BatchEndEndToEnd, AStartupScriptThatCannotBeOpenedEndsTheBatch) {
    const BatchHome home;
    const ProgramRun missing = home.Batch("lost.scr");
    ASSERT_TRUE(missing.finished) << "the batch waited: " << missing.errors.toStdString();
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.errors.contains("Cannot read script file \"lost.scr\": the file does not exist."))
        << missing.errors.toStdString();

    if (::access("/usr/bin/setpriv", X_OK) != 0)
        GTEST_SKIP() << "setpriv is missing: no way to run the program as another user";
    // A home another user owns, with a script only root could read.
    const QString other = home.Path("other");
    QDir().mkpath(other + "/runtime");
    for (const QString& folder : {other, other + "/runtime"})
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    ::chmod(QFile::encodeName(home.Path()).constData(), 0755);
    home.Write("other/closed.scr", "_QUIT\n");
    ASSERT_EQ(::chmod(QFile::encodeName(other + "/closed.scr").constData(), 0), 0);
    QProcessEnvironment env = home.Environment();
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        env.insert(name, other);
    env.insert("XDG_RUNTIME_DIR", other + "/runtime");
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(other);
    process.start("/usr/bin/setpriv",
                  {"--reuid=65534", "--regid=65534", "--clear-groups", QStringLiteral(FX_BIN_DIR "/TARVEKQT"),
                   "-nologo", "/b", "closed.scr"});
    ASSERT_TRUE(process.waitForStarted(10000));
    const bool finished = process.waitForFinished(60000);
    if (!finished)
        process.kill();
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
    if (process.exitCode() == 127 || errors.contains("setpriv:"))
        GTEST_SKIP() << "cannot run as another user here: " << errors.toStdString();
    ASSERT_TRUE(finished) << "the batch waited: " << errors.toStdString();
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(
        errors.contains("Cannot read script file \"" + other + "/closed.scr\": no permission to read it."))
        << errors.toStdString();
}

// A batch whose named drawing cannot be opened (not there, a folder, a FIFO, a file that is no
// drawing) runs nothing of its script, which was written for that drawing: it says which script was
// not run, which drawing and why, writes nothing where it runs and ends with status 1.
TEST(BatchEndEndToEnd, ABatchWhoseDrawingCannotBeOpenedRunsNothing) {
    const BatchHome home;
    const QString work = home.Path("work");
    const QString script = home.Path("saves.scr");
    home.Write("saves.scr",
               QStringLiteral("_LINE 0,0 1,1\n\n_SAVEAS\n%1\n_QUIT\n").arg(work + "/saved.dxf").toUtf8());
    QDir(work).mkdir("folder.dxf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(work + "/fifo.dxf").constData(), 0600), 0);
    home.Write("work/junk.dxf", "not a drawing\n");
    const QStringList before = QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const struct {
        const char* drawing;
        QString why;
    } cases[] = {
        {"nosuch.dxf", "unable to open file nosuch.dxf: no such file."},
        {"folder.dxf", QStringLiteral("unable to open file %1/folder.dxf: it is a folder.").arg(work)},
        {"fifo.dxf", QStringLiteral("unable to open file %1/fifo.dxf: it is not a regular file.").arg(work)},
        {"junk.dxf", QStringLiteral("unable to open file %1/junk.dxf: the file is not a drawing.").arg(work)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawing);
        const ProgramRun run = home.Start({"-nologo", "/b", script, c.drawing}, home.Env(), 60000, work);
        ASSERT_TRUE(run.finished) << "the batch did not end: " << run.errors.toStdString();
        EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(QStringLiteral("The script %1 was not run: %2").arg(script, c.why)))
            << run.errors.toStdString();
        EXPECT_EQ(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        EXPECT_FALSE(run.errors.contains("were saved")) << run.errors.toStdString();
    }
}

// A typed SCRIPT that reaches an unknown command says where it stopped, on the command line; the
// program goes on with what the person types next. The script's first command shows after the
// prompt, as every command of it does.
TEST(BatchEndEndToEnd, ATypedScriptSaysWhereItStoppedAndTheProgramGoesOn) {
    const BatchHome home;
    home.Write("typed.scr", "_SETVAR\nUSERS1\nfirst\nFROBNICATE\n_SETVAR\nUSERS2\nnever\n");
    const QStringList events = FxTypedEntries({"SETVAR", "FILEDIA", "0", "SCRIPT", home.Path("typed.scr")}) +
                               QStringList{"wait idle idle 1"} + FxTypedEntries({"(getvar \"USERS2\")"}) +
                               QStringList{"output " + home.Path("output.txt"), "quit"};
    const ProgramRun run = home.Start({"-nologo"}, home.WithTestEvents(home.Env(), events));
    ASSERT_TRUE(run.finished);
    const QString shown = home.Shown();
    EXPECT_TRUE(shown.contains("Command: _SETVAR")) << shown.toStdString();
    EXPECT_TRUE(
        shown.contains(QStringLiteral("The script %1 stopped at its line 4: unknown command FROBNICATE.")
                           .arg(home.Path("typed.scr"))))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains("Command: (getvar \"USERS2\")\n\"\"")) << shown.toStdString();
}

// The first command of a start-up script follows the prompt in the history, as each later one does,
// although the start of the script itself is silent.
TEST(BatchEndEndToEnd, AStartupScriptsFirstCommandFollowsThePrompt) {
    const BatchHome home;
    home.Write("first.scr", "_SETVAR\nUSERS1\nfirst\n_SETVAR\nUSERS2\nsecond\n");
    const ProgramRun run =
        home.Start({"-nologo", "/b", home.Path("first.scr")},
                   home.WithTestEvents(home.Env(), {"output " + home.Path("output.txt"), "quit"}));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QString shown = home.Shown();
    EXPECT_EQ(shown.count("Command: _SETVAR\nEnter variable name: "), 2) << shown.toStdString();
}

// Nothing of a batch runs after its QUIT: an answer written for a question that an unchanged
// drawing does not ask ("_N") is no unknown command, and the batch ends well.
TEST(BatchEndEndToEnd, WhatFollowsQuitDoesNotRun) {
    const BatchHome home;
    for (const QByteArray& script :
         {QByteArray("_QUIT\n_N\n"), QByteArray("_LINE 0,0 1,1\n\n_QUIT\n_N\n_N\n")}) {
        SCOPED_TRACE(script.constData());
        home.Write("quit.scr", script);
        const ProgramRun run = home.Batch(home.Path("quit.scr"));
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_FALSE(run.errors.contains("stopped")) << run.errors.toStdString();
        EXPECT_EQ(QDir(home.Path("work")).entryList(QDir::Files), QStringList());
    }
}

// A script's empty line repeats the script's last command, as Enter does when typed: the circle
// asked for after it is drawn, and an unknown command after that is named as one. An empty line
// before the script's first command does nothing.
TEST(BatchEndEndToEnd, AnEmptyLineRepeatsTheScriptsLastCommand) {
    const BatchHome home;
    const QString saved = home.Path("work/circles.dxf");
    const QString script = home.Path("circles.scr");
    const struct {
        const char* name;
        QString after; // the lines after the second circle
        int exitCode;
        QString said;
    } cases[] = {
        {"saved", QStringLiteral("_SAVEAS\n%1\n_QUIT\n").arg(saved), 0, QString()},
        {"an unknown command follows", "FROBNICATE\n", 1,
         QStringLiteral("The script %1 stopped at its line 6: unknown command FROBNICATE.").arg(script)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        home.Write("circles.scr", ("\n_CIRCLE 2,2 1\n\n5,5\n2\n" + c.after).toUtf8());
        const ProgramRun run = home.Batch(script);
        ASSERT_TRUE(run.finished) << run.errors.toStdString();
        EXPECT_EQ(run.exitCode, c.exitCode) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(c.said)) << run.errors.toStdString();
        EXPECT_FALSE(run.errors.contains("cannot read script file")) << run.errors.toStdString();
    }
    QStringList circles;
    for (const FxDxfEntity& entity : FxDxfEntities(saved)) {
        QStringList values;
        for (const auto& group : entity.groups)
            if (group.first == "10" || group.first == "20" || group.first == "40")
                values << QString::number(group.second.toDouble());
        if (entity.kind == "CIRCLE")
            circles << values.join(' ');
    }
    EXPECT_EQ(circles, (QStringList{"2 2 1", "5 5 2"}));
}

// A batch ended from outside (kill's SIGTERM) says on standard error where the changes of each
// drawing went, here those of the drawing it left changed to go on in another.
TEST(BatchEndEndToEnd, ABatchEndedFromOutsideSaysWhereItsChangesWent) {
    const BatchHome home;
    const QString marker = home.Path("work/second.dxf");
    home.Write("loop.scr",
               QStringLiteral("_SETVAR\nUSERI2\n1\n_SCRIPT\n%1\n").arg(home.Path("loop.scr")).toUtf8());
    // The first drawing keeps a line; the second is saved, which tells that the loop runs.
    home.Write("term.scr", QStringLiteral("_LINE 0,0 10,10\n\n_NEW\n_SAVEAS\n%1\n_SCRIPT\n%2\n")
                               .arg(marker, home.Path("loop.scr"))
                               .toUtf8());
    QProcess program;
    program.setProcessEnvironment(home.Env());
    program.setWorkingDirectory(home.Path("work"));
    program.start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), {"-nologo", "/b", home.Path("term.scr")});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(
        FxWaitFor([&] { return QFileInfo::exists(marker) || program.state() != QProcess::Running; }, 60000));
    ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
    ASSERT_TRUE(program.waitForFinished(30000));
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    const QRegularExpression kept("TARVEKQT was ended from outside \\(by a kill\\)\\. The unsaved changes of "
                                  "Drawing1.dwg were saved in "
                                  "(.+) before it ended\\.\\n");
    const QString copy = kept.match(errors).captured(1);
    EXPECT_GT(QFileInfo(copy).size(), 0) << errors.toStdString();
}
