#pragma once
// System services for document tests: a document manager over documents the test made, a main
// window whose status bar and palette record what they were asked, and the host services the test
// gives. Every other service answers neutrally.

#include "CFxBagFiler.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxMainFrame.h"
#include "CFxProfileManager.h"
#include "CFxStatusBar.h"
#include "CFxSystemFiles.h"
#include "CFxGeometryClipper.h"
#include "CFxSystemServices.h"
#include "CFxVectorizeDevice.h"
#include "OdError.h"
#include "OdString.h"

#include <algorithm>
#include <string>
#include <vector>

class FakeDocumentManager : public CFxDocumentManager {
public:
    CFxDocument* NewDocument(const CFxString&, std::intptr_t, const OdString&, const CFxString&) override {
        return nullptr;
    }
    CFxDocument* OpenDocument(const CFxString&, OdCodePageId*, std::intptr_t, const OdString&) override {
        return nullptr;
    }
    void CloseDocument(CFxDocument*) override {}
    CFxDocument* GetActiveDocument() override { return active; }
    CFxDocument* ActivateDocumentByWidget(QWidget*) override { return active; }
    CFxDocument* SetActiveDocument(CFxDocument* document) override { return ActivateDocument(document); }
    int GetDocumentCount() override { return static_cast<int>(documents.size()); }
    CFxDocument* GetDocument(std::uint16_t index) override {
        return index < documents.size() ? documents[index] : nullptr;
    }
    CFxDocument* GetDocumentByNumber(std::int16_t) override { return nullptr; }
    CFxDocument* GetDocumentByDatabase(CFxDatabase* database) override {
        auto found = std::find_if(documents.begin(), documents.end(),
                                  [&](CFxDocument* d) { return d->GetFxDatabase() == database; });
        return found == documents.end() ? nullptr : *found;
    }
    void AddReactor(CFxDocumentManagerReactor*) override {}
    void RemoveReactor(CFxDocumentManagerReactor*) override {}
    // The reactor walks the documents by index; iterators are not served here.
    OdSmartPtr<CFxDocumentIterator> NewIterator() override { throw OdError(eNotImplemented); }
    void PushResourceHandle(void*) override {}
    void PushDefaultResourceHandle() override {}
    void PopResourceHandle() override {}
    CFxDocument* ActivateDocumentByWindow(QWidget*) override { return active; }
    CFxDocument* ActivateDocument(CFxDocument* document) override {
        CFxDocument* before = active;
        active = document;
        return before;
    }
    CFxDocument* GetDocumentByFileName(const CFxString&) override { return nullptr; }

    std::vector<CFxDocument*> documents;
    CFxDocument* active = nullptr;
};

// Records each call as "NAME value" in calls.
class RecordingStatusBar : public CFxStatusBar {
public:
    void StartProgress(const CFxString&) override {}
    void StopProgress() override {}
    void SetProgress(double) override {}
    CFxString GetText(bool) override { return CFxString(); }
    void SetText(const CFxString&, bool) override {}
    void UpdateORTHOButton(bool on) override { Record("ORTHO", on); }
    void UpdatePOLARButton(bool on) override { Record("POLAR", on); }
    void UpdateETRACKButton(bool on) override { Record("ETRACK", on); }
    void UpdateDYNButton(bool on) override { Record("DYN", on); }
    void UpdateESNAPButton(bool on, bool anyMode) override {
        calls.push_back(std::string("ESNAP ") + (on ? "1" : "0") + (anyMode ? "1" : "0"));
    }
    void UpdateModeMacro(CFxDatabase*, const CFxString& name) override {
        calls.push_back("MODEMACRO " + name.toQString().toStdString());
    }

    // The names of the buttons that were updated and the mode-macro refreshes, in order.
    std::vector<std::string> calls;

private:
    void Record(const char* button, bool on) { calls.push_back(std::string(button) + (on ? " 1" : " 0")); }
};

