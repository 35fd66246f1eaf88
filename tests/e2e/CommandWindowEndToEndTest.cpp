// The real program's command window: with CMDLNTEXT set in the profile, typed commands land in
// the history after the prompt, the parser's replies follow, and the idle prompt stays below.
#include "FxProgramHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QString kProfileFile = kFxDefaultProfileFile;

const char kProfile[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<settings>
    <group name="variables">
        <setting name="firstrun" type="QString" value=""/>
        <setting name="CMDLNTEXT" type="QString" value="Command"/>
    </group>
</settings>
)";

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(CommandWindowEndToEnd, TypedCommandsLandInTheHistoryAfterThePrompt) {
    const FxProgramHome home;
    QDir().mkpath(QFileInfo(home.Path(kProfileFile)).path());
    QFile profile(home.Path(kProfileFile));
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
    profile.write(kProfile);
    profile.close();

    const QStringList events = {
        "type FOO", "key Return", "type BAR", "key Return", "output " + home.Path("output.txt"), "quit"};
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0);
    const QString text = ReadText(home.Path("output.txt"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the file ends with a line feed
    const int foo = lines.indexOf("Command: FOO");
    const int bar = lines.indexOf("Command: BAR");
    ASSERT_GE(foo, 0) << text.toStdString();
    ASSERT_EQ(bar, foo + 2) << text.toStdString();
    EXPECT_EQ(lines[foo + 1], "Unrecognized command FOO. Press F1 for help.");
    EXPECT_EQ(lines[bar + 1], "Unrecognized command BAR. Press F1 for help.");
    EXPECT_EQ(lines.last(), "Command: ") << text.toStdString();
}

// F2 shows the text window; its geometry is written to the profile when the program ends.
TEST(CommandWindowEndToEnd, TheTextWindowGeometryIsKeptInTheProfile) {
    const FxProgramHome home;
    QDir().mkpath(QFileInfo(home.Path(kProfileFile)).path());
    QFile profile(home.Path(kProfileFile));
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
    profile.write(kProfile);
    profile.close();

    const QStringList events = {"key F2", "quit"};
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QString saved = ReadText(home.Path(kProfileFile));
    const int group = saved.indexOf(QStringLiteral("<group name=\"window\""));
    ASSERT_GE(group, 0) << saved.toStdString();
    const int key = saved.indexOf(QStringLiteral("name=\"second_cmdwnd_geometry\""), group);
    ASSERT_GT(key, group) << saved.toStdString();
    const int value = saved.indexOf(QStringLiteral("value=\""), key) + 7;
    EXPECT_GT(saved.indexOf(QLatin1Char('"'), value), value) << "an empty geometry";
}

// Once F2 has shown the text window, each typed answer reaches its own prompt only: the variable
// gets the value, and no later prompt is handed the name as well.
TEST(CommandWindowEndToEnd, AnswersTypedAfterF2AreTakenOnce) {
    const FxProgramHome home;
    const QStringList events = {"key F2",
                                "probe focus",
                                "type _SETVAR",
                                "key Return",
                                "type USERS1",
                                "key Return",
                                "type x",
                                "key Return",
                                "save " + home.Path("typed.dxf"),
                                "output " + home.Path("output.txt"),
                                "quit"};
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.indexOf("probe focus: focus CFxCommandLine input"), -1) << run.output.toStdString();
    EXPECT_EQ(FxDxfHeaderValue(home.Path("typed.dxf"), "$USERS1"), "x");
    const QString text = ReadText(home.Path("output.txt"));
    EXPECT_EQ(text.count("USERS1"), 2) << "the name typed once and named once in the value prompt\n"
                                       << text.toStdString();
    EXPECT_FALSE(text.contains("Unrecognized command")) << text.toStdString();
}

// F2 toggles the text window from either window: pressed in the program's window it shows the
// text window, which takes the keyboard; pressed there it hides it again and the keys go back.
TEST(CommandWindowEndToEnd, F2InTheTextWindowHidesIt) {
    const FxProgramHome home;
    const QStringList events = {"key F2",     "probe commandwindow", "probe focus",
                                "key F2",     "probe commandwindow", "type _SETVAR",
                                "key Return", "type USERS1",         "key Return",
                                "type back",  "key Return",          "save " + home.Path("typed.dxf"),
                                "quit"};
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    QStringList shown;
    for (const QString& line : run.output.split(QLatin1Char('\n')))
        if (line.startsWith("TARVEKQT: probe commandwindow: "))
            shown << line.section(" textwindow ", 1);
    EXPECT_EQ(shown.join(" | "), "1 active 1 | 0 active 0") << run.output.toStdString();
    EXPECT_EQ(FxDxfHeaderValue(home.Path("typed.dxf"), "$USERS1"), "back");
}

// The history keeps what the user typed or picked: closing one of two drawings leaves no lines of
// the command that makes the other one current, and a command from the menu echoes once.
TEST(CommandWindowEndToEnd, TheHistoryHoldsNoInternalCommandsAndOneEchoPerMenuCommand) {
    const FxProgramHome home;
    const QStringList events = {"type _NEW",
                                "key Return",
                                "type _CLOSE",
                                "key Return",
                                "menu Draw/Line",
                                "key Escape",
                                "output " + home.Path("output.txt"),
                                "quit"};
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QString text = ReadText(home.Path("output.txt"));
    EXPECT_FALSE(text.contains("SETACTIVEDOCUMENT")) << text.toStdString();
    EXPECT_FALSE(text.contains("document number")) << text.toStdString();
    EXPECT_EQ(
        text.count(QRegularExpression("^Command: _line$", QRegularExpression::MultilineOption |
                                                              QRegularExpression::CaseInsensitiveOption)),
        1)
        << text.toStdString();
    EXPECT_FALSE(text.contains(QRegularExpression("^LINE$", QRegularExpression::MultilineOption)))
        << text.toStdString();
}

