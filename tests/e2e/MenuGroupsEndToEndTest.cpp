// The menu groups and toolbars of the running program as an automation client reaches them with
// fxauto over a private session bus: the shipped customization's group, a toolbar hidden and
// shown, a button whose macro changed pressed through the toolbar, a run-time toolbar with a
// button, and a partial customization file loaded.
#include "FxPrivateBus.h"
#include "FxProgramHome.h"
#include "FxWaitFor.h"

#include <gtest/gtest.h>

namespace {

class MenuGroupsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!bus.IsRunning())
            GTEST_SKIP() << "dbus-daemon cannot be started here";
        env = home.Environment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
    }
    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }
    // The lines fxauto prints for the statements; puts print none.
    QStringList FxAuto(const QStringList& statements) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(FX_BIN_DIR "/fxauto"), statements);
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished(5000);
            return {"timeout"};
        }
        return QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
    // Registers the server and its type library in the home's registry, as an installation does.
    void Register() {
        QProcess registration;
        registration.setProcessEnvironment(env);
        registration.start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), {"/RegServer"});
        ASSERT_TRUE(registration.waitForFinished(30000));
        ASSERT_EQ(registration.exitCode(), 0);
    }
    bool WaitForProgram() {
        return FxWaitFor([&] { return FxAuto({"Version"}) == QStringList{"17.0"}; }, 30000);
    }
    // Lets the test aid go on past its "waitfor" of that file.
    void Go(const QString& name) { QFile(home.Path(name)).open(QIODevice::WriteOnly); }
    // The test aid's files appear whole.
    bool WaitForFile(const QString& path) {
        return FxWaitFor([&] { return QFile::exists(path); }, 30000);
    }

    FxPrivateBus bus;
    FxProgramHome home;
    QProcessEnvironment env;
    QProcess program;
};

// The lines of each "probe toolbars" for the toolbar of that title, in the order printed.
QStringList ToolbarLines(const QString& output, const QString& title) {
    QStringList lines;
    for (const QString& line : output.split('\n'))
        if (line.contains("probe toolbars: toolbar ") && line.contains(" title " + title + " area "))
            lines << line;
    return lines;
}

TEST_F(MenuGroupsEndToEnd, ClientsChangeTheToolbarsOfTheShippedGroup) {
    Register();
    QFile part(home.Path("part.xml"));
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    part.write(
        R"(<ui><group name="Part" id="{part}"><toolbars><toolbar UID="TB_Part" name="Part"/></toolbars></group></ui>)");
    part.close();
    const QString drawing = home.Path("pressed.dxf");
    program.setProcessEnvironment(
        home.WithTestEvents(env, {"waitfor " + home.Path("hidden"), "probe toolbars",
                                  "waitfor " + home.Path("changed"), "probe toolbars", "toolbar Draw Line",
                                  "save " + drawing, "waitfor " + home.Path("done"), "probe menus", "quit"}));
    program.setWorkingDirectory(home.Path());
    program.start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), {"/nologo"});
    ASSERT_TRUE(WaitForProgram());

    EXPECT_EQ(FxAuto({"MenuGroups.Count", "MenuGroups.Item(0).Type", "MenuGroups.Item(0).Name",
                      "MenuGroups.Item(0).Toolbars.Item(\"Draw\").Visible"}),
              (QStringList{"1", "0", "TARVEKQT", "true"}));
    EXPECT_EQ(FxAuto({"MenuGroups.Item(0).Toolbars.Item(\"Draw\").Visible=false"}), QStringList());
    Go("hidden");

    EXPECT_EQ(FxAuto({"MenuGroups.Item(0).Toolbars.Item(\"Draw\").Visible=true",
                      "MenuGroups.Item(0).Toolbars.Item(\"Draw\").Item(0).Macro=\"_CIRCLE 0,0 5 \"",
                      "MenuGroups.Item(0).Toolbars.Item(\"Draw\").Item(0).Macro"}),
              QStringList{"_CIRCLE 0,0 5"});
    Go("changed");
    ASSERT_TRUE(WaitForFile(drawing));
    QStringList kinds;
    for (const FxDxfEntity& entity : FxDxfEntities(drawing))
        kinds << entity.kind;
    EXPECT_EQ(kinds, QStringList{"CIRCLE"}) << "the Line button ran the new macro";

    // A run-time toolbar with one button; the shipped group keeps its three toolbars.
    EXPECT_EQ(FxAuto({"MenuGroups.Item(0).Toolbars.Count",
                      "MenuGroups.Item(0).Toolbars.Add(\"Mine\").AddToolbarButton(0,\"C\",\"Circle\",\"_"
                      "CIRCLE 0,0 5 \").Macro",
                      "MenuGroups.Item(0).Toolbars.Count", "MenuGroups.Item(0).Toolbars.Item(\"Mine\").Count",
                      "MenuGroups.Item(0).Toolbars.Item(\"Mine\").Item(0).HelpString",
                      "MenuGroups.Item(0).Toolbars.Item(3).Name"}),
              (QStringList{"3", "_CIRCLE 0,0 5", "4", "1", "Circle", "Mine"}));
    EXPECT_EQ(FxAuto({"MenuGroups.Item(\"TARVEKQT\")"}), QStringList{"<object>"}) << "a group by its name";
    EXPECT_EQ(FxAuto({"MenuGroups.Item(\"NOPE\").Name"}),
              QStringList{"error 0x8002000b: no item named \"NOPE\""});
    EXPECT_EQ(FxAuto({"MenuGroups.Load(\"part.xml\")", "MenuGroups.Count", "MenuGroups.Item(0).Name",
                      "MenuGroups.Item(0).Type"}),
              (QStringList{"<nothing>", "2", "Part", "1"}))
        << "Load gives no group";
    EXPECT_EQ(FxAuto({"MenuGroups.Load(\"missing.xml\")"}),
              QStringList{"error 0x80004005: Unable to open file missing.xml: no such file."});
    // A menu added to the shipped group (second in name order now) and put on the bar behind its
    // first menu.
    EXPECT_EQ(FxAuto({"MenuGroups.Item(1).Menus.Add(\"Tools\").Name",
                      "MenuGroups.Item(1).Menus.InsertMenuInMenuBar(\"Tools\",0)"}),
              QStringList{"Tools"});
    Go("done");

    ASSERT_TRUE(program.waitForFinished(30000));
    const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
    QStringList menus;
    for (const QString& line : output.split('\n'))
        if (line.startsWith(QLatin1String("TARVEKQT: probe menus: menu ")))
            menus << line.mid(28);
    EXPECT_EQ(menus.value(1), "Tools") << "right after the bar's first menu";
    EXPECT_EQ(menus.count("Tools"), 2) << output.toStdString();
    const QStringList draw = ToolbarLines(output, "Draw");
    ASSERT_EQ(draw.size(), 2);
    EXPECT_TRUE(draw[0].contains(" visible 0 ")) << draw[0].toStdString();
    EXPECT_TRUE(draw[1].contains(" visible 1 ")) << draw[1].toStdString();
}

