// Automation from another process on a private session bus: a program started without
// "/RegServer" registers itself and is reached; entities made over the bus are saved where
// other programs read them; statements come from standard input; the Python example client
// works from the documented interface; a second program takes over the running name when the
// first quits; and a client that stops answering events does not hold the program.
#include "FxPrivateBus.h"
#include "FxProgramHome.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <signal.h>

namespace {

class AutomationBusEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!bus.IsRunning())
            GTEST_SKIP() << "dbus-daemon cannot be started here";
    }
    void TearDown() override {
        for (QProcess* program : {&first, &second})
            if (program->state() != QProcess::NotRunning) {
                program->kill();
                program->waitForFinished(5000);
            }
    }

    QProcessEnvironment Env(const FxProgramHome& home) const {
        QProcessEnvironment env = home.Environment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
        return env;
    }

    QStringList Run(const QString& program, const QStringList& arguments,
                    const QByteArray& input = QByteArray(), int* exitCode = nullptr) {
        QProcess process;
        process.setProcessEnvironment(Env(home));
        process.setWorkingDirectory(home.Path());
        process.start(program, arguments);
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished(5000);
            return {"timed out"};
        }
        if (exitCode)
            *exitCode = process.exitCode();
        return QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
    QStringList FxAuto(const QStringList& statements, int* exitCode = nullptr) {
        return Run(QStringLiteral(FX_BIN_DIR "/fxauto"), statements, QByteArray(), exitCode);
    }

    void Start(QProcess& program, const FxProgramHome& where) {
        program.setProcessEnvironment(Env(where));
        program.setWorkingDirectory(where.Path());
        program.start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), QStringList());
    }
    bool WaitForProgram() {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 30000) {
            int code = -1;
            FxAuto({"Version"}, &code);
            if (code == 0)
                return true;
            QThread::msleep(200);
        }
        return false;
    }

    FxPrivateBus bus;
    FxProgramHome home, otherHome;
    QProcess first, second;
};

TEST_F(AutomationBusEndToEnd, EntitiesMadeOverTheBusAreSavedForOtherPrograms) {
    Start(first, home); // never registered: the program registers itself
    ASSERT_TRUE(WaitForProgram());

    const QStringList made = FxAuto({"ActiveDocument.ModelSpace.AddLine([0,0,0],[10,10,0]).Handle",
                                     "ActiveDocument.ModelSpace.Item(0).Layer=\"WALLS\"",
                                     "ActiveDocument.ModelSpace.AddCircle([5,5,0],2.5).Radius",
                                     "ActiveDocument.ModelSpace.Item(0).Length"});
    ASSERT_EQ(made.size(), 3) << made.join('|').toStdString() << " (the put prints an empty line)";
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]+$").match(made[0]).hasMatch()) << made[0].toStdString();
    EXPECT_EQ(made[1], "2.5");
    EXPECT_EQ(made[2].left(7), "14.1421");

    int code = 0;
    EXPECT_EQ(
        FxAuto({"ActiveDocument.ModelSpace.AddLine([0,0],[1,1,0])"}, &code),
        QStringList{"error 0x80070057: invalid argument (a wrong value, array length or a deleted object)"});
    EXPECT_EQ(code, 1);

    // Statements on standard input, one a line, in one run.
    const QString saved = home.Path("made.dxf");
    const QStringList piped = Run(QStringLiteral(FX_BIN_DIR "/fxauto"), {},
                                  "ActiveDocument.ModelSpace.Count\n\n# a comment\nActiveDocument.Saved\n"
                                  "ActiveDocument.SaveAs(\"" +
                                      saved.toUtf8() + "\",37)\n");
    EXPECT_EQ(piped, (QStringList{"2", "false"}));

    const QStringList read =
        Run("/usr/bin/python3", {"-c",
                                 "import ezdxf,sys\nfor e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
                                 " print(e.dxftype(), e.dxf.layer)",
                                 saved});
    EXPECT_EQ(read, (QStringList{"LINE WALLS", "CIRCLE 0"}));

    const QStringList python = Run("/usr/bin/python3", {FX_BIN_DIR "/fxauto_example.py", "--line"});
    ASSERT_EQ(python.size(), 3) << python.join('|').toStdString();
    EXPECT_EQ(python[0], "17.0");
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]+$").match(python[1]).hasMatch()) << python[1].toStdString();
    EXPECT_EQ(python[2], "3");
}

TEST_F(AutomationBusEndToEnd, SecondProgramAnswersWhenTheFirstQuits) {
    Start(first, home);
    ASSERT_TRUE(WaitForProgram());
    Start(second, otherHome); // its own runtime folder: a program of its own
    ASSERT_TRUE(second.waitForStarted(10000));
    QThread::msleep(3000);
    ASSERT_EQ(second.state(), QProcess::Running) << "it did not end: it waits for the name";
    EXPECT_EQ(FxAuto({"ActiveDocument.SetVariable(\"USERS1\",\"first\")",
                      "ActiveDocument.GetVariable(\"USERS1\")"}),
              QStringList{"first"});
    int code = -1;
    FxAuto({"ActiveDocument.Close(false)", "Quit()"}, &code); // the variable made the drawing modified
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(first.waitForFinished(30000));
    ASSERT_TRUE(WaitForProgram()) << "the second program took the name over";
    EXPECT_EQ(FxAuto({"ActiveDocument.GetVariable(\"USERS1\")"}), QStringList{}) << "an empty value";
    EXPECT_EQ(second.state(), QProcess::Running);
}

TEST_F(AutomationBusEndToEnd, StoppedEventClientDoesNotHoldTheProgram) {
    Start(first, home);
    ASSERT_TRUE(WaitForProgram());
    QProcess listener;
    listener.setProcessEnvironment(Env(home));
    listener.start(QStringLiteral(FX_BIN_DIR "/fxauto"), {"--events", "100"});
    ASSERT_TRUE(listener.waitForReadyRead(15000));
    ASSERT_EQ(listener.readLine().trimmed(), "ready");
    ::kill(static_cast<pid_t>(listener.processId()), SIGSTOP);

    QElapsedTimer timer;
    timer.start();
    int code = -1;
    FxAuto({"ActiveDocument.SendCommand(\"_LINE 0,0 10,10 ;\")", "ActiveDocument.ModelSpace.Count"}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_LT(timer.elapsed(), 4000) << "the events to the stopped client wait for nobody";
    // Later events still leave at once; the client is dropped after its time-out.
    QThread::msleep(6000);
    timer.restart();
    FxAuto({"ActiveDocument.SendCommand(\"_LINE 0,0 5,0 ;\")"}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_LT(timer.elapsed(), 4000);
    ::kill(static_cast<pid_t>(listener.processId()), SIGCONT);
    listener.kill();
    listener.waitForFinished(5000);
}

} // namespace