// LISP typed with no drawing open answers with one line, and the prompt comes back before the
// next entry.
TEST(CommandWindowEndToEnd, LispWithoutADrawingAnswersAndThePromptComesBack) {
    const FxProgramHome home;
    const QStringList events = {"type _CLOSE",
                                "key Return",
                                "type (+ 1 2)",
                                "key Return",
                                "type FOO",
                                "key Return",
                                "output " + home.Path("output.txt"),
                                "quit"};
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    QStringList lines = ReadText(home.Path("output.txt")).split(QLatin1Char('\n'));
    const QString text = lines.join('\n');
    const int lisp = lines.indexOf("Command: (+ 1 2)");
    ASSERT_GE(lisp, 0) << text.toStdString();
    ASSERT_LT(lisp + 2, lines.size()) << text.toStdString();
    EXPECT_EQ(lines[lisp + 1], "LISP expressions need an open drawing.") << text.toStdString();
    EXPECT_EQ(lines[lisp + 2], "Command: FOO") << text.toStdString();
}

// After a script longer than the history holds, the history is its newest 400 lines (the
// default HistoryLines), one after the other: the oldest lines went, never the script's first
// commands from below older lines. A shorter script is kept whole after the SCRIPT that ran it.
TEST(CommandWindowEndToEnd, TheHistoryAfterALongScriptIsItsNewestLinesInOrder) {
    const FxProgramHome home;
    for (const int commands : {200, 150}) {
        SCOPED_TRACE(commands);
        QFile script(home.Path("sums.scr"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (int n = 1; n <= commands; ++n)
            script.write(QStringLiteral("(+ 1 %1)\n").arg(n).toUtf8());
        script.write(QStringLiteral("(setvar \"USERI1\" %1)\n").arg(commands).toUtf8());
        script.close();
        const QStringList events =
            FxTypedEntries({"SETVAR", "FILEDIA", "0", "SCRIPT", home.Path("sums.scr")}) +
            QStringList{"wait uservars USERI1 " + QString::number(commands),
                        "output " + home.Path("output.txt"), "quit"};
        const FxProgramHome::Run run =
            home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        const QString text = ReadText(home.Path("output.txt"));
        QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lines.removeLast(); // the command line below the history
        EXPECT_LE(lines.size(), 400);
        // Each command kept is followed by its sum, and the commands run on to the last one.
        const QRegularExpression command(QStringLiteral("^(?:Command: )?\\(\\+ 1 (\\d+)\\)$"));
        int expected = -1;
        for (int i = 0; i < lines.size(); ++i) {
            const QRegularExpressionMatch match = command.match(lines[i]);
            if (!match.hasMatch())
                continue;
            const int n = match.captured(1).toInt();
            if (expected > 0) {
                EXPECT_EQ(n, expected) << "a gap in the history:\n" << text.toStdString();
            }
            expected = n + 1;
            ASSERT_LT(i + 1, lines.size());
            EXPECT_EQ(lines[i + 1], QString::number(n + 1));
        }
        EXPECT_EQ(expected, commands + 1) << text.toStdString();
        if (commands == 150) {
            const int scriptCommand = lines.indexOf("Command: SCRIPT");
            ASSERT_GE(scriptCommand, 0) << text.toStdString();
            EXPECT_TRUE(lines[scriptCommand + 1].endsWith(home.Path("sums.scr"))) << text.toStdString();
            EXPECT_TRUE(command.match(lines[scriptCommand + 2]).captured(1) == "1") << text.toStdString();
        } else {
            // The first line kept is the oldest one left: a command or the sum of the one before.
            EXPECT_TRUE(command.match(lines.first()).hasMatch() || lines.first().toInt() > 0)
                << text.toStdString();
        }
    }
}

// Picking from the File menu's recent files a drawing that is open already makes it current and
// says so in its history, not on the command line where the next entry would run into it.
TEST(CommandWindowEndToEnd, ARecentFileThatIsOpenSaysSoInTheHistory) {
    const FxProgramHome home;
    const QByteArray drawing = "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n";
    for (const char* name : {"a.dxf", "b.dxf"}) {
        QFile file(home.Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(drawing);
    }
    // The recent files list the open ones, the newest first: a.dxf is the second, picked with its
    // mnemonic.
    const QStringList events =
        FxTypedEntries({"SETVAR", "FILEDIA", "0", "OPEN", home.Path("b.dxf")}) +
        QStringList{"menu File", "type 2", "type (+ 1 2)", "output " + home.Path("output.txt"), "quit"};
    const FxProgramHome::Run run =
        home.Start({"-nologo", home.Path("a.dxf")}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("active drawing a.dxf")) << run.output.toStdString();
    const QString text = ReadText(home.Path("output.txt"));
    EXPECT_TRUE(text.contains(home.Path("a.dxf") + " is already open; it is now the current drawing.\n"
                                                   "Command: (+ 1 2)"))
        << text.toStdString();
}
