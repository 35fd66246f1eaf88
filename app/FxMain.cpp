#include "FxMain.h"
#include "FxFaultRecovery.h"

#include "CDaVIRIModule.h"
#include "CFxApplication.h"
#include "CFxExtendedApiModule.h"
#include "CFxMainWindowImpl.h"
#include "CFxStartupSwitches.h"
#include "CFxTestEventPlayer.h"
#include "CZuDUDIDImpl.h"
#include "CFxIncrementalTimerHelper.h"
#include "CFxIncrementalTimerManager.h"
#include "CFxMessageBox.h"
#include "CFxUserIO.h"
#include "CFxUtils.h"
#include "FxAssert.h"
#include "FxKernel.h"
#include "FxSplashScreen.h"
#include "FxSplitCommandLine.h"
#include "FxStartupHooks.h"
#include "FxStartupPreloader.h"
#include "FxLanguageFolderName.h"
#include "FxOwnFiles.h"
#include "FxPrivateRuntimeDir.h"
#include "FxRunFailure.h"
#include "FxTranslations.h"
#include "FxExtApiParts.h"
#include "FxInputParts.h"
#include "FxCustomizationParts.h"
#include "FxUIParts.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QResource>
#include <QStandardPaths>
#include <QSplashScreen>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

// One timed step of start-up: traced, and measured by the kernel's timers.
class StartupStep {
public:
    explicit StartupStep(const char* label) : m_timer(Traced(label), true, true) {}

private:
    static CFxString Traced(const char* label) {
        FxTraceStartupStep(label);
        return QString::fromLatin1(label);
    }

    CFxIncrementalTimerHelper m_timer;
};

QString ArgumentText(int index, char** argv) {
    const QStringList arguments = QCoreApplication::arguments();
    return index < arguments.size() ? arguments.at(index) : QString::fromLocal8Bit(argv[index]);
}

// The forwarded-argument text: every argument quoted and followed by a blank. The
// running instance has its own working folder, so files named relative to ours go
// as absolute paths.
QString ForwardedArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << ArgumentText(i, argv);
    QString text;
    for (const QString& argument : CFxStartupSwitches::WithAbsoluteFileNames(arguments))
        text += QLatin1Char('"') + argument + QStringLiteral("\" ");
    return text;
}

QString Tr(const char* text) {
    return QCoreApplication::translate("CFxOverallWindowGL", text);
}

// The current profile's System group, where start-up reads its switches; null without a profile.
CFxPreferencesSystemImpl* SystemPreferences(CFxApplication& app) {
    return app.GetSystemServices().GetProfileManagerImpl().GetCurrentSystemPreferences();
}

void StopCheckingBackBuffer(CFxApplication& app) {
    if (CFxPreferencesSystemImpl* system = SystemPreferences(app))
        system->SetCheckBackBufferIssues(false);
}

void CheckGraphicsDriver(CFxApplication& app, bool checkBackBuffer) {
    StartupStep step("main: CFxDriverBlacklist");
    FxStartupHooks& hooks = GetFxStartupHooks();
    const FxDriverReport report = hooks.checkDriver();
    if (report.blackListed) {
        QString text =
            Tr("Your graphics driver version (%1) is known to be very unstable and can cause unexpected "
               "graphics artifacts or even crashes. Please update your graphics driver.")
                .arg(report.blackListedDriverInfo);
        const QString supportUrl = hooks.productTexts().driverProblemsSupportUrl;
        if (!supportUrl.isEmpty())
            text += Tr("<p>Visit for help: <a href=\"%1\">%1</a></p>").arg(supportUrl);
        int answer = QMessageBox::Ignore;
        if (checkBackBuffer)
            answer =
                CFxMessageBox::critical(FxBox::DriverIncompatibility, nullptr, Tr("Driver incompatibility"),
                                        text, QMessageBox::Abort | QMessageBox::Ignore, QMessageBox::Abort);
        if (answer == QMessageBox::Abort)
            app.GetSystemServices().Quit();
        else
            StopCheckingBackBuffer(app);
    }
    if (report.backBufferProblem && checkBackBuffer) {
        hooks.setDebugMode(0);
        StopCheckingBackBuffer(app);
    }
    const int devOptions = hooks.getDevOptions();
    if (report.intelProblem && !(devOptions & 8))
        hooks.setDevOptions(devOptions | 8);
    hooks.writeGLInfoFile(true);
}

void ShowMainWindow(CFxApplication& app, CFxMainWindowImpl* window, QSplashScreen* splash) {
    StartupStep step("main: pMainWindow->show");
    const bool iconic = app.GetStartupSwitches().IsIconic();
    if (iconic)
        window->showMinimized();
    else if (app.GetSystemServices().GetUIImpl().IsGeometryEmpty())
        window->showMaximized();
    else
        window->show();
    window->SetUIReady(true);
    // Palettes and toolbars show only in a shown window: the saved layout is applied again.
    CFxUIImpl& ui = app.GetSystemServices().GetUIImpl();
    ui.ApplyWindowLayout();
    ui.SyncToolbarsWithWorkspace();
    if (!app.IsEmbedding())
        FinishSplashScreen(splash, window);
}

