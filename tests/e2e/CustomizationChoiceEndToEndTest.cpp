// Starts the real program again and again with a main customization file that its folder will not
// take a converted file beside, or that cannot be read at all: the user's choice in "menu_file"
// survives every start, its menus show each time, and what could not be read or written is named
// once. Also: the menus of an imported CUI file without a workspace and of a partial menu source
// show on the menu bar and run their macros.
#include "FxMenuFileRuns.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

const QString kUserUi = QStringLiteral("config/TARVEKQT/1.0.0/UI/");

// A CUI file with one pull-down menu (menu, "Mine" unless named) > "Circle", in a menu group of the
// menu's name in capitals, and no workspace; partial names a partial file to list, when not empty.
QString MineCui(const QString& partial = QString(), const QString& menu = QStringLiteral("Mine")) {
    return QStringLiteral(
               "<CustSection>%1<MenuGroup Name=\"%2\"><MacroGroup><MenuMacro UID=\"ID_MyCircle\"><Macro>"
               "<Name>Circle</Name><Command>^C^C_CIRCLE</Command></Macro></MenuMacro></MacroGroup>"
               "<MenuRoot><PopMenuRoot><PopMenu UID=\"PM_Mine\"><Alias>POP1</Alias><Name>%3</Name>"
               "<PopMenuItem UID=\"M1\"><NameRef>Circle</NameRef><MenuItem><MacroRef "
               "MenuMacroID=\"ID_MyCircle\"/>"
               "</MenuItem></PopMenuItem></PopMenu></PopMenuRoot></MenuRoot></MenuGroup></CustSection>\n")
        .arg(partial.isEmpty()
                 ? QString()
                 : "<CommonItems><PartialMenuFile>" + partial + "</PartialMenuFile></CommonItems>",
             menu.toUpper(), menu);
}

FxProgramHome::Run StartWith(const FxProgramHome& home, const QStringList& events,
                             const QStringList& arguments = {}) {
    QStringList lines = events;
    lines << "probe customization"
          << "quit";
    return home.Start(QStringList{"-nologo"} + arguments, home.WithTestEvents(home.Environment(), lines));
}

// The menus of the list that the menu bar shows, in a run that opened each of them.
QStringList ShownMenus(const FxProgramHome& home, const QStringList& menus,
                       const QStringList& arguments = {}) {
    QStringList events;
    for (const QString& menu : menus)
        events << "menu " + menu << "key Escape";
    const FxProgramHome::Run run = StartWith(home, events, arguments);
    QStringList shown;
    for (const QString& menu : menus)
        if (run.output.contains("menu " + menu + ": opened"))
            shown << menu;
    return shown;
}

// Chooses a CUI file (menu "Mine") that lists a legacy menu source beside it (menu "Legacy") as
// its partial file.
bool UseCuiWithMenuSource(const FxProgramHome& home, const QString& cui, const QString& source) {
    return FxWriteText(cui, MineCui(source)) &&
           FxWriteText(QFileInfo(cui).dir().filePath(source),
                       "***MENUGROUP=OLDPART\n***POP1\nID_MnOld [Legacy]\nID_OldLine [Line]^C^C_LINE\n") &&
           FxUseMenuFile(home, cui);
}

QByteArray Checksum(const QString& path) {
    return QCryptographicHash::hash(FxReadText(path).toUtf8(), QCryptographicHash::Sha1).toHex();
}

// Picks Mine > Circle and reports whether the circle command asked for its centre.
bool CircleRunsFromMine(const FxProgramHome& home, FxProgramHome::Run& run) {
    const QString output = home.Path("circle.txt");
    QFile::remove(output);
    run = StartWith(home, {"menu Mine/Circle", "key Escape", "output " + output});
    return run.finished && FxReadText(output).contains("Specify center point for circle");
}

QStringList Boxes(const FxProgramHome::Run& run) {
    QStringList boxes;
    for (const QString& line : run.output.split('\n'))
        if (line.contains("TARVEKQT: box "))
            boxes << line;
    return boxes;
}

} // namespace

