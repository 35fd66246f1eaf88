// The order of the steps of `main` on the normal path and on the early ends.
#include "CFxScriptedAnswers.h"
#include "CFxApplication.h"
#include "CFxMainWindowImpl.h"
#include "CFxRecordingCrashManager.h"
#include "FxMain.h"
#include "../common/FxTempUserFolders.h"
#include "FxStartupHooks.h"
#include "CFxEditorReactor.h"
#include "OdEditor.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"

#include <QMessageBox>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs TarvekMain inside the test process and records the name of each step it reports through the
// trace hook. The tests compare that list, whole or in part, with the expected order, and use
// chosen steps as moments to look at objects that exist only during the run. SetUp prepares the
// environment, the quit event and the module folders before Run is called; TearDown undoes these
// shared settings so that the next test starts afresh. Dialogs are answered from a queue, and the
// answers left in it tell whether a message appeared.
class StartupSequence : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // A private runtime folder keeps instances of parallel tests apart.
        QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The test aid ends the program once start-up has finished.
        QFile events(m_runtime.filePath("events.txt"));
        if (events.open(QIODevice::WriteOnly))
            events.write("quit\n");
        qputenv("TARVEKQT_TEST_EVENTS", events.fileName().toLocal8Bit());
        // Read before the next line overwrites the variable, so that TearDown can put the value
        // back.
        m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        qunsetenv("TarvekArgs");
        // The hook outlives this call and holds a pointer to the fixture, so TearDown replaces it
        // before the fixture is destroyed.
        GetFxStartupHooks().trace = [this](const char* step) { steps << step; };
        // The command modules are built into the program folder.
        OdRxSystemServices::setModuleFolders({OdString(FX_BIN_DIR)});
    }
    void TearDown() override {
        qunsetenv("TARVEKQT_TEST_EVENTS");
        qputenv("XDG_RUNTIME_DIR", m_savedRuntime);
        qunsetenv("TarvekArgs");
        GetFxStartupHooks() = FxStartupHooks();
        CFxScriptedAnswers::Clear();
        OdRxSystemServices::setModuleFolders({});
        // Absence marks are settings of the process; left in place they would make a later test's
        // start-up fail.
        OdRxSystemServices::clearAbsentModules();
    }

    // Puts the program name in front and a null pointer at the end, as main expects. The null is
    // not counted: Run({"-nologo"}) passes a count of 2 with an array of three pointers. The
    // const_cast gives the literals main's parameter type; they must not be written to.
    int Run(std::vector<const char*> args) {
        args.insert(args.begin(), "TARVEKQT");
        std::vector<char*> argv;
        for (const char* arg : args)
            argv.push_back(const_cast<char*>(arg));
        argv.push_back(nullptr);
        return TarvekMain(static_cast<int>(args.size()), argv.data());
    }

    QStringList steps;

private:
    FxTempUserFolders m_userFolders;
    QTemporaryDir m_runtime;
    QByteArray m_savedRuntime;
};

// The common beginning of the normal run and of the run that fails on a module; what follows
// differs from test to test.
const QStringList kStartSteps = {"fxInit",
                                 "loaders",
                                 "main: startup",
                                 "application",
                                 "main: application.initialize",
                                 "resources",
                                 "main: registerResource",
                                 "LoadTranslations"};
// Expected at the end of early exits too, so a run that skips the event loop must still release
// what it started.
const QStringList kShutdownSteps = {"UninitializeDWGDirect", "destroy application", "free libraries",
                                    "fxUninit"};

} // namespace

TEST_F(StartupSequence, NormalPathRunsEveryStepInOrder) {
    EXPECT_EQ(Run({"-nologo"}), 0);
    // The comparison covers the whole list, so an extra step, a missing one or a swapped pair
    // fails the test.
    const QStringList expected = kStartSteps +
                                 QStringList{"icon",
                                             "main: splash.showMessage",
                                             "main: InitializeDWGDirect",
                                             "main: zuDUDIDImpl, fxExtendedApiImpl",
                                             "main: pMainWindow",
                                             "main: CFxDriverBlacklist",
                                             "main: zuDUDIDImpl.Initialize",
                                             "main: pMainWindow->show",
                                             "crash reports",
                                             "exec",
                                             "UnloadApplications",
                                             "OnMainWindowDestroyed"} +
                                 kShutdownSteps;
    EXPECT_EQ(steps, expected);
    // The global pointer must be cleared by the run itself, since the application object is gone
    // by now.
    EXPECT_EQ(GetFxApplication(), nullptr);
}

