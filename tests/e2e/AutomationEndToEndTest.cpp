// The real TARVEKQT served to the command-line client fxauto over a private
// session bus: properties, a put, an error code, events of a typed command and
// Quit; and with no program running, a start through the registered class.
// The documents collection opens and closes drawings, whose drawing object
// model, zooms, user input and selection sets clients reach.
#include "FxPrivateBus.h"
#include "FxProgramHome.h"
#include "FxWaitFor.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

struct FxAutoRun {
    int exitCode = -1;
    QStringList lines;
};

class AutomationEndToEnd : public ::testing::Test {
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

    FxAutoRun FxAuto(const QStringList& arguments, int timeoutMs = 30000) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(FX_BIN_DIR "/fxauto"), arguments);
        FxAutoRun run;
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            process.waitForFinished(5000);
            return run;
        }
        run.exitCode = process.exitCode();
        run.lines = QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        return run;
    }

    // Registers the server and its type library in the home's registry, as an
    // installation does.
    void Register() {
        QProcess registration;
        registration.setProcessEnvironment(env);
        registration.start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), {"/RegServer"});
        ASSERT_TRUE(registration.waitForFinished(30000));
        ASSERT_EQ(registration.exitCode(), 0);
    }

    // Asks until the program answers, at most 30 s.
    bool WaitForProgram() {
        return FxWaitFor([&] { return FxAuto({"Version"}).exitCode == 0; }, 30000);
    }

    FxPrivateBus bus;
    FxProgramHome home;
    QProcessEnvironment env;
    QProcess program;
};

TEST_F(AutomationEndToEnd, ClientDrivesTheRunningProgram) {
    Register();
    const QString ready = home.Path("events-ready");
    program.setProcessEnvironment(home.WithTestEvents(
        env, {"answer file " + home.Path("quit.dwg"), "waitfor " + ready, "type LINE", "key Return",
              "type 0,0", "key Return", "type 5,5", "key Return", "key Return"}));
    program.setWorkingDirectory(home.Path());
    program.start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), QStringList());
    ASSERT_TRUE(WaitForProgram());

    EXPECT_EQ(FxAuto({"Version"}).lines, QStringList{"17.0"});
    EXPECT_EQ(FxAuto({"WindowState=3", "WindowState"}).lines, QStringList{"3"})
        << "a put prints an empty line";
    // The active document and its plot object.
    EXPECT_EQ(FxAuto({"Documents.Count", "ActiveDocument.Name", "ActiveDocument.ActiveLayer.Name",
                      "ActiveDocument.ObjectSnapMode=true", "ActiveDocument.ObjectSnapMode"})
                  .lines,
              (QStringList{"1", "Drawing1.dwg", "0", "true"}))
        << "the put prints an empty line";
    const FxAutoRun refused = FxAuto({"ActiveDocument.Plot.NumberOfCopies=0"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(
        refused.lines,
        QStringList{"error 0x80070057: invalid argument (a wrong value, array length or a deleted object)"});
    EXPECT_EQ(FxAuto({"ActiveDocument.Plot.NumberOfCopies"}).lines, QStringList{"1"});

    const FxAutoRun unserved =
        FxAuto({"GetInterfaceObject(\"QDAR_AC_X.AcadLayerStateManager\").Save(\"a\",65535)"});
    EXPECT_EQ(unserved.exitCode, 1);
    EXPECT_EQ(unserved.lines, QStringList{"error 0x80004001: not served by this program"});

    QProcess listener;
    listener.setProcessEnvironment(env);
    listener.start(QStringLiteral(FX_BIN_DIR "/fxauto"), {"--events", "4"});
    ASSERT_TRUE(listener.waitForReadyRead(15000));
    EXPECT_EQ(listener.readLine().trimmed(), "ready");
    QFile(ready).open(QIODevice::WriteOnly);
    ASSERT_TRUE(listener.waitForFinished(30000));
    EXPECT_EQ(listener.exitCode(), 0);
    EXPECT_EQ(QString::fromLocal8Bit(listener.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
              (QStringList{"BeginCommand LINE", "Document BeginCommand LINE", "EndCommand LINE",
                           "Document EndCommand LINE"}));

    // The line made the drawing modified: Quit asks to save it (the answer is
    // the default, yes) and the file dialog gets the name, as a person would.
    EXPECT_EQ(FxAuto({"Quit()"}).exitCode, 0);
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(home.Path("quit.dwg")));
    EXPECT_EQ(
        FxAuto({"Version"}).lines,
        QStringList{"error 0x800401e3: no running TARVEKQT on this session bus (start it, or use --new)"});
}

// A DXF file of lines from (x, y) to (x + 10, y + 10), one per start point.
void WriteLines(const QString& path, const QList<QPointF>& starts) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream out(&file);
    out << "0\nSECTION\n2\nENTITIES\n";
    for (const QPointF& p : starts)
        out << "0\nLINE\n8\n0\n10\n"
            << p.x() << "\n20\n"
            << p.y() << "\n30\n0\n11\n"
            << p.x() + 10 << "\n21\n"
            << p.y() + 10 << "\n31\n0\n";
    out << "0\nENDSEC\n0\nEOF\n";
}