// Installs crash reports; false when the crash-report library has no manager.
bool SetUpCrashReports(CFxApplication& app) {
    FxTraceStartupStep("crash reports");
    FxStartupHooks& hooks = GetFxStartupHooks();
    const FxProductTexts texts = hooks.productTexts();
    FxCrashSetup setup;
    setup.programName = texts.programName;
    setup.productVersion = app.GetSystemServices().GetProductVersion();
    setup.email = texts.crashReportEmail;
    setup.title = texts.crashReportTitle;
    setup.scriptUrl = texts.crashScriptUrl;
    setup.messagesFolder =
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QDir::separator() +
                                 QStringLiteral("messages") + LanguageFolderName());
    setup.tempFolder = QDir::toNativeSeparators(QDir::tempPath() + QDir::separator());
    return hooks.installCrashManager(setup);
}

// The three optional-library loaders, created first and destroyed last.
struct Loaders {
    std::unique_ptr<CFxExtendedApiModule> extendedApi = std::make_unique<CFxExtendedApiModule>();
    std::unique_ptr<CZuDUDIDImpl> mfcBridge = std::make_unique<CZuDUDIDImpl>();
    std::unique_ptr<CDaVIRIModule> lisp = std::make_unique<CDaVIRIModule>();
};

void ShowSplash(CFxApplication& app, QSplashScreen* splash) {
    const bool shown = !app.GetStartupSwitches().IsNoLogo() && !app.IsEmbedding();
    if (shown) {
        StartupStep step("main: doSplash");
        ShowSplashScreen(splash);
    }
    FxTraceStartupStep("icon");
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon/program.ico")));
    if (app.IsEmbedding())
        return;
    {
        StartupStep step("main: splash.showMessage");
        splash->showMessage(QString(), Qt::AlignLeft | Qt::AlignBottom, Qt::black);
    }
    GetFxStartupHooks().setSplashScreen(shown ? splash : nullptr);
}

// A missing library leaves its feature off without a message.
void LoadOptionalLibraries(CFxApplication& app, Loaders& loaders) {
    StartupStep step("main: zuDUDIDImpl, fxExtendedApiImpl");
    const CFxPreferencesSystemImpl* system = SystemPreferences(app);
    if (system && system->GetLoadMFCUI())
        loaders.mfcBridge->Load();
    loaders.extendedApi->Load();
    loaders.lisp->Load();
}

CFxMainWindowImpl* CreateMainWindow(CFxApplication& app) {
    StartupStep step("main: pMainWindow");
    auto* window = new CFxMainWindowImpl(nullptr, Qt::WindowFlags());
    app.OnMainWindowCreated(window);
    QObject::connect(&app, &CFxApplication::messageReceived, window, &CFxMainWindowImpl::handleMessage);
    app.setActivationWindow(window);
    QObject::connect(window, &CFxMainWindowImpl::needToShow, &app, &CFxApplication::activateWindow);
    return window;
}

// From the new main window to its deletion: checks, the event loop unless start-up
// asked to quit, and the first shutdown steps. Returns the event loop's result.
int RunMainWindow(CFxApplication& app, Loaders& loaders, QSplashScreen* splash) {
    CFxSystemServicesImpl& services = app.GetSystemServices();
    CFxMainWindowImpl* window = CreateMainWindow(app);
    const CFxPreferencesSystemImpl* system = SystemPreferences(app);
    CheckGraphicsDriver(app, !system || system->GetCheckBackBufferIssues());
    {
        StartupStep step("main: zuDUDIDImpl.Initialize");
        loaders.mfcBridge->InitializeBridge();
        loaders.extendedApi->Initialize();
        app.LoadStartupApplications();
    }
    ShowMainWindow(app, window, splash);
    system = SystemPreferences(app);
    if (!CFxIncrementalTimerManager::isEnabled() && system && system->GetUsePerformanceMonitor())
        CFxIncrementalTimerManager::enable(true);
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);

    int result = 0;
    if (!services.IsQuitting()) {
        const bool crashReports = SetUpCrashReports(app);
        FxFaultRecovery::Install(FxFaultRecovery::DefaultListFile());
        QCoreApplication::postEvent(window, new QEvent(QEvent::Type(CFxMainWindowImpl::kStartupFinished)));
        // The start-up modules are loaded: from here the linker alone decides when they go.
        FxReleaseProgramPreloader();
        GetFxStartupHooks().startAppCast(-1);
        FxTraceStartupStep("exec");
        result = QApplication::exec();
        FxFaultRecovery::Uninstall();
        if (crashReports)
            GetFxStartupHooks().shutdownCrashManager();
    }

    FxTraceStartupStep("UnloadApplications");
    app.UnloadApplications();
    loaders.extendedApi->Uninitialize();
    loaders.mfcBridge->UninitializeBridge();
    FxTraceStartupStep("OnMainWindowDestroyed");
    app.OnMainWindowDestroyed(window);
    delete window;
    return result;
}

