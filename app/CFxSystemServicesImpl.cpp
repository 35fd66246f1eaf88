#include "CFxSystemServicesImpl.h"
#include "FxRunFailure.h"
#include "FxNamedFile.h"
#include "FxOwnFilesQt.h"
#include "CFxUIImplEventHandlerImpl.h"

#include "CFxHistoryCommandStore.h"

#include "CFxApplication.h"
#include "FxDbExtensions.h"
#include "CFxBagFiler.h"
#include "FxExtApiServices.h"
#include "CFxExtendedApiModule.h"
#include "CZuDUDIDImpl.h"
#include "CFxDocumentWindowManager.h"
#include "CFxFileDialog.h"
#include "CFxFontNames.h"
#include "CFxSettingsImpl.h"
#include "FxProfileCommand.h"
#include "CFxGeomUtils.h"
#include "CFxGeometryClipperImpl.h"
#include "CFxGraphicsServices.h"
#include "CFxInteractionServices.h"
#include "CFxMainWindowImpl.h"
#include "CFxMessageBox.h"
#include "CFxMessageServices.h"
#include "CFxNetworkAccessManagerImpl.h"
#include "CFxPlPreviewEngine.h"
#include "CFxPlotMain.h"
#include "CFxProductVersion.h"
#include "CFxProgressor.h"
#include "CFxSetVarValidator.h"
#include "CFxTTFDatabase.h"
#include "CFxVectorizeDevice.h"
#include "FxAssert.h"
#include "FxAutomationHooks.h"
#include "FxCryptService.h"
#include "FxDclLibrary.h"
#include "CFxUserIO.h"
#include "FxDialogDefinitions.h"
#include "FxHostVariableAccessors.h"
#include "FxRuntimeClasses.h"
#include "FxStartupHooks.h"
#include "FxStartupModules.h"
#include "FxVariableBinding.h"
#include "FxSystemVariableReport.h"
#include "FxTestProbes.h"
#include "CFxIncrementalTimerHelper.h"
#include "FxVorsel.h"

#include "OdAssert.h"
#include "OdDbRasterImage.h"
#include "OdEditorImpl.h"
#include "OdError.h"
#include "OdRxClass.h"
#include "OdRxInit.h"
#include "OdRxOverrule.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTextCodec>
#include <QtGlobal>
#include <unistd.h>

namespace {
// "probe sysvars" of the test aid: every variable by name in the active drawing.
const bool g_sysvarsProbe = (FxRegisterTestProbe(QStringLiteral("sysvars"),
                                                 [](CFxMainWindowImpl&) { return SystemVariableReport(); }),
                             true);
// "probe profiles": the profile list, the current profile and the application-data folder.
const bool g_profilesProbe =
    (FxRegisterTestProbe(QStringLiteral("profiles"),
                         [](CFxMainWindowImpl&) {
                             CFxProfileManager* manager = GetFxSystemServices()->GetProfileManager();
                             return manager ? FxProfilesReport(*manager) : QStringList();
                         }),
     true);

// Runs one shutdown step. An SDK error ends only that step: it is reported and the
// next step runs, so that the profiles are still saved and the SDK still ends.
template <class Step> void RunShutdownStep(const char* name, Step step) {
    FxTraceServiceStep(QString::fromLatin1(name));
    try {
        step();
    } catch (const OdError& error) {
        FxTraceServiceStep(QStringLiteral("failed %1").arg(name));
        qWarning("Shutdown step \"%s\" failed: %s", name, error.description().toUtf8().c_str());
    }
}

OdEditorImplPtr SdkEditorImpl() {
    OdEditor* editor = odedEditor();
    OdEditorImplPtr impl = OdEditorImpl::cast(editor);
    if (impl.isNull())
        throw OdError_NotThatKindOfClass(editor ? editor->isA() : nullptr, OdEditorImpl::desc());
    return impl;
}

// The code page of the process's 8-bit text, in the SDK's numbering. The
// locale's encoding takes the place of the Windows ANSI code page; one the SDK
// does not number counts as the Western default.
OdCodePageId ProcessCodePage() {
    const QByteArray name = QTextCodec::codecForLocale()->name().toUpper();
    if (name == "UTF-8")
        return CP_UTF8;
    if (name.startsWith("WINDOWS-")) {
        const OdCodePageId id = odCodePageFromName(OdString(("ANSI_" + name.mid(8)).constData()));
        if (id != CP_UNDEFINED)
            return id;
    }
    if (name.startsWith("ISO-8859-")) {
        const OdCodePageId id = odCodePageFromName(OdString(("ISO8859-" + name.mid(9)).constData()));
        if (id != CP_UNDEFINED)
            return id;
    }
    return CP_ANSI_1252;
}

// The support-file search also looks beside the drawing that attaches a reference, as the
// program's editor reactor tracks it.
CFxSupportFileSearch::Environment FileSearchEnvironment(const CFxEditorReactorImpl* reactor) {
    CFxSupportFileSearch::Environment env = CFxSupportFileSearch::DefaultEnvironment();
    env.attachingDatabase = [reactor]() -> OdDbDatabase* { return reactor->GetAttachingDatabase(); };
    return env;
}

} // namespace

