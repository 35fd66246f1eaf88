#pragma once
// One open drawing. The document is at the same time its own command context and command history,
// and the reactor through which it hears of its database, its layouts and its display device. It
// owns its window, user input, LISP kernel, script engine, extension interface and selection
// sets; the document manager makes, numbers and releases it, and gives it its drawing later
// through AttachDatabase.

#include "CFxCommandContextImpl.h"
#include "CFxDatabaseReactor.h"
#include "CFxDeviceReactor.h"
#include "CFxDocument.h"
#include "CFxKVTDocumentLink.h"
#include "CFxLayoutManagerReactor.h"
#include "CFxUserIO.h"
#include "CViRuvavudaHistoryImpl.h"
#include "CDaVIRIKernelImpl.h"

#include <QTextDocument>
#include <memory>

class CFxAPI;
class CFxDocumentFrame;
class CFxDrawContext;
class CFxScriptEngineImpl;
class CFxSelectionSet;
class CFxTracker;
class CFxWorkingSelectionSet;

class CFxDocumentImpl : public CFxDocument,
                        public CFxCommandContextImpl,
                        public CViRuvavudaHistoryImpl,
                        public CFxDatabaseReactor,
                        public CFxLayoutManagerReactor,
                        public CFxDeviceReactor {
public:
    // The RX class of documents (name and DXF name "CFxDocumentImpl", application "Moreth", class
    // version 29, no constructor), entered in the class dictionary by rxInit and removed by
    // rxUninit.
    static OdRxClass* desc();
    static void rxInit();
    static void rxUninit();
    OdRxClass* isA() const override;

    // A new document as the document manager makes it: counted, with one reference.
    static CFxDocumentPtr Create();

    // Documents live in SDK-allocated memory.
    static void* operator new(std::size_t size);
    static void operator delete(void* block);

    // The queries of the document interface, the command context, the command history and the
    // two reactor bases, after the document's own class.
    OdRxObject* queryX(const OdRxClass* protocolClass) const override;

    // CFxDocument
    CFxAPI* GetFxAPI() override { return m_api ? m_api->GetFxAPI() : nullptr; }
    CFxUserIO* GetFxUserIO() override { return m_userIO.get(); }
    CFxView* GetActiveFxView() override;
    CFxSelectionSet* GetFxSelectionSet() override { return m_mainSelectionSet.get(); }
    CFxSelectionSet* GetWorkingSelectionSet() override;
    CFxSelectionSet* CreateSelectionSet(int flag, bool nested) override;
    CFxInputPointManager* GetFxInputPointManager() override;
    CFxHistoryCommandStore* GetHistoryCommands() override;
    CFxString GetHistoryText() override { return CFxString(m_historyText.toPlainText()); }
    void AttachDatabase(CFxDatabase* database) override;
    QWidget* GetViewWidget() override;
    QWidget* GetDocumentWindow() override;
    CFxScriptEngine* GetFxScriptEngine() override;
    CFxCommandContext* GetFxCommandContext() override { return this; }
    bool IsEntitySelectionActive() override { return InputContextFlag(CFxUserIO::kEntitySelection); }
    bool IsSingleEntitySelectionActive() override {
        return InputContextFlag(CFxUserIO::kSingleEntitySelection);
    }
    bool IsCrosslineSelectionActive() override { return InputContextFlag(CFxUserIO::kCrosslineSelection); }
    bool IsValid() override { return !m_closed; }
    void Redraw() override;
    void UnloadRasterImages() override;
    CKVTWrapper* GetKVTWrapper() override;
    CFxKVTDocumentLink* GetKVTLink() override { return m_api.get(); }
    CQuollEngine* GetLISPEngine() override { return m_lispKernel.GetEngine(); }
    CDaVIRIKernelImpl* GetLISPKernel() override { return &m_lispKernel; }
    CFxUserIOImpl* GetUserIOImpl() override;
    QWidget* GetOverallWindowWidget() override { return GetViewWidget(); }
    void* QueryOverallWindow(int query) override;
    bool IsCommandActive() override { return CFxCommandContextImpl::IsCommandActive(); }
    void DetachDatabase() override;
    void Uninitialize() override;
    void Initialize() override;

    // Command context: the parts the document supplies.
    OdEdUserIO* userIO() override { return m_userIO.get(); }
    OdRxObject* baseDatabase() override;
    CFxDocument* GetFxDocument() override { return this; }
    CFxDocument* GetOwnerDocument() override { return this; }
    bool IsScriptActive() const override;

    // Command history
    CFxDocument* GetDocument() override { return this; }
    // Idle at the command prompt: the prompt, the title and the status bar are brought up to date.
    void BeginQuiescentState(CFxUserIO* userIO) override;

    // Database reactor
    void objectAppended(const OdDbDatabase* db, const OdDbObject* object) override;
    void objectModified(const OdDbDatabase* db, const OdDbObject* object) override;
    void objectErased(const OdDbDatabase* db, const OdDbObject* object, bool erased) override;
    void headerSysVarChanged(const OdDbDatabase*, const OdString& name) override;

    // Layout reactor
    void layoutActivated(const OdString& name, const OdDbObjectId& layoutId) override;
    void layoutSwitched(const OdString& name, const OdDbObjectId& layoutId) override;

    // The document window, its history text and the main tracker.
    CFxDocumentFrame* DocumentWindow() const { return m_window.get(); }
    // The overall window of the drawing view: the draw context of the display device.
    CFxDrawContext* GetOverallWindow() const;
    QTextDocument* GetHistoryTextDocument() { return &m_historyText; }
    CFxTracker* GetMainTracker() const { return m_mainTracker.get(); }
    // Writes the idle prompt (CMDLNTEXT followed by ": ") on a new line of the command window.
    void WriteIdlePrompt();

    // The live document that shows the database, or null.
    static CFxDocumentImpl* FindByDatabase(const OdDbDatabase* db);
    // How many documents exist now, closed ones that are still referenced included.
    static std::size_t GetLiveDocumentCount();

protected:
    CFxDocumentImpl();
    ~CFxDocumentImpl() override;

private:
    bool InputContextFlag(int flag) const;
    void AttachSteps(CFxDatabase* database, bool attachedBefore);
    void LoadTextStyles(CFxDatabase* database);
    void InitializeLayout(const OdDbObjectId& layoutId);
    void RefreshDrawContext(bool first, bool second);
    void AddToDBMOD(short bits);
    void DestroyDisplayDevice();
    OdDbLayoutManager* LayoutManager() const;

    // Declaration order is construction order: the extension interface first, the history text
    // last.
    std::unique_ptr<CFxKVTDocumentLink> m_api;
    std::unique_ptr<CFxSelectionSet> m_mainSelectionSet;
    CFxWorkingSelectionSet* m_workingSelectionSet = nullptr;
    std::unique_ptr<CFxDocumentFrame> m_window;
    std::unique_ptr<CFxUserIO> m_userIO;
    CDaVIRIKernelImpl m_lispKernel;
    bool m_closed = false;
    std::unique_ptr<CFxTracker> m_mainTracker;
    CFxScriptEngineImpl* m_scriptEngine = nullptr;
    QTextDocument m_historyText;
};
