// Typing into the real program offscreen through the test aid: transparent commands inside a
// running command, commands typed with no drawing open, and answers that hold blanks.
#include "FxProgramHome.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// A transparent zoom, a transparent SETVAR, a refused and an unknown transparent request each
// interrupt LINE; after each the interrupted point request is asked again and takes the next entry.
TEST(TypedInputEndToEnd, TransparentCommandsInsideLineLetTheLineGoOn) {
    FxProgramHome home;
    QStringList events = FxTypedEntries(
        {"LINE", "0,0", "'ZOOM", "E", "5,5", "'SETVAR", "USERS1", "a b c", "'ERASE", "'NOSUCH", "9,0", ""});
    events << "save " + home.Path("transparent.dxf") << "output " + home.Path("output.txt") << "quit";
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QString shown = ReadText(home.Path("output.txt"));
    EXPECT_EQ(FxDxfLines(home.Path("transparent.dxf")).join(' ').toStdString(), "0,0-5,5 5,5-9,0")
        << shown.toStdString();
    EXPECT_EQ(FxDxfHeaderValue(home.Path("transparent.dxf"), "$USERS1"), "a b c");
    EXPECT_EQ(shown.count("Resuming LINE command."), 4) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Command cannot be activated while another command is active"));
    EXPECT_TRUE(shown.contains("Unrecognized command NOSUCH."));
    EXPECT_FALSE(shown.contains("Unrecognized command 5,5")) << shown.toStdString();
}

// A file name typed at a prompt keeps its blanks: SAVEAS writes into the folder with a blank in its
// name and leaves the file named by the name's first word alone. With the last drawing closed the
// line still takes commands: those that need a drawing say so, NEW and OPEN work.
TEST(TypedInputEndToEnd, NamesWithBlanksAndCommandsWithoutADrawing) {
    FxProgramHome home;
    ASSERT_TRUE(QDir(home.Path()).mkpath("uni dir"));
    {
        QFile other(home.Path("uni"));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("keep");
    }
    const QString saved = home.Path("uni dir/a.dxf");
    // The names are typed at the command line, not chosen in the file dialog.
    QStringList events = FxTypedEntries({"SETVAR", "FILEDIA", "0", "SAVEAS", saved, "CLOSE", "LINE"});
    events << "output " + home.Path("nodrawing.txt") << FxTypedEntries({"NEW"})
           << "save " + home.Path("new.dxf");
    events << FxTypedEntries({"CLOSE", "OPEN " + saved});
    events << "quit";
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_TRUE(QFile::exists(saved));
    EXPECT_EQ(ReadText(home.Path("uni")), "keep");
    EXPECT_TRUE(QFile::exists(home.Path("new.dxf"))) << "NEW typed without a drawing made one";
    EXPECT_TRUE(run.output.contains("TARVEKQT: active drawing a.dxf")) << run.output.toStdString();
    const QString shown = ReadText(home.Path("nodrawing.txt"));
    EXPECT_TRUE(shown.contains("Command: LINE\nLINE command needs an open drawing.\nCommand:"))
        << shown.toStdString();
}

// A script line goes on with its next word after a string variable's value, as scripts rely on,
// although blanks typed at that prompt belong to the value.
TEST(TypedInputEndToEnd, AScriptLineStillEndsAStringValueAtABlank) {
    FxProgramHome home;
    QFile script(home.Path("values.scr"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("_SETVAR USERS2 x _SETVAR USERS3 y\n_SAVEAS\n%1\n_QUIT\n")
                     .arg(home.Path("values.dxf"))
                     .toUtf8());
    script.close();
    const FxProgramHome::Run run = home.Start({"-nologo", "/b", "values.scr"}, home.Environment());
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(FxDxfHeaderValue(home.Path("values.dxf"), "$USERS2"), "x");
    EXPECT_EQ(FxDxfHeaderValue(home.Path("values.dxf"), "$USERS3"), "y");
}
