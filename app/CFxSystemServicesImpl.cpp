#include "CFxSystemServicesImpl.h"

#include "CFxApplication.h"
#include "CFxBagFiler.h"
#include "CFxExtendedApiModule.h"
#include "CFxGeometryClipper.h"
#include "CFxMainWindowImpl.h"
#include "CFxMessageBox.h"
#include "CFxMessageServices.h"
#include "CFxVectorizeDevice.h"
#include "FxStartupHooks.h"

#include "OdError.h"
#include "OdRxInit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>

CFxSystemServicesImpl::CFxSystemServicesImpl() = default;

CFxSystemServicesImpl::~CFxSystemServicesImpl() = default;

void CFxSystemServicesImpl::Initialize(CFxExtendedApiModule* extendedApi, CZuDUDIDImpl* mfcBridge,
                                       CDaVIRIModule* lisp) {
    m_extendedApi = extendedApi;
    m_mfcBridge = mfcBridge;
    m_lisp = lisp;
    if (m_initCount == 0) {
        try {
            SetFxSystemServices(this);
            odInitialize(&m_sdkServices);
            odgsInitialize();
            Startup();
        } catch (const OdError&) {
            // Dropped: the steps after the failing one are skipped.
        }
    }
    ++m_initCount;
}

void CFxSystemServicesImpl::Uninitialize() {
    if (m_initCount == 0 || --m_initCount != 0)
        return;
    Shutdown();
    if (CFxApplication* app = GetFxApplication())
        app->SetTranslators({});
    if (odgsIsInitialized())
        odgsUninitialize();
    if (odIsInitialized())
        odUninitialize();
    SetFxSystemServices(nullptr);
}

void CFxSystemServicesImpl::Startup() {
    const bool modulesLoaded = GetFxStartupHooks().loadModules();
    CFxApplication* app = GetFxApplication();
    m_profileManager.Initialize(app ? app->GetStartupSwitches().GetProfileName() : QString());
    if (!modulesLoaded) {
        const QString text =
            QCoreApplication::translate("CFxSystemServicesImpl",
                                        "Failed to load modules. The application will close.") +
            QStringLiteral("\n") +
            QCoreApplication::translate("CFxSystemServicesImpl", "Please reinstall the application.");
        CFxMessageBox::critical(QApplication::activeWindow(), QCoreApplication::applicationName(), text,
                                QMessageBox::Ok);
        Quit();
    }
}

void CFxSystemServicesImpl::Shutdown() {
    m_documentManager.CloseAllDocuments();
    m_profileManager.Terminate();
}

void CFxSystemServicesImpl::OnMainWindowCreated() {
    CFxApplication* app = GetFxApplication();
    if (app && app->GetMainWindow())
        m_ui.RestoreMainWindowGeometry(app->GetMainWindow());
}

void CFxSystemServicesImpl::OnMainWindowClosing() {
    CFxApplication* app = GetFxApplication();
    if (app && app->GetMainWindow())
        m_ui.SaveMainWindowGeometry(app->GetMainWindow());
}

void CFxSystemServicesImpl::LoadStartupApplications() {}

void CFxSystemServicesImpl::UnloadApplications() {}

void CFxSystemServicesImpl::Quit() {
    QCoreApplication::quit();
    m_quitting = true;
}

bool CFxSystemServicesImpl::IsQuitting() {
    return m_quitting;
}

CFxString CFxSystemServicesImpl::GetProductVersion() {
    return QCoreApplication::applicationVersion();
}

