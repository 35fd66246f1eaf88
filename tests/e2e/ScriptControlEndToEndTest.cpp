// Starts the real program offscreen and drives scripts and LISP the way a person meets them: a
// script that repeats itself until Escape stops it, Escape at a prompt a typed script left waiting,
// scripts in UTF-8, script files that are no regular files, a long LISP evaluation, and a start-up
// file that makes drawings.
#include "FxProgramHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using ProgramRun = FxProgramHome::Run;

class ScriptControlHome : public FxProgramHome {
public:
    void Write(const QString& name, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(Path(name)).path());
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QProcessEnvironment Utf8Environment() const {
        QProcessEnvironment env = Environment();
        env.insert("LANG", "C.UTF-8");
        env.insert("LC_ALL", "C.UTF-8");
        return env;
    }

    ProgramRun Start(const QStringList& arguments, const QStringList& events = {},
                     int timeoutMs = 60000) const {
        QProcessEnvironment env = Utf8Environment();
        if (!events.isEmpty())
            env = WithTestEvents(env, events);
        return FxProgramHome::Start(QStringList{"-nologo"} + arguments, env, timeoutMs);
    }

    QString HeaderValue(const QString& drawing, const QString& variable) const {
        return FxDxfHeaderValue(Path(drawing), variable);
    }
};

// The values a probe reported, in order ("TARVEKQT: probe <name>: <name> <value>").
QStringList ProbeValues(const QString& output, const QString& name) {
    QStringList values;
    const QRegularExpression line(QStringLiteral("TARVEKQT: probe %1: %1 (\\S+)").arg(name));
    for (auto it = line.globalMatch(output); it.hasNext();)
        values << it.next().captured(1);
    return values;
}

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// A script that runs itself counts in USERI1 until Escape: the stack stays where it was, the
// rest of the script is dropped with "*Cancel*", and the program answers the next command.
TEST(ScriptControlEndToEnd, EscapeStopsAScriptThatRepeatsItself) {
    const ScriptControlHome home;
    home.Write("start.scr", "(setq n 0)\n_SCRIPT\nloop.scr\n");
    home.Write("loop.scr", "(setq n (+ n 1))\n(command \"_SETVAR\" \"USERI1\" n)\n_SCRIPT\nloop.scr\n");
    const QString commandWindow = home.Path("window.txt");
    const ProgramRun run = home.Start({}, {"type _SETVAR",
                                           "key Return",
                                           "type FILEDIA",
                                           "key Return",
                                           "type 0",
                                           "key Return",
                                           "type _SCRIPT",
                                           "key Return",
                                           "type " + home.Path("start.scr"),
                                           "key Return",
                                           "wait uservars USERI1 10",
                                           "probe stack",
                                           "wait uservars USERI1 100",
                                           "probe stack",
                                           "key Escape",
                                           "wait idle idle 1",
                                           "type _SETVAR",
                                           "key Return",
                                           "type USERS1",
                                           "key Return",
                                           "type after",
                                           "key Return",
                                           "wait uservars USERS1 after",
                                           "output " + commandWindow,
                                           "quit"});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0);
    const QStringList stacks = ProbeValues(run.output, "stack");
    ASSERT_EQ(stacks.size(), 2) << run.output.toStdString();
    EXPECT_EQ(stacks[0], stacks[1]);
    EXPECT_TRUE(ReadText(commandWindow).contains("*Cancel*"));
}