// A run-time toolbar made visible shows at once with its button, and a click on the button
// (through the window, as the window system delivers it) runs the button's macro.
TEST_F(MenuGroupsEndToEnd, RuntimeToolbarShowsAtOnceAndItsButtonRuns) {
    const QString drawing = home.Path("clicked.dxf");
    program.setProcessEnvironment(home.WithTestEvents(env, {"waitfor " + home.Path("shown"), "probe toolbars",
                                                            "toolbar Mine C", "save " + drawing, "quit"}));
    program.setWorkingDirectory(home.Path());
    program.start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), {"/nologo"});
    ASSERT_TRUE(WaitForProgram());
    EXPECT_EQ(FxAuto({"MenuGroups.Item(0).Toolbars.Add(\"Mine\").AddToolbarButton(0,\"C\",\"Circle\",\"_"
                      "CIRCLE 0,0 5 \").Macro",
                      "MenuGroups.Item(0).Toolbars.Item(\"Mine\").Visible=true",
                      "MenuGroups.Item(0).Toolbars.Item(\"Mine\").Visible"}),
              (QStringList{"_CIRCLE 0,0 5", "true"}));
    Go("shown");
    ASSERT_TRUE(WaitForFile(drawing));
    QStringList kinds;
    for (const FxDxfEntity& entity : FxDxfEntities(drawing))
        kinds << entity.kind;
    EXPECT_EQ(kinds, QStringList{"CIRCLE"}) << "the button ran its macro";
    ASSERT_TRUE(program.waitForFinished(30000));
    const QStringList mine = ToolbarLines(QString::fromLocal8Bit(program.readAllStandardOutput()), "Mine");
    ASSERT_EQ(mine.size(), 1);
    EXPECT_TRUE(mine[0].contains(" visible 1 ")) << mine[0].toStdString();
}

// A quit after a quit that found nothing to write: a button's macro that a client changed is in
// the customization file afterwards, and the next start runs with it.
TEST_F(MenuGroupsEndToEnd, AChangeMadeAfterAnUnchangedQuitIsWrittenAtTheNextQuit) {
    Register();
    const FxProgramHome::Run first = home.Start({"-nologo"}, home.WithTestEvents(env, {"quit"}));
    ASSERT_TRUE(first.finished);
    const QString mainFile = home.Path("config/TARVEKQT/1.0.0/UI/tarvekqt.xml");
    ASSERT_TRUE(QFile::exists(mainFile));
    const FxProgramHome::Run unchanged = home.Start({"-nologo"}, home.WithTestEvents(env, {"quit"}));
    ASSERT_TRUE(unchanged.finished);

    program.setProcessEnvironment(home.WithTestEvents(env, {"waitfor " + home.Path("changed"), "quit"}));
    program.setWorkingDirectory(home.Path());
    program.start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), {"/nologo"});
    ASSERT_TRUE(WaitForProgram());
    EXPECT_EQ(FxAuto({"MenuGroups.Item(0).Toolbars.Item(\"Draw\").Item(0).Macro=\"_CIRCLE 0,0 7 \""}),
              QStringList());
    Go("changed");
    ASSERT_TRUE(program.waitForFinished(30000));
    QFile file(mainFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(written.contains("_CIRCLE 0,0 7")) << "the new macro was written";

    program.setProcessEnvironment(home.WithTestEvents(env, {"waitfor " + home.Path("read"), "quit"}));
    program.start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), {"/nologo"});
    ASSERT_TRUE(WaitForProgram());
    EXPECT_EQ(FxAuto({"MenuGroups.Item(0).Toolbars.Item(\"Draw\").Item(0).Macro"}),
              QStringList{"_CIRCLE 0,0 7"});
    Go("read");
    ASSERT_TRUE(program.waitForFinished(30000));
}

} // namespace
