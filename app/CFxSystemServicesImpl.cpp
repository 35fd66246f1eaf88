#include "CFxSystemServicesImpl.h"

#include "CFxApplication.h"
#include "CFxBagFiler.h"
#include "CFxExtendedApiModule.h"
#include "CFxFontNames.h"
#include "CFxGraphicsServices.h"
#include "CFxInteractionServices.h"
#include "CFxGeometryClipper.h"
#include "CFxMainWindowImpl.h"
#include "CFxMessageBox.h"
#include "CFxMessageServices.h"
#include "CFxProductVersion.h"
#include "CFxTTFDatabase.h"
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
    return CFxProductVersion::Format(CFxProductVersion::BuildVersionText());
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

bool CFxSystemServicesImpl::GetPassword(const CFxString& drawingName, bool, OdString& password) {
    return CFxInteractionServices::GetPassword(drawingName, password);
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
    return nullptr;
}

OdSmartPtr<CFxBagFiler> CFxSystemServicesImpl::CreateBagFiler(OdDbDatabase*, int, OdResBufPtr, bool) {
    return {};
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
    return nullptr;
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
    return nullptr;
}