class RecordingMainFrame : public CFxMainFrame {
public:
    CFxStatusBar* GetFxStatusBar() override { return &statusBar; }
    QMainWindow* GetMainWindow() override { return nullptr; }
    void RefreshProperties() override { calls.push_back("RefreshProperties"); }
    void UpdatePickAddButton() override { calls.push_back("UpdatePickAddButton"); }
    void OnLockUIChanged() override { calls.push_back("OnLockUIChanged"); }

    RecordingStatusBar statusBar;
    std::vector<std::string> calls;
};

// A profile whose support files keep only the menu file.
class MenuFileProfile : public CFxProfile, public CFxSystemFiles, public CFxProfileManager {
public:
    std::vector<CFxString> GetSupportPaths() const override { return {}; }
    std::vector<CFxString> GetDrawingsPaths() const override { return {}; }
    std::vector<CFxString> GetFontsPaths() const override { return {}; }
    std::vector<CFxString> GetDriversPath() const override { return {}; }
    CFxString GetTempPath() const override { return {}; }
    CFxString GetLogFilePath() const override { return {}; }
    CFxString GetHelpFile() const override { return {}; }
    CFxString GetAliasPath() const override { return {}; }
    CFxString GetMenuFile() const override { return menuFile; }
    void SetMenuFile(const CFxString& file) override { menuFile = file; }
    CFxString GetFile(const CFxString&) const override { return {}; }
    void SetFile(const CFxString&, const CFxString&) override {}
    void SetPaths(const CFxString&, const std::vector<CFxString>&) override {}

    CFxString GetName() const override { return CFxString("test"); }
    CFxSystemFiles* GetSystemFiles() override { return this; }
    CFxPreferences* GetPreferences() override { return nullptr; }
    CFxSettings* GetSettings() override { return nullptr; }
    CFxProfile* GetCurrentProfile() override { return this; }

    CFxString menuFile = CFxString("before.xml");
};

class EditorReactorServices : public CFxSystemServices {
public:
    CFxMainFrame* GetMainFrame() override { return mainFrame; }
    CFxDocumentManager* GetDocumentManager() override { return &manager; }
    CFxHostAppServicesImpl* GetHostAppServices() override { return host; }
    CFxProfileManager* GetProfileManager() override { return profiles; }
    void Print(const CFxString&, CFxDocument*) override {}
    void PrintLine(const CFxString& text, CFxDocument*) override { printedLines.push_back(text.toUtf8()); }