TEST_F(StartupSequence, FailedModulesQuitBeforeTheMainWindow) {
    // Marking a module absent makes its load fail without touching the file on disk.
    OdRxSystemServices::setModuleAbsent(OdString("Lomond"), true);
    CFxScriptedAnswers::Push(QMessageBox::Ok);
    // The exit code is 0 here as well, so only the steps and the used-up answer show that start-up
    // failed.
    EXPECT_EQ(Run({"/embedding"}), 0);
    const QStringList expected =
        kStartSteps +
        QStringList{"icon", "main: InitializeDWGDirect", "main: zuDUDIDImpl, fxExtendedApiImpl"} +
        kShutdownSteps;
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(CFxScriptedAnswers::Pending(), 0); // the failure message was shown
}

// The warning comes after the main window is made, so Abort cannot simply return: the window is
// still shown and destroyed, and only the crash reports and the event loop are left out.
TEST_F(StartupSequence, AbortAtTheDriverWarningSkipsTheEventLoop) {
    GetFxStartupHooks().checkDriver = [] {
        FxDriverReport report;
        report.blackListed = true;
        report.blackListedDriverInfo = "ACME 1.0";
        return report;
    };
    CFxScriptedAnswers::Push(QMessageBox::Abort);
    EXPECT_EQ(Run({"-nologo", "-i"}), 0);
    EXPECT_TRUE(steps.contains("main: pMainWindow->show"));
    EXPECT_FALSE(steps.contains("exec"));
    EXPECT_FALSE(steps.contains("crash reports"));
    EXPECT_TRUE(steps.contains("OnMainWindowDestroyed"));
    // Compares the last four steps, because the middle of the list is not what this test is about.
    EXPECT_EQ(steps.mid(steps.size() - kShutdownSteps.size()), kShutdownSteps);
}

// The variable wins over the real arguments: "ignored.dwg" must vanish. The quoted part keeps its
// spaces and stays one argument, so the text splits into four, and the word after /p becomes the
// profile name.
TEST_F(StartupSequence, TarvekArgsReplaceTheCommandLine) {
    qputenv("TarvekArgs", "-nologo \"no such drawing.dwg\" /p Work");
    QStringList arguments;
    QString profile;
    GetFxStartupHooks().trace = [&](const char* step) {
        steps << step;
        // Arguments and switches are copied in the middle of the run, because the application that
        // holds them is destroyed before Run returns.
        if (QByteArray(step) == "main: InitializeDWGDirect") {
            arguments = QCoreApplication::arguments();
            profile = GetFxApplication()->GetStartupSwitches().GetProfileName();
        }
    };
    EXPECT_EQ(Run({"ignored.dwg"}), 0);
    // Skips entry 0, the program's own name.
    EXPECT_EQ(arguments.mid(1), (QStringList{"-nologo", "no such drawing.dwg", "/p", "Work"}));
    EXPECT_EQ(profile, "Work");
    EXPECT_FALSE(steps.contains("main: doSplash"));
    // The drawing is looked up (and missing) after start-up: the run still reaches
    // the event loop and ends cleanly.
    EXPECT_TRUE(steps.contains("exec"));
}

TEST_F(StartupSequence, MainWindowIsMaximisedWithoutStoredLayoutAndMinimisedWithI) {
    const struct {
        std::vector<const char*> args;
        Qt::WindowState expected;
    } cases[] = {{{"-nologo"}, Qt::WindowMaximized}, {{"-nologo", "/I"}, Qt::WindowMinimized}};
    for (const auto& c : cases) {
        Qt::WindowStates state;
        bool uiReady = false;
        GetFxStartupHooks().trace = [&](const char* step) {
            // Sampled at the last step before the event loop: the window has been shown by then
            // and has not yet been destroyed.
            if (QByteArray(step) != "crash reports")
                return;
            CFxMainWindowImpl* window = GetFxApplication()->GetMainWindow();
            state = window->windowState();
            uiReady = window->IsUIReady();
        };
        EXPECT_EQ(Run(c.args), 0);
        // Window states are flags that may be combined, for example with the active flag, so one
        // bit is tested rather than the whole value.
        EXPECT_TRUE(state.testFlag(c.expected)) << c.args.back();
        EXPECT_TRUE(uiReady);
    }
}