// A typed SCRIPT whose last line leaves a command asking the person: their Escape at that prompt
// stops the script as the person's choice, not as its failure. The stop is said, the program goes
// on, and the session ends with status 0.
TEST(ScriptControlEndToEnd, EscapeAtAPromptATypedScriptLeftWaitingIsNoFailure) {
    const struct {
        const char* name;
        QByteArray script;
        QString promptEnd; // the last word of the prompt the script leaves waiting
    } cases[] = {
        {"a point", "LINE 0,0\n", "point&raquo;</b>"},
        {"a distance", "CIRCLE 0,0\n", "circle&raquo;</b>"},
        {"a selection", "ERASE\n", "entities&raquo;</b>"},
        {"a point of a LISP command", "(command \"_LINE\" \"0,0\")\n", "point&raquo;</b>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptControlHome home;
        home.Write("asks.scr", c.script);
        const QString commandWindow = home.Path("window.txt");
        const ProgramRun run = home.Start(
            {}, FxTypedEntries({"_SETVAR", "FILEDIA", "0", "_SCRIPT", home.Path("asks.scr")}) +
                    QStringList{"wait prompt prompt " + c.promptEnd, "key Escape", "wait idle idle 1"} +
                    FxTypedEntries({"_SETVAR", "USERS1", "after"}) +
                    QStringList{"wait uservars USERS1 after", "output " + commandWindow, "quit"});
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        const QString stop =
            QStringLiteral("The script %1 stopped at its line 1: ").arg(home.Path("asks.scr"));
        EXPECT_TRUE(ReadText(commandWindow).contains(stop)) << ReadText(commandWindow).toStdString();
    }
}

// A script in UTF-8 saves to a file with a non-ASCII name and sets a non-ASCII value.
TEST(ScriptControlEndToEnd, Utf8ScriptNamesAndValuesArriveWhole) {
    const ScriptControlHome home;
    const QString drawing = home.Path(QStringLiteral("Pl\u00e4ne.dxf"));
    home.Write(
        "utf8.scr",
        QStringLiteral("_SETVAR\nUSERS1\nGr\u00fc\u00dfe\n_SAVEAS\n%1\n_QUIT\n").arg(drawing).toUtf8());
    const ProgramRun run = home.Start({"/b", "utf8.scr"});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_TRUE(QFile::exists(drawing)) << QDir(home.Path()).entryList().join(' ').toStdString();
    EXPECT_EQ(FxDxfHeaderValue(drawing, "$USERS1"), QStringLiteral("Gr\u00fc\u00dfe"));
}

// A pipe named as a script is refused at once, never read: the script that named it stops there,
// naming it, and the batch ends by itself.
TEST(ScriptControlEndToEnd, ScriptFilesThatAreNoRegularFilesAreRefusedAtOnce) {
    const ScriptControlHome home;
    const QString fifo = home.Path("pipe.scr");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    home.Write("devices.scr", QStringLiteral("_SETVAR\nUSERS1\nbefore\n_SCRIPT\n%1\n_SETVAR\nUSERS1\nafter\n"
                                             "_SAVEAS\n%2\n_QUIT\n")
                                  .arg(fifo, home.Path("out.dxf"))
                                  .toUtf8());
    const ProgramRun run = home.Start({"/b", "devices.scr"}, {}, 30000);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(
        QStringLiteral(
            "devices.scr stopped at its line 5: cannot read script file \"%1\": not a regular file.")
            .arg(fifo)))
        << run.errors.toStdString();
    EXPECT_FALSE(QFile::exists(home.Path("out.dxf")));
}

// A start-up script the reader refuses (not a regular file, a line over the cap) never runs: the
// batch says why on standard error, as a typed SCRIPT does on the command line, and ends by itself
// with a failing status instead of waiting for input nobody gives.
TEST(ScriptControlEndToEnd, AStartupScriptTheReaderRefusesEndsTheBatch) {
    const ScriptControlHome home;
    home.Write("long.scr", "_SETVAR\nUSERS1 " + QByteArray(9000, 'x') + "\n_QUIT\n");
    const struct {
        QString script;
        QString why;
    } cases[] = {
        {"/dev/zero", "Cannot read script file \"/dev/zero\": not a regular file."},
        {"long.scr",
         "Cannot read script file \"" + home.Path("long.scr") + "\": line 2 is longer than 8191 bytes."},
    };
    for (const auto& c : cases) {
        const ProgramRun run = home.Start({"/b", c.script}, {}, 30000);
        ASSERT_TRUE(run.finished) << c.script.toStdString() << " left the program waiting";
        EXPECT_EQ(run.exitCode, 1) << c.script.toStdString();
        EXPECT_TRUE(run.errors.contains(c.why)) << run.errors.toStdString();
    }
}

// Escape stops a LISP evaluation that would run for hours, and a string that doubles without end
// ends in an error, not in all the memory of the machine.
TEST(ScriptControlEndToEnd, EscapeStopsALongLispEvaluation) {
    const ScriptControlHome home;
    const QString commandWindow = home.Path("window.txt");
    const ProgramRun run =
        home.Start({},
                   {"type (defun h (n) (if (= n 0) 0 (progn (h (- n 1)) (h (- n 1)))))", "key Return",
                    "wait idle idle 1", "type (h 40)", "key Return", "key Escape", "wait idle idle 1",
                    "type (setq s \"x\") (defun d () (setq s (strcat s s)) (d)) (d)", "key Return",
                    "wait idle idle 1", "output " + commandWindow, "quit"},
                   120000);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    const QString text = ReadText(commandWindow);
    EXPECT_TRUE(text.contains("; error: Function cancelled")) << text.toStdString();
    EXPECT_TRUE(text.contains("; error: string too long")) << text.toStdString();
}

// A start-up LISP file that makes a drawing would make drawings without end, each inside the
// last one's start-up: they are made one after the other instead, and stop after a bound with a
// message.
TEST(ScriptControlEndToEnd, AStartupFileThatMakesDrawingsStopsAfterABound) {
    const ScriptControlHome home;
    home.Write("new.lsp", "(command \"_NEW\")\n");
    ASSERT_TRUE(FxSeedStartupApplication(home, home.Path("new.lsp"), "LISP"));
    const QString commandWindow = home.Path("window.txt");
    const ProgramRun run = home.Start(
        {}, {"wait documents documents 9", "probe documents", "output " + commandWindow, "quit"}, 120000);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(ProbeValues(run.output, "documents"), QStringList{"9"});
    EXPECT_TRUE(ReadText(commandWindow).contains("no more are opened"))
        << ReadText(commandWindow).toStdString();
}