// Waits for a file the program writes, at most 30 s; the test aid's files appear whole.
bool WaitForFile(const QString& path) {
    return FxWaitFor([&] { return QFile::exists(path); }, 30000);
}

TEST_F(AutomationEndToEnd, DocumentsOpenZoomAskAndClose) {
    Register();
    WriteLines(home.Path("a.dxf"), {{0, 0}, {20, 0}, {40, 0}});
    WriteLines(home.Path("b.dxf"), {{500, 500}, {700, 650}});
    const QString go1 = home.Path("go1"), go2 = home.Path("go2"), go3 = home.Path("go3"),
                  go4 = home.Path("go4");
    const QString before = home.Path("before.png"), after = home.Path("after.png");
    program.setProcessEnvironment(
        home.WithTestEvents(env, {"waitfor " + go1, "grab " + before, "waitfor " + go2, "grab " + after,
                                  "waitfor " + go3, "wait prompt prompt Point:", "click 600,580",
                                  "waitfor " + go4, "wait prompt prompt Where:", "type 3,4", "key Return",
                                  "wait prompt prompt Command:", "output " + home.Path("commands.txt")}));
    program.setWorkingDirectory(home.Path());
    program.start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), {"/nologo", "a.dxf"});
    ASSERT_TRUE(WaitForProgram());

    EXPECT_EQ(FxAuto({"Documents.Count", "ActiveDocument.Name", "ActiveDocument.ModelSpace.Count",
                      "ActiveDocument.Layers.Item(\"0\").Name"})
                  .lines,
              (QStringList{"1", "a.dxf", "3", "0"}));
    EXPECT_EQ(FxAuto({"Documents.Open(\"b.dxf\").Name"}).lines, QStringList{"b.dxf"});
    EXPECT_EQ(FxAuto({"Documents.Count", "ActiveDocument.Name", "ActiveDocument.ModelSpace.Count",
                      "ActiveDocument.ActiveLayer.Name", "Documents.Item(\"1\").Name"})
                  .lines,
              (QStringList{"2", "b.dxf", "2", "0", "b.dxf"}));
    EXPECT_EQ(FxAuto({"Documents.Item(\"b.dxf\").Name", "Documents.Item(\"a.dxf\").ModelSpace.Count"}).lines,
              (QStringList{"b.dxf", "3"}))
        << "a drawing by its name";

    // Zoomed in by four, the view loses most of the lines: ZoomExtents brings them back.
    EXPECT_EQ(FxAuto({"ZoomScaled(4,0)"}).exitCode, 0);
    QFile(go1).open(QIODevice::WriteOnly);
    ASSERT_TRUE(WaitForFile(before));
    EXPECT_EQ(FxAuto({"ZoomExtents()"}).exitCode, 0);
    QFile(go2).open(QIODevice::WriteOnly);
    ASSERT_TRUE(WaitForFile(after));
    EXPECT_NE(QImage(before), QImage(after)) << "the view changed";

    // A point request answered by a point picked in the view; the base point left out is none.
    QProcess asking;
    asking.setProcessEnvironment(env);
    asking.start(QStringLiteral(FX_BIN_DIR "/fxauto"), {"ActiveDocument.Utility.GetPoint(,\"Point: \")"});
    ASSERT_TRUE(asking.waitForStarted(10000));
    QFile(go3).open(QIODevice::WriteOnly);
    ASSERT_TRUE(asking.waitForFinished(30000));
    // The point picked in the view comes back as three coordinates.
    const QStringList picked =
        QString::fromLocal8Bit(asking.readAllStandardOutput()).trimmed().remove('[').remove(']').split(',');
    ASSERT_EQ(picked.size(), 3) << picked.join(',').toStdString();
    EXPECT_NEAR(picked[0].toDouble(), 600, 1);
    EXPECT_NEAR(picked[1].toDouble(), 580, 1);

    // The same request answered by a point typed at the command line, while no command runs.
    asking.start(QStringLiteral(FX_BIN_DIR "/fxauto"),
                 {"ActiveDocument.Utility.GetPoint(\"0,0,0\",\"Where: \")"});
    ASSERT_TRUE(asking.waitForStarted(10000));
    QFile(go4).open(QIODevice::WriteOnly);
    ASSERT_TRUE(asking.waitForFinished(30000));
    EXPECT_EQ(QString::fromLocal8Bit(asking.readAllStandardOutput()).trimmed(), "[3,4,0]");
    // The request's prompt starts a line of its own instead of following the idle prompt.
    ASSERT_TRUE(WaitForFile(home.Path("commands.txt")));
    QFile commands(home.Path("commands.txt"));
    ASSERT_TRUE(commands.open(QIODevice::ReadOnly));
    const QStringList history = QString::fromUtf8(commands.readAll()).split('\n');
    EXPECT_TRUE(history.contains("Where: 3,4")) << history.join('\n').toStdString();

    EXPECT_EQ(FxAuto({"ActiveDocument.SelectionSets.Add(\"S\").Select(5)",
                      "ActiveDocument.SelectionSets.Item(0).Count"})
                  .lines,
              QStringList{"2"});

    EXPECT_EQ(FxAuto({"Documents.Close()", "Documents.Count", "ActiveDocument"}).lines,
              (QStringList{"0", "<nothing>"}));
    EXPECT_EQ(FxAuto({"Quit()"}).exitCode, 0);
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0);
}

