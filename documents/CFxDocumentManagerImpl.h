#pragma once
// The program's document manager: the open documents in creation order, their numbers and the
// active one. It makes a drawing a document in two phases: the first makes an empty document and
// runs the document-initialising command "_.DOCINIT" in it, which calls back with a record of the
// second phase that reads or makes the drawing. It closes documents in a fixed order, keeps the
// document-manager reactors as plain pointers and fires their notifications, and keeps the stack
// of resource modules of the user-interface bridge.

#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentManagerReactor.h"

#include "OdResBuf.h"

#include <QString>
#include <deque>
#include <functional>
#include <vector>

class CFxAPI;

class CFxDocumentManagerImpl : public CFxDocumentManager {
public:
    // Makes the module the current resource module of the user-interface bridge.
    using ResourceModuleSetter = std::function<void(void* module)>;

    CFxDocumentManagerImpl();
    // Releases the references the list still holds; nothing is fired.
    ~CFxDocumentManagerImpl() override;
    CFxDocumentManagerImpl(const CFxDocumentManagerImpl&) = delete;
    CFxDocumentManagerImpl& operator=(const CFxDocumentManagerImpl&) = delete;

    // The manager of the process: the one created first that still lives; null when none.
    static CFxDocumentManagerImpl* Instance();

    CFxDocument* NewDocument(const CFxString& templatePath, std::intptr_t unitsOrRecord, const OdString& text,
                             const CFxString& fileName) override;
    CFxDocument* OpenDocument(const CFxString& fileName, OdCodePageId* codePage,
                              std::intptr_t openFlagsOrRecord, const OdString& password) override;
    void CloseDocument(CFxDocument* document) override;
    CFxDocument* GetActiveDocument() override { return m_active; }
    CFxDocument* ActivateDocumentByWidget(QWidget* widget) override {
        return ActivateDocumentByWindow(widget);
    }
    CFxDocument* SetActiveDocument(CFxDocument* document) override { return ActivateDocument(document); }
    int GetDocumentCount() override { return static_cast<int>(m_documents.size()); }
    CFxDocument* GetDocument(std::uint16_t index) override;
    CFxDocument* GetDocumentByNumber(std::int16_t number) override;
    CFxDocument* GetDocumentByDatabase(CFxDatabase* database) override;
    void AddReactor(CFxDocumentManagerReactor* reactor) override;
    void RemoveReactor(CFxDocumentManagerReactor* reactor) override;
    OdSmartPtr<CFxDocumentIterator> NewIterator() override;
    void PushResourceHandle(void* module) override;
    void PushDefaultResourceHandle() override;
    void PopResourceHandle() override;
    CFxDocument* ActivateDocumentByWindow(QWidget* widget) override;
    CFxDocument* ActivateDocument(CFxDocument* document) override;
    CFxDocument* GetDocumentByFileName(const CFxString& fileName) override;

    // Closes every document, the last listed first.
    void CloseAllDocuments();
    // The smallest number, from 0, that no open document uses.
    std::uint16_t GetFreeDocumentNumber() const;
    // Fires DocumentCreateCanceled for the document, then closes it.
    void CancelDocumentCreation(CFxDocument* document);

    // The kind of drawing a file holds, judged by the letters and digits of its first 100 bytes:
    // "dwg", "dxf", "dwf" or "zvk". False, with an empty type, for an unreadable or empty file
    // and for one of no known kind.
    static bool DetectFileType(const QString& path, QString& type);

    void SetResourceModuleSetter(ResourceModuleSetter setter) { m_setResourceModule = std::move(setter); }
    std::size_t GetResourceHandleCount() const { return m_resourceHandles.size(); }
    // How many firings run now; 0 whenever none does.
    int GetFiringDepth() const { return m_firingDepth; }
    // The reactor list with its null entries (removed reactors not yet compacted away).
    const std::vector<CFxDocumentManagerReactor*>& GetReactorList() const { return m_reactors; }

    // Calls the notification on every reactor of the list, in list order. Null entries are
    // compacted away first, but only by the outermost firing; a reactor added during the pass is
    // not called in it. An exception from a reactor ends the pass and reaches the caller; the
    // firing depth is given back all the same.
    void FireEvent(CFxDocument* document, void (CFxDocumentManagerReactor::*notification)(CFxDocument*));
    void FireEvent(CFxDocument* document,
                   void (CFxDocumentManagerReactor::*notification)(CFxDocument*, const CFxString&),
                   const CFxString& fileName);
    void FireEvent(CFxDocument* document,
                   void (CFxDocumentManagerReactor::*notification)(CFxDocument*, const CFxString&, int, int),
                   const CFxString& fileName, int codePage, int openFlags);
    void FireEvent(void (CFxDocumentManagerReactor::*notification)(bool), int value);