CFxSystemServicesImpl::CFxSystemServicesImpl()
    : m_editorReactor(OdRxObjectImpl<CFxEditorReactorImpl>::createObject()),
      m_ui(std::unique_ptr<CFxUIImplEventHandler>(CreateUIImplEventHandler())), m_codePage(ProcessCodePage()),
      m_fileSearch(FileSearchEnvironment(m_editorReactor.get())) {
    m_folders.SetProfileFolders(&m_profileFolders);
    m_documentManager.SetResourceModuleSetter([this](void* module) {
        if (m_mfcBridge)
            m_mfcBridge->SetResourceModule(module);
    });
}

// Shutdown has run before; what `Startup` created and `Shutdown` did not get to
// is freed with the members.
CFxSystemServicesImpl::~CFxSystemServicesImpl() {
    ReleaseTempPlaceholder();
}

void CFxSystemServicesImpl::Initialize(CFxExtendedApiModule* extendedApi, CZuDUDIDImpl* mfcBridge,
                                       CDaVIRIModule* lisp) {
    m_extendedApi = extendedApi;
    m_mfcBridge = mfcBridge;
    m_lisp = lisp;
    if (m_initCount == 0) {
        OdRxModulePtr pdfModule;
        try {
            SetFxSystemServices(this);
            odInitialize(&m_sdkServices);
            odgsInitialize();
            FxTraceServiceStep(QStringLiteral("load PdfModuleVI"));
            pdfModule = odrxDynamicLinker()->loadModule(OdString(kFxPdfModuleName), true);
            if (pdfModule.isNull())
                FxTraceServiceStep(QStringLiteral("missing PdfModuleVI"));
            // The module's display support stays; its commands do not.
            odedRegCmds()->removeGroup(OdString("PdfUnderlay"));
            VorselInitialize();
            Startup();
        } catch (const OdError& error) {
            // The steps after the failing one are skipped; a program without them (without its
            // variables by name or its modules, say) cannot work, so it says so and quits.
            ShowStartupFailure(error);
        }
    }
    ++m_initCount;
}

void CFxSystemServicesImpl::Uninitialize() {
    if (m_initCount == 0 || --m_initCount != 0)
        return;
    try {
        Shutdown();
        VorselUninitialize();
        odgsUninitialize();
        odUninitialize();
        FxTraceServiceStep(QStringLiteral("SDK uninitialised"));
        m_kernelEditor.release();
        if (CFxApplication* app = GetFxApplication())
            app->SetTranslators({});
    } catch (const OdError&) {
        // Dropped: the steps after the failing one are skipped.
    }
}

