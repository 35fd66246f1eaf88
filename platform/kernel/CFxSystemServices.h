// The system-services interface: the hub through which every subsystem reaches the program-wide services.
#pragma once

#include "CFxString.h"
#include "CFxUserIO.h"

#include "OdArray.h"
#include "OdCodePageId.h"
#include "OdResBuf.h"
#include "OdSmartPtr.h"

#include <vector>

class CFxApplications;
class CFxApplicationsImpl;
class CFxBagFiler;
struct kvt_resbufW;
class CFxDatabase;
class CFxDocument;
class CFxDocumentManager;
class CFxExpressionParserData;
class CFxFileData;
class CFxGeomUtils;
class CFxGeometryClipper;
class CFxHostAppServicesImpl;
class CFxIO;
class OdDbHostAppServices;
class CFxMainFrame;
class CFxNetworkAccessManager;
class CFxObjectManager;
class CFxProfile;
class CFxProfileManager;
class CFxUI;
class CFxVSTA;
class CFxVectorizeDevice;
class CDaVIRIModule;
class CZuDUDIDImpl;
class CFxOleServer;
class IDispatch;
class OdDbDatabase;
class OdDbObjectId;
class OdRxObject;
class OdRxSystemServices;
class OdString;
class QGLWidget;
class QHttp;
class QMimeData;

// The window handle type of the platform's window layer.
struct HWND__;
typedef HWND__* HWND;

// Operations in interface order. The program implements them in its one
// system-services object; see GetFxSystemServices.
class CFxSystemServices {
public:
    virtual ~CFxSystemServices() = default;

