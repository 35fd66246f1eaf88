// Starts the real program offscreen, loads the Tolvane plug-in from the program folder by its bare
// name and types its functions at the command line: the answers in the command window, the
// configuration file and the saved drawing show what they did.
#include "FxProgramHome.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives the same empty string as an empty one, so output the program
// did not write makes the expectations below fail instead of stopping the test here.
QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(TolvaneEndToEnd, LoadedByNameItsFunctionsAnswerAtTheCommandLine) {
    const FxProgramHome home;
    // The expectations below address these entries by index, so inserting or removing one shifts
    // every number after it. The order matters to the drawing too: the conversions work on
    // (entlast), which is the polyline drawn by the _PLINE entry just before them.
    const QStringList typed = {
        "(setq *TOLVANE_DLLFCNINFOFLAG* 1)",
        "(loadext \"Tolvane.so\")",
        "(Fx_StrCase \"abc\")",
        "(Fx_SetCfgStr \"T\" \"K\" \"v\")",
        "(Fx_GetCfgStr \"T\" \"K\")",
        "(Fx_StrCmp \"ab\" \"abc\")",
        "(Fx_Command \"_LINE\" '(0 0) '(5 5) \"\")",
        "(Fx_ActProgrBar \"x\")",
        "(Fx_SetProgrBar 42.9)",
        "(Fx_DelProgrBar)",
        "(Fx_Command \"_PLINE\" '(0 0) '(10 0) '(10 10) '(20 10) \"\")",
        "(Fx_Poly2Catrom2d (entlast) 4 0.5)",
        "(Fx_Catrom2Poly2d (entlast))",
        "(Fx_Poly2BSpline (entlast) 0)",
        "(Fx_Poly2BSpline (entlast) 70000)",
        "(Fx_StrChrSubst \"a-b_c\" \"-_\" \".\")",
        "(Fx_SetErrMsgFlag)",
        "(Fx_InitDragMode 3 '(1 2))",
    };
    QStringList events = FxTypedEntries(typed);
    // The drawing and the command window are written only after the last typed entry, so both
    // files hold the effects of the whole list, and quit has to stay last.
    events << "save " + home.Path("drawing.dxf") << "output " + home.Path("output.txt") << "quit";
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0);

    const QStringList lines = ReadText(home.Path("output.txt")).split(QLatin1Char('\n'));
    // The whole text serves matches that span several lines, and is printed with each failure.
    const QString text = lines.join('\n');
    // The last line shown before the next prompt after the entry was typed.
    const auto answer = [&lines](const QString& entry) {
        // The match is against a complete line, prompt included, and takes the first one. Two
        // identical entries would therefore both give the answer of the earlier one.
        int at = lines.indexOf("Command: " + entry);
        if (at < 0)
            return QStringLiteral("(not typed)");
        // An entry may show several lines before its value, such as the prompts of a command it
        // runs or an error message, so the search goes on to the line just before the next prompt.
        // An entry that shows nothing gives back its own typed line.
        while (at + 1 < lines.size() && !lines[at + 1].startsWith("Command:"))
            ++at;
        return lines[at];
    };
    // The command window shows runs of blanks as one.
    EXPECT_TRUE(text.contains(QRegularExpression("Command: \\(loadext \"Tolvane.so\"\\)\n"
                                                 "Tolvane_Dll_VersionDate: Dec +5 2006 *\n64\n")))
        << text.toStdString();
    EXPECT_EQ(answer(typed[2]), "\"ABC\"") << text.toStdString();
    EXPECT_EQ(answer(typed[3]), "\"v\"") << text.toStdString();
    EXPECT_EQ(answer(typed[4]), "\"v\"") << text.toStdString();
    EXPECT_EQ(answer(typed[5]), "99") << text.toStdString();
    EXPECT_EQ(answer(typed[6]), "nil") << text.toStdString();
    EXPECT_EQ(answer(typed[7]), "T") << text.toStdString();
    EXPECT_EQ(answer(typed[8]), "T") << text.toStdString();
    // Each conversion takes the last entity of the drawing, so a step that failed would hand the
    // wrong kind of entity to the next one.
    EXPECT_EQ(answer(typed[11]), "T") << text.toStdString();
    EXPECT_EQ(answer(typed[12]), "T") << text.toStdString();
    EXPECT_EQ(answer(typed[13]), "T") << text.toStdString();
    // The same call succeeded with 0 just before. With 70000, which is beyond the 32767 of a
    // signed 16-bit integer, it returns nil. The message is looked for in the whole text because
    // answer() gives only the last line, the nil.
    EXPECT_EQ(answer(typed[14]), "nil") << text.toStdString();
    EXPECT_TRUE(text.contains("The second parameter is not an integer.")) << text.toStdString();
    // Every character of the second string is replaced by the third: both - and _ become a dot, so
    // a-b_c turns into a.b.c.
    EXPECT_EQ(answer(typed[15]), "\"a.b.c\"") << text.toStdString();
    EXPECT_EQ(answer(typed[16]), "0") << text.toStdString();
    EXPECT_EQ(answer(typed[17]), "-1") << "no host drag mode to start\n" << text.toStdString();

    EXPECT_TRUE(ReadText(home.Path("config/tarvekqt/windows/APPLICATION.INI")).contains("[T]\nK=v\n"));
    // Fx_Command answers nil even when it works, so the line from 0,0 to 5,5 in the saved drawing
    // is the proof that the command ran.
    EXPECT_TRUE(FxDxfLines(home.Path("drawing.dxf")).contains("0,0-5,5"))
        << FxDxfLines(home.Path("drawing.dxf")).join(' ').toStdString();
}