TEST(CustomizationChoiceEndToEnd, ACuiFileInAReadOnlyFolderShowsItsMenusAtEveryStart) {
    FxProgramHome home;
    ASSERT_TRUE(StartWith(home, {}).finished);
    const QString folder = home.Path("shared/");
    ASSERT_TRUE(FxWriteText(folder + "x.cui", MineCui()));
    ASSERT_TRUE(FxUseMenuFile(home, folder + "x.cui"));
    ReadOnlyFolder readOnly(folder);
    if (!readOnly.Held())
        GTEST_SKIP() << "no way to make a folder read-only for root here (chattr failed)";

    FxProgramHome::Run run;
    EXPECT_TRUE(CircleRunsFromMine(home, run)) << run.output.toStdString();
    EXPECT_TRUE(Boxes(run).isEmpty()) << run.output.toStdString();
    // The converted file went to the user's own folder, and "menu_file" follows it only now.
    const QString converted = home.Path(kUserUi + "x.xml");
    EXPECT_FALSE(QFile::exists(folder + "x.xml"));
    EXPECT_TRUE(FxReadText(converted).contains("<group ")) << converted.toStdString();
    EXPECT_EQ(FxMenuFile(home), converted);

    EXPECT_TRUE(CircleRunsFromMine(home, run)) << run.output.toStdString();
    EXPECT_TRUE(FxProbed(run, "customization").contains("main " + converted)) << run.output.toStdString();
    EXPECT_EQ(FxMenuFile(home), converted);
}

TEST(CustomizationChoiceEndToEnd, AConvertedFileThatCannotBeWrittenIsNamedOnceAndTheSourceStaysChosen) {
    FxProgramHome home;
    ASSERT_TRUE(StartWith(home, {}).finished);
    const QString folder = home.Path("menus/");
    ASSERT_TRUE(FxWriteText(folder + "x.cui", MineCui()));
    ASSERT_TRUE(FxUseMenuFile(home, folder + "x.cui"));
    // Neither the source's folder nor the user's own customization folder takes a file.
    ReadOnlyFolder readOnly(folder);
    ReadOnlyFolder readOnlyUi(home.Path(kUserUi));
    if (!readOnly.Held() || !readOnlyUi.Held())
        GTEST_SKIP() << "no way to make a folder read-only for root here (chattr failed)";

    for (int start = 1; start <= 2; ++start) {
        FxProgramHome::Run run;
        EXPECT_TRUE(CircleRunsFromMine(home, run)) << "start " << start << run.output.toStdString();
        const QStringList boxes = Boxes(run);
        ASSERT_EQ(boxes.size(), 1) << "start " << start << run.output.toStdString();
        EXPECT_TRUE(boxes[0].contains("could not be written")) << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].contains(folder + "x.xml")) << boxes[0].toStdString();
        EXPECT_EQ(FxMenuFile(home), folder + "x.cui") << "start " << start;
    }
}

// A main file that cannot be read: the shipped menus show, one box names the file and the reason,
// and "menu_file" keeps naming it at the next start.
TEST(CustomizationChoiceEndToEnd, AnUnreadableMainFileLeavesTheShippedMenusAndOneMessage) {
    QByteArray noise(200 * 1024, '\0');
    QRandomGenerator random(128);
    for (char& byte : noise)
        byte = char(random.bounded(256));
    const struct {
        const char* name;
        QByteArray content;
        const char* reason;
    } cases[] = {
        {"noise.mnu", noise, "neither a menu source nor a menu script"},
        {"empty.mnu", QByteArray(), "neither a menu source nor a menu script"},
        {"words.mns", "only words\nand no menus\n", "neither a menu source nor a menu script"},
        {"noise.cui", noise, "Xml error"},
        {"broken.xml", "<ui><group name=\"TARVEKQT\">", "Xml error"},
        {"nogroup.xml", "<ui/>", "no customization group"},
        {"gone.xml", QByteArray(), "does not exist"},
    };
    for (const auto& c : cases) {
        FxProgramHome home;
        ASSERT_TRUE(StartWith(home, {}).finished);
        const QString file = home.Path(QStringLiteral("menus/") + c.name);
        if (QString(c.name) != "gone.xml") {
            ASSERT_TRUE(FxWriteBytes(file, c.content));
        }
        ASSERT_TRUE(FxUseMenuFile(home, file));
        for (int start = 1; start <= 2; ++start) {
            const FxProgramHome::Run run = StartWith(home, {"menu File"});
            ASSERT_TRUE(run.finished) << c.name << run.output.toStdString();
            EXPECT_TRUE(run.output.contains("menu File: opened")) << c.name << run.output.toStdString();
            EXPECT_EQ(
                FxProbed(run, "customization").filter(QRegularExpression("^group TARVEKQT main ")).size(), 1)
                << c.name << run.output.toStdString();
            const QStringList boxes = Boxes(run);
            ASSERT_EQ(boxes.size(), 1) << c.name << run.output.toStdString();
            EXPECT_TRUE(boxes[0].contains(file + " was left out")) << boxes[0].toStdString();
            EXPECT_TRUE(boxes[0].contains(c.reason)) << boxes[0].toStdString();
            EXPECT_EQ(FxMenuFile(home), file) << c.name;
            // The file that was left out is never written over.
            EXPECT_EQ(FxReadText(file).toUtf8(), QString::fromUtf8(c.content).toUtf8()) << c.name;
        }
    }
}

