// Starts the real program offscreen with an extension that behaves badly. Its hooks are gone once
// it is unloaded, so drawing and clicking afterwards calls nothing of it; a crash inside its
// command ends the program, but the drawing's unsaved lines are saved for recovery, its lock file
// is released, and the next start offers the recovered drawing. A kill or a logout does the same.
#include "FxProgramHome.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace {

const QString kHostile = QFileInfo(QStringLiteral(FX_KVTHOSTILE)).absoluteFilePath();

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Where the hooks' code lies: in the extension itself, or in a helper library it links, which
// leaves memory with it.
struct HookCodeRow {
    const char* name;
    const char* registration;
    QStringList calls;
};

const HookCodeRow kHookCodeRows[] = {
    {"its own code", "(hostilehooks)", {"hostile database hook", "hostile select hook", "hostile mouse"}},
    {"a library it links",
     "(hostilelinkedhooks)",
     {"helper database hook", "helper select hook", "helper mouse"}},
};

} // namespace

TEST(HostileExtensionEndToEnd, DrawingAndClickingAfterTheUnloadCallsNothingOfIt) {
    ASSERT_TRUE(QFileInfo::exists(kHostile)) << kHostile.toStdString();
    for (const HookCodeRow& row : kHookCodeRows) {
        SCOPED_TRACE(row.name);
        const FxProgramHome home;
        const QStringList events =
            FxTypedEntries({"(loadext \"" + kHostile + "\")", row.registration, "(hostileselfunload)", "LINE",
                            "0,0", "10,0", "", "(unloadext \"" + kHostile + "\")", row.registration,
                            "LINE"}) +
            QStringList{"click 1,1", "click 5,5", "key Return", "move 3,3"} + FxTypedEntries({"(+ 1 2)"}) +
            QStringList{"output " + home.Path("output.txt"), "quit"};
        const FxProgramHome::Run run =
            home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_EQ(run.status, QProcess::NormalExit) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0);
        const QString text = ReadText(home.Path("output.txt"));
        // While loaded, its hooks ran, and asking to unload itself from inside its hook was refused.
        const int unloaded = text.indexOf("Command: (unloadext");
        ASSERT_GE(unloaded, 0) << text.toStdString();
        EXPECT_TRUE(text.left(unloaded).contains(row.calls[0])) << text.toStdString();
        EXPECT_TRUE(text.left(unloaded).contains("self-unload -5001")) << text.toStdString();
        for (const QString& call : row.calls)
            EXPECT_FALSE(text.mid(unloaded).contains(call)) << call.toStdString() << "\n"
                                                            << text.toStdString();
        const QString unknown = QString(row.registration).mid(1).chopped(1).toUpper();
        EXPECT_TRUE(text.contains("; error: no function definition: " + unknown)) << text.toStdString();
        EXPECT_TRUE(text.contains("Command: (+ 1 2)\n3")) << text.toStdString();
    }
}

// Closing the drawing the extension was loaded into takes its hooks away with it.
TEST(HostileExtensionEndToEnd, ClosingTheDrawingTakesTheHooksOfItsExtensionsAway) {
    for (const HookCodeRow& row : kHookCodeRows) {
        SCOPED_TRACE(row.name);
        const FxProgramHome home;
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(FX_SOURCE_DIR "/tests/e2e/data/house.dxf"), home.Path("house.dxf")));
        const QStringList events = FxTypedEntries({"SETVAR", "FILEDIA", "0", "OPEN", home.Path("house.dxf"),
                                                   "(loadext \"" + kHostile + "\")", row.registration,
                                                   "_CLOSE", "LINE", "0,0", "10,0", ""}) +
                                   QStringList{"click 2,2", "key Escape"} + FxTypedEntries({"(+ 1 2)"}) +
                                   QStringList{"output " + home.Path("output.txt"), "quit"};
        const FxProgramHome::Run run =
            home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_EQ(run.status, QProcess::NormalExit) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0);
        const QString text = ReadText(home.Path("output.txt"));
        // The window shows the drawing that stays, where the line was drawn after the close.
        ASSERT_GE(text.indexOf("Command: LINE"), 0) << text.toStdString();
        for (const QString& call : row.calls)
            EXPECT_FALSE(text.contains(call)) << call.toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains("Command: (+ 1 2)\n3")) << text.toStdString();
    }
}

