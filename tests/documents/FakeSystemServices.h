/*
 * Gives tests a complete set of system services that can be created as it is and that does nothing
 * by itself. A test steers it through public members: function objects answer the file search and
 * the break poll, and raw pointers are returned as the UI, the main window and the LISP module.
 * Macros go the other way and are collected for the test to read. Classes derived from it override
 * just the services that they need to be real.
 */
#pragma once
// System services whose every answer is empty, except the parts a test sets: the UI model, the
// main window and the file search; macros run through them are recorded.

#include "CFxBagFiler.h"
#include "CFxExpressionParserData.h"
#include "CFxGeometryClipper.h"
#include "CFxSystemServices.h"
#include "CFxVectorizeDevice.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Overrides every service with a body so that the class can be instantiated. A service added to
// the base as pure virtual needs an answer here too, or the tests stop compiling.
class FakeSystemServices : public CFxSystemServices {
public:
    // Receives only the name; the other arguments of FindFile are dropped. While it is unset,
    // FindFile returns an empty string.
    std::function<CFxString(const CFxString&)> findFile;
    // Filled by RunMacro in call order and never cleared here, so a test that checks in several
    // steps clears it itself.
    std::vector<std::string> macros;
    // The Escape poll; none: never.
    std::function<bool()> pollUserBreak;
    // Not owned: the test keeps the object alive for as long as the services may be asked for it.
    CDaVIRIModule* lispModule = nullptr;

    // An empty pair of braces gives the zero value of the return type: false, 0, a null pointer or
    // an empty object. Here that means no password, and the output string is left as the caller
    // had it.
    bool GetPassword(const CFxString&, bool, OdString&) override { return {}; }
    void PrintMessage(int, const CFxString&) override {}
    CFxString FindFile(const CFxString& name, bool, OdDbDatabase*, int) override {
        return findFile ? findFile(name) : CFxString();
    }
    bool CheckFileAccess(const CFxString&) override { return {}; }
    void Print(const CFxString&, CFxDocument*) override {}
    void PrintLine(const CFxString&, CFxDocument*) override {}
    void PrintWithPrompt(const CFxString&, CFxDocument*) override {}
    // A derived class may override this with a member of its own, as EditorReactorServices does
    // with mainFrame; setting frame then has no effect.
    CFxMainFrame* GetMainFrame() override { return frame; }
    int MessageBox(const CFxString&, const CFxString&, int) override { return {}; }
    // Null until a derived class overrides it, so code that needs a document manager has to be
    // tested with such a class.
    CFxDocumentManager* GetDocumentManager() override { return {}; }
    CFxHostAppServicesImpl* GetHostAppServices() override { return {}; }
    OdRxSystemServices* GetOdaSystemServices() override { return {}; }
    OdResBufPtr RunCommandChain(const CFxExpressionParserData*, OdResBufPtr) override { return {}; }
    // The variable arguments are never read, so any list may be passed.
    OdResBufPtr RunCommandV(const CFxExpressionParserData*, ...) override { return {}; }
    OdResBufPtr RunMacro(const CFxString& text, const CFxExpressionParserData* options) override {
        // Quiet needs options with both flags set. With null options, or with one flag alone, the
        // macro counts as an ordinary one.
        const bool quiet = options && options->Get(CFxExpressionParserData::kSuppressSystemOutput) &&
                           options->Get(CFxExpressionParserData::kSuppressCommandOutput);
        // The prefix lets a test tell the two ways apart in one list: a macro "REGEN" run with
        // both flags is stored as "quiet REGEN", otherwise as "REGEN".
        macros.push_back((quiet ? "quiet " : "") + text.toUtf8());
        return {};
    }
    void PostCommandV(int, ...) override {}
    void PostCommandChain(OdResBufPtr) override {}
    OdSmartPtr<CFxVectorizeDevice> CreateBitmapDevice() override { return {}; }
    OdSmartPtr<CFxVectorizeDevice> CreateGLDevice(bool, QGLWidget*) override { return {}; }
    OdSmartPtr<OdRxObject> GetRasterServices() override { return {}; }
    OdArray<CFxString> GetFontNames(int) override { return {}; }
    CFxProfileManager* GetProfileManager() override { return {}; }
    CFxIO* GetIO() override { return {}; }
    CFxApplications* GetApplications() override { return {}; }
    CFxVSTA* GetVSTA() override { return {}; }
    IDispatch* GetApplicationDispatch() override { return {}; }
    // Returns 0 and writes to none of the output pointers, so the caller's variables keep the
    // values they had before the call.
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
    CFxUI* GetUI() override { return ui; }
    void OpenHelp(const CFxString&) override {}
    void Quit() override {}
    bool IsQuitting() override { return {}; }
    QHttp* GetHttp() override { return {}; }
    CFxNetworkAccessManager* GetNetworkAccessManager() override { return {}; }
    OdSmartPtr<CFxGeometryClipper> CreateGeometryClipper() override { return {}; }
    // The folder getters leave their argument untouched, and the matching setters store nothing,
    // so a folder that was set cannot be read back.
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
    OdSmartPtr<CFxBagFiler> CreateBagFiler(OdDbDatabase*, int, kvt_resbufW*, bool) override { return {}; }
    // The test for a set function comes first because calling an empty std::function throws. A
    // function that counts its calls can therefore report a break after a chosen number of polls.
    bool PollUserBreak() override { return pollUserBreak && pollUserBreak(); }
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
    // Answers false and leaves the three numbers unwritten.
    bool GetProductVersionNumbers(int*, int*, int*) override { return {}; }
    CFxString GetOpenFilterExtension() override { return {}; }
    void DisableUserInterface(bool, bool) override {}
    void SetAuxFlag(bool) override {}
    bool GetAuxFlag() override { return {}; }
    void ShowPropertiesWindow(bool) override {}
    int QueryExtendedApi() override { return {}; }
    CZuDUDIDImpl* GetMFCUIModule() override { return {}; }
    CDaVIRIModule* GetLISPModule() override { return lispModule; }
    CFxApplicationsImpl* GetApplicationsImpl() override { return {}; }
    void Startup() override {}
    void Shutdown() override {}
    void OnMainWindowCreated() override {}
    void OnMainWindowClosing() override {}
    void LoadStartupApplications() override {}
    void UnloadApplications() override {}
    // Like frame below, a plain pointer to an object of the test, which is neither copied nor
    // deleted here.
    CFxUI* ui = nullptr;
    CFxMainFrame* frame = nullptr;
};