void CFxSystemServicesImpl::Startup() {
    bool startupFailed = false;
    // The host services exist before the program's classes register, so that no database is
    // made without them.
    FxTraceServiceStep(QStringLiteral("host services"));
    InstallHostVariableImpls();
    m_hostServices = OdRxObjectImpl<CFxHostAppServicesImpl>::createObject(
        CFxHostAppServicesImpl::ProgressMeterFactory([] { return new CFxProgressor; }));
    // Every variable is reachable by name before any other step, so before any command module loads.
    FxTraceServiceStep(QStringLiteral("bind variables"));
    {
        const CFxIncrementalTimerHelper timer(CFxString("BindSystemVariables"));
        BindSystemVariables();
    }
    // So that every save of the run tells the SDK the name it writes to.
    FxTraceServiceStep(QStringLiteral("install database extensions"));
    InitDbExtensions();
    // The SDK's failed assertions go to the kernel's assertion handler.
    odSetAssertFunc(&FxAssertFailed);
    RegisterClassGroup(FxClassGroup::kCore);
    m_documentManager.AddReactor(&m_documentReactor);
    OdRxOverrule::setIsOverruling(true);
    OdRxOverrule::addOverrule(OdDbRasterImage::desc(), &m_rasterExplodeOverrule, true);
    RegisterClassGroup(FxClassGroup::kEditor);
    ReplaceSdkEditor();
    // Before the first variable notification, so that the start-up language reaches it.
    odedEditor()->addReactor(m_editorReactor.get());
    m_viewExtensions.InstallLayoutPaper();
    RegisterClassGroup(FxClassGroup::kViewExtensions);
    m_viewExtensions.InstallViews();
    // Qt 5 has no QHttp: the HTTP object of the services stays null, and its one
    // request to the local machine, whose answer nobody read, is not made.
    m_networkManager.reset();
    if (!LoadStartupModules(FxModuleBatch::kEarly))
        startupFailed = true;
    CFxApplication* app = GetFxApplication();
    // The script of the command line runs once, in the first drawing that is initialised.
    m_applications.SetStartupScriptSource([app]() {
        if (!app)
            return QString();
        CFxStartupSwitches& switches = app->GetStartupSwitches();
        const QString script = switches.GetScriptFile();
        switches.ClearScriptFile();
        return script;
    });
    if (app && app->GetStartupSwitches().HasScriptFile()) {
        m_applications.SetStartupScriptPending();
        // A batch takes no drawings from later starts while it runs (their hand-over cancels the
        // running command); the program it leaves open for the person does.
        m_applications.SetStartupScriptEnded([app] { app->initialize(false); });
    }
    m_profileManager.SetHostVariables(m_hostServices.get());
    // The add-on applications are read from the profile as it loads.
    m_profileManager.AddReactor(&m_applications);
    m_applications.SetDocumentManager(&m_documentManager);
    m_documentManager.AddReactor(&m_applications);
    // The main window's look follows the open drawings; an embedded drawing is saved to the file
    // that its container gave.
    m_documentManager.AddReactor(&m_ui);
    CFxUIContextImpl::SetOleServerSource([this] { return m_oleServer; });
    m_profileManager.Initialize(app ? app->GetStartupSwitches().GetProfileName() : QString());
    FxTraceServiceStep(QStringLiteral("network manager"));
    m_networkManager = std::make_unique<CFxNetworkAccessManagerImpl>();
    m_networkManager->ReadProxyConfig();
    // The variable notifications below need an editor of the SDK's class; another
    // one ends start-up here.
    const OdEditorImplPtr editor = SdkEditorImpl();
    CheckSystemLanguage();
    CFxSetVarValidator::CreateValidator();
    if (!LoadStartupModules(FxModuleBatch::kLate))
        startupFailed = true;
    CFxFileDialog::Create();
    CFxPlotMain::init();
    CFxPlPreviewEngine::SetPreviewDialog(&m_previewDialog);
    if (void (*registerApplication)() = GetFxAutomationHooks().registerApplication)
        registerApplication();
    if (void (*registerOleServer)() = GetFxAutomationHooks().registerOleServer)
        registerOleServer();
    RegisterClassGroup(FxClassGroup::kTransform);
    // The extension-API host's classes (the bag filer of object data chains).
    if (const auto& startup = GetFxExtApiServices().startup)
        startup();
    m_geomUtils = std::make_unique<CFxGeomUtilsImpl>();
    m_objectManager = std::make_unique<CFxObjectManager>();
    CFxObjectManager::SetObjectManager(m_objectManager.get());
    FxTraceServiceStep(QStringLiteral("register OdCrypt"));
    RegisterCryptService();
    if (startupFailed)
        ShowModuleFailure();
}

// The kernel's editor takes the SDK's place in the registry, with the reactors
// registered so far; the SDK's editor is kept to be put back at shutdown.
void CFxSystemServicesImpl::ReplaceSdkEditor() {
    FxTraceServiceStep(QStringLiteral("replace editor"));
    m_kernelEditor = CFxEditor::createObject();
    m_sdkEditor = odedEditor();
    m_kernelEditor->CopyFrom(m_sdkEditor.get());
    OdRxDictionary* registry = odrxSysRegistry();
    registry->putAt(OdString("OdEditor"), m_kernelEditor.get());
    registry->putAt(OdString("OdRxEvent"), m_kernelEditor.get());
}

void CFxSystemServicesImpl::RestoreSdkEditor() {
    if (m_kernelEditor.isNull() || m_sdkEditor.isNull())
        return;
    m_kernelEditor->CopyTo(m_sdkEditor.get());
    m_kernelEditor->Clear();
    m_kernelEditor.release();
    if (OdRxDictionary* registry = odrxSysRegistry()) {
        registry->putAt(OdString("OdEditor"), m_sdkEditor.get());
        registry->putAt(OdString("OdRxEvent"), m_sdkEditor.get());
    }
    m_sdkEditor.release();
}

void CFxSystemServicesImpl::FireVariableNotifications(const char* name, bool willChange) {
    OdEditorImplPtr editor = SdkEditorImpl();
    if (willChange)
        editor->fire_sysVarWillChange(nullptr, OdString(name));
    editor->fire_sysVarChanged(nullptr, OdString(name));
}

