// Starts the real program offscreen and meets a running script the way a person does: the person's
// close while a script runs is the person's (the script stops, and the person answers whether the
// changes are saved), an unknown command that a batch reaches through LISP ends the batch with a
// sentence, and a typed script that stops leaves the session's exit status to the person.
#include "FxProgramHome.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

class ScriptHome : public FxProgramHome {
public:
    void Write(const QString& name, const QByteArray& bytes) const {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QByteArray Digest(const QString& name) const {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly)
                   ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1)
                   : QByteArray();
    }
    // A drawing of one line saved by the program, under the name.
    void MakeDrawing(const QString& name) const {
        Write("make.scr", QStringLiteral("_LINE 0,0 10,10\n\n_SAVEAS\n%1\n_QUIT\n").arg(Path(name)).toUtf8());
        ASSERT_TRUE(Start({"-nologo", "/b", "make.scr"}, Environment()).finished);
        ASSERT_TRUE(QFile::exists(Path(name)));
    }
    // A script that draws a circle, counts its rounds in USERI1 and runs itself again.
    void WriteLoop() const {
        Write("loop.scr", QStringLiteral("_CIRCLE 0,0 5\n(setvar \"USERI1\" (+ (getvar \"USERI1\") 1))\n"
                                         "_SCRIPT\n%1\n")
                              .arg(Path("loop.scr"))
                              .toUtf8());
    }
    // The test aid's lines that start the loop by typing SCRIPT and wait until it has gone round.
    QStringList TypedLoop() const {
        return FxTypedEntries({"_SETVAR", "FILEDIA", "0", "_SCRIPT", Path("loop.scr")}) +
               QStringList{"wait uservars USERI1 20"};
    }
};

} // namespace

// Closing the window (its close button, Alt+F4), picking File > Exit or closing the drawing's
// window while a script runs: the script stops as Escape stops it, and "Save changes to plan.dxf?"
// is asked of the person. Cancel keeps the window; No leaves the file with its bytes.
TEST(ScriptAndPersonEndToEnd, APersonsCloseWhileAScriptRunsAsksThePerson) {
    const struct {
        const char* name;
        const char* act;
        const char* stopped;
    } cases[] = {
        {"the window's close", "close", "the person closed the window."},
        {"File > Exit", "menu File/Exit", "the person chose Exit."},
        {"the drawing window's close button", "close drawing", "the person closed the drawing plan.dxf."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptHome home;
        home.MakeDrawing("plan.dxf");
        home.WriteLoop();
        const QByteArray before = home.Digest("plan.dxf");
        // Cancel keeps the program open: the second close asks again; then No, and the quit that
        // follows a closed drawing.
        const QStringList events =
            home.TypedLoop() + QStringList{"answer box Cancel",  c.act,           "wait boxes boxes 1",
                                           "wait idle idle 1",   "answer box No", c.act,
                                           "wait boxes boxes 2", "quit"};
        const FxProgramHome::Run run =
            home.Start({"-nologo", home.Path("plan.dxf")}, home.WithTestEvents(home.Environment(), events));
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(home.Digest("plan.dxf"), before) << "the drawing was saved unasked";
        // Between two rounds of the loop no line of it runs: the stop names the line when one does.
        EXPECT_TRUE(run.errors.contains(QRegularExpression(
            QRegularExpression::escape(QStringLiteral("The script %1 stopped").arg(home.Path("loop.scr"))) +
            "( at its line \\d)?: " + QRegularExpression::escape(c.stopped))))
            << run.errors.toStdString();
        EXPECT_EQ(run.output.count("asked SaveChanges: the person"), 2) << run.output.toStdString();
        EXPECT_FALSE(run.output.contains("asked SaveChanges: the script")) << run.output.toStdString();
        EXPECT_FALSE(run.errors.contains("cannot answer")) << run.errors.toStdString();
    }
}

// A person's command made while a script runs, by its shortcut (Ctrl+O) or from the menu
// (File > Open...), is the person's act as the window's close is: the script stops, saying why, and
// the file dialog of OPEN is shown to the person; the program goes on. (ScriptCloseXServer makes the
// same keys during a batch's script on an X server.)
TEST(ScriptAndPersonEndToEnd, APersonsCommandWhileAScriptRunsStopsItAndAsksThePerson) {
    const struct {
        const char* name;
        const char* act;
        const char* stopped;
    } cases[] = {
        {"Ctrl+O", "key Ctrl+O", "the person pressed Ctrl+O."},
        {"File > Open...", "menu File/Open...", "the person chose Open."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptHome home;
        home.MakeDrawing("plan.dxf");
        // The loop sets FILEDIA back to 1 (typing SCRIPT set it to 0), so that OPEN asks with its
        // dialog.
        home.Write("loop.scr", QStringLiteral("_SETVAR\nFILEDIA\n1\n_CIRCLE 0,0 5\n(setvar \"USERI1\" (+ "
                                              "(getvar \"USERI1\") 1))\n_SCRIPT\n%1\n")
                                   .arg(home.Path("loop.scr"))
                                   .toUtf8());
        const QStringList events =
            home.TypedLoop() +
            QStringList{"answer file cancel", c.act, "wait boxes boxes 1", "wait idle idle 1", "quit"};
        const FxProgramHome::Run run =
            home.Start({"-nologo", home.Path("plan.dxf")}, home.WithTestEvents(home.Environment(), events));
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(QRegularExpression(
            QRegularExpression::escape(QStringLiteral("The script %1 stopped").arg(home.Path("loop.scr"))) +
            "( at its line \\d)?: " + QRegularExpression::escape(c.stopped))))
            << run.errors.toStdString();
        EXPECT_TRUE(run.output.contains("file dialog: ")) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains("asked FileDialog: the person")) << run.output.toStdString();
    }
}