// Files, folders, INI files and the main window from LISP.
TEST(TolvaneEndToEnd, FilesFoldersProfilesAndTheMainWindow) {
    const FxProgramHome home;
    // A folder of its own keeps the home's other files, such as the configuration, out of the
    // Fx_FileFind listing.
    const QString t = home.Path("t");
    ASSERT_TRUE(QDir().mkpath(t));
    const QStringList typed = {
        "(loadext \"Tolvane.so\")",
        "(Fx_MkDir \"" + t + "/d\")",
        "(Fx_FileWrBin \"" + t + "/b\" '(65 66 \"CD\" (1 2)))",
        "(Fx_FileFind \"" + t + "/*\" 2)",
        "(Fx_WriteProfileString \"S\" \"K\" \"V\" \"" + t + "/x.ini\")",
        "(Fx_GetProfileString \"S\" \"K\" \"" + t + "/x.ini\")",
        "(Fx_WinSetTitle \"T\")",
        "(Fx_WinRectCoords 10 20 410 320)",
    };
    QStringList events = FxTypedEntries(typed);
    events << "probe windows"
           << "output " + home.Path("output.txt") << "quit";
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0);

    const QStringList lines = ReadText(home.Path("output.txt")).split(QLatin1Char('\n'));
    const QString text = lines.join('\n');
    // The functions typed here show their value on the line right after the entry, so that one
    // line is taken. An entry that is missing, or is the last line, gives "(not typed)".
    const auto answer = [&lines](const QString& entry) {
        const int at = lines.indexOf("Command: " + entry);
        return at >= 0 && at + 1 < lines.size() ? lines[at + 1] : QStringLiteral("(not typed)");
    };
    EXPECT_EQ(answer(typed[1]), "\"" + t + "/d\"") << text.toStdString();
    EXPECT_TRUE(QDir(t + "/d").exists());
    // The count is in bytes: the numbers 65 and 66 give one each, "CD" gives two and the nested
    // list (1 2) gives two more, 6 in all.
    EXPECT_EQ(answer(typed[2]), "6") << text.toStdString();
    // Reading through UTF-8 and back to Latin-1 keeps the bytes only because all of them are below
    // 0x80. Larger values would need a raw read.
    EXPECT_EQ(ReadText(t + "/b").toLatin1(), QByteArray("\x41\x42\x43\x44\x01\x02", 6));
    // The folder is listed with a trailing slash. x.ini is absent because it is written by a later
    // entry, so the order of the typed list matters here.
    EXPECT_EQ(answer(typed[3]), "(\"d/\" \"b\")") << text.toStdString();
    EXPECT_EQ(answer(typed[4]), "\"V\"") << text.toStdString();
    EXPECT_EQ(answer(typed[5]), "\"V\"") << text.toStdString();
    EXPECT_EQ(answer(typed[6]), "T") << text.toStdString();
    EXPECT_EQ(answer(typed[7]), "((10.0 20.0) (410.0 320.0))") << text.toStdString();
    // The shown title adds the maximized drawing's name to the window's own.
    EXPECT_TRUE(run.output.contains("main title T - [")) << run.output.toStdString();
}