// The box about a main file left out comes before any drawing exists; in a batch run nobody sees
// it, and the first drawing's command window history still says which file was left out and why.
TEST(CustomizationChoiceEndToEnd, TheHistoryOfTheFirstDrawingNamesTheMainFileLeftOut) {
    FxProgramHome home;
    ASSERT_TRUE(StartWith(home, {}).finished);
    const QString gone = home.Path("gone/my.cui");
    ASSERT_TRUE(FxUseMenuFile(home, gone));
    ASSERT_TRUE(FxWriteText(home.Path("line.scr"), "_LINE 0,0 10,10\n\n"));
    const FxProgramHome::Run run = StartWith(home, {"output " + home.Path("shown.txt")}, {"/b", "line.scr"});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QString shown = FxReadText(home.Path("shown.txt"));
    // The box's two lines stay two sentences.
    const QString notice = "The customization file " + gone +
                           " was left out: the file does not exist. The program's own menus and toolbars";
    EXPECT_TRUE(shown.contains(notice)) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Specify first point")) << shown.toStdString();
    // Standard error has it too, once.
    EXPECT_EQ(run.errors.count(notice), 1) << run.errors.toStdString();
}

TEST(CustomizationChoiceEndToEnd, TheMenusOfACuiWithoutWorkspaceAndOfAPartialMenuSourceShowAndRun) {
    FxProgramHome home;
    ASSERT_TRUE(StartWith(home, {}).finished);
    const QString folder = home.Path("menus/");
    ASSERT_TRUE(UseCuiWithMenuSource(home, folder + "x.cui", "old.mnu"));

    for (int start = 1; start <= 2; ++start) {
        const QString output = home.Path(QStringLiteral("picks%1.txt").arg(start));
        const FxProgramHome::Run run = StartWith(
            home, {"menu Mine/Circle", "key Escape", "menu Legacy/Line", "key Escape", "output " + output});
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_FALSE(run.output.contains(": missing")) << "start " << start << run.output.toStdString();
        const QString commands = FxReadText(output);
        EXPECT_TRUE(commands.contains("Specify center point for circle")) << commands.toStdString();
        EXPECT_TRUE(commands.contains("Specify first point")) << commands.toStdString();
        EXPECT_TRUE(Boxes(run).isEmpty()) << run.output.toStdString();
    }
    EXPECT_EQ(FxMenuFile(home), folder + "x.xml");
}

