// What start-up creates and shutdown takes away again: the editor swap, the
// objects the services hand out, and shutdown steps that fail.
#include "FxServicesFixture.h"

#include "CFxDatabase.h"
#include "CFxEditor.h"
#include "CFxSystemServicesImpl.h"
#include "CFxGeometryClipper.h"
#include "CFxGiXForm.h"
#include "CFxIOImpl.h"
#include "CFxObjectManager.h"
#include "CFxSetVarValidator.h"
#include "CFxUIImplEventHandler.h"
#include "FxCryptService.h"
#include "CFxUtils.h"

#include "OdEditorImpl.h"
#include "OdRxObjectImpl.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

namespace {

// The editor must be an OdEditorImpl, since the result of the cast is used directly.
OdArray<OdRxEventReactorPtr> ReactorsOf(OdRxObject* editor) {
    return OdEditorImpl::cast(editor)->reactors();
}

// Compares by address, so it finds this very reactor object and not an equal one; an empty list
// gives false.
bool Holds(const OdArray<OdRxEventReactorPtr>& reactors, const OdRxEventReactor* reactor) {
    for (unsigned i = 0; i < reactors.size(); ++i)
        if (reactors[i].get() == reactor)
            return true;
    return false;
}

// Automation entry points that record their calls.
QStringList g_automationCalls;

} // namespace

// Follows two reactors through both swaps: one is added to the SDK's editor before start-up
// replaces it, the other to the kernel editor while it stands in. Both must end up on the SDK's
// editor, including the one that was never registered there.
TEST_F(FxServicesTest, TheKernelEditorStandsInForTheSdkEditorUntilShutdownPutsItBack) {
    // Static objects are not deleted by reference counting, so the editors' smart pointers can
    // hold and drop them while they stay on the stack.
    OdStaticRxObject<OdEditorReactor> early;
    OdStaticRxObject<OdEditorReactor> late;
    OdEditor* sdkEditor = nullptr;
    // Starts as false, so the test also fails if the shutdown step that sets it is never reported.
    bool restoredWithReactors = false;
    // The "replace editor" step is reported before the swap happens, so odedEditor() still gives
    // the SDK's editor there. The restored state is examined inside the hook because the SDK has
    // already ended when Uninitialize() returns.
    GetFxStartupHooks().serviceTrace = [&](const QString& step) {
        if (step == "replace editor") {
            sdkEditor = odedEditor();
            sdkEditor->addReactor(&early);
        } else if (step == "command modules") {
            // After the editor step of shutdown.
            restoredWithReactors = odedEditor() == sdkEditor && odrxEvent() == sdkEditor &&
                                   Holds(ReactorsOf(sdkEditor), &early) &&
                                   Holds(ReactorsOf(sdkEditor), &late);
        }
    };
    Initialize();
    ASSERT_NE(sdkEditor, nullptr);
    // This reference keeps the kernel editor alive after the services drop theirs, so that its
    // reactor list can still be read after shutdown.
    OdSmartPtr<CFxEditor> kernelEditor = services().GetFxEditor();
    ASSERT_FALSE(kernelEditor.isNull());
    EXPECT_EQ(odedEditor(), kernelEditor.get());
    EXPECT_EQ(odrxEvent(), kernelEditor.get());
    // The reactors move over, and the SDK's editor keeps none while it stands aside.
    EXPECT_TRUE(Holds(kernelEditor->reactors(), &early));
    EXPECT_EQ(ReactorsOf(sdkEditor).size(), 0u);
    odedEditor()->addReactor(&late);

    services().Uninitialize();
    EXPECT_TRUE(restoredWithReactors);
    EXPECT_TRUE(services().GetFxEditor().isNull());
    // The kernel editor is left empty.
    EXPECT_EQ(kernelEditor->reactors().size(), 0u);
}