// A registry whose lock file is a FIFO: the program that finds its classes unregistered cannot
// register them, says why on its command line and leaves the FIFO as it is; a client that asks
// then is told in words what failed, not a bare code.
TEST_F(AutomationEndToEnd, ARegistryThatCannotBeLockedIsNamedToThePersonAndTheClient) {
    const QString folder = home.Path("config/tarvekqt/registry");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString lock = folder + "/registry.lock";
    ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
    const QString asked = home.Path("events-asked");
    program.setProcessEnvironment(
        home.WithTestEvents(env, {"waitfor " + asked, "output " + home.Path("history.txt"), "quit"}));
    program.setWorkingDirectory(home.Path());
    program.start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), QStringList());
    FxAutoRun answered;
    ASSERT_TRUE(FxWaitFor(
        [&] {
            answered = FxAuto({"Version"});
            return answered.lines.value(0) !=
                   "error 0x800401e3: no running TARVEKQT on this session bus (start it, or use --new)";
        },
        30000));
    EXPECT_EQ(answered.exitCode, 1);
    EXPECT_EQ(answered.lines, QStringList{"error 0x8002801c: the type library could not be read from the "
                                          "registry (the program says why on its command line)"});
    QFile(asked).open(QIODevice::WriteOnly);
    ASSERT_TRUE(program.waitForFinished(30000));
    QFile history(home.Path("history.txt"));
    ASSERT_TRUE(history.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(history.readAll())
                    .contains("Cannot write the registry in " + folder + ": its lock file " + lock +
                              " is not a regular file."));
    struct stat st {};
    EXPECT_TRUE(::lstat(QFile::encodeName(lock).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
}

TEST_F(AutomationEndToEnd, NewStartsTheRegisteredServerWhichEndsAfterwards) {
    Register();
    const FxAutoRun created = FxAuto({"--new", "Version"}, 60000);
    EXPECT_EQ(created.exitCode, 0);
    EXPECT_EQ(created.lines, QStringList{"17.0"});
    EXPECT_EQ(
        FxAuto({"Version"}).lines,
        QStringList{"error 0x800401e3: no running TARVEKQT on this session bus (start it, or use --new)"})
        << "an embedding start has no running application object";

    // The started server ends once no client holds an object (5 s idle).
    QDBusConnection watcher = bus.Connect(QStringLiteral("watcher"));
    EXPECT_TRUE(FxWaitFor(
        [&] {
            return !watcher.interface()
                        ->isServiceRegistered(
                            QStringLiteral("org.tarvekqt.Com.Class.C723232FD862B46A48DCBE44DC33CCE0D"))
                        .value();
        },
        30000));
}

// A client changes the menus on the bar: an entry added to the first menu runs its macro when a
// person picks it, and a menu taken off the bar is no longer shown.
TEST_F(AutomationEndToEnd, MenuBarChangesReachTheShownMenus) {
    Register();
    const QString go = home.Path("go"), drawing = home.Path("hello.dxf");
    program.setProcessEnvironment(home.WithTestEvents(
        env, {"waitfor " + go, "probe menus", "menu File/Hello", "save " + drawing, "quit"}));
    program.setWorkingDirectory(home.Path());
    program.start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), {"/nologo"});
    ASSERT_TRUE(WaitForProgram());

    EXPECT_EQ(FxAuto({"MenuBar.Item(0).Name", "MenuBar.Item(\"2\").Name", "MenuBar.Item(1).Name"}).lines,
              (QStringList{"&File", "&View", "&Edit"}));
    EXPECT_EQ(FxAuto({"MenuBar.Item(0).AddMenuItem(0,\"Hello\",\"_CIRCLE 0,0 5 \").Macro"}).lines,
              QStringList{"_CIRCLE 0,0 5"});
    EXPECT_EQ(FxAuto({"MenuBar.Item(1).RemoveFromMenuBar()"}).exitCode, 0);
    EXPECT_EQ(FxAuto({"MenuBar.Item(\"abc\")"}).lines,
              QStringList{"error 0x8002000b: no item named \"abc\""});
    const FxAutoRun count = FxAuto({"MenuBar.Count"});
    QFile(go).open(QIODevice::WriteOnly);
    ASSERT_TRUE(program.waitForFinished(60000));

    const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
    QStringList shown;
    for (const QString& line : output.split('\n'))
        if (line.startsWith(QLatin1String("TARVEKQT: probe menus: menu ")))
            shown << line.mid(28);
    EXPECT_EQ(count.lines, QStringList{QString::number(shown.size())}) << output.toStdString();
    EXPECT_EQ(shown.value(0), "File");
    EXPECT_FALSE(shown.contains("Edit"));
    EXPECT_TRUE(output.contains("probe menus: File/Hello key")) << output.toStdString();
    EXPECT_FALSE(output.contains("menu File/Hello: ")) << "the pick reports no problem";
    QFile saved(drawing);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly | QIODevice::Text));
    EXPECT_TRUE(saved.readAll().contains("\nCIRCLE\n")) << "the entry's macro drew the circle";
}

} // namespace