TEST_F(StartupSequence, CrashReportsAreArmedForTheEventLoopOnly) {
    CFxRecordingCrashManager crashes;
    SetCrashManager(&crashes);
    EXPECT_EQ(Run({"-nologo"}), 0);
    // The recorder is a local object, so the global pointer must not keep pointing at it after the
    // test.
    SetCrashManager(nullptr);
    // Exactly one Install followed by one Shutdown: a second arming or a missing shutdown would
    // change the list.
    EXPECT_EQ(crashes.GetCalls(), (QStringList{"Install", "Shutdown"}));
    const CFxRecordingCrashManager::Installation& setup = crashes.GetInstallation();
    EXPECT_EQ(setup.programName, "TARVEKQT");
    EXPECT_FALSE(setup.email.isEmpty());
    // Copies the five options into a vector, since arrays do not compare by content.
    EXPECT_EQ(std::vector<int>(setup.options, setup.options + 5), (std::vector<int>{1, 2, 3, 0, 0}));
    EXPECT_EQ(setup.reserved, 0);
    EXPECT_TRUE(setup.reservedText.isEmpty());
    EXPECT_TRUE(setup.messagesFolder.contains("messages"));
    ASSERT_NE(setup.callback, nullptr);
    EXPECT_EQ(setup.callback(0), 1);
}

TEST_F(StartupSequence, CommandModulesLoadAndAMissingRequiredOneEndsStartup) {
    struct Case {
        const char* absent;
        bool quits;
    };
    // An empty name marks nothing absent and gives the plain run; Harrowby may be missing without
    // ending start-up, Merrion may not.
    for (const Case& c : {Case{"", false}, Case{"Harrowby", false}, Case{"Merrion", true}}) {
        SCOPED_TRACE(c.absent);
        steps.clear();
        OdRxSystemServices::clearAbsentModules();
        if (*c.absent)
            OdRxSystemServices::setModuleAbsent(OdString(c.absent), true);
        bool dallowLoaded = false;
        GetFxStartupHooks().trace = [&](const char* step) {
            steps << step;
            // Asked during the run, at the first step after the modules are loaded, because the
            // libraries are freed again before Run returns.
            if (QByteArray(step) == "main: zuDUDIDImpl, fxExtendedApiImpl")
                dallowLoaded = !odrxDynamicLinker()->getModule(OdString("Dallow")).isNull();
        };
        // Queued in every pass, even where no message is expected: an answer still pending
        // afterwards proves that no dialog took it.
        CFxScriptedAnswers::Push(QMessageBox::Ok);
        EXPECT_EQ(Run({"-nologo"}), 0);
        EXPECT_TRUE(dallowLoaded);
        EXPECT_EQ(steps.contains("exec"), !c.quits);
        // The failure message is shown once, only when a required module is missing.
        EXPECT_EQ(CFxScriptedAnswers::Pending(), c.quits ? 0 : 1);
        // Removes the unused answer, which would otherwise upset the count of the next pass.
        CFxScriptedAnswers::Clear();
    }
}

namespace {
// Records the main-window events the program's editor sends.
class MainFrameRecorder : public CFxEditorReactor {
public:
    void mainFrameCreated(QWidget* window) override { events.push_back({"created", window}); }
    void mainFrameDestroyed(QWidget* window) override { events.push_back({"destroyed", window}); }
    std::vector<std::pair<QString, QWidget*>> events;
};
} // namespace

// Adds a reactor once the program's editor exists and before the main window is made, then checks
// that it hears of one window twice: created, then destroyed.
TEST_F(StartupSequence, EditorReactorsHearTheMainWindowComeAndGo) {
    // The smart pointer keeps the recorder alive past the end of the run, so its events can still
    // be read.
    OdSmartPtr<MainFrameRecorder> recorder = OdRxObjectImpl<MainFrameRecorder>::createObject();
    QWidget* mainWindow = nullptr;
    GetFxStartupHooks().trace = [&](const char* step) {
        steps << step;
        // The editor is the program's own from the SDK's start-up until its shutdown.
        if (QByteArray(step) == "main: pMainWindow")
            odedEditor()->addReactor(recorder.get());
        if (QByteArray(step) == "exec")
            mainWindow = GetFxApplication()->GetMainWindow();
    };
    EXPECT_EQ(Run({"-nologo"}), 0);
    ASSERT_NE(mainWindow, nullptr);
    // The window no longer exists here; its pointer is only compared, never followed.
    const std::vector<std::pair<QString, QWidget*>> expected = {{"created", mainWindow},
                                                                {"destroyed", mainWindow}};
    EXPECT_EQ(recorder->events, expected);
}