// A system language other than the one saved at the last shutdown resets the menu
// file and LANGUAGE; the notifications go out on every start.
void CFxSystemServicesImpl::CheckSystemLanguage() {
    const CFxPreferencesSystemImpl* system = m_profileManager.GetCurrentSystemPreferences();
    if (QLocale::system().language() != (system ? system->GetSavedSystemLanguage() : 0))
        GetFxStartupHooks().languageChanged();
    FireVariableNotifications("LANGUAGE", true);
}

void CFxSystemServicesImpl::ShowModuleFailure() {
    const QString text =
        QCoreApplication::translate("CFxSystemServicesImpl",
                                    "Failed to load modules. The application will close.") +
        QStringLiteral("\n") +
        QCoreApplication::translate("CFxSystemServicesImpl", "Please reinstall the application.");
    CFxMessageBox::critical(FxBox::ModuleFailure, QApplication::activeWindow(),
                            QCoreApplication::applicationName(), text, QMessageBox::Ok);
    Quit();
}

void CFxSystemServicesImpl::ShowStartupFailure(const OdError& error) {
    const QString text = QCoreApplication::translate("CFxSystemServicesImpl",
                                                     "Start-up failed: %1\nThe application will close.")
                             .arg(CFxString(error.description()).toQString());
    CFxMessageBox::critical(FxBox::StartupFailure, QApplication::activeWindow(),
                            QCoreApplication::applicationName(), text, QMessageBox::Ok);
    Quit();
}

void CFxSystemServicesImpl::Shutdown() {
    // Documents still open when there was no main window to close them.
    RunShutdownStep("close documents", [&] { m_documentManager.CloseAllDocuments(); });
    RunShutdownStep("document reactor", [&] {
        m_documentManager.RemoveReactor(&m_documentReactor);
        m_documentManager.RemoveReactor(&m_applications);
        m_documentManager.RemoveReactor(&m_ui);
        CFxUIContextImpl::SetOleServerSource(nullptr);
    });
    RunShutdownStep("command history", [] { ClearHistoryCommands(); });
    RunShutdownStep("geometry utilities", [&] { m_geomUtils.reset(); });
    RunShutdownStep("transform class", [] { UnregisterClassGroup(FxClassGroup::kTransform); });
    RunShutdownStep("extension API classes", [] {
        if (const auto& shutdown = GetFxExtApiServices().shutdown)
            shutdown();
    });
    RunShutdownStep("variable validator", [] { CFxSetVarValidator::DestroyValidator(); });
    RunShutdownStep("save system language", [&] {
        if (CFxPreferencesSystemImpl* system = m_profileManager.GetCurrentSystemPreferences())
            system->SetSavedSystemLanguage(static_cast<int>(QLocale::system().language()));
    });
    RunShutdownStep("plot", [] {
        CFxPlPreviewEngine::SetPreviewDialog(nullptr);
        CFxPlotMain::uninit();
    });
    // The last save of the profile still writes the add-on applications.
    RunShutdownStep("profiles", [&] {
        m_profileManager.Terminate();
        m_profileManager.RemoveReactor(&m_applications);
    });
    RunShutdownStep("macro integration", [] {
        if (void (*releaseVSTA)() = GetFxAutomationHooks().releaseVSTA)
            releaseVSTA();
    });
    RunShutdownStep("OLE server", [] {
        if (void (*revokeOleServer)() = GetFxAutomationHooks().revokeOleServer)
            revokeOleServer();
    });
    RunShutdownStep("automation", [] {
        if (void (*revokeApplication)() = GetFxAutomationHooks().revokeApplication)
            revokeApplication();
    });
    RunShutdownStep("editor reactor", [&] {
        if (OdEditor* editor = odedEditor())
            editor->removeReactor(m_editorReactor.get());
    });
    RunShutdownStep("restore editor", [&] { RestoreSdkEditor(); });
    RunShutdownStep("network manager", [&] {
        if (m_networkManager)
            m_networkManager->WriteProxyConfig();
        m_networkManager.reset();
    });
    RunShutdownStep("format libraries", [&] { m_io.UnloadLibraries(); });
    RunShutdownStep("command modules", [] { UnloadStartupModules(); });
    RunShutdownStep("file dialogs", [] { CFxFileDialog::Destroy(); });
    RunShutdownStep("remove view extensions", [&] { m_viewExtensions.RemoveViews(); });
    RunShutdownStep("view extensions", [] { UnregisterClassGroup(FxClassGroup::kViewExtensions); });
    RunShutdownStep("layout paper", [&] { m_viewExtensions.RemoveLayoutPaper(); });
    RunShutdownStep("editor classes", [] { UnregisterClassGroup(FxClassGroup::kEditor); });
    RunShutdownStep("raster overrule",
                    [&] { OdRxOverrule::removeOverrule(OdDbRasterImage::desc(), &m_rasterExplodeOverrule); });
    RunShutdownStep("object manager", [&] {
        CFxObjectManager::SetObjectManager(nullptr);
        m_objectManager.reset();
    });
    RunShutdownStep("core classes", [] { UnregisterClassGroup(FxClassGroup::kCore); });
    RunShutdownStep("host services", [&] { m_hostServices.release(); });
    RunShutdownStep("unregister OdCrypt", [] { UnregisterCryptService(); });
    RunShutdownStep("clear services", [] { SetFxSystemServices(nullptr); });
    RunShutdownStep("uninstall database extensions", [] { UninitDbExtensions(); });
}