    void FireDocumentCreateStarted(CFxDocument* d) { FireEvent(d, &Reactor::DocumentCreateStarted); }
    void FireDocumentCreated(CFxDocument* d) { FireEvent(d, &Reactor::DocumentCreated); }
    void FireDocumentToBeDestroyed(CFxDocument* d) { FireEvent(d, &Reactor::DocumentToBeDestroyed); }
    void FireDocumentDestroyed(CFxDocument* d, const CFxString& fileName) {
        FireEvent(d, &Reactor::DocumentDestroyed, fileName);
    }
    void FireDatabaseAttached(CFxDocument* d) { FireEvent(d, &Reactor::DatabaseAttached); }
    void FireDatabaseDetached(CFxDocument* d) { FireEvent(d, &Reactor::DatabaseDetached); }
    void FireDocumentToBeActivated(CFxDocument* d) { FireEvent(d, &Reactor::DocumentToBeActivated); }
    void FireDocumentToBeDeactivated(CFxDocument* d) { FireEvent(d, &Reactor::DocumentToBeDeactivated); }
    void FireDocumentActivated(CFxDocument* d) { FireEvent(d, &Reactor::DocumentActivated); }
    void FireDocumentCreateCanceled(CFxDocument* d) { FireEvent(d, &Reactor::DocumentCreateCanceled); }
    void FireDocumentBecameCurrent(CFxDocument* d) { FireEvent(d, &Reactor::DocumentBecameCurrent); }
    void FireDocumentPreOpen(CFxDocument* d, const CFxString& fileName, int codePage, int openFlags) {
        FireEvent(d, &Reactor::DocumentPreOpen, fileName, codePage, openFlags);
    }

private:
    using Reactor = CFxDocumentManagerReactor;
    class Iterator;

    template <class Call> void ForEachReactor(Call call);
    std::vector<CFxDocumentPtr>::iterator Find(CFxDocument* document);
    // The extension interface of the active document, through which loaded extensions hear of
    // drawings being made and opened.
    CFxAPI* ActiveApi() const;
    void MakeActive(CFxDocument* document);

    // The document whose drawing was read from or saved to the file, or null. A file is one
    // drawing: names that resolve alike (a link and its target) find the same document.
    CFxDocument* FindOpenFile(const CFxString& fileName);
    // Makes the document already holding the file the active one and says so.
    CFxDocument* ActivateOpenFile(CFxDocument* document, const CFxString& fileName);
    // Phase 1: a new numbered document that runs the initialising chain; openedFile is null for a
    // new drawing.
    CFxDocument* StartDocument(const CFxString* openedFile, const OdResBufPtr& chain,
                               bool takeOverPendingInput);
    // A document asked for while another one initialises (a start-up file that makes drawings)
    // starts once the event loop has control again, not nested in that initialisation; such
    // starts in a row stop at kMaxStartsFromInitialization with a message.
    CFxDocument* DeferStart(const CFxString* openedFile, const OdResBufPtr& chain);
    static constexpr int kMaxStartsFromInitialization = 8;
    // Phase 2.
    CFxDocument* MakeDrawing(const CFxString& templatePath, const CFxNewDocumentRecord& record,
                             const CFxString& fileName);
    CFxDocument* ReadDrawing(const CFxString& fileName, OdCodePageId* codePage,
                             const CFxOpenDocumentRecord& record, const OdString& password);
    void RecoverDrawing(CFxDocument* document, const CFxString& fileName, const CFxOpenDocumentRecord& record,
                        const OdString& password);
    void ForceColorDependentPlotStyles(CFxDatabase* db);
    CFxDocument* Finish(CFxDocument* document, int message);

    std::vector<CFxDocumentPtr> m_documents;
    std::vector<CFxDocumentManagerReactor*> m_reactors;
    int m_firingDepth = 0;
    CFxDocument* m_active = nullptr;
    // Documents initialising now, and deferred starts in a row (DeferStart).
    int m_initializing = 0;
    int m_startsFromInitialization = 0;
    bool m_runningDeferredStart = false;
    std::deque<void*> m_resourceHandles;
    ResourceModuleSetter m_setResourceModule;
};
