// The program's system-services object: the hub through which every subsystem
// reaches the program-wide services, and the owner of the document, profile and
// UI managers and of the start-up and shutdown stages. Operations whose service
// belongs to a subsystem that is not there yet answer neutrally (null, false, empty).
#pragma once

#include "CODASystemServices.h"
#include "CFxEditor.h"
#include "CFxEditorReactorImpl.h"
#include "CFxIOImpl.h"
#include "CFxObjectManager.h"
#include "CFxPreviewDialogImp.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxHostServicesFolderSources.h"
#include "CFxRasterImageExplodeOverrule.h"
#include "CFxViewExtensions.h"
#include "CFxApplicationsImpl.h"
#include "CFxDocumentManagerImpl.h"
#include "CFxDocumentManagerReactorImpl.h"
#include "CFxProfileManagerImpl.h"
#include "CFxRememberedFolders.h"
#include "CFxSupportFileSearch.h"
#include "CFxSystemServices.h"
#include "CFxUIImpl.h"
#include "CFxUserInterfaceLock.h"

#include "OdRxObjectImpl.h"

#include <memory>

class CFxExtendedApiModule;
class CFxNetworkAccessManagerImpl;
class CFxOleServer;
class QFile;

class CFxSystemServicesImpl : public CFxSystemServices {
public:
    CFxSystemServicesImpl();
    ~CFxSystemServicesImpl() override;
    CFxSystemServicesImpl(const CFxSystemServicesImpl&) = delete;
    CFxSystemServicesImpl& operator=(const CFxSystemServicesImpl&) = delete;