    virtual bool GetPassword(const CFxString& drawingName, bool isXref, OdString& password) = 0;
    virtual void PrintMessage(int unused, const CFxString& text) = 0;
    virtual CFxString FindFile(const CFxString& name, bool reportMissing, OdDbDatabase* database,
                               int hint) = 0;
    virtual bool CheckFileAccess(const CFxString& path) = 0;
    virtual void Print(const CFxString& text, CFxDocument* document) = 0;
    virtual void PrintLine(const CFxString& text, CFxDocument* document) = 0;
    virtual void PrintWithPrompt(const CFxString& text, CFxDocument* document) = 0;
    virtual CFxMainFrame* GetMainFrame() = 0;
    virtual int MessageBox(const CFxString& text, const CFxString& caption, int flags) = 0;
    virtual CFxDocumentManager* GetDocumentManager() = 0;
    virtual CFxHostAppServicesImpl* GetHostAppServices() = 0;
    // The same host services as the drawing SDK sees them; null before start-up makes them.
    virtual OdDbHostAppServices* GetDbHostAppServices() { return nullptr; }
    virtual OdRxSystemServices* GetOdaSystemServices() = 0;
    virtual OdResBufPtr RunCommandChain(const CFxExpressionParserData* options, OdResBufPtr chain) = 0;
    // (type, value) pairs follow, ended by the type 5000.
    virtual OdResBufPtr RunCommandV(const CFxExpressionParserData* options, ...) = 0;
    virtual OdResBufPtr RunMacro(const CFxString& text, const CFxExpressionParserData* options) = 0;
    // (type, value) pairs, ended by the type 5000.
    virtual void PostCommandV(int firstType, ...) = 0;
    virtual void PostCommandChain(OdResBufPtr chain) = 0;
    // Removes and returns the first posted chain; null when none waits.
    virtual OdResBufPtr DequeueCommand() { return OdResBufPtr(); }
    virtual OdSmartPtr<CFxVectorizeDevice> CreateBitmapDevice() = 0;
    virtual OdSmartPtr<CFxVectorizeDevice> CreateGLDevice(bool usePixelBuffer, QGLWidget* widget) = 0;
    virtual OdSmartPtr<OdRxObject> GetRasterServices() = 0;
    // kind: 0 all fonts, 1 shape fonts, 2 TrueType fonts.
    virtual OdArray<CFxString> GetFontNames(int kind) = 0;
    virtual CFxProfileManager* GetProfileManager() = 0;
    virtual CFxIO* GetIO() = 0;
    virtual CFxApplications* GetApplications() = 0;
    virtual CFxVSTA* GetVSTA() = 0;
    virtual IDispatch* GetApplicationDispatch() = 0;
    virtual int GetFileNames(CFxUserIO::_FileNameRetVal* retVal, std::vector<CFxString>* result, HWND parent,
                             CFxUserIO::_FileNameType type, const CFxString& s1, const CFxString& s2,
                             const CFxString& s3, const CFxString& s4, int* index, CFxString* extra,
                             CFxUserIO::_FileNameFlags flags, OdCodePageId** codePage) = 0;
    virtual int GetFileName(CFxUserIO::_FileNameRetVal* retVal, CFxString* result, HWND parent,
                            CFxUserIO::_FileNameType type, const CFxString& s1, const CFxString& s2,
                            const CFxString& s3, const CFxString& s4, int* index, CFxString* extra,
                            CFxUserIO::_FileNameFlags flags, OdCodePageId** codePage) = 0;
    virtual CFxUI* GetUI() = 0;
    virtual void OpenHelp(const CFxString& topic) = 0;
    virtual void Quit() = 0;
    virtual bool IsQuitting() = 0;
    virtual QHttp* GetHttp() = 0;
    virtual CFxNetworkAccessManager* GetNetworkAccessManager() = 0;
    virtual OdSmartPtr<CFxGeometryClipper> CreateGeometryClipper() = 0;
    virtual void GetLastOpenFolder(CFxString& folder) = 0;
    virtual void GetLastAttachFolder(CFxString& folder) = 0;
    virtual void GetLastInsertFolder(CFxString& folder) = 0;
    virtual void GetLastShapeFolder(CFxString& folder) = 0;
    virtual void GetLastScriptFolder(CFxString& folder) = 0;
    virtual void GetLastLispFolder(CFxString& folder) = 0;
    virtual void SetLastOpenFolder(const CFxString& filePath) = 0;
    virtual void SetLastAttachFolder(const CFxString& filePath) = 0;
    virtual void SetLastInsertFolder(const CFxString& filePath) = 0;
    virtual void SetLastShapeFolder(const CFxString& filePath) = 0;
    virtual void SetLastScriptFolder(const CFxString& filePath) = 0;
    virtual void SetLastLispFolder(const CFxString& filePath) = 0;
    virtual void GetDefaultSaveFolder(CFxString& folder, CFxFileData* fileData) = 0;
    virtual void SetLastSaveFile(const CFxString& filePath) = 0;
    virtual CFxObjectManager* GetObjectManager() = 0;
    // A bag filer of the extension-API host bound to the database, version and chain (null to
    // write one); eNotInitializedYet before the host registered its class.
    virtual OdSmartPtr<CFxBagFiler> CreateBagFiler(OdDbDatabase* database, int version, kvt_resbufW* chain,
                                                   bool includesDefaultValues) = 0;
    virtual bool PollUserBreak() = 0;
    virtual void* GetPointFilterService() = 0;
    virtual OdCodePageId GetSystemCodePage() = 0;
    virtual void SetSystemCodePage(OdCodePageId codePage) = 0;
    virtual bool ActivateOleItem(const OdDbObjectId& id) = 0;
    virtual bool CopySelectionToClipboard(QMimeData* mimeData, OdSmartPtr<CFxDatabase> database,
                                          std::int32_t first, std::int32_t second) = 0;
    virtual CFxGeomUtils* GetGeomUtils() = 0;
    virtual int GetModelerType() = 0;
    virtual CFxString GetProductVersion() = 0;
    virtual bool GetProductVersionNumbers(int* major, int* minor, int* build) = 0;
    virtual CFxString GetOpenFilterExtension() = 0;
    virtual void DisableUserInterface(bool disable, bool includeCommandWindow) = 0;
    virtual void SetAuxFlag(bool flag) = 0;
    virtual bool GetAuxFlag() = 0;
    virtual void ShowPropertiesWindow(bool show) = 0;
    virtual int QueryExtendedApi() = 0;
    virtual CZuDUDIDImpl* GetMFCUIModule() = 0;
    virtual CDaVIRIModule* GetLISPModule() = 0;
    virtual CFxApplicationsImpl* GetApplicationsImpl() = 0;
    virtual void Startup() = 0;
    virtual void Shutdown() = 0;
    virtual void OnMainWindowCreated() = 0;
    virtual void OnMainWindowClosing() = 0;
    virtual void LoadStartupApplications() = 0;
    virtual void UnloadApplications() = 0;
    // Switches the "File not found" line of FindFile off and on again; on by default.
    virtual void SetReportMissingFiles(bool) {}
    // The registered OLE server (the class object of embedded drawings); null while none is.
    virtual CFxOleServer* GetOleServer() const { return nullptr; }
};

// The one system-services object: null before the first start-up stage hands it
// over and after shutdown clears it.
void SetFxSystemServices(CFxSystemServices* services);
CFxSystemServices* GetFxSystemServices();
// The current profile of the system services' profile manager; null while there is none.
CFxProfile* GetFxCurrentProfile();