TEST_F(FxServicesTest, ObjectsOfStartupExistOnlyBetweenStartupAndShutdown) {
    struct State {
        bool services, network, geomUtils, editor, validator, hostServices, objectManager;
    };
    // Asks the services afresh on each call, so one lambda serves before, during and after the
    // run. The object manager counts as present only if the services have one and the global
    // getter returns the same one.
    auto state = [&] {
        return State{GetFxSystemServices() == &services(),
                     services().GetNetworkAccessManager() != nullptr,
                     services().GetGeomUtils() != nullptr,
                     !services().GetFxEditor().isNull(),
                     CFxSetVarValidator::GetValidator() != nullptr,
                     services().GetHostAppServices() != nullptr,
                     services().GetObjectManager() != nullptr &&
                         CFxObjectManager::GetObjectManager() == services().GetObjectManager()};
    };
    // Each member has its own check, so a failure names the object that is out of step, and the
    // surrounding SCOPED_TRACE names the phase.
    auto expectState = [&](bool on) {
        const State s = state();
        EXPECT_EQ(s.services, on);
        EXPECT_EQ(s.network, on);
        EXPECT_EQ(s.geomUtils, on);
        EXPECT_EQ(s.editor, on);
        EXPECT_EQ(s.validator, on);
        EXPECT_EQ(s.hostServices, on);
        EXPECT_EQ(s.objectManager, on);
        // Never provided, or not before their subsystems exist.
        EXPECT_EQ(services().GetHttp(), nullptr);
        EXPECT_EQ(services().GetPointFilterService(), nullptr);
    };
    {
        SCOPED_TRACE("before");
        expectState(false);
    }
    Initialize();
    {
        SCOPED_TRACE("running");
        expectState(true);
        EXPECT_NE(odrxServiceDictionary()->getAt(OdString("OdCrypt")).get(), nullptr);
        EXPECT_FALSE(services().CreateGeometryClipper().isNull());
    }
    services().Uninitialize();
    {
        SCOPED_TRACE("after");
        expectState(false);
        // After shutdown the class must be gone from the SDK's registry too, not just its entry in
        // the service dictionary.
        EXPECT_EQ(odrxFindClass(OdString("OdWinNTCrypt")), nullptr);
    }
}

