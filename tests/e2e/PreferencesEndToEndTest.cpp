// The options reached by the command-line client fxauto in the real program over a private bus:
// a host variable written through the Display section and seen by the program's variables, a
// refused value, the drawing window's scroll bars shown, a DYNASNAP bit, a folder, a profile copied
// and made current (kept over a restart) and the recent-files count after two typed OPENs.
#include "FxPrivateBus.h"
#include "FxProgramHome.h"
#include "FxWaitFor.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Drives one running program from two sides: a script of test events passed in its environment,
// and fxauto calls made from outside over the same private bus. SetUp prepares the environment
// with the bus address and runs the registration to its end; StartProgram then returns once the
// program answers. The script pauses at "waitfor" files that Go creates, and the test waits for
// files the script writes, so each side acts only after the other has finished its step. The
// program's own output is read after it quits.
class PreferencesEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here also skips the test body. TearDown still runs, but finds no started
        // program to stop.
        if (!bus.IsRunning())
            GTEST_SKIP() << "dbus-daemon cannot be started here";
        env = home.Environment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
        QProcess registration;
        registration.setProcessEnvironment(env);
        registration.start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), {"/RegServer"});
        ASSERT_TRUE(registration.waitForFinished(30000));
        ASSERT_EQ(registration.exitCode(), 0);
    }
    void TearDown() override {
        // A failed ASSERT can leave the program waiting for a go file that will not come, so it is
        // killed here, before the home and the bus it uses are destroyed.
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }

    // The lines fxauto printed, empty lines (puts) left out; "exit N" ends them when it failed.
    QStringList FxAuto(const QStringList& statements) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(FX_BIN_DIR "/fxauto"), statements);
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished(5000);
            // A word of its own, so a hanging client fails the comparison instead of looking like
            // a statement that printed nothing.
            return {"timeout"};
        }
        QStringList lines =
            QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        // A failure shows up in the list itself: a client that prints nothing and ends with code 1
        // yields {"exit 1"}, which differs from the empty list expected of a plain assignment.
        if (process.exitCode() != 0)
            lines << QStringLiteral("exit %1").arg(process.exitCode());
        return lines;
    }
    void StartProgram(const QStringList& events) {
        program.setProcessEnvironment(home.WithTestEvents(env, events));
        program.setWorkingDirectory(home.Path());
        program.start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), {"/nologo"});
        // Until the program is reachable the client's answer is some other list, which simply
        // counts as not ready; only the exact version line ends the wait.
        ASSERT_TRUE(FxWaitFor([&] { return FxAuto({"Version"}) == QStringList{"17.0"}; }, 30000))
            << "the program does not answer";
    }
    // The file stays empty, as its existence alone is the signal. The temporary QFile closes it at
    // the end of the statement.
    void Go(const QString& name) { QFile(home.Path(name)).open(QIODevice::WriteOnly); }
    // The test aid's files appear whole.
    bool WaitForFile(const QString& name) {
        return FxWaitFor([&] { return QFile::exists(home.Path(name)); }, 30000);
    }
    // The lines a probe reported in the program's output.
    QStringList Probed(const QString& output, const QString& probe) {
        // Text before the marker is dropped too: "probe sysvars: CURSORSIZE\trw\t50" gives
        // "CURSORSIZE\trw\t50".
        const QString marker = "probe " + probe + ": ";
        QStringList lines;
        for (const QString& line : output.split('\n'))
            if (line.contains(marker))
                lines << line.mid(line.indexOf(marker) + marker.size());
        return lines;
    }
    // The drawing has an empty ENTITIES section; the test needs only a file that OPEN accepts.
    void WriteDrawing(const QString& name) {
        QFile file(home.Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
        file.write("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
    }

    // Members are destroyed in reverse order, so the bus outlives the program that talks over it.
    FxPrivateBus bus;
    FxProgramHome home;
    QProcessEnvironment env;
    QProcess program;
};

TEST_F(PreferencesEndToEnd, ClientChangesTheOptionsOfTheRunningProgram) {
    WriteDrawing("a.dxf");
    WriteDrawing("b.dxf");
    // Each go file holds the script back until the client has made its change: go1 after the bars
    // are hidden, go2 after they are shown, go3 after the recent-files count is read as 0, go4
    // after the profile switch.
    QStringList events{"waitfor " + home.Path("go1"), "grab " + home.Path("hidden.png"),
                       "waitfor " + home.Path("go2"), "grab " + home.Path("shown.png"),
                       "waitfor " + home.Path("go3"), "probe sysvars"};
    // FILEDIA is set to 0 first so that OPEN takes the typed path. The output file comes after
    // both OPENs, so its appearance tells the test that they are done.
    events << FxTypedEntries({"FILEDIA", "0", "OPEN", home.Path("a.dxf"), "OPEN", home.Path("b.dxf")})
           << "output " + home.Path("opened.txt") << "waitfor " + home.Path("go4") << "probe profiles"
           << "quit";
    StartProgram(events);

    // An assignment prints nothing, so the one expected line comes from the read that follows it.
    EXPECT_EQ(FxAuto({"Preferences.Display.CursorSize=50", "Preferences.Display.CursorSize"}),
              QStringList{"50"});
    EXPECT_EQ(FxAuto({"Preferences.Display.CursorSize=0", "Preferences.Display.CursorSize"}),
              QStringList{"50"})
        << "a refused size is dropped without an error";
    // Reading the marker as well shows that clearing one option leaves its neighbour in the same
    // variable alone.
    EXPECT_EQ(FxAuto({"Preferences.Drafting.DynaSnapMagnet=false", "Preferences.Drafting.DynaSnapMagnet",
                      "Preferences.Drafting.DynaSnapMarker"}),
              (QStringList{"false", "true"}));
    const QString temp = home.Path("tmp");
    // The path is given with two trailing slashes and must read back with one.
    EXPECT_EQ(FxAuto({"Preferences.Files.TempFilePath=\"" + temp + "//\"", "Preferences.Files.TempFilePath"}),
              QStringList{temp + "/"});

    EXPECT_EQ(FxAuto({"Preferences.Display.DisplayScrollBars=false"}), QStringList{});
    Go("go1");
    ASSERT_TRUE(WaitForFile("hidden.png"));
    // The bars may be turned on only now that hidden.png exists; earlier, the first picture could
    // already show them.
    EXPECT_EQ(FxAuto({"Preferences.Display.DisplayScrollBars=true", "Preferences.Display.DisplayScrollBars"}),
              QStringList{"true"});
    Go("go2");
    ASSERT_TRUE(WaitForFile("shown.png"));
    EXPECT_NE(QImage(home.Path("hidden.png")), QImage(home.Path("shown.png"))) << "the scroll bars appeared";

    EXPECT_EQ(FxAuto({"Preferences.OpenSave.MRUNumber"}), QStringList{"0"});
    Go("go3");
    ASSERT_TRUE(WaitForFile("opened.txt"));
    EXPECT_EQ(FxAuto({"Preferences.OpenSave.MRUNumber"}), QStringList{"2"});

    EXPECT_EQ(FxAuto({"Preferences.Profiles.ActiveProfile"}), QStringList{"Default"});
    // The copy must come first, since P2 has to exist before it can become current. Only the last
    // of the three statements prints.
    EXPECT_EQ(
        FxAuto({"Preferences.Profiles.CopyProfile(\"Default\",\"P2\")",
                "Preferences.Profiles.ActiveProfile=\"P2\"", "Preferences.Profiles.GetAllProfileNames()"}),
        QStringList{"[Default,P2]"});
    Go("go4");
    ASSERT_TRUE(program.waitForFinished(30000));
    // Nothing has read the standard output before, so this holds the reports of the whole run.
    const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QStringList variables = Probed(output, "sysvars");
    EXPECT_TRUE(variables.contains("CURSORSIZE\trw\t50")) << output.toStdString();
    // 59 is 63 less 4: the bit of value 4 is clear while the other five of the lowest six stay
    // set, matching the magnet turned off and the marker still on.
    EXPECT_TRUE(variables.contains("DYNASNAP\trw\t59")) << output.toStdString();
    EXPECT_TRUE(Probed(output, "profiles").contains("current: P2")) << output.toStdString();

    // The switch is kept for the next start.
    const FxProgramHome::Run again =
        home.Start({"/nologo"}, home.WithTestEvents(home.Environment(), {"probe profiles", "quit"}));
    // This second run shares only the home folder with the first, so a current P2 must come from
    // what was saved there.
    ASSERT_TRUE(again.finished);
    EXPECT_TRUE(Probed(again.output, "profiles").contains("current: P2")) << again.output.toStdString();
}

} // namespace