// Sources of one name in two read-only folders, each the main file of its own profile: each is
// converted to a file of its own in the user's folder, so that each profile keeps its menus.
TEST(CustomizationChoiceEndToEnd, SourcesOfOneNameInTwoProfilesKeepTheirOwnMenus) {
    FxProgramHome home;
    QStringList events =
        FxTypedEntries({"PROFILE", "_Copy", "A", "Default", "PROFILE", "_Copy", "B", "Default"});
    ASSERT_TRUE(StartWith(home, events).finished);
    const QString profiles = QStringLiteral("config/TARVEKQT/1.0.0/Profiles/");
    const struct {
        const char* profile;
        const char* folder;
        const char* menu;
    } sources[] = {{"A", "ro/", "Alpha"}, {"B", "ro2/", "Beta"}};
    for (const auto& source : sources) {
        ASSERT_TRUE(FxWriteText(home.Path(source.folder) + "my.cui", MineCui(QString(), source.menu)));
        ASSERT_TRUE(FxUseMenuFile(home, home.Path(source.folder) + "my.cui",
                                  profiles + source.profile + "/profile.xml"))
            << source.profile;
    }
    ReadOnlyFolder first(home.Path("ro"));
    ReadOnlyFolder second(home.Path("ro2"));
    if (!first.Held() || !second.Held())
        GTEST_SKIP() << "no way to make a folder read-only for root here (chattr failed)";

    // The first starts import each source and convert it at exit; the later ones read the
    // converted files.
    for (int start = 1; start <= 2; ++start) {
        for (const auto& source : sources) {
            const QStringList shown = ShownMenus(home, {"Alpha", "Beta"}, {"/p", source.profile});
            EXPECT_EQ(shown, QStringList{source.menu}) << "start " << start << " of " << source.profile;
        }
    }
    const QString a = FxMenuFile(home, profiles + "A/profile.xml");
    const QString b = FxMenuFile(home, profiles + "B/profile.xml");
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(home.Path(kUserUi))) << a.toStdString();
    EXPECT_TRUE(b.startsWith(home.Path(kUserUi))) << b.toStdString();
}

// A menu source and a CUI file of one name in one folder, the CUI the main file and the menu
// source its partial file: both menus show at every start, from converted files of their own.
TEST(CustomizationChoiceEndToEnd, AMenuSourceAndACuiFileOfOneNameBothKeepTheirMenus) {
    FxProgramHome home;
    ASSERT_TRUE(StartWith(home, {}).finished);
    const QString folder = home.Path("menus/");
    ASSERT_TRUE(UseCuiWithMenuSource(home, folder + "mine.cui", "mine.mnu"));
    for (int start = 1; start <= 3; ++start)
        EXPECT_EQ(ShownMenus(home, {"Mine", "Legacy"}), QStringList({"Mine", "Legacy"})) << "start " << start;
    const QStringList converted = QDir(folder).entryList({"*.xml"}, QDir::Files, QDir::Name);
    EXPECT_EQ(converted.size(), 2) << converted.join(' ').toStdString();
    EXPECT_TRUE(converted.contains("mine.xml")) << converted.join(' ').toStdString();
}

// The user's own file of the converted name beside a source is never written over: the
// converted file takes a name of its own, the program says so, and the user's file keeps its
// content over restarts.
TEST(CustomizationChoiceEndToEnd, AUsersOwnFileBesideASourceKeepsItsContent) {
    FxProgramHome home;
    ASSERT_TRUE(StartWith(home, {}).finished);
    const QString folder = home.Path("menus/");
    ASSERT_TRUE(FxWriteText(folder + "x.cui", MineCui()));
    ASSERT_TRUE(FxWriteText(folder + "x.xml", "<notes>the user's own file, no customization</notes>\n"));
    const QByteArray before = Checksum(folder + "x.xml");
    ASSERT_TRUE(FxUseMenuFile(home, folder + "x.cui"));

    FxProgramHome::Run run;
    EXPECT_TRUE(CircleRunsFromMine(home, run)) << run.output.toStdString();
    EXPECT_TRUE(run.errors.contains("The customization read from " + folder + "x.cui was written to"))
        << run.errors.toStdString();
    const QString converted = FxMenuFile(home);
    EXPECT_TRUE(converted.startsWith(folder + "x-") && converted.endsWith(".xml")) << converted.toStdString();
    for (int start = 2; start <= 3; ++start) {
        EXPECT_TRUE(CircleRunsFromMine(home, run)) << "start " << start << run.output.toStdString();
        EXPECT_EQ(FxMenuFile(home), converted);
    }
    EXPECT_EQ(Checksum(folder + "x.xml"), before);
}