void CFxSystemServicesImpl::OnMainWindowCreated() {
    dlg_initialize();
    // Dialog-definition files are found in the support folders too.
    dlg_set_file_finder([](const std::u16string& name) {
        CFxSystemServices* services = GetFxSystemServices();
        return services ? services->FindFile(CFxString(name), false, nullptr, 0).str() : std::u16string();
    });
    dlg_set_message_printer(
        [](const std::u16string& text) { CFxUserIO::WriteToCommandLine(CFxString(text)); });
    m_profileManager.ReservedB();
    CFxApplication* app = GetFxApplication();
    if (app && app->GetMainWindow()) {
        if (CFxDocumentWindowManager* windows = CFxDocumentWindowManager::FindIn(app->GetMainWindow()))
            windows->LoadWindowGeometry();
        // The customization is read first; its toolbars join the frame, then the saved layout and
        // geometry place them and the workspace chooses the shown ones.
        m_ui.Load();
        m_ui.PresetWorkspaceLook();
        m_ui.RebuildMenuBar();
        m_ui.CreateMainWindowToolbars(app->GetMainWindow());
        m_ui.RestoreMainWindowGeometry();
        m_ui.SyncToolbarsWithWorkspace();
        m_ui.InstallShortcuts(app->GetMainWindow());
    }
    for (const char* name : {"DYNASNAP", "OSMODE", "DYNMODE"})
        FireVariableNotifications(name, true);
    FireVariableNotifications("LOCKUI", false);
}

void CFxSystemServicesImpl::OnMainWindowClosing() {
    CFxApplication* app = GetFxApplication();
    if (CFxDocumentWindowManager* windows =
            app ? CFxDocumentWindowManager::FindIn(app->GetMainWindow()) : nullptr)
        windows->SaveWindowGeometry();
    m_documentManager.CloseAllDocuments();
    m_profileManager.ReservedC();
    if (app && app->GetMainWindow()) {
        m_ui.SaveMainWindowGeometry();
        // Its geometry, layout and palettes are taken: the window leaves the screen now rather than
        // stand unanswering while a large customization is written and unloaded.
        app->GetMainWindow()->hide();
    }
    // The user's customization and workspace files are written while the model still holds the
    // toolbars that the frame shows; unloading then takes those toolbars off the frame. Changes
    // that could not be written are lost to the next start: the run fails, as a failed save does.
    if (!m_ui.SaveCustomizationFiles())
        FxMarkRunFailed();
    m_ui.UnloadAll();
    dlg_uninitialize();
}

void CFxSystemServicesImpl::LoadStartupApplications() {
    m_applications.LoadStartupApplications();
}

void CFxSystemServicesImpl::UnloadApplications() {
    m_applications.UnloadAllApplications();
}

void CFxSystemServicesImpl::SetTempFolder(const CFxString& folder) {
    ReleaseTempPlaceholder();
    const QString base = QDir::cleanPath(QDir::toNativeSeparators(folder.toQString()));
    m_tempPlaceholder = std::make_unique<QFile>();
    // Made under a fresh name by the one maker of the program's own files; a folder that cannot
    // take the file leaves no placeholder, and nothing is reported.
    std::string made;
    const int fd =
        FxMakeNamedFile(FxNamedFileKind::kTempPlaceholder, FxRandomNames(FxLocalName(base), ".tmp"), made);
    if (fd < 0)
        return;
    ::close(fd);
    // Held open by its name (a file opened on a descriptor has none), which is this run's file.
    m_tempPlaceholder->setFileName(QFile::decodeName(made.c_str()));
    m_tempPlaceholder->open(QIODevice::ReadWrite);
}

void CFxSystemServicesImpl::ReleaseTempPlaceholder() {
    if (!m_tempPlaceholder)
        return;
    const QString name = m_tempPlaceholder->fileName();
    m_tempPlaceholder->close();
    if (!name.isEmpty())
        FxRemoveOwnFile(name);
    m_tempPlaceholder.reset();
}