    bool GetPassword(const CFxString& drawingName, bool isXref, OdString& password) override;
    void PrintMessage(int unused, const CFxString& text) override;
    CFxString FindFile(const CFxString& name, bool reportMissing, OdDbDatabase* database, int hint) override;
    bool CheckFileAccess(const CFxString& path) override;
    void Print(const CFxString& text, CFxDocument* document) override;
    void PrintLine(const CFxString& text, CFxDocument* document) override;
    void PrintWithPrompt(const CFxString& text, CFxDocument* document) override;
    CFxMainFrame* GetMainFrame() override;
    int MessageBox(const CFxString& text, const CFxString& caption, int flags) override;
    CFxDocumentManager* GetDocumentManager() override;
    CFxHostAppServicesImpl* GetHostAppServices() override;
    OdRxSystemServices* GetOdaSystemServices() override;
    OdResBufPtr RunCommandChain(const CFxExpressionParserData* options, OdResBufPtr chain) override;
    OdResBufPtr RunCommandV(const CFxExpressionParserData* options, ...) override;
    OdResBufPtr RunMacro(const CFxString& text, const CFxExpressionParserData* options) override;
    void PostCommandV(int firstType, ...) override;
    void PostCommandChain(OdResBufPtr chain) override;
    OdResBufPtr DequeueCommand() override;
    OdSmartPtr<CFxVectorizeDevice> CreateBitmapDevice() override;
    OdSmartPtr<CFxVectorizeDevice> CreateGLDevice(bool usePixelBuffer, QGLWidget* widget) override;
    OdSmartPtr<OdRxObject> GetRasterServices() override;
    OdArray<CFxString> GetFontNames(int kind) override;
    CFxProfileManager* GetProfileManager() override;
    CFxIO* GetIO() override;
    OdDbHostAppServices* GetDbHostAppServices() override;
    CFxApplications* GetApplications() override;
    CFxVSTA* GetVSTA() override;
    IDispatch* GetApplicationDispatch() override;
    int GetFileNames(CFxUserIO::_FileNameRetVal* retVal, std::vector<CFxString>* result, HWND parent,
                     CFxUserIO::_FileNameType type, const CFxString& s1, const CFxString& s2,
                     const CFxString& s3, const CFxString& s4, int* index, CFxString* extra,
                     CFxUserIO::_FileNameFlags flags, OdCodePageId** codePage) override;
    int GetFileName(CFxUserIO::_FileNameRetVal* retVal, CFxString* result, HWND parent,
                    CFxUserIO::_FileNameType type, const CFxString& s1, const CFxString& s2,
                    const CFxString& s3, const CFxString& s4, int* index, CFxString* extra,
                    CFxUserIO::_FileNameFlags flags, OdCodePageId** codePage) override;
    CFxUI* GetUI() override;
    void OpenHelp(const CFxString& topic) override;
    void Quit() override;
    bool IsQuitting() override;
    QHttp* GetHttp() override;
    CFxNetworkAccessManager* GetNetworkAccessManager() override;
    OdSmartPtr<CFxGeometryClipper> CreateGeometryClipper() override;
    void GetLastOpenFolder(CFxString& folder) override;
    void GetLastAttachFolder(CFxString& folder) override;
    void GetLastInsertFolder(CFxString& folder) override;
    void GetLastShapeFolder(CFxString& folder) override;
    void GetLastScriptFolder(CFxString& folder) override;
    void GetLastLispFolder(CFxString& folder) override;
    void SetLastOpenFolder(const CFxString& filePath) override;
    void SetLastAttachFolder(const CFxString& filePath) override;
    void SetLastInsertFolder(const CFxString& filePath) override;
    void SetLastShapeFolder(const CFxString& filePath) override;
    void SetLastScriptFolder(const CFxString& filePath) override;
    void SetLastLispFolder(const CFxString& filePath) override;
    void GetDefaultSaveFolder(CFxString& folder, CFxFileData* fileData) override;
    void SetLastSaveFile(const CFxString& filePath) override;
    CFxObjectManager* GetObjectManager() override;
    OdSmartPtr<CFxBagFiler> CreateBagFiler(OdDbDatabase* database, int version, kvt_resbufW* chain,
                                           bool includesDefaultValues) override;
    bool PollUserBreak() override;
    void SetReportMissingFiles(bool report) override { m_reportMissingFiles = report; }
    void* GetPointFilterService() override;
    OdCodePageId GetSystemCodePage() override;
    void SetSystemCodePage(OdCodePageId codePage) override;
    bool ActivateOleItem(const OdDbObjectId& id) override;
    bool CopySelectionToClipboard(QMimeData* mimeData, OdSmartPtr<CFxDatabase> database, std::int32_t first,
                                  std::int32_t second) override;
    CFxGeomUtils* GetGeomUtils() override;
    int GetModelerType() override;
    CFxString GetProductVersion() override;
    bool GetProductVersionNumbers(int* major, int* minor, int* build) override;
    CFxString GetOpenFilterExtension() override;
    void DisableUserInterface(bool disable, bool includeCommandWindow) override;
    void SetAuxFlag(bool flag) override;
    bool GetAuxFlag() override;
    void ShowPropertiesWindow(bool show) override;
    int QueryExtendedApi() override;
    CZuDUDIDImpl* GetMFCUIModule() override;
    CDaVIRIModule* GetLISPModule() override;
    CFxApplicationsImpl* GetApplicationsImpl() override;
    void Startup() override;
    void Shutdown() override;
    void OnMainWindowCreated() override;
    void OnMainWindowClosing() override;
    void LoadStartupApplications() override;
    void UnloadApplications() override;

    // First start-up stage: registers the services with the kernel, brings up the
    // SDK, its graphics system and the render library and runs `Startup`. Nested
    // calls only count. An SDK error on the way is dropped: the steps after it are
    // skipped and the count still rises.
    void Initialize(CFxExtendedApiModule* extendedApi, CZuDUDIDImpl* mfcBridge, CDaVIRIModule* lisp);
    // Last shutdown stage: the call that brings the count back to 0 runs
    // `Shutdown` and takes the render library and the SDK down.
    void Uninitialize();
    int GetInitializationCount() const { return m_initCount; }
    // Offers each open drawing a save under a recovery name before the process ends abnormally;
    // runs once per process (CFxCrashRecovery).
    void CrashRecoverySave();

    // The editor that stands in for the SDK's own while the program runs; null
    // before `Startup` and after `Shutdown`.
    OdSmartPtr<CFxEditor> GetFxEditor() const { return m_kernelEditor; }
    // The program's one editor reactor: it lives with the services and hears the editor's events
    // from `Startup` to `Shutdown`.
    CFxEditorReactorImpl* GetEditorReactor() const { return m_editorReactor.get(); }
    // Keeps one open placeholder file ("<six letters>.tmp", made by the one maker of the program's
    // own files) in the folder, in place of the previous one; it is removed with the services.
    void SetTempFolder(const CFxString& folder);
    const QFile* GetTempPlaceholder() const { return m_tempPlaceholder.get(); }
    // Closes and removes the placeholder file.
    void ReleaseTempPlaceholder();