// The clipboard, the folder picker, a command text sent to the main window and the drawing cursor.
TEST(TolvaneEndToEnd, ClipboardFolderPickerCommandTextAndCursor) {
    const FxProgramHome home;
    const QString t = home.Path("t");
    ASSERT_TRUE(QDir().mkpath(t));
    const QStringList typed = {
        "(loadext \"Tolvane.so\")",
        "(Fx_CopyClip '(\"a\" \"\" \"b\"))",
        "(Fx_GetDir \"" + home.Path("") + "\" \"Pick\")",
        "(Fx_GetDir)",
        "(Fx_SendMsg2QDAR \"_CIRCLE 0,0 5 \")",
        "(Fx_SetCADCursor 2 '(1 2))",
        "(Fx_CopyClip \"a\")",
    };
    QStringList events;
    // The clipboard is probed straight after the first copy, before the later entries run. The two
    // folder answers are given ahead of the calls that open the dialogs and are used in order: the
    // first Fx_GetDir gets the folder, the second the cancel.
    events << FxTypedEntries(typed.mid(0, 2)) << "probe clipboard"
           << "answer folder " + t << "answer folder cancel" << FxTypedEntries(typed.mid(2))
           << "save " + home.Path("drawing.dxf") << "output " + home.Path("output.txt") << "quit";
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0);

    const QStringList lines = ReadText(home.Path("output.txt")).split(QLatin1Char('\n'));
    const QString text = lines.join('\n');
    const auto answer = [&lines](const QString& entry) {
        const int at = lines.indexOf("Command: " + entry);
        return at >= 0 && at + 1 < lines.size() ? lines[at + 1] : QStringLiteral("(not typed)");
    };
    // Each string of the list becomes a line of its own, and the empty one is kept, which is why
    // the second line ends in a blank.
    EXPECT_TRUE(run.output.contains("probe clipboard: line a\nTARVEKQT: probe clipboard: line \n"
                                    "TARVEKQT: probe clipboard: line b\n"))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("folder dialog: Pick at " + home.Path("") + "\n"))
        << run.output.toStdString();
    EXPECT_EQ(answer(typed[2]), "\"" + t + "\"") << text.toStdString();
    EXPECT_EQ(answer(typed[3]), "nil") << "cancelled\n" << text.toStdString();
    EXPECT_EQ(answer(typed[5]), "nil") << "this host sets no drawing cursor\n" << text.toStdString();
    // The last entry passes a plain string where the first copy passed a list; it brings up this
    // warning box.
    EXPECT_TRUE(run.output.contains("box WARNING: Warning: No data copied by (fx_copyclip ...)!"))
        << run.output.toStdString();
    // The command text sent to the main window is judged by the drawing alone. The trailing blank
    // in "_CIRCLE 0,0 5 " enters the radius, and group 40 of the circle must then read 5.0.
    bool circle = false;
    for (const FxDxfEntity& entity : FxDxfEntities(home.Path("drawing.dxf")))
        circle = circle || (entity.kind == "CIRCLE" && entity.groups.contains({"40", "5.0"}));
    EXPECT_TRUE(circle) << ReadText(home.Path("drawing.dxf")).toStdString();
}

// A conversion is an undo step of its own: U after it names it and takes back the conversion
// alone, not the zoom before it.
TEST(TolvaneEndToEnd, UndoAfterAConversionTakesBackTheConversionAlone) {
    const FxProgramHome home;
    QStringList events =
        FxTypedEntries({"(loadext \"Tolvane.so\")",
                        "(Fx_Command \"_PLINE\" '(0 0) '(10 0) '(10 10) '(20 10) \"\")", "ZOOM", "E"});
    // Three drawings are saved, before the conversion, after it and after U, so that the undo can
    // be compared with the state it should restore.
    events << "save " + home.Path("zoomed.dxf") << FxTypedEntries({"(Fx_Poly2BSpline (entlast) 0)"})
           << "save " + home.Path("fitted.dxf") << FxTypedEntries({"U"}) << "save " + home.Path("undone.dxf")
           << "output " + home.Path("output.txt") << "quit";
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();

    const QString text = ReadText(home.Path("output.txt"));
    EXPECT_TRUE(text.contains("Undo Fx_Poly2BSpline")) << text.toStdString();
    EXPECT_FALSE(text.contains("Undo ZOOM")) << text.toStdString();
    // The polyline kinds of each drawing, and the height of its view.
    const auto kinds = [](const QString& path) {
        // The match takes both LWPOLYLINE and POLYLINE, and the returned names tell them apart, so
        // a conversion shows as a change of kind.
        QStringList found;
        for (const FxDxfEntity& entity : FxDxfEntities(path))
            if (entity.kind.contains("POLYLINE"))
                found << entity.kind;
        return found.join(' ');
    };
    const auto viewHeight = [](const QString& path) {
        // A DXF file puts each group code on one line and its value on the next, so the view
        // height is the line after the first 40 that follows the *ACTIVE viewport name. Without
        // either the result is empty.
        const QStringList lines = FxTrimmedLines(path);
        const int active = lines.indexOf("*ACTIVE");
        const int height = active < 0 ? -1 : lines.indexOf("40", active);
        return height >= 0 && height + 1 < lines.size() ? lines[height + 1] : QString();
    };
    EXPECT_EQ(kinds(home.Path("fitted.dxf")), "POLYLINE") << "the fit made it a 2D polyline";
    EXPECT_EQ(kinds(home.Path("undone.dxf")), kinds(home.Path("zoomed.dxf")));
    // Two missing heights would compare equal, so this check keeps the next one from passing on
    // nothing.
    EXPECT_FALSE(viewHeight(home.Path("zoomed.dxf")).isEmpty());
    EXPECT_EQ(viewHeight(home.Path("undone.dxf")), viewHeight(home.Path("zoomed.dxf"))) << "the zoom stays";
}