void CFxSystemServicesImpl::Quit() {
    QCoreApplication::quit();
    m_quitting = true;
}

bool CFxSystemServicesImpl::IsQuitting() {
    return m_quitting;
}

CFxString CFxSystemServicesImpl::GetProductVersion() {
    return CFxProductVersion::Format(CFxProductVersion::BuildVersionText());
}

CFxString CFxSystemServicesImpl::FindFile(const CFxString& name, bool reportMissing, OdDbDatabase* database,
                                          int hint) {
    return m_fileSearch.FindFile(name, reportMissing && m_reportMissingFiles, database, hint);
}

int CFxSystemServicesImpl::MessageBox(const CFxString& text, const CFxString& caption, int flags) {
    return CFxMessageServices::MessageBox(text, caption, flags);
}

OdResBufPtr CFxSystemServicesImpl::RunMacro(const CFxString& text, const CFxExpressionParserData* options) {
    return CFxMessageServices::RunMacro(text, options);
}

void CFxSystemServicesImpl::PostCommandChain(OdResBufPtr chain) {
    CFxMessageServices::PostCommandChain(chain);
}

OdResBufPtr CFxSystemServicesImpl::DequeueCommand() {
    CFxApplication* app = GetFxApplication();
    return app ? app->DequeueCommand() : OdResBufPtr();
}

void CFxSystemServicesImpl::PostCommandV(int firstType, ...) {
    va_list args;
    va_start(args, firstType);
    CFxMessageServices::PostCommandVa(firstType, args);
    va_end(args);
}

OdResBufPtr CFxSystemServicesImpl::RunCommandChain(const CFxExpressionParserData* options,
                                                   OdResBufPtr chain) {
    return CFxMessageServices::RunCommandChain(options, chain);
}

OdResBufPtr CFxSystemServicesImpl::RunCommandV(const CFxExpressionParserData* options, ...) {
    va_list args;
    va_start(args, options);
    const int firstType = va_arg(args, int);
    OdResBufPtr result = CFxMessageServices::RunCommandVa(options, firstType, args);
    va_end(args);
    return result;
}

void CFxSystemServicesImpl::PrintMessage(int, const CFxString& text) {
    PrintLine(text, nullptr);
}

void CFxSystemServicesImpl::Print(const CFxString& text, CFxDocument* document) {
    CFxMessageServices::Print(text, document);
}

void CFxSystemServicesImpl::PrintLine(const CFxString& text, CFxDocument* document) {
    CFxMessageServices::PrintLine(text, document);
}

void CFxSystemServicesImpl::PrintWithPrompt(const CFxString& text, CFxDocument* document) {
    CFxMessageServices::PrintWithPrompt(text, document);
}

void CFxSystemServicesImpl::WriteToCommandWindow(const CFxString& text, CFxDocument* document) {
    CFxMessageServices::WriteToCommandWindow(text, document);
}

void CFxSystemServicesImpl::WriteLineToCommandWindow(const CFxString& text, CFxDocument* document) {
    CFxMessageServices::WriteLineToCommandWindow(text, document);
}

CFxMainFrame* CFxSystemServicesImpl::GetMainFrame() {
    CFxApplication* app = GetFxApplication();
    return app ? app->GetMainWindow() : nullptr;
}

bool CFxSystemServicesImpl::PollUserBreak() {
    return CFxMessageServices::PollUserBreak();
}

CZuDUDIDImpl* CFxSystemServicesImpl::GetMFCUIModule() {
    return m_mfcBridge;
}

CDaVIRIModule* CFxSystemServicesImpl::GetLISPModule() {
    return m_lisp;
}

int CFxSystemServicesImpl::QueryExtendedApi() {
    if (m_extendedApi)
        m_extendedApi->GetApi();
    return 0;
}

void CFxSystemServicesImpl::SetAuxFlag(bool flag) {
    m_auxFlag = flag;
}

bool CFxSystemServicesImpl::GetAuxFlag() {
    return m_auxFlag;
}

OdCodePageId CFxSystemServicesImpl::GetSystemCodePage() {
    return m_codePage;
}

void CFxSystemServicesImpl::SetSystemCodePage(OdCodePageId codePage) {
    m_codePage = codePage;
}

void* CFxSystemServicesImpl::GetPointFilterService() {
    return nullptr;
}

// Operations that the system-services work fills in; neutral answers until then.

bool CFxSystemServicesImpl::GetPassword(const CFxString& drawingName, bool, OdString& password) {
    return CFxInteractionServices::GetPassword(drawingName, password);
}

bool CFxSystemServicesImpl::CheckFileAccess(const CFxString& path) {
    return m_fileSearch.CheckFileAccess(path);
}