namespace {

// After an abnormal end: the lock file is gone, the drawing is as it was saved, one recovery copy
// holds the line drawn, the program said on standard error how it ended and what it kept where,
// and the next start offers the copy (Yes opens it) once, saying the same.
void ExpectRecoveredAndOffered(const FxProgramHome& home, const QString& ended, const QString& errors) {
    EXPECT_FALSE(QFileInfo::exists(home.Path("house.dxf.lock"))) << "no stale lock file";
    EXPECT_FALSE(FxDxfLines(home.Path("house.dxf")).contains("100,100-120,130")) << "the drawing is as saved";
    const QStringList copies = QDir(home.Path()).entryList({"house_recover_*.dxf"});
    ASSERT_EQ(copies.size(), 1) << QDir(home.Path()).entryList().join(' ').toStdString();
    const QString copy = home.Path(copies[0]);
    EXPECT_TRUE(FxDxfLines(copy).contains("100,100-120,130")) << FxDxfLines(copy).join(' ').toStdString();
    EXPECT_TRUE(errors.contains("TARVEKQT " + ended + " The unsaved changes of " + home.Path("house.dxf") +
                                " were saved in " + copy + " before it ended."))
        << errors.toStdString();

    const QStringList restart = QStringList{"key Return"} + FxTypedEntries({"(+ 1 2)"}) +
                                QStringList{"output " + home.Path("output.txt"), "quit"};
    const FxProgramHome::Run again =
        home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), restart));
    ASSERT_TRUE(again.finished) << again.output.toStdString();
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_TRUE(again.output.contains("box Recovered Drawing: TARVEKQT " + ended +
                                      " The unsaved changes of " + home.Path("house.dxf") +
                                      " were saved in " + copy + " before it ended. " +
                                      home.Path("house.dxf") + " itself is as it was last saved."))
        << again.output.toStdString();
    const int active = again.output.indexOf("active drawing ");
    ASSERT_GE(active, 0) << again.output.toStdString();
    EXPECT_TRUE(again.output.mid(active).section('\n', 0, 0).contains(QFileInfo(copy).completeBaseName()))
        << again.output.toStdString();
    EXPECT_TRUE(ReadText(home.Path("output.txt")).contains("Command: (+ 1 2)\n3"));
    // Offered once: a third start asks nothing.
    const FxProgramHome::Run third =
        home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), QStringList{"quit"}));
    ASSERT_TRUE(third.finished);
    EXPECT_FALSE(third.output.contains("box Recovered Drawing:")) << third.output.toStdString();
}

} // namespace

TEST(HostileExtensionEndToEnd, ACrashInAnExtensionsCommandLeavesTheDrawingForRecovery) {
    const FxProgramHome home;
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(FX_SOURCE_DIR "/tests/e2e/data/house.dxf"), home.Path("house.dxf")));
    const QStringList crash =
        FxTypedEntries({"SETVAR", "FILEDIA", "0", "OPEN", home.Path("house.dxf"),
                        "(loadext \"" + kHostile + "\")", "LINE", "100,100", "120,130", "", "KVTCRASH"}) +
        QStringList{"quit"};
    const FxProgramHome::Run crashed =
        home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), crash));
    ASSERT_TRUE(crashed.finished) << crashed.output.toStdString();
    EXPECT_EQ(crashed.status, QProcess::CrashExit) << crashed.output.toStdString();
    ExpectRecoveredAndOffered(home, "ended unexpectedly.", crashed.errors);
}

// A request from outside to end the program (kill's SIGTERM, a logout's SIGHUP) ends it as a fault
// does, also while a command waits for a point in its own event loop, and also while an extension
// computes without letting the program look at its events (then after a few seconds' grace): the
// drawing is saved for recovery, and the process ends by the signal. The drawing's entries may
// name the home as "{home}"; the signal is sent once "{home}/drawn.txt" exists.
namespace {
struct TerminationRow {
    const char* name;
    int signal;
    QStringList drawing;
    // How the recovery offer says the program ended.
    const char* ended;
};
} // namespace

TEST(HostileExtensionEndToEnd, AKillOrALogoutLeavesTheDrawingForRecovery) {
    const char* const kKilled = "was ended from outside (by a kill).";
    const TerminationRow rows[] = {
        {"SIGTERM at the command prompt", SIGTERM, {"LINE", "100,100", "120,130", ""}, kKilled},
        {"SIGHUP while LINE waits for a point",
         SIGHUP,
         {"LINE", "100,100", "120,130"},
         "was ended by the logout (the end of the session it ran in)."},
        {"SIGTERM while an extension keeps the program from its events",
         SIGTERM,
         {"LINE", "100,100", "120,130", "", "(loadext \"" + kHostile + "\")",
          "(hostilebusy \"{home}/drawn.txt\" 60)"},
         kKilled},
    };
    for (const TerminationRow& row : rows) {
        SCOPED_TRACE(row.name);
        const FxProgramHome home;
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(FX_SOURCE_DIR "/tests/e2e/data/house.dxf"), home.Path("house.dxf")));
        QStringList drawing = row.drawing;
        drawing.replaceInStrings("{home}", home.Path());
        const QStringList events =
            FxTypedEntries(QStringList{"SETVAR", "FILEDIA", "0", "OPEN", home.Path("house.dxf")} + drawing) +
            QStringList{"output " + home.Path("drawn.txt"), "waitfor " + home.Path("never"), "quit"};
        QProcess program;
        program.setProcessEnvironment(home.WithTestEvents(home.Environment(), events));
        program.setWorkingDirectory(home.Path());
        program.start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), {"-nologo"});
        ASSERT_TRUE(program.waitForStarted(10000));
        QDeadlineTimer deadline(60000);
        while (!QFileInfo::exists(home.Path("drawn.txt")) && !deadline.hasExpired() &&
               program.state() == QProcess::Running)
            program.waitForFinished(50);
        ASSERT_TRUE(QFileInfo::exists(home.Path("drawn.txt"))) << program.readAll().toStdString();
        ASSERT_TRUE(QFileInfo::exists(home.Path("house.dxf.lock")));
        ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), row.signal), 0);
        ASSERT_TRUE(program.waitForFinished(20000)) << "the signal did not end the program";
        EXPECT_EQ(program.exitStatus(), QProcess::CrashExit) << "ended by the signal";
        ExpectRecoveredAndOffered(home, row.ended, QString::fromLocal8Bit(program.readAllStandardError()));
    }
}