CFxString CFxSystemServicesImpl::FindFile(const CFxString& name, bool reportMissing, OdDbDatabase* database,
                                          int hint) {
    return m_fileSearch.FindFile(name, reportMissing, database, hint);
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

void CFxSystemServicesImpl::PostCommandV(int firstType, ...) {
    va_list args;
    va_start(args, firstType);
    CFxMessageServices::PostCommandVa(firstType, args);
    va_end(args);
}

OdResBufPtr CFxSystemServicesImpl::RunCommandChain(const CFxExpressionParserData* options, OdResBufPtr chain) {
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

bool CFxSystemServicesImpl::GetPassword(const CFxString&, bool, OdString&) {
    return false;
}

bool CFxSystemServicesImpl::CheckFileAccess(const CFxString& path) {
    return m_fileSearch.CheckFileAccess(path);
}

CFxDocumentManager* CFxSystemServicesImpl::GetDocumentManager() {
    return nullptr;
}

CFxHostAppServicesImpl* CFxSystemServicesImpl::GetHostAppServices() {
    return nullptr;
}

OdRxSystemServices* CFxSystemServicesImpl::GetOdaSystemServices() {
    return &m_sdkServices;
}

OdSmartPtr<CFxVectorizeDevice> CFxSystemServicesImpl::CreateBitmapDevice() {
    return {};
}

OdSmartPtr<CFxVectorizeDevice> CFxSystemServicesImpl::CreateGLDevice(bool, QGLWidget*) {
    return {};
}

OdSmartPtr<OdRxObject> CFxSystemServicesImpl::GetRasterServices() {
    return {};
}

OdArray<CFxString> CFxSystemServicesImpl::GetFontNames(int) {
    return {};
}

CFxProfileManager* CFxSystemServicesImpl::GetProfileManager() {
    return nullptr;
}

CFxIO* CFxSystemServicesImpl::GetIO() {
    return nullptr;
}

CFxApplications* CFxSystemServicesImpl::GetApplications() {
    return nullptr;
}

CFxVSTA* CFxSystemServicesImpl::GetVSTA() {
    return nullptr;
}

IDispatch* CFxSystemServicesImpl::GetApplicationDispatch() {
    return nullptr;
}

int CFxSystemServicesImpl::GetFileNames(CFxUserIO::_FileNameRetVal*, std::vector<CFxString>*, HWND,
                                        CFxUserIO::_FileNameType, const CFxString&, const CFxString&,
                                        const CFxString&, const CFxString&, int*, CFxString*,
                                        CFxUserIO::_FileNameFlags, OdCodePageId**) {
    return 0;
}

int CFxSystemServicesImpl::GetFileName(CFxUserIO::_FileNameRetVal*, CFxString*, HWND,
                                       CFxUserIO::_FileNameType, const CFxString&, const CFxString&,
                                       const CFxString&, const CFxString&, int*, CFxString*,
                                       CFxUserIO::_FileNameFlags, OdCodePageId**) {
    return 0;
}

CFxUI* CFxSystemServicesImpl::GetUI() {
    return nullptr;
}

void CFxSystemServicesImpl::OpenHelp(const CFxString&) {}

QHttp* CFxSystemServicesImpl::GetHttp() {
    return nullptr;
}

CFxNetworkAccessManager* CFxSystemServicesImpl::GetNetworkAccessManager() {
    return nullptr;
}

OdSmartPtr<CFxGeometryClipper> CFxSystemServicesImpl::CreateGeometryClipper() {
    return {};
}

void CFxSystemServicesImpl::GetLastOpenFolder(CFxString&) {}

void CFxSystemServicesImpl::GetLastAttachFolder(CFxString&) {}

void CFxSystemServicesImpl::GetLastInsertFolder(CFxString&) {}

void CFxSystemServicesImpl::GetLastShapeFolder(CFxString&) {}

void CFxSystemServicesImpl::GetLastScriptFolder(CFxString&) {}

void CFxSystemServicesImpl::GetLastLispFolder(CFxString&) {}

void CFxSystemServicesImpl::SetLastOpenFolder(const CFxString&) {}

void CFxSystemServicesImpl::SetLastAttachFolder(const CFxString&) {}

void CFxSystemServicesImpl::SetLastInsertFolder(const CFxString&) {}

void CFxSystemServicesImpl::SetLastShapeFolder(const CFxString&) {}

void CFxSystemServicesImpl::SetLastScriptFolder(const CFxString&) {}

void CFxSystemServicesImpl::SetLastLispFolder(const CFxString&) {}

void CFxSystemServicesImpl::GetDefaultSaveFolder(CFxString&, CFxFileData*) {}

void CFxSystemServicesImpl::SetLastSaveFile(const CFxString&) {}

CFxObjectManager* CFxSystemServicesImpl::GetObjectManager() {
    return nullptr;
}

OdSmartPtr<CFxBagFiler> CFxSystemServicesImpl::CreateBagFiler(OdDbDatabase*, int, OdResBufPtr, bool) {
    return {};
}

bool CFxSystemServicesImpl::ActivateOleItem(const OdDbObjectId&) {
    return false;
}

bool CFxSystemServicesImpl::CopySelectionToClipboard(QMimeData*, OdSmartPtr<CFxDatabase>, std::int32_t,
                                                     std::int32_t) {
    return false;
}

CFxGeomUtils* CFxSystemServicesImpl::GetGeomUtils() {
    return nullptr;
}

int CFxSystemServicesImpl::GetModelerType() {
    return 0;
}

bool CFxSystemServicesImpl::GetProductVersionNumbers(int*, int*, int*) {
    return false;
}

CFxString CFxSystemServicesImpl::GetOpenFilterExtension() {
    return {};
}

void CFxSystemServicesImpl::DisableUserInterface(bool, bool) {}

void CFxSystemServicesImpl::ShowPropertiesWindow(bool) {}

CFxApplicationsImpl* CFxSystemServicesImpl::GetApplicationsImpl() {
    return nullptr;
}
