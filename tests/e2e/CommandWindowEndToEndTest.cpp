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
