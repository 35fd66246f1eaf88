// Starts the real program offscreen in a fresh home: the shipped customization loads at start-up,
// the user's customization and workspace files are written at exit and read back equal at the next
// start, a partial file listed in the main file loads with it, and a malformed main file is left
// out with one box while the shipped one serves.
#include "FxMenuFileRuns.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QString kAppData = QStringLiteral("config/TARVEKQT/1.0.0/");

// What "probe customization" reported in a run, one entry per line.
QStringList Customization(const FxProgramHome::Run& run) {
    return FxProbed(run, "customization");
}

FxProgramHome::Run StartAndProbe(const FxProgramHome& home) {
    return home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), {"probe customization", "quit"}));
}

} // namespace

TEST(CustomizationFilesEndToEnd, ShippedFilesLoadAndAreWrittenBackEqualAtTheNextStart) {
    FxProgramHome home;
    const FxProgramHome::Run first = StartAndProbe(home);
    ASSERT_TRUE(first.finished) << first.output.toStdString();
    const QString mainFile = home.Path(kAppData + "UI/tarvekqt.xml");
    const QString workspaceFile = home.Path(kAppData + "Workspace/classic.xml");
    const QStringList report = Customization(first);
    ASSERT_GE(report.size(), 4) << first.output.toStdString();
    EXPECT_EQ(report[0], "startup menus 2 toolbars 1");
    EXPECT_EQ(report[1], "main " + mainFile);
    EXPECT_EQ(report[2], "group TARVEKQT main menus 8 toolbars 3 definitions 24 file " + mainFile);
    EXPECT_EQ(report.last(),
              "workspace Classic Default menus 8 toolbars 3 file " + workspaceFile + " current");
    EXPECT_FALSE(first.output.contains("box ")) << first.output.toStdString();

    // Written at exit in the program's own layout; the next start reads and writes them unchanged.
    const QString mainText = FxReadText(mainFile);
    const QString workspaceText = FxReadText(workspaceFile);
    EXPECT_TRUE(mainText.contains(
        "\n    <partial_file_list/>\n    <group id=\"{5b8e2f14-3c6a-4d1e-9a07-7e2c41d0b6a3}\" "
        "name=\"TARVEKQT\">"))
        << mainText.toStdString();
    EXPECT_TRUE(workspaceText.contains("<name workspace_name=\"Classic Default\"/>"))
        << workspaceText.toStdString();
    const FxProgramHome::Run second = StartAndProbe(home);
    ASSERT_TRUE(second.finished) << second.output.toStdString();
    EXPECT_EQ(Customization(second).join('\n').toStdString(), report.join('\n').toStdString());
    EXPECT_EQ(FxReadText(mainFile).toStdString(), mainText.toStdString());
    EXPECT_EQ(FxReadText(workspaceFile).toStdString(), workspaceText.toStdString());
    const QString profile = FxReadText(home.Path(kFxDefaultProfileFile));
    EXPECT_TRUE(profile.contains("name=\"menu_file\" type=\"QString\" value=\"" + mainFile + "\""))
        << profile.toStdString();
}

TEST(CustomizationFilesEndToEnd, APartialFileListedInTheMainFileLoadsWithIt) {
    FxProgramHome home;
    ASSERT_TRUE(StartAndProbe(home).finished);
    const QString mainFile = home.Path(kAppData + "UI/tarvekqt.xml");
    QString main = FxReadText(mainFile);
    main.replace("<partial_file_list/>",
                 "<partial_file_list><partial_file file_name=\"extra.xml\"/></partial_file_list>");
    ASSERT_TRUE(FxWriteText(mainFile, main));
    ASSERT_TRUE(
        FxWriteText(home.Path(kAppData + "UI/extra.xml"),
                    "<ui><group name=\"EXTRA\" id=\"{extra}\"><menus><menu UID=\"ID_MnExtra\" name=\"Extra\">"
                    "<menu name=\"Circle\" definition_ref=\"ID_C\"/></menu></menus><definitions>"
                    "<definition id=\"ID_C\" name=\"Circle\" command=\"^C^C_CIRCLE\"/></definitions>"
                    "</group></ui>"));
    const FxProgramHome::Run run = StartAndProbe(home);
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QStringList report = Customization(run);
    EXPECT_EQ(report.filter(QRegularExpression("^group EXTRA partial menus 1 toolbars 0 definitions 1 file "))
                  .size(),
              1)
        << report.join('\n').toStdString();
    EXPECT_EQ(report.filter(QRegularExpression("^group TARVEKQT main ")).size(), 1)
        << report.join('\n').toStdString();
    EXPECT_TRUE(report.contains("partial " + home.Path(kAppData + "UI/extra.xml")))
        << report.join('\n').toStdString();
    // The list survives the write at exit.
    EXPECT_TRUE(FxReadText(mainFile).contains("file_name=\"" + home.Path(kAppData + "UI/extra.xml") + "\""));

    // A quit with nothing changed leaves the list. A start while the partial file is gone, or
    // cannot be read, says it was left out and keeps it listed: its menu is back once the file is.
    ASSERT_TRUE(StartAndProbe(home).finished);
    const QString listed = "file_name=\"" + home.Path(kAppData + "UI/extra.xml") + "\"";
    EXPECT_TRUE(FxReadText(mainFile).contains(listed));
    const QString partial = home.Path(kAppData + "UI/extra.xml");
    const QByteArray partialText = FxReadText(partial).toUtf8();
    for (const char* away : {"missing", "damaged"}) {
        SCOPED_TRACE(away);
        if (QString(away) == "missing")
            ASSERT_TRUE(QFile::remove(partial));
        else
            ASSERT_TRUE(FxWriteText(partial, "<ui><group name=\"EXTRA\""));
        const FxProgramHome::Run gone =
            home.Start({"-nologo"},
                       home.WithTestEvents(home.Environment(), {"probe customization",
                                                                "output " + home.Path("gone.txt"), "quit"}));
        ASSERT_TRUE(gone.finished);
        EXPECT_TRUE(FxReadText(home.Path("gone.txt"))
                        .contains("The partial customization file " + partial + " listed in " + mainFile +
                                  " was left out ("))
            << FxReadText(home.Path("gone.txt")).toStdString();
        EXPECT_TRUE(Customization(gone).filter(QRegularExpression("^group EXTRA ")).isEmpty());
        EXPECT_TRUE(FxReadText(mainFile).contains(listed)) << FxReadText(mainFile).toStdString();
        ASSERT_TRUE(FxWriteText(partial, QString::fromUtf8(partialText)));
        const FxProgramHome::Run back =
            home.Start({"-nologo"}, home.WithTestEvents(home.Environment(),
                                                        {"probe customization", "probe menus", "quit"}));
        ASSERT_TRUE(back.finished);
        EXPECT_EQ(Customization(back).filter(QRegularExpression("^group EXTRA partial menus 1 ")).size(), 1)
            << Customization(back).join('\n').toStdString();
        EXPECT_TRUE(back.output.contains("probe menus: Extra/")) << back.output.toStdString();
    }
}

