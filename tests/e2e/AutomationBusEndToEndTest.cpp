// Automation from another process on a private session bus: a program started without
// "/RegServer" registers itself and is reached; entities made over the bus are saved where
// other programs read them; statements come from standard input; the Python example client
// works from the documented interface; a second program takes over the running name when the
// first quits; and a client that stops answering events does not hold the program. What a
// client is told is true: a save leaves the drawing saved, a cancelled or abandoned request
// ends, a lookup that finds nothing says so, and run-time toolbars show what they hold.
#include "FxPrivateBus.h"
#include "FxProgramHome.h"
#include "FxWaitFor.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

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
                    const QByteArray& input = QByteArray(), int* exitCode = nullptr,
                    QString* errors = nullptr) {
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
        if (errors)
            *errors = QString::fromLocal8Bit(process.readAllStandardError());
        return QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
    QStringList FxAuto(const QStringList& statements, int* exitCode = nullptr) {
        return Run(QStringLiteral(FX_BIN_DIR "/fxauto"), statements, QByteArray(), exitCode);
    }

    void Start(QProcess& program, const FxProgramHome& where, const QStringList& events = {}) {
        program.setProcessEnvironment(events.isEmpty() ? Env(where)
                                                       : where.WithTestEvents(Env(where), events));
        program.setWorkingDirectory(where.Path());
        program.start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), QStringList());
    }
    // A client run in the background, for a request that waits for the user.
    void StartFxAuto(QProcess& client, const QStringList& statements) {
        client.setProcessEnvironment(Env(home));
        client.start(QStringLiteral(FX_BIN_DIR "/fxauto"), statements);
        ASSERT_TRUE(client.waitForStarted(10000));
    }
    // Lets the test aid go on past its "waitfor" of that file.
    void Go(const QString& name) { QFile(home.Path(name)).open(QIODevice::WriteOnly); }
    // Waits for a file the test aid writes, at most 30 s.
    bool WaitForFile(const QString& name) {
        return FxWaitFor([&] { return QFile::exists(home.Path(name)); }, 30000);
    }
    QStringList FileLines(const QString& name) {
        QFile file(home.Path(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n') : QStringList();
    }
    // What the test aid reported, once the program has ended.
    QString Finish(QProcess& program) {
        if (!program.waitForFinished(30000))
            return QStringLiteral("(did not end)");
        return QString::fromLocal8Bit(program.readAllStandardOutput());
    }
    bool WaitForProgram() {
        return FxWaitFor(
            [&] {
                int code = -1;
                FxAuto({"Version"}, &code);
                return code == 0;
            },
            30000);
    }
    // The connections that own or wait for the running application's name on the bus.
    static QStringList RunningNameOwners(const QDBusConnection& watcher) {
        const QDBusReply<QStringList> owners = watcher.interface()->call(
            QStringLiteral("ListQueuedOwners"),
            QStringLiteral("org.tarvekqt.Com.Running.C723232FD862B46A48DCBE44DC33CCE0D"));
        return owners.isValid() ? owners.value() : QStringList();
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
    const QDBusConnection watcher = bus.Connect(QStringLiteral("watcher"));
    ASSERT_TRUE(FxWaitFor([&] { return RunningNameOwners(watcher).size() == 2; }, 30000))
        << "the second program does not wait for the name";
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

// Documents.Open of a file that cannot be opened answers an error that names the file and the
// reason, and leaves no document behind; the program goes on answering.
TEST_F(AutomationBusEndToEnd, OpeningAFileThatCannotBeOpenedNamesItAndTheReason) {
    Start(first, home);
    ASSERT_TRUE(WaitForProgram());
    ASSERT_EQ(::mkfifo(QFile::encodeName(home.Path("pipe.dwg")).constData(), 0600), 0);
    QDir(home.Path()).mkdir("folder.dwg");
    QFile junk(home.Path("junk.dxf"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a drawing\n");
    junk.close();
    const struct {
        QString name;
        QString reason;
    } cases[] = {
        {home.Path("nope.dxf"), "no such file"},
        {home.Path("pipe.dwg"), "it is not a regular file"},
        {home.Path("folder.dwg"), "it is a folder"},
        {QStringLiteral("/dev/zero"), "it is not a regular file"},
        {home.Path("junk.dxf"), ""},
    };
    for (const auto& c : cases) {
        int code = -1;
        const QStringList answer = FxAuto({"Documents.Open(\"" + c.name + "\")"}, &code);
        ASSERT_EQ(answer.size(), 1) << c.name.toStdString();
        const QString named = "error 0x80004005: Unable to open file " + c.name + ": " + c.reason;
        EXPECT_TRUE(answer[0].startsWith(named)) << answer[0].toStdString();
        EXPECT_EQ(code, 1);
    }
    EXPECT_EQ(FxAuto({"Documents.Count"}), QStringList{"1"}) << "no half-opened document is counted";
}

TEST_F(AutomationBusEndToEnd, StoppedEventClientDoesNotHoldTheProgram) {
    Start(first, home,
          {"waitfor " + home.Path("go"), "type LINE", "key Return", "key Escape",
           "output " + home.Path("history")});
    ASSERT_TRUE(WaitForProgram());
    QProcess listener;
    listener.setProcessEnvironment(Env(home));
    listener.start(QStringLiteral(FX_BIN_DIR "/fxauto"), {"--events", "100"});
    ASSERT_TRUE(listener.waitForReadyRead(15000));
    ASSERT_EQ(listener.readLine().trimmed(), "ready");
    ::kill(static_cast<pid_t>(listener.processId()), SIGSTOP);

    // The events to the stopped client wait for nobody: the command and the calls after it are
    // answered while the client still holds its place, before its event time-out (seconds of
    // waiting, not of work) drops it with a notice on the command line.
    int code = -1;
    const QStringList answered =
        FxAuto({"ActiveDocument.SendCommand(\"_LINE 0,0 10,10 ;\")", "ActiveDocument.ModelSpace.Count",
                "ActiveDocument.GetVariable(\"LASTPROMPT\")"},
               &code);
    EXPECT_EQ(code, 0);
    ASSERT_FALSE(answered.isEmpty());
    EXPECT_EQ(answered[0], "1");
    EXPECT_FALSE(answered.join(' ').contains("hears no more events"))
        << "the command waited for the stopped client";
    // The client is dropped after its time-out, with a notice on the command line; later events
    // do not reach it (the one notice in the history below).
    EXPECT_TRUE(FxWaitFor(
        [&] {
            return FxAuto({"ActiveDocument.GetVariable(\"LASTPROMPT\")"})
                .join(' ')
                .contains("hears no more events");
        },
        30000));
    EXPECT_EQ(
        FxAuto({"ActiveDocument.SendCommand(\"_LINE 0,0 5,0 ;\")", "ActiveDocument.ModelSpace.Count"}, &code),
        QStringList{"2"});
    EXPECT_EQ(code, 0);
    ::kill(static_cast<pid_t>(listener.processId()), SIGCONT);
    listener.kill();
    listener.waitForFinished(5000);

    // The line that tells of the dropped client stands alone: the command typed next starts a
    // line of its own after the prompt.
    Go("go");
    ASSERT_TRUE(WaitForFile("history"));
    const QStringList history = FileLines("history");
    const QRegularExpression notice("^An automation client .* hears no more events\\.$");
    const int told = history.indexOf(notice);
    EXPECT_GE(told, 0) << history.join('\n').toStdString();
    EXPECT_EQ(history.filter(notice).size(), 1) << "once for the client, whose two sinks went together";
    EXPECT_TRUE(history.mid(told + 1).contains("Command: LINE")) << history.join('\n').toStdString();
}

// A save over the bus ends as a typed save does: the drawing is not modified, CLOSE asks
// nothing, and the window names the file at once.
TEST_F(AutomationBusEndToEnd, SavedOverTheBusMeansSaved) {
    Start(first, home,
          {"waitfor " + home.Path("go"), "probe drawings", "type CLOSE", "key Return", "probe documents",
           "quit"});
    ASSERT_TRUE(WaitForProgram());
    const QString saved = home.Path("s.dxf");
    EXPECT_EQ(FxAuto({"ActiveDocument.SaveAs(\"" + saved + "\",37)", "ActiveDocument.Saved",
                      "ActiveDocument.Name"}),
              (QStringList{"true", "s.dxf"}))
        << "SaveAs prints an empty line";
    const QStringList made =
        FxAuto({"ActiveDocument.ModelSpace.AddCircle([0,0,0],3).Handle", "ActiveDocument.Saved",
                "ActiveDocument.Save()", "ActiveDocument.Saved", "ActiveDocument.GetVariable(\"DBMOD\")"});
    ASSERT_EQ(made.size(), 4) << made.join('|').toStdString();
    EXPECT_EQ(made.mid(1), (QStringList{"false", "true", "0"}));
    Go("go");
    const QString output = Finish(first);
    EXPECT_TRUE(output.contains("probe drawings: drawing 0 active 1 title s.dxf\n")) << output.toStdString();
    EXPECT_FALSE(output.contains("box "))
        << "CLOSE asked about a drawing just saved: " << output.toStdString();
    EXPECT_TRUE(output.contains("probe documents: documents 0\n")) << output.toStdString();
    EXPECT_EQ(Run("/usr/bin/python3",
                  {"-c", "import ezdxf,sys\nprint(len(ezdxf.readfile(sys.argv[1]).modelspace()))", saved}),
              QStringList{"1"});
}

// Escape answers a request with a failure, not with a value; a refused entry is told on a line of
// its own; a request whose client left the bus is cancelled, and the command line is back at its
// idle prompt for what the user does next.
TEST_F(AutomationBusEndToEnd, CancelledAndAbandonedRequestsEnd) {
    const QString drawing = home.Path("typed.dxf");
    Start(first, home,
          {"waitfor " + home.Path("go1"),
           "wait prompt prompt Real:",
           "key Escape",
           "waitfor " + home.Path("go2"),
           "wait prompt prompt Pick:",
           "type abc",
           "key Return",
           "wait prompt prompt Pick:",
           "output " + home.Path("asked"),
           "wait prompt prompt Command:",
           "output " + home.Path("back"),
           "waitfor " + home.Path("go3"),
           "wait prompt prompt next point&raquo;</b>",
           "output " + home.Path("asked2"),
           "wait prompt prompt Command:",
           "type LINE",
           "key Return",
           "type 1,1",
           "key Return",
           "type 2,2",
           "key Return",
           "key Return",
           "save " + drawing,
           "quit"});
    ASSERT_TRUE(WaitForProgram());

    QProcess asking;
    StartFxAuto(asking, {"ActiveDocument.Utility.GetReal(\"Real: \")"});
    Go("go1");
    ASSERT_TRUE(asking.waitForFinished(30000));
    EXPECT_EQ(asking.exitCode(), 1);
    EXPECT_EQ(QString::fromLocal8Bit(asking.readAllStandardOutput()).trimmed(),
              "error 0x80004004: cancelled by the user");

    // A point asked for by a client that then dies.
    QProcess leaving;
    StartFxAuto(leaving, {"ActiveDocument.Utility.GetPoint(\"0,0,0\",\"Pick: \")"});
    Go("go2");
    ASSERT_TRUE(WaitForFile("asked"));
    leaving.kill();
    leaving.waitForFinished(5000);
    ASSERT_TRUE(WaitForFile("back")) << "the prompt of the abandoned request stayed";
    // The refusal of the typed text stands on its own line, the prompt asked again on the next.
    const QStringList history = FileLines("back");
    const int refused = history.indexOf("Invalid point.");
    EXPECT_GE(refused, 0) << history.join('\n').toStdString();
    EXPECT_TRUE(history.mid(refused + 1).contains("Pick: Cancel")) << history.join('\n').toStdString();

    // A command left waiting by the text a client sent.
    StartFxAuto(leaving, {"ActiveDocument.SendCommand(\"_LINE 0,0 \")"});
    Go("go3");
    ASSERT_TRUE(WaitForFile("asked2"));
    leaving.kill();
    leaving.waitForFinished(5000);

    const QString output = Finish(first);
    EXPECT_EQ(FxDxfLines(drawing), QStringList{"1,1-2,2"})
        << "only the line typed afterwards: " << output.toStdString();
}

// A person's close of the window while a client's request waits for input is the person's: the
// request ends (its client hears that it was cancelled), and the window then closes as the close
// asks, "Save changes to ...?" asked of the person; Cancel keeps the window, No ends the program.
TEST_F(AutomationBusEndToEnd, APersonsCloseWhileAClientWaitsEndsTheRequestAndCloses) {
    Start(first, home,
          {"waitfor " + home.Path("go1"), "wait prompt prompt Value:", "answer box Cancel", "close",
           "wait boxes boxes 1", "output " + home.Path("kept"), "waitfor " + home.Path("go2"),
           "wait prompt prompt Value:", "answer box No", "close"});
    ASSERT_TRUE(WaitForProgram());
    EXPECT_EQ(FxAuto({"ActiveDocument.SendCommand(\"_LINE 0,0 1,1 ;\")"}), QStringList{});

    for (const char* go : {"go1", "go2"}) {
        SCOPED_TRACE(go);
        QProcess asking;
        StartFxAuto(asking, {"ActiveDocument.Utility.GetReal(\"Value: \")"});
        Go(go);
        ASSERT_TRUE(asking.waitForFinished(30000));
        EXPECT_EQ(asking.exitCode(), 1);
        EXPECT_EQ(QString::fromLocal8Bit(asking.readAllStandardOutput()).trimmed(),
                  "error 0x80004004: cancelled by the user");
        // Cancel keeps the window: the second request is made and answered in it.
        if (QString(go) == "go1")
            ASSERT_TRUE(WaitForFile("kept")) << "the close was not asked about";
    }
    ASSERT_TRUE(first.waitForFinished(30000)) << "No did not close the window";
    EXPECT_EQ(first.exitCode(), 0);
    const QString output = QString::fromLocal8Bit(first.readAllStandardOutput());
    EXPECT_EQ(output.count("asked SaveChanges: the person"), 2) << output.toStdString();
}

// The command line has one owner: while one client's request waits for input, the calls of
// another client that would ask, type or write there are refused at once with words (the waiting
// prompt stays as it was and still ends at Escape), while its other calls go on. A drawing opened
// by another client cancels the request left waiting in the drawing no longer shown.
TEST_F(AutomationBusEndToEnd, AClientNeverAnswersAnotherClientsRequest) {
    QFile other(home.Path("other.dxf"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
    other.close();
    Start(first, home,
          {"waitfor " + home.Path("go1"), "wait prompt prompt Value:", "output " + home.Path("asked1"),
           "waitfor " + home.Path("go2"), "wait prompt prompt Value:", "key Escape",
           "waitfor " + home.Path("go3"), "wait prompt prompt Value:", "output " + home.Path("asked3")});
    ASSERT_TRUE(WaitForProgram());

    QProcess asking;
    StartFxAuto(asking, {"ActiveDocument.Utility.GetReal(\"Value: \")"});
    Go("go1");
    ASSERT_TRUE(WaitForFile("asked1"));
    const QString busy = QStringLiteral(
        "error 0x8001010a: another client's request is waiting for input; try again when it has ended");
    const char* refused[] = {
        "ActiveDocument.SendCommand(\"_LINE 0,0 3,3 \")",
        "ActiveDocument.SendCommand(\"7 \")",
        "ActiveDocument.Utility.GetPoint(,\"Point: \")",
        "ActiveDocument.Utility.GetString(0,\"Name: \")",
        "ActiveDocument.Utility.InitializeUserInput(0,\"Yes No\")",
        "ActiveDocument.Utility.Prompt(\"hello\")",
        "ActiveDocument.SelectionSets.Add(\"S\").SelectOnScreen()",
        "ZoomPickWindow()",
        "Quit()",
    };
    for (const char* statement : refused) {
        int code = 0;
        EXPECT_EQ(FxAuto({statement}, &code), QStringList{busy}) << statement;
        EXPECT_EQ(code, 1) << statement;
    }
    EXPECT_EQ(FxAuto({"ActiveDocument.ModelSpace.Count"}), QStringList{"0"})
        << "nothing drawn, nothing typed into the waiting prompt";
    Go("go2");
    ASSERT_TRUE(asking.waitForFinished(30000));
    EXPECT_EQ(QString::fromLocal8Bit(asking.readAllStandardOutput()).trimmed(),
              "error 0x80004004: cancelled by the user");

    // The request's drawing stops being the active one: it is cancelled at once.
    StartFxAuto(asking, {"ActiveDocument.Utility.GetReal(\"Value: \")"});
    Go("go3");
    ASSERT_TRUE(WaitForFile("asked3"));
    EXPECT_EQ(FxAuto({"Documents.Open(\"" + home.Path("other.dxf") + "\").Name"}), QStringList{"other.dxf"});
    ASSERT_TRUE(asking.waitForFinished(30000));
    EXPECT_EQ(asking.exitCode(), 1);
    EXPECT_EQ(QString::fromLocal8Bit(asking.readAllStandardOutput()).trimmed(),
              "error 0x80004004: The request was cancelled: its drawing is no longer the active one.");
    // With no request waiting, the same calls work.
    EXPECT_EQ(FxAuto({"ActiveDocument.SendCommand(\"_LINE 0,0 3,3 ;\")", "ActiveDocument.ModelSpace.Count"}),
              QStringList{"1"})
        << "the put prints an empty line";
}

// What fails says so with words that name the file, the index or the value and the reason, and
// changes nothing; what is refused is refused before anything is done.
TEST_F(AutomationBusEndToEnd, FailuresAreToldWithWords) {
    Start(first, home);
    ASSERT_TRUE(WaitForProgram());
    QFile junk(home.Path("junk.dwt"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a drawing\n");
    junk.close();
    const struct {
        QString statement;
        QString answer; // the start of what fxauto prints
    } cases[] = {
        {"Documents.Add(\"" + home.Path("junk.dwt") + "\")",
         "error 0x80004005: Unable to open file " + home.Path("junk.dwt")},
        {"Documents.Add(\"" + home.Path("none.dwt") + "\")",
         "error 0x80004005: Unable to open file " + home.Path("none.dwt") + ": no such file"},
        {"UnloadArx(\"nothing.tx\")",
         "error 0x80004005: Unable to unload the application nothing.tx: it is not loaded."},
        {"ActiveDocument.Import(\"/dev/zero\",[0,0,0],1)",
         "error 0x80070057: Unable to open file /dev/zero: it is not a regular file"},
        {"ActiveDocument.Import(\"\",[0,0,0],1)", "error 0x80070057: no file name was given"},
        {"ActiveDocument.Import(\"" + home.Path("none.dxf") + "\",[0,0,0],1)",
         "error 0x80004005: Unable to open file " + home.Path("none.dxf") + ": no such file"},
        {"ActiveDocument.Import(\"" + home.Path("none.dxf") + "\",[0,0,0],0)",
         "error 0x80070057: a scale factor is a finite number above 0"},
        {"MenuGroups.Load(\"" + home.Path("none.cuix") + "\")",
         "error 0x80004005: Unable to open file " + home.Path("none.cuix") + ": no such file"},
        {"ActiveDocument.LoadShapeFile(\"none.shx\")",
         "error 0x80070057: Unable to open file none.shx: no such file, here or in the support folders"},
        {"ZoomCenter([0,0,0],0)",
         "error 0x80070057: a view's size or zoom factor is a finite number above 0"},
        {"ZoomScaled(-2,0)", "error 0x80070057: a view's size or zoom factor is a finite number above 0"},
        {"WindowState=99", "error 0x80070057: the window state 99 is refused: it is 1 (normal), 2 (minimized) "
                           "or 3 (maximized)"},
        {"WindowState=7", "error 0x80070057: the window state 7 is refused"},
        {"WindowState=0", "error 0x80070057: the window state 0 is refused"},
        {"WindowState=2.5", "error 0x80070057: WindowState: argument 1 must be a whole number, not 2.5"},
        {"Width=0", "error 0x80070057: a window's size is 1 to 65535 pixels"},
        // What the utility cannot convert is refused, not answered with 0, "" or the origin.
        {"ActiveDocument.Utility.AngleToReal(\"x\",0)", "error 0x80070057: \"x\" cannot be read as an angle"},
        {"ActiveDocument.Utility.DistanceToReal(\"1e999\",2)",
         "error 0x80070057: \"1e999\" cannot be read as a distance"},
        {"ActiveDocument.Utility.AngleToReal(\"1\",99)", "error 0x80070057: the angle unit 99 is refused"},
        {"ActiveDocument.Utility.RealToString(NaN,2,4)",
         "error 0x80070057: RealToString: argument 1 must be a finite number, not NaN"},
        {"ActiveDocument.Utility.AngleFromXAxis([],[])", "error 0x80070057: a point is three finite numbers"},
        {"ActiveDocument.Utility.TranslateCoordinates([],0,1,0)",
         "error 0x80070057: a point is three finite numbers"},
        {"ActiveDocument.Utility.GetPoint(\"1,2\",\"P: \")",
         "error 0x80070057: a point is three finite numbers"},
    };
    for (const auto& c : cases) {
        int code = 0;
        const QStringList answer = FxAuto({c.statement}, &code);
        ASSERT_EQ(answer.size(), 1) << c.statement.toStdString() << ": " << answer.join('|').toStdString();
        EXPECT_TRUE(answer[0].startsWith(c.answer))
            << c.statement.toStdString() << ": " << answer[0].toStdString();
        EXPECT_EQ(code, 1) << c.statement.toStdString();
    }
    EXPECT_EQ(FxAuto({"Documents.Count", "ActiveDocument.ModelSpace.Count"}), (QStringList{"1", "0"}))
        << "no drawing added, nothing imported";
    EXPECT_EQ(FxAuto({"ActiveDocument.SaveAs(\"" + home.Path("p.dxf") + "\",37)", "ActiveDocument.Path",
                      "ActiveDocument.Name"}),
              (QStringList{home.Path("p.dxf"), "p.dxf"}))
        << "Path is the absolute name, file included";
}

// Collections, handles and points that name nothing, or too much, say so; fxauto stops at the
// first failure and tells how it is used.
TEST_F(AutomationBusEndToEnd, LookupsThatFindNothingAndBadInputSaySo) {
    Start(first, home);
    ASSERT_TRUE(WaitForProgram());
    const QString at99 = QStringLiteral("error 0x8002000b: no item at position 99");
    const QString named = QStringLiteral("error 0x8002000b: no item named \"NOPE\"");
    const QString invalid = QStringLiteral(
        "error 0x80070057: invalid argument (a wrong value, array length or a deleted object)");
    // Every collection answers a lookup that finds nothing alike, naming the index or the name.
    const struct {
        const char* statement;
        QString answer;
    } cases[] = {
        {"ActiveDocument.ModelSpace.Item(99)", at99},
        {"ActiveDocument.Layers.Item(\"NOPE\")", "error 0x8002000b: no item named \"NOPE\""},
        {"ActiveDocument.HandleToObject(\"FFFF\")", "error 0x8002000b: no object with the handle FFFF"},
        {"ActiveDocument.SelectionSets.Item(\"S9\")", "error 0x8002000b: no item named \"S9\""},
        {"Documents.Item(99)", at99},
        {"MenuGroups.Item(99)", at99},
        {"MenuGroups.Item(0).Toolbars.Item(\"NOPE\")", "error 0x8002000b: no item named \"NOPE\""},
        {"MenuGroups.Item(0).Menus.Item(99)", at99},
        {"MenuBar.Item(99)", at99},
        {"MenuBar.Item(0).Item(99)", at99},
        // Names and positions that no collection has, answered alike by each.
        {"Documents.Item(\"NOPE\")", named},
        {"MenuGroups.Item(\"NOPE\").Name", named},
        {"MenuBar.Item(\"NOPE\")", named},
        {"MenuBar.Item(0).Item(\"NOPE\")", named},
        {"MenuGroups.Item(0).Menus.Item(0).Item(\"NOPE\")", named},
        {"MenuGroups.Item(0).Toolbars.Item(0).Item(\"NOPE\")", named},
        {"ActiveDocument.SelectionSets.Item(\"NOPE\")", named},
        {"MenuGroups.Item(65536)", "error 0x8002000b: no item at position 65536"},
        {"MenuGroups.Item(-1)", "error 0x8002000b: no item at position -1"},
        {"MenuBar.Item(-1)", "error 0x8002000b: no item at position -1"},
        {"MenuBar.Item(0).Item(70000)", "error 0x8002000b: no item at position 70000"},
        {"MenuGroups.Item(0).Toolbars.Item(0).Item(-2)", "error 0x8002000b: no item at position -2"},
        {"ActiveDocument.SelectionSets.Item(65536)", "error 0x8002000b: no item at position 65536"},
        {"Documents.Item(1e10)", "error 0x8002000b: no item at position 10000000000"},
        {"ActiveDocument.ModelSpace.AddLine([-1e308,0,0],[1e308,1,0])", invalid},
    };
    for (const auto& c : cases) {
        int code = 0;
        EXPECT_EQ(FxAuto({c.statement}, &code), QStringList{c.answer}) << c.statement;
        EXPECT_EQ(code, 1) << c.statement;
    }
    EXPECT_EQ(FxAuto({"ActiveDocument.SelectionSets.Add(\"S1\").Name",
                      "ActiveDocument.SelectionSets.Item(\"S1\").Name", "ActiveDocument.ModelSpace.Count"}),
              (QStringList{"S1", "S1", "0"}))
        << "a set by name; the refused line made nothing";

    int code = 0;
    EXPECT_EQ(FxAuto({"Version", "ActiveDocument.ModelSpace.Item(99)", "Version"}, &code),
              (QStringList{"17.0", at99}))
        << "the run stops at the first failure";
    const QStringList unparsed = FxAuto({"ActiveDocument.ModelSpace.AddLine([0,0,0],[1,1,)"}, &code);
    EXPECT_EQ(code, 1);
    ASSERT_EQ(unparsed.size(), 1) << unparsed.join('|').toStdString();
    EXPECT_TRUE(unparsed[0].startsWith("error: expected ")) << unparsed[0].toStdString();

    const QStringList help = FxAuto({"--help"}, &code);
    EXPECT_EQ(code, 0);
    ASSERT_FALSE(help.isEmpty());
    EXPECT_TRUE(help[0].startsWith("usage: fxauto")) << help[0].toStdString();
    QString errors;
    EXPECT_EQ(Run(QStringLiteral(FX_BIN_DIR "/fxauto"), {}, QByteArray("# nothing to run\n"), &code, &errors),
              QStringList());
    EXPECT_EQ(code, 2);
    EXPECT_TRUE(errors.startsWith("usage: fxauto")) << errors.toStdString();
}

// A run-time toolbar grows with the buttons added while it shows, and leaves the screen when
// it is deleted.
TEST_F(AutomationBusEndToEnd, RunTimeToolbarsShowWhatTheyHold) {
    Start(first, home,
          {"waitfor " + home.Path("shown"), "probe overflow", "waitfor " + home.Path("grown"),
           "probe overflow", "waitfor " + home.Path("deleted"), "probe toolbars", "quit"});
    ASSERT_TRUE(WaitForProgram());
    const QString toolbar = QStringLiteral("MenuGroups.Item(0).Toolbars.Item(\"Run\")");
    EXPECT_EQ(
        FxAuto({"MenuGroups.Item(0).Toolbars.Add(\"Run\").AddToolbarButton(0,\"A\",\"a\",\"_LINE \").Name",
                toolbar + ".Visible=true"}),
        QStringList{"A"});
    Go("shown");
    QStringList more;
    for (const char* name : {"B", "C", "D", "E", "F"})
        more << toolbar + QStringLiteral(".AddToolbarButton(%1,\"%2\",\"%2\",\"_CIRCLE \").Name")
                              .arg(more.size() + 1)
                              .arg(name);
    EXPECT_EQ(FxAuto(more), (QStringList{"B", "C", "D", "E", "F"}));
    Go("grown");
    EXPECT_EQ(FxAuto({toolbar + ".Delete()", "MenuGroups.Item(0).Toolbars.Count"}), QStringList{"3"});
    Go("deleted");
    const QString output = Finish(first);
    EXPECT_FALSE(output.contains("toolbar Run overflow 1")) << output.toStdString();
    EXPECT_EQ(output.count("toolbar Run overflow 0"), 2) << output.toStdString();
    EXPECT_FALSE(output.contains(" title Run area "))
        << "deleted, it left the screen: " << output.toStdString();
}

// A call refused because another client's request waits at the command line does nothing: an
// application is not loaded, its start-up code does not run and the waiting prompt stays. Loaded
// once the request has ended, its start-up request asks at the command line as usual.
TEST_F(AutomationBusEndToEnd, ALoadRefusedUnderAWaitingRequestDoesNothing) {
    const QString log = home.Path("load.log");
    QProcessEnvironment env = home.WithTestEvents(
        Env(home),
        {"waitfor " + home.Path("go1"), "wait prompt prompt Value:", "output " + home.Path("asked"),
         "waitfor " + home.Path("go2"), "wait prompt prompt Value:", "type 5", "key Return",
         "waitfor " + home.Path("go3"), "wait prompt prompt start: &raquo;</b>", "type hello", "key Return",
         "waitfor " + home.Path("go4"), "quit"});
    env.insert("KVTPROBE_LOAD_LOG", log);
    first.setProcessEnvironment(env);
    first.setWorkingDirectory(home.Path());
    first.start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), QStringList());
    ASSERT_TRUE(WaitForProgram());

    QProcess asking;
    StartFxAuto(asking, {"ActiveDocument.Utility.GetReal(\"Value: \")"});
    Go("go1");
    ASSERT_TRUE(WaitForFile("asked"));
    const QString busy = QStringLiteral(
        "error 0x8001010a: another client's request is waiting for input; try again when it has ended");
    for (const char* call : {"LoadArx(\"" FX_KVTPROBE "\")", "UnloadArx(\"" FX_KVTPROBE "\")"}) {
        int code = 0;
        EXPECT_EQ(FxAuto({call}, &code), QStringList{busy}) << call;
        EXPECT_EQ(code, 1) << call;
    }
    EXPECT_FALSE(QFile::exists(log)) << "the refused load ran the application's start-up code";
    Go("go2");
    ASSERT_TRUE(asking.waitForFinished(30000));
    EXPECT_EQ(QString::fromLocal8Bit(asking.readAllStandardOutput()).trimmed(), "5")
        << "the waiting request kept its prompt and got its answer";

    QProcess loading;
    StartFxAuto(loading, {"LoadArx(\"" FX_KVTPROBE "\")"});
    Go("go3");
    ASSERT_TRUE(loading.waitForFinished(30000));
    EXPECT_EQ(loading.exitCode(), 0) << loading.readAllStandardOutput().toStdString();
    EXPECT_EQ(FileLines("load.log").first(), "5100 0 hello") << "the start-up request asked and was answered";
    Go("go4");
    Finish(first);
}

// A person's partly typed line outlasts a client's macro and note: the macro runs whole, and what
// the person types next completes their own line, which then runs.
TEST_F(AutomationBusEndToEnd, APartlyTypedLineOutlastsAClientsMacro) {
    Start(first, home,
          {"type (setvar \"USERS1\" \"TY", "output " + home.Path("typed"), "waitfor " + home.Path("go"),
           "type PED\")", "key Return", "wait uservars USERS1 TYPED", "output " + home.Path("history"),
           "quit"});
    ASSERT_TRUE(WaitForProgram());
    ASSERT_TRUE(WaitForFile("typed"));
    QString circles;
    for (int i = 0; i < 400; ++i)
        circles += QStringLiteral("_CIRCLE %1,%2 1 ").arg(i % 20).arg(i / 20);
    int code = -1;
    EXPECT_EQ(FxAuto({"ActiveDocument.SendCommand(\"" + circles + "\")",
                      "ActiveDocument.Utility.Prompt(\"a note\")", "ActiveDocument.ModelSpace.Count"},
                     &code),
              QStringList{"400"});
    EXPECT_EQ(code, 0);
    Go("go");
    const QString output = Finish(first);
    const QStringList history = FileLines("history");
    // The note has no line end: the person's line follows it.
    EXPECT_TRUE(history.contains("a note(setvar \"USERS1\" \"TYPED\")")) << history.join('\n').toStdString();
    EXPECT_TRUE(history.contains("\"TYPED\"")) << history.join('\n').toStdString();
    EXPECT_TRUE(history.filter("Unrecognized").isEmpty()) << history.join('\n').toStdString();
    EXPECT_FALSE(output.contains("did not")) << output.toStdString();
}

// Calls that cannot do what they were asked say why: a request cancelled by a drawing handed over
// from another start names it, a set refuses another drawing's entity, and a quit that a drawing
// without a name stops says so and how to go on.
TEST_F(AutomationBusEndToEnd, CancelledAndRefusedCallsSayWhy) {
    QFile plan(home.Path("plan.dxf"));
    ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
    plan.write("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
    plan.close();
    Start(first, home,
          {"waitfor " + home.Path("go1"), "wait prompt prompt Value:", "output " + home.Path("asked"),
           "waitfor " + home.Path("go2"), "quit"});
    ASSERT_TRUE(WaitForProgram());
    QProcess asking;
    StartFxAuto(asking, {"ActiveDocument.Utility.GetReal(\"Value: \")"});
    Go("go1");
    ASSERT_TRUE(WaitForFile("asked"));
    int code = -1;
    EXPECT_EQ(Run(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), {home.Path("plan.dxf")}, QByteArray(), &code),
              QStringList());
    EXPECT_EQ(code, 0) << "the drawing was handed over";
    ASSERT_TRUE(asking.waitForFinished(30000));
    EXPECT_EQ(
        QString::fromLocal8Bit(asking.readAllStandardOutput()).trimmed(),
        "error 0x80004004: The request was cancelled: another start of the program handed over plan.dxf "
        "to open.");
    ASSERT_TRUE(FxWaitFor([&] { return FxAuto({"ActiveDocument.Name"}) == QStringList{"plan.dxf"}; }, 30000));

    const QStringList refused =
        FxAuto({"Documents.Item(0).ModelSpace.AddCircle([1,1,0],1).Handle",
                "ActiveDocument.SelectionSets.Add(\"F\").AddItems(Documents.Item(0).ModelSpace.Item(0))"},
               &code);
    ASSERT_EQ(refused.size(), 2) << refused.join('|').toStdString();
    EXPECT_TRUE(refused[1].startsWith("error 0x80070057: the entity ")) << refused[1].toStdString();
    EXPECT_TRUE(refused[1].endsWith("belongs to another drawing than the selection set F"))
        << refused[1].toStdString();
    EXPECT_EQ(FxAuto({"ActiveDocument.SelectionSets.Item(\"F\").Count"}), QStringList{"0"});

    EXPECT_EQ(
        FxAuto({"Quit()"}, &code),
        QStringList{"error 0x80004005: The program did not quit: Drawing1.dwg was not closed: it has "
                    "changes and no file name yet, and no name was chosen for it in the file dialog. Save "
                    "its changes (SaveAs) or drop them (Close(false)) first."});
    EXPECT_EQ(code, 1);
    EXPECT_EQ(FxAuto({"Documents.Count"}), QStringList{"2"}) << "the program did not quit";
    Go("go2");
    Finish(first);
}

} // namespace

// ListArx names the extension loaded into the active drawing whichever way it was loaded: by the
// profile's add-on list as the drawing started, by LoadArx, by (loadext) and by LOADEXT; once it is
// unloaded the list is empty again.
TEST_F(AutomationBusEndToEnd, ListArxNamesTheLoadedExtensionHoweverItWasLoaded) {
    const QString probe = QStringLiteral(FX_KVTPROBE);
    ASSERT_TRUE(FxSeedStartupApplication(home, probe, "DLL"));
    Start(first, home);
    ASSERT_TRUE(WaitForProgram());

    const QString loaded = "[" + probe + "]";
    const QString unload = "ActiveDocument.SendCommand(\"(unloadext \\\"" + probe + "\\\") \")";
    const struct {
        const char* way;
        QString load;
    } ways[] = {
        {"the add-on list", QString()},
        {"LoadArx", "LoadArx(\"" + probe + "\")"},
        {"(loadext)", "ActiveDocument.SendCommand(\"(loadext \\\"" + probe + "\\\") \")"},
        {"LOADEXT", "ActiveDocument.SendCommand(\"_SETVAR FILEDIA 0 _LOADEXT " + probe + " \")"},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        if (!way.load.isEmpty()) {
            ASSERT_EQ(FxAuto({way.load}).size(), 0);
        }
        int code = -1;
        EXPECT_EQ(FxAuto({"ListArx()"}, &code), QStringList{loaded});
        EXPECT_EQ(code, 0);
        FxAuto({unload});
        EXPECT_EQ(FxAuto({"ListArx()"}), QStringList{"[]"});
    }
}