    CFxDocumentManagerImpl& GetDocumentManagerImpl() { return m_documentManager; }
    CFxProfileManagerImpl& GetProfileManagerImpl() { return m_profileManager; }
    CFxUIImpl& GetUIImpl() { return m_ui; }
    CFxExtendedApiModule* GetExtendedApiModule() const { return m_extendedApi; }
    CODASystemServices& GetOdaSystemServicesImpl() { return m_sdkServices; }
    // The support-file search behind FindFile and CheckFileAccess, with the find-file cache.
    CFxSupportFileSearch& GetSupportFileSearch() { return m_fileSearch; }
    void EnableFindFileCache(bool enable) { m_fileSearch.EnableFindFileCache(enable); }
    bool IsFindFileCacheEnabled() const { return m_fileSearch.IsFindFileCacheEnabled(); }

    // The remembered folders with their sources; the user-interface lock with its toolbar and tab sources.
    CFxRememberedFolders& GetRememberedFolders() { return m_folders; }
    CFxUserInterfaceLock& GetUserInterfaceLock() { return m_uiLock; }
    // The OLE server registered by the automation layer (not owned); null when none.
    void SetOleServer(CFxOleServer* server) { m_oleServer = server; }
    CFxOleServer* GetOleServer() const override { return m_oleServer; }

    // Command-window writers of the user-input code and the command parser: they
    // never suppress output.
    void WriteToCommandWindow(const CFxString& text, CFxDocument* document);
    void WriteLineToCommandWindow(const CFxString& text, CFxDocument* document);

private:
    void ReplaceSdkEditor();
    void RestoreSdkEditor();
    void FireVariableNotifications(const char* name, bool willChange);
    void CheckSystemLanguage();
    void ShowModuleFailure();
    // Reports an SDK error that ended start-up early, then quits.
    void ShowStartupFailure(const OdError& error);

    unsigned short m_initCount = 0;
    // The drawing SDK's system services; embedded, so counting never frees them.
    OdStaticRxObject<CODASystemServices> m_sdkServices;
    CFxDocumentManagerImpl m_documentManager;
    // Registered with the document manager from start-up to shutdown.
    OdStaticRxObject<CFxDocumentManagerReactorImpl> m_documentReactor;
    CFxProfileManagerImpl m_profileManager;
    CFxApplicationsImpl m_applications;
    OdSmartPtr<CFxEditor> m_kernelEditor;
    OdEditorPtr m_sdkEditor;
    CFxEditorReactorImplPtr m_editorReactor;
    CFxUIImpl m_ui;
    CFxExtendedApiModule* m_extendedApi = nullptr;
    CZuDUDIDImpl* m_mfcBridge = nullptr;
    CDaVIRIModule* m_lisp = nullptr;
    std::unique_ptr<CFxNetworkAccessManagerImpl> m_networkManager;
    bool m_quitting = false;
    std::unique_ptr<CFxGeomUtils> m_geomUtils;
    bool m_auxFlag = false;
    OdCodePageId m_codePage = OdCodePageId();
    CFxSupportFileSearch m_fileSearch;
    bool m_reportMissingFiles = true;
    // The remembered folders read the host services' variables and the current profile's folders.
    CFxCurrentProfileFolders m_profileFolders;
    CFxRememberedFolders m_folders;
    CFxUserInterfaceLock m_uiLock;
    // The one host-services object, from the second start-up stage to shutdown.
    OdSmartPtr<CFxHostAppServicesImpl> m_hostServices;
    OdStaticRxObject<CFxRasterImageExplodeOverrule> m_rasterExplodeOverrule;
    // The kernel's register of objects with kept data (entity boxes), from start-up to shutdown.
    std::unique_ptr<CFxObjectManager> m_objectManager;
    CFxViewExtensions m_viewExtensions;
    std::unique_ptr<QFile> m_tempPlaceholder;
    CFxOleServer* m_oleServer = nullptr;
    // Handed to the plot library at start-up and taken back at shutdown.
    CFxPreviewDialogImp m_previewDialog;
    // The loader of the ZVK, DWF and SHP libraries; they are freed in shutdown.
    CFxIOImpl m_io;
};