    bool GetPassword(const CFxString&, bool, OdString&) override { return {}; }
    void PrintMessage(int, const CFxString&) override {}
    CFxString FindFile(const CFxString&, bool, OdDbDatabase*, int) override { return {}; }
    bool CheckFileAccess(const CFxString&) override { return {}; }
    void PrintWithPrompt(const CFxString&, CFxDocument*) override {}
    int MessageBox(const CFxString&, const CFxString&, int) override { return {}; }
    OdRxSystemServices* GetOdaSystemServices() override { return {}; }
    OdResBufPtr RunCommandChain(const CFxExpressionParserData*, OdResBufPtr) override { return {}; }
    OdResBufPtr RunCommandV(const CFxExpressionParserData*, ...) override { return {}; }
    OdResBufPtr RunMacro(const CFxString&, const CFxExpressionParserData*) override { return {}; }
    void PostCommandV(int, ...) override {}
    void PostCommandChain(OdResBufPtr) override {}
    OdSmartPtr<CFxVectorizeDevice> CreateBitmapDevice() override { return {}; }
    OdSmartPtr<CFxVectorizeDevice> CreateGLDevice(bool, QGLWidget*) override { return {}; }
    OdSmartPtr<OdRxObject> GetRasterServices() override { return {}; }
    OdArray<CFxString> GetFontNames(int) override { return {}; }
    CFxIO* GetIO() override { return {}; }
    CFxApplications* GetApplications() override { return {}; }
    CFxVSTA* GetVSTA() override { return {}; }
    IDispatch* GetApplicationDispatch() override { return {}; }
    int GetFileNames(CFxUserIO::_FileNameRetVal*, std::vector<CFxString>*, HWND, CFxUserIO::_FileNameType,
                     const CFxString&, const CFxString&, const CFxString&, const CFxString&, int*, CFxString*,
                     CFxUserIO::_FileNameFlags, OdCodePageId**) override {
        return {};
    }
    int GetFileName(CFxUserIO::_FileNameRetVal*, CFxString*, HWND, CFxUserIO::_FileNameType, const CFxString&,
                    const CFxString&, const CFxString&, const CFxString&, int*, CFxString*,
                    CFxUserIO::_FileNameFlags, OdCodePageId**) override {
        return {};
    }
    CFxUI* GetUI() override { return {}; }
    void OpenHelp(const CFxString&) override {}
    void Quit() override {}
    bool IsQuitting() override { return {}; }
    QHttp* GetHttp() override { return {}; }
    CFxNetworkAccessManager* GetNetworkAccessManager() override { return {}; }
    OdSmartPtr<CFxGeometryClipper> CreateGeometryClipper() override { return {}; }
    void GetLastOpenFolder(CFxString&) override {}
    void GetLastAttachFolder(CFxString&) override {}
    void GetLastInsertFolder(CFxString&) override {}
    void GetLastShapeFolder(CFxString&) override {}
    void GetLastScriptFolder(CFxString&) override {}
    void GetLastLispFolder(CFxString&) override {}
    void SetLastOpenFolder(const CFxString&) override {}
    void SetLastAttachFolder(const CFxString&) override {}
    void SetLastInsertFolder(const CFxString&) override {}
    void SetLastShapeFolder(const CFxString&) override {}
    void SetLastScriptFolder(const CFxString&) override {}
    void SetLastLispFolder(const CFxString&) override {}
    void GetDefaultSaveFolder(CFxString&, CFxFileData*) override {}
    void SetLastSaveFile(const CFxString&) override {}
    CFxObjectManager* GetObjectManager() override { return {}; }
    OdSmartPtr<CFxBagFiler> CreateBagFiler(OdDbDatabase*, int, OdResBufPtr, bool) override { return {}; }
    bool PollUserBreak() override { return {}; }
    void* GetPointFilterService() override { return {}; }
    OdCodePageId GetSystemCodePage() override { return {}; }
    void SetSystemCodePage(OdCodePageId) override {}
    bool ActivateOleItem(const OdDbObjectId&) override { return {}; }
    bool CopySelectionToClipboard(QMimeData*, OdSmartPtr<CFxDatabase>, std::int32_t, std::int32_t) override {
        return {};
    }
    CFxGeomUtils* GetGeomUtils() override { return {}; }
    int GetModelerType() override { return {}; }
    CFxString GetProductVersion() override { return {}; }
    bool GetProductVersionNumbers(int*, int*, int*) override { return {}; }
    CFxString GetOpenFilterExtension() override { return {}; }
    void DisableUserInterface(bool, bool) override {}
    void SetAuxFlag(bool) override {}
    bool GetAuxFlag() override { return {}; }
    void ShowPropertiesWindow(bool) override {}
    int QueryExtendedApi() override { return {}; }
    CZuDUDIDImpl* GetMFCUIModule() override { return {}; }
    CDaVIRIModule* GetLISPModule() override { return {}; }
    CFxApplicationsImpl* GetApplicationsImpl() override { return {}; }
    void Startup() override {}
    void Shutdown() override {}
    void OnMainWindowCreated() override {}
    void OnMainWindowClosing() override {}
    void LoadStartupApplications() override {}
    void UnloadApplications() override {}

    FakeDocumentManager manager;
    std::vector<std::string> printedLines;
    CFxMainFrame* mainFrame = nullptr;
    CFxHostAppServicesImpl* host = nullptr;
    CFxProfileManager* profiles = nullptr;
};
