// The real program's main window, driven by the test aid: the frame and its palettes, typed text
// that reaches the command line and answers a command's nested requests, and the close button
// that ends the program through the exit command.
#include "FxProgramHome.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// An unopenable file gives a null string, so a missing output file shows up as failed contains
// checks in the caller instead of stopping the test.
QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(MainWindowEndToEnd, TypedTextRunsACommandAndTheCloseButtonEndsTheProgram) {
    const FxProgramHome home;
    // Order matters here: the three file-writing events come before "close", which takes the place
    // of the "quit" other tests end with. The "x" is typed with no Return, so the focus probe runs
    // while text is pending, and Backspace then removes it. The two bad lines sit before the
    // saves, so the files checked below also show that the run carries on past them.
    const QStringList events = {
        "probe windows",
        "# SETVAR waits for its answers in nested loops; the next lines reach them there.",
        "type _SETVAR",
        "key Return",
        "type USERS1",
        "key Return",
        "type fromkeys",
        "key Return",
        "type x",
        "probe focus",
        "key Backspace",
        "probe nosuch",
        "bogus line",
        "save " + home.Path("typed.dxf"),
        "output " + home.Path("output.txt"),
        "grab " + home.Path("frame.png"),
        "close",
    };
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    // Checked apart from the exit code, which Qt defines only for a normal exit.
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0);
    const std::string output = run.output.toStdString();
    // Each text is searched for anywhere in the output, so their order is not checked. Entries
    // ending in a newline pin the line's end; the others are prefixes, leaving the rest of the
    // line free.
    for (const char* line : {
             "probe windows: main title ",
             "probe windows: palette PropertyWindow form dock area right floating 0 visible 1 index 0\n",
             "probe windows: palette CommandWindow form dock area bottom floating 0 visible 1 index 1\n",
             "probe windows: palette OptionToolBar form dock area top floating 0 visible 1 index 2\n",
             "probe windows: document 0 frame subwindow",
             "probe windows: statusbar in MainWindow\n",
             "probe focus: focus CFxCommandLine CFxCommandLine\n",
             "probe nosuch: unknown probe\n",
             "unknown test event: bogus line\n",
         })
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
    EXPECT_EQ(FxDxfHeaderValue(home.Path("typed.dxf"), "$USERS1"), "fromkeys");
    const QString commandText = ReadText(home.Path("output.txt"));
    EXPECT_TRUE(commandText.contains("USERS1")) << commandText.toStdString();
    EXPECT_TRUE(commandText.contains("fromkeys")) << commandText.toStdString();
    EXPECT_TRUE(QFile::exists(home.Path("frame.png")));
}