CFxDocumentManager* CFxSystemServicesImpl::GetDocumentManager() {
    return &m_documentManager;
}

CFxHostAppServicesImpl* CFxSystemServicesImpl::GetHostAppServices() {
    return m_hostServices.get();
}

OdRxSystemServices* CFxSystemServicesImpl::GetOdaSystemServices() {
    return &m_sdkServices;
}

OdSmartPtr<CFxVectorizeDevice> CFxSystemServicesImpl::CreateBitmapDevice() {
    return CFxGraphicsServices::CreateBitmapDevice();
}

OdSmartPtr<CFxVectorizeDevice> CFxSystemServicesImpl::CreateGLDevice(bool usePixelBuffer, QGLWidget* widget) {
    return CFxGraphicsServices::CreateGLDevice(usePixelBuffer, widget);
}

OdSmartPtr<OdRxObject> CFxSystemServicesImpl::GetRasterServices() {
    return CFxGraphicsServices::GetRasterServices();
}

OdArray<CFxString> CFxSystemServicesImpl::GetFontNames(int kind) {
    const std::vector<CFxString> fontFolders = m_folders.GetProfileFolders().GetFontsPaths();
    return CFxFontNames::List(kind, fontFolders, CFxTTFDatabase::instance());
}

CFxProfileManager* CFxSystemServicesImpl::GetProfileManager() {
    return &m_profileManager;
}

CFxIO* CFxSystemServicesImpl::GetIO() {
    return &m_io;
}

OdDbHostAppServices* CFxSystemServicesImpl::GetDbHostAppServices() {
    return m_hostServices.get();
}

CFxApplications* CFxSystemServicesImpl::GetApplications() {
    return &m_applications;
}

CFxVSTA* CFxSystemServicesImpl::GetVSTA() {
    CFxVSTA* (*getVSTA)() = GetFxAutomationHooks().getVSTA;
    return getVSTA ? getVSTA() : nullptr;
}

IDispatch* CFxSystemServicesImpl::GetApplicationDispatch() {
    IDispatch* (*dispatch)() = GetFxAutomationHooks().applicationDispatch;
    return dispatch ? dispatch() : nullptr;
}

int CFxSystemServicesImpl::GetFileNames(CFxUserIO::_FileNameRetVal* retVal, std::vector<CFxString>* result,
                                        HWND parent, CFxUserIO::_FileNameType type, const CFxString& s1,
                                        const CFxString& s2, const CFxString& s3, const CFxString& s4,
                                        int* index, CFxString* extra, CFxUserIO::_FileNameFlags flags,
                                        OdCodePageId** codePage) {
    if (!result)
        return -5001;
    return CFxFileDialog::GetFileNames(retVal, result, parent, type, s1, s2, s3, s4, index, extra, flags,
                                       codePage);
}

int CFxSystemServicesImpl::GetFileName(CFxUserIO::_FileNameRetVal* retVal, CFxString* result, HWND parent,
                                       CFxUserIO::_FileNameType type, const CFxString& s1,
                                       const CFxString& s2, const CFxString& s3, const CFxString& s4,
                                       int* index, CFxString* extra, CFxUserIO::_FileNameFlags flags,
                                       OdCodePageId** codePage) {
    if (!result)
        return -5001;
    *result = CFxString();
    return CFxFileDialog::GetFileName(retVal, result, parent, type, s1, s2, s3, s4, index, extra, flags,
                                      codePage);
}

CFxUI* CFxSystemServicesImpl::GetUI() {
    return &m_ui;
}

void CFxSystemServicesImpl::OpenHelp(const CFxString&) {}

QHttp* CFxSystemServicesImpl::GetHttp() {
    return nullptr;
}

CFxNetworkAccessManager* CFxSystemServicesImpl::GetNetworkAccessManager() {
    return m_networkManager.get();
}

OdSmartPtr<CFxGeometryClipper> CFxSystemServicesImpl::CreateGeometryClipper() {
    return CFxGeometryClipperImpl::createObject();
}

void CFxSystemServicesImpl::GetLastOpenFolder(CFxString& folder) {
    folder = m_folders.GetFolder(CFxRememberedFolders::kOpen);
}

void CFxSystemServicesImpl::GetLastAttachFolder(CFxString& folder) {
    folder = m_folders.GetFolder(CFxRememberedFolders::kAttach);
}

void CFxSystemServicesImpl::GetLastInsertFolder(CFxString& folder) {
    folder = m_folders.GetFolder(CFxRememberedFolders::kInsert);
}

void CFxSystemServicesImpl::GetLastShapeFolder(CFxString& folder) {
    folder = m_folders.GetFolder(CFxRememberedFolders::kShape);
}