// Each case does the work of one shutdown step in advance, so that the step fails when it finds
// its class or service already gone.
TEST_F(FxServicesTest, AFailingShutdownStepIsReportedAndTheLaterStepsStillRun) {
    struct Case {
        const char* failingStep;
        void (*breakIt)();
    };
    const Case cases[] = {
        {"transform class", [] { CFxGiXForm::rxUninit(); }},
        {"unregister OdCrypt", [] { UnregisterCryptService(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failingStep);
        // The framework has already called SetUp() once before the body, so each round first tears
        // that fixture down and builds a new one; a case then never starts from what the previous
        // one broke.
        TearDown();
        SetUp();
        Initialize();
        c.breakIt();
        // Drops the start-up steps, so the counts below cover shutdown alone.
        trace.clear();
        services().Uninitialize();
        EXPECT_EQ(trace.count(QStringLiteral("failed %1").arg(c.failingStep)), 1);
        // The broken step is the only one to fail: its failure must not spread to the steps after
        // it.
        EXPECT_EQ(trace.filter("failed").size(), 1);
        // The steps after it: the validator goes, the profiles and the language are
        // saved, the modules unloaded, the services cleared and the SDK ended.
        EXPECT_EQ(CFxSetVarValidator::GetValidator(), nullptr);
        EXPECT_EQ(SavedSystemLanguageInProfiles(), int(QLocale::system().language()));
        EXPECT_TRUE(trace.contains("unload Harrowby"));
        EXPECT_EQ(GetFxSystemServices(), nullptr);
        EXPECT_FALSE(odIsInitialized());
        // The count returns to zero in spite of the failure, so the services do not pass for still
        // running.
        EXPECT_EQ(services().GetInitializationCount(), 0);
    }
}

TEST_F(FxServicesTest, AutomationHooksAreCalledAtStartupAndShutdownAndSkippedWhenNull) {
    g_automationCalls.clear();
    // Without hooks: nothing to call, no dispatch, no macro integration.
    Initialize();
    EXPECT_EQ(services().GetApplicationDispatch(), nullptr);
    EXPECT_EQ(services().GetVSTA(), nullptr);
    services().Uninitialize();

    FxAutomationHooks& hooks = GetFxAutomationHooks();
    // These lambdas capture nothing; they reach the list because it has namespace scope.
    hooks.registerApplication = [] { g_automationCalls << "register application"; };
    hooks.registerOleServer = [] { g_automationCalls << "register OLE server"; };
    hooks.releaseVSTA = [] { g_automationCalls << "release VSTA"; };
    hooks.revokeOleServer = [] { g_automationCalls << "revoke OLE server"; };
    hooks.revokeApplication = [] { g_automationCalls << "revoke application"; };
    Initialize();
    EXPECT_EQ(g_automationCalls, (QStringList{"register application", "register OLE server"}));
    services().Uninitialize();
    // The list is not cleared after start-up, so the first two entries are still those of
    // registration. Shutdown revokes in the reverse order, the OLE server before the application.
    EXPECT_EQ(g_automationCalls, (QStringList{"register application", "register OLE server", "release VSTA",
                                              "revoke OLE server", "revoke application"}));
}

TEST_F(FxServicesTest, TheUIManagerOwnsTheUserActivityMonitor) {
    // Initialize() is not called here: the handler has to exist before start-up.
    EXPECT_NE(services().GetUIImpl().GetEventHandler(), nullptr);
}

// The services own the format-library loader; shutdown frees its libraries after the network
// manager has gone and before the command modules are unloaded.
TEST_F(FxServicesTest, FormatLibrariesAreFreedBetweenNetworkAndCommandModules) {
    QTemporaryDir programDir;
    ASSERT_TRUE(QFile::copy(QStringLiteral(FX_TEST_FORMAT_LIBS "/libTessary.so"),
                            programDir.filePath("libTessary.so")));
    // The program folder is a setting of the whole process, so it is put back after shutdown for
    // the tests that follow.
    const CFxString savedProgramDir = CFxUtils::applicationDirPath();
    SetApplicationDirPath(CFxString(programDir.path()));
    auto* io = static_cast<CFxIOImpl*>(services().GetIO());
    ASSERT_NE(io, nullptr);
    Initialize();
    CFxFileData::ZvkVersion version = CFxFileData::kZvkCurrent;
    // This read makes the loader load the library. No plan.zvk is written to the folder; the sign
    // that the call got through is the version, which goes in as kZvkCurrent and comes back as 17.
    io->ReadZvkFile(CFxString(programDir.filePath("plan.zvk")), version);
    EXPECT_EQ(version, 17);
    // Starts as true, so a "command modules" step that is never reported fails the test.
    bool loadedAtModules = true;
    // Setting this hook replaces the fixture's own, so it has to record the steps in the trace
    // itself.
    GetFxStartupHooks().serviceTrace = [&](const QString& step) {
        trace << step;
        if (step == "command modules")
            loadedAtModules = io->IsLoaded(CFxIOImpl::kZvk);
    };
    // Start-up reports a "network manager" step as well, and indexOf() would find that one first.
    trace.clear();
    services().Uninitialize();
    SetApplicationDirPath(savedProgramDir);
    EXPECT_FALSE(loadedAtModules);
    const int network = trace.indexOf("network manager"), libraries = trace.indexOf("format libraries");
    // A "format libraries" step that never came would have index -1, which no index is below, so
    // this check fails then too.
    EXPECT_LT(network, libraries);
    EXPECT_EQ(trace.indexOf("command modules"), libraries + 1);
}

namespace {

// Unlike reactors added from outside, which shutdown carries back to the SDK's editor, the
// services' own reactor must be taken off.
TEST_F(FxServicesTest, EditorReactorHearsTheEditorFromStartupToShutdown) {
    CFxEditorReactorImpl* reactor = services().GetEditorReactor();
    ASSERT_NE(reactor, nullptr);
    bool heldAfterShutdown = true;
    GetFxStartupHooks().serviceTrace = [&](const QString& step) {
        // By this step odedEditor() is the SDK's editor again, so this looks for the reactor on
        // the restored editor.
        if (step == "command modules") // after the editor steps of shutdown
            heldAfterShutdown = Holds(ReactorsOf(odedEditor()), reactor);
    };
    Initialize();
    OdSmartPtr<CFxEditor> kernelEditor = services().GetFxEditor();
    ASSERT_FALSE(kernelEditor.isNull());
    EXPECT_TRUE(Holds(kernelEditor->reactors(), reactor));

    OdDbDatabasePtr drawing = services().GetHostAppServices()->createDatabase();
    // Firing the events directly stands for an attach without needing a file; the reactor holds
    // the drawing only between begin and end.
    kernelEditor->fire_beginAttach(drawing.get(), OdString("part.dwg"), nullptr);
    EXPECT_EQ(reactor->GetAttachingDatabase(), CFxDatabase::cast(drawing.get()).get());
    kernelEditor->fire_endAttach(drawing.get());
    EXPECT_EQ(reactor->GetAttachingDatabase(), nullptr);
    // The drawing is let go before shutdown ends the SDK it belongs to.
    drawing.release();

    services().Uninitialize();
    EXPECT_FALSE(heldAfterShutdown);
}

} // namespace