// The record of the companions whole-file writes make, so that what a write killed half-way left
// is removed by a later run; the plug-ins find it through the environment.
void InstallOwnFilesRecord() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (!folder.isEmpty() && FxMakePrivatePath(folder))
        FxSetOwnFilesRecord(QFile::encodeName(folder + QStringLiteral("/own-files")).toStdString());
}

} // namespace

int TarvekMain(int argc, char** argv) {
    FxTraceStartupStep("fxInit");
    fxInit();
    // The parts of a document that user input, the shell and the extension API make.
    FxRegisterInputParts();
    FxRegisterUIParts();
    FxRegisterCustomizationParts();
    FxRegisterExtApiParts();
    FxTraceStartupStep("loaders");
    auto loaders = std::make_unique<Loaders>();
    // Qt 5 has no codec for C strings: its 8-bit conversions of command-line text
    // (fromLocal8Bit) already use the system code page.
    std::optional<StartupStep> startupTimer;
    startupTimer.emplace("main: startup");

    if (const char* args = std::getenv("TarvekArgs")) {
        FxTraceStartupStep("TarvekArgs");
        SplitCommandLine(args, argc > 0 ? argv[0] : "", argc, argv);
    }

    FxTraceStartupStep("application");
    auto app = std::make_unique<CFxApplication>(argc, argv);
    // The test aid hears of every box from the start, the boxes of start-up too.
    if (!qEnvironmentVariable(CFxMainWindowImpl::TestEventsVariable()).isEmpty())
        CFxTestEventPlayer::ReportBoxesAsked();
    SetApplicationDirPath(QCoreApplication::applicationDirPath());
    SetApplicationFilePath(QCoreApplication::applicationFilePath());
    CFxStartupSwitches& switches = app->GetStartupSwitches();
    // A start whose script switch names no script, or names two, runs nothing and fails: the batch
    // it meant would otherwise start a session that nobody ends, or run one of the scripts unsaid.
    if (const QString refusal = switches.GetScriptRefusal(); !refusal.isEmpty()) {
        CFxUserIO::WriteNotice(CFxString(refusal));
        FxMarkRunFailed();
        app.reset();
        startupTimer.reset();
        loaders.reset();
        return 1;
    }
    // Arguments not taken as given are said (standard error now, the command line once it shows).
    for (const QString& error : switches.GetErrors())
        CFxUserIO::WriteNotice(CFxString(error));

    // A start with a script is a batch of its own: handed to a running instance with the drawing,
    // the script would be dropped (or run in the person's drawings), and its outcome could not come
    // back as the batch's exit status.
    const bool batch = switches.HasScriptFile();
    if (!batch && !switches.GetDrawingFile().isEmpty()) {
        FxTraceStartupStep("second instance");
        if (app->sendMessage(ForwardedArguments(argc, argv), 5000)) {
            // Handed over to the running instance; the kernel stays open as the process ends.
            app.reset();
            startupTimer.reset();
            loaders.reset();
            return 0;
        }
    }

    if (switches.IsPerfMon())
        CFxIncrementalTimerManager::enable(true);
    // A batch is found by later starts only once it has ended and left the program open.
    if (!batch) {
        StartupStep step("main: application.initialize");
        app->initialize(false);
    }

    FxTraceStartupStep("resources");
    const FxProductTexts texts = GetFxStartupHooks().productTexts();
    QCoreApplication::setOrganizationName(texts.manufacturer);
    QCoreApplication::setOrganizationDomain(texts.url);
    QCoreApplication::setApplicationName(texts.programName);
    InstallOwnFilesRecord();
    SetIgnoreAll(switches.IsIgnoreAllAsserts());
    {
        StartupStep step("main: registerResource");
        SetFxApplication(app.get());
        QResource::registerResource(CFxUtils::applicationDirPath().toQString() + QDir::separator() +
                                    QStringLiteral("resource.rcc"));
    }
    FxTraceStartupStep("LoadTranslations");
    LoadStartupTranslations();

    auto splash = std::make_unique<QSplashScreen>(QPixmap());
    ShowSplash(*app, splash.get());
    {
        StartupStep step("main: InitializeDWGDirect");
        app->InitializeDWGDirect(loaders->extendedApi.get(), loaders->mfcBridge.get(), loaders->lisp.get());
    }
    UseCustomAssert(true);
    LoadOptionalLibraries(*app, *loaders);

    // Start-up that asked to quit here (failed modules) ends without a main window.
    int result = 0;
    if (!app->GetSystemServices().IsQuitting())
        result = RunMainWindow(*app, *loaders, splash.get());

    FxTraceStartupStep("UninitializeDWGDirect");
    UseCustomAssert(false);
    app->UninitializeDWGDirect();
    FxTraceStartupStep("destroy application");
    GetFxStartupHooks().setSplashScreen(nullptr);
    splash.reset();
    app.reset();
    // Cleared so that a late caller finds no application rather than a destroyed one.
    SetFxApplication(nullptr);
    startupTimer.reset();
    FxTraceStartupStep("free libraries");
    loaders->extendedApi->Unload();
    loaders->mfcBridge->Unload();
    loaders->lisp->Unload();
    FxTraceStartupStep("fxUninit");
    fxUninit();
    return result;
}