// The menus open while LISP the person typed runs long, as they do while a script runs: the Enter
// that started it, released during the work, holds no click back. Escape then closes the menu, and
// a second one stops the LISP.
TEST(ScriptAndPersonEndToEnd, TheMenusOpenWhileTypedLispRunsLong) {
    const ScriptHome home;
    const QStringList events =
        FxTypedEntries({"(defun h (n) (if (= n 0) 0 (progn (h (- n 1)) (h (- n 1)))))", "(h 40)"}) +
        QStringList{
            "menu File", "key Escape", "key Escape", "wait idle idle 1", "output " + home.Path("shown.txt"),
            "quit"};
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QRegularExpression("menu File: shown after \\d+ ms")))
        << run.output.toStdString();
    QFile shown(home.Path("shown.txt"));
    ASSERT_TRUE(shown.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(shown.readAll()).contains("Command: (h 40)\n; error: Function cancelled"));
}

// An unknown command stops a batch whether a line of its script names it or LISP's (command ...)
// does: the sentence names the script, the line and the command, nothing after it runs, and the
// batch ends with status 1.
TEST(ScriptAndPersonEndToEnd, AnUnknownCommandEndsTheBatchAlsoThroughLisp) {
    const struct {
        const char* name;
        const char* line;
    } cases[] = {{"a script line", "FROBNICATE"}, {"LISP's command", "(command \"FROBNICATE\")"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptHome home;
        home.Write("frob.scr", QStringLiteral("_CIRCLE 0,0 5\n%1\n_SAVEAS\n%2\n_QUIT\n")
                                   .arg(QLatin1String(c.line), home.Path("after.dxf"))
                                   .toUtf8());
        const FxProgramHome::Run run = home.Start({"-nologo", "/b", "frob.scr"}, home.Environment());
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(QStringLiteral("The script %1 stopped at its line 2: unknown command "
                                                       "FROBNICATE.")
                                            .arg(home.Path("frob.scr"))))
            << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(home.Path("after.dxf"))) << "the batch went on";
    }
}

// A script the person starts with SCRIPT that stops on a LISP error leaves the exit status to the
// person: their QSAVE and QUIT end the session with 0.
TEST(ScriptAndPersonEndToEnd, ATypedScriptThatStopsLeavesTheExitStatusToThePerson) {
    const ScriptHome home;
    home.MakeDrawing("plan.dxf");
    home.Write("fails.scr", "_CIRCLE 0,0 5\n(car 5)\n_CIRCLE 0,0 7\n");
    const QStringList events =
        FxTypedEntries({"_SETVAR", "FILEDIA", "0", "_SCRIPT", home.Path("fails.scr")}) +
        QStringList{"wait idle idle 1"} + FxTypedEntries({"_SETVAR", "USERS1", "person"}) +
        QStringList{"wait uservars USERS1 person"} + FxTypedEntries({"QSAVE", "QUIT"});
    const FxProgramHome::Run run =
        home.Start({"-nologo", home.Path("plan.dxf")}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_TRUE(run.errors.contains(
        QStringLiteral("The script %1 stopped at its line 2: (car 5) failed").arg(home.Path("fails.scr"))))
        << run.errors.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(FxDxfHeaderValue(home.Path("plan.dxf"), "$USERS1"), "person");
    int circles = 0;
    for (const FxDxfEntity& entity : FxDxfEntities(home.Path("plan.dxf")))
        circles += entity.kind == "CIRCLE";
    EXPECT_EQ(circles, 1) << "the line after the error ran";
}