void CFxSystemServicesImpl::GetLastScriptFolder(CFxString& folder) {
    folder = m_folders.GetFolder(CFxRememberedFolders::kScript);
}

void CFxSystemServicesImpl::GetLastLispFolder(CFxString& folder) {
    folder = m_folders.GetFolder(CFxRememberedFolders::kLisp);
}

void CFxSystemServicesImpl::SetLastOpenFolder(const CFxString& filePath) {
    m_folders.SetFolder(CFxRememberedFolders::kOpen, filePath);
}

void CFxSystemServicesImpl::SetLastAttachFolder(const CFxString& filePath) {
    m_folders.SetFolder(CFxRememberedFolders::kAttach, filePath);
}

void CFxSystemServicesImpl::SetLastInsertFolder(const CFxString& filePath) {
    m_folders.SetFolder(CFxRememberedFolders::kInsert, filePath);
}

void CFxSystemServicesImpl::SetLastShapeFolder(const CFxString& filePath) {
    m_folders.SetFolder(CFxRememberedFolders::kShape, filePath);
}

void CFxSystemServicesImpl::SetLastScriptFolder(const CFxString& filePath) {
    m_folders.SetFolder(CFxRememberedFolders::kScript, filePath);
}

void CFxSystemServicesImpl::SetLastLispFolder(const CFxString& filePath) {
    m_folders.SetFolder(CFxRememberedFolders::kLisp, filePath);
}

void CFxSystemServicesImpl::GetDefaultSaveFolder(CFxString& folder, CFxFileData* fileData) {
    folder = m_folders.GetDefaultSaveFolder(fileData);
}

void CFxSystemServicesImpl::SetLastSaveFile(const CFxString& filePath) {
    m_folders.SetLastSaveFile(filePath);
}

CFxObjectManager* CFxSystemServicesImpl::GetObjectManager() {
    return m_objectManager.get();
}

// The filer comes from the extension-API host, which registers the class
// "CFxBagFilerImpl"; without it there is none to make.
OdSmartPtr<CFxBagFiler> CFxSystemServicesImpl::CreateBagFiler(OdDbDatabase* database, int version,
                                                              kvt_resbufW* chain,
                                                              bool includesDefaultValues) {
    OdRxClass* cls = odrxFindClass(OdString("CFxBagFilerImpl"));
    OdSmartPtr<CFxBagFiler> filer = cls ? CFxBagFiler::cast(cls->create()) : OdSmartPtr<CFxBagFiler>();
    if (!filer)
        throw OdError(eNotInitializedYet);
    filer->Init(database, version, chain);
    filer->SetIncludesDefaultValues(includesDefaultValues);
    return filer;
}

bool CFxSystemServicesImpl::ActivateOleItem(const OdDbObjectId& id) {
    CFxMainFrame* frame = GetMainFrame();
    return CFxInteractionServices::ActivateOleItem(id, frame ? frame->GetMainWindow() : nullptr);
}

bool CFxSystemServicesImpl::CopySelectionToClipboard(QMimeData* mimeData, OdSmartPtr<CFxDatabase> database,
                                                     std::int32_t first, std::int32_t second) {
    return CFxInteractionServices::CopySelectionToClipboard(m_oleServer, mimeData, database, first, second);
}

CFxGeomUtils* CFxSystemServicesImpl::GetGeomUtils() {
    return m_geomUtils.get();
}

int CFxSystemServicesImpl::GetModelerType() {
    return CFxGraphicsServices::GetModelerType();
}

bool CFxSystemServicesImpl::GetProductVersionNumbers(int* major, int* minor, int* build) {
    return CFxProductVersion::GetNumbers(CFxProductVersion::BuildVersionText(), major, minor, build);
}

CFxString CFxSystemServicesImpl::GetOpenFilterExtension() {
    return m_folders.GetOpenFilterExtension();
}

void CFxSystemServicesImpl::DisableUserInterface(bool disable, bool includeCommandWindow) {
    CFxMainFrame* frame = GetMainFrame();
    m_uiLock.Disable(frame ? frame->GetMainWindow() : nullptr, disable, includeCommandWindow);
}

void CFxSystemServicesImpl::ShowPropertiesWindow(bool) {}

CFxApplicationsImpl* CFxSystemServicesImpl::GetApplicationsImpl() {
    return &m_applications;
}

// Opens the object of an OLE frame in its server application, for the command modules, which
// reach the program only through plain entry points. False when the id names no OLE frame.
extern "C" bool FxModuleActivateOleItem(const OdDbObjectId& id) {
    CFxSystemServices* services = GetFxSystemServices();
    try {
        return services && services->ActivateOleItem(id);
    } catch (const OdError&) {
        return false;
    }
}