TEST(CustomizationFilesEndToEnd, AMalformedMainFileIsLeftOutWithOneBoxAndTheShippedOneServes) {
    FxProgramHome home;
    ASSERT_TRUE(StartAndProbe(home).finished);
    const QString mainFile = home.Path(kAppData + "UI/tarvekqt.xml");
    ASSERT_TRUE(FxWriteText(mainFile, "<ui><group name=\"TARVEKQT\">"));
    const FxProgramHome::Run run =
        home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), {"probe customization", "quit"}));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.output.count("box "), 1) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QRegularExpression("box [^\n]*: The customization file " +
                                                       QRegularExpression::escape(mainFile) +
                                                       " was left out: Xml error: ")))
        << run.output.toStdString();
    // The program's own file serves for the session; its workspace shows its menus.
    const QStringList report = Customization(run);
    EXPECT_EQ(report.filter(QRegularExpression("^group TARVEKQT main menus 8 ")).size(), 1)
        << report.join('\n').toStdString();
    EXPECT_EQ(report.filter(QRegularExpression("^workspace Classic Default menus 8 ")).size(), 1)
        << report.join('\n').toStdString();
    EXPECT_TRUE(run.output.contains("start-up finished"));
    // The broken file is not overwritten at exit: the shipped file is never written.
    EXPECT_EQ(FxReadText(mainFile), "<ui><group name=\"TARVEKQT\">");
}

// Quitting writes a customization file only when what it would write differs from the file: an
// unchanged file keeps its modification time; one whose content the program holds otherwise (a
// definition added by hand, in another layout) is written in the program's own layout.
TEST(CustomizationFilesEndToEnd, QuittingRewritesOnlyAFileWhoseContentChanged) {
    FxProgramHome home;
    ASSERT_TRUE(StartAndProbe(home).finished);
    const QString mainFile = home.Path(kAppData + "UI/tarvekqt.xml");
    const QString workspaceFile = home.Path(kAppData + "Workspace/classic.xml");
    const QDateTime old = QDateTime::fromString(QStringLiteral("2020-01-02T03:04:05Z"), Qt::ISODate);
    const auto backdate = [&old](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadWrite) && file.setFileTime(old, QFileDevice::FileModificationTime);
    };
    const auto modified = [](const QString& path) { return QFileInfo(path).lastModified().toUTC(); };
    ASSERT_TRUE(backdate(mainFile) && backdate(workspaceFile));
    const QString mainText = FxReadText(mainFile);

    ASSERT_TRUE(StartAndProbe(home).finished);
    EXPECT_EQ(modified(mainFile), old);
    EXPECT_EQ(modified(workspaceFile), old);
    EXPECT_EQ(FxReadText(mainFile).toStdString(), mainText.toStdString());

    QString changed = mainText;
    changed.replace("<definitions>", "<definitions><definition command=\"^C^C_ADDED\" id=\"ID_Added\" "
                                     "name=\"Added\"/>");
    ASSERT_NE(changed, mainText);
    ASSERT_TRUE(FxWriteText(mainFile, changed) && backdate(mainFile));
    ASSERT_TRUE(StartAndProbe(home).finished);
    EXPECT_NE(modified(mainFile), old);
    EXPECT_EQ(modified(workspaceFile), old);
    const QString written = FxReadText(mainFile);
    EXPECT_TRUE(
        written.contains("\n            <definition command=\"^C^C_ADDED\" id=\"ID_Added\" name=\"Added\"/>"))
        << written.toStdString();
}
