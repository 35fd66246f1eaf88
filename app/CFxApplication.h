// The program's Qt application object: holds the system services, the start-up
// switches, the translators and the queue of posted command chains, keeps the
// active document alive while an event is handled and forwards the start-up and
// shutdown stages of `main` to the system services.
#pragma once

#include "CFxEventFilter.h"
#include "CFxSingleApplication.h"
#include "CFxStartupSwitches.h"
#include "CFxSystemServicesImpl.h"

#include "OdList.h"
#include "OdResBuf.h"

#include <QString>
#include <memory>
#include <vector>

class CDaVIRIModule;
class CFxExtendedApiModule;
class CFxMacroMessageFilter;
class CFxMainWindowImpl;
class CZuDUDIDImpl;
class QTranslator;

class CFxApplication : public CFxSingleApplication {
    Q_OBJECT
public:
    CFxApplication(int& argc, char** argv);
    ~CFxApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;
    // Says on the command line that an error no handler caught stopped the work of an event.
    static void ReportStoppedWork(const QString& reason);

    virtual void InitializeDWGDirect(CFxExtendedApiModule* extendedApi, CZuDUDIDImpl* mfcBridge,
                                     CDaVIRIModule* lisp);
    virtual void UninitializeDWGDirect();
    virtual void OnMainWindowCreated(QWidget* window);
    virtual void OnMainWindowDestroyed(QWidget* window);
    virtual void LoadStartupApplications();
    virtual void UnloadApplications();

    CFxStartupSwitches& GetStartupSwitches() { return m_switches; }
    // True when the program was started by an automation client.
    bool IsEmbedding() const { return m_switches.IsEmbedding(); }
    bool IsEmbeddedHostMode() const { return false; }
    void* GetEmbeddedHost() const { return nullptr; }
    CFxEventFilter& GetEventFilter() { return m_eventFilter; }
    CFxSystemServicesImpl& GetSystemServices() { return m_systemServices; }

    // Registers the main window. Chains posted before it existed are waiting without
    // a wake-up: the new window gets one event 1267 for them.
    void SetMainWindow(CFxMainWindowImpl* window);
    CFxMainWindowImpl* GetMainWindow() const { return m_mainWindow; }

    // Removes and deletes the installed translators, then installs the given ones
    // in order; the application object owns them from here on.
    void SetTranslators(const std::vector<QTranslator*>& translators);
    const std::vector<QTranslator*>& GetTranslators() const { return m_translators; }

    // Opens the named drawing, or creates a new one when the name is empty or the
    // drawing does not open. In a start that names a script (a batch) a named drawing that does
    // not open ends the batch instead, before its script runs: the script was written for that
    // drawing.
    void CreateNewDocument(const QString& fileName);

    // Posted command chains, first in, first out. Posting to an empty queue posts
    // event 1267 to the main window, which runs the first chain; the command
    // processor takes the following ones when the document becomes idle.
    void PostCommandChain(const OdResBufPtr& chain);
    // The front chain, removed from the queue; null when the queue is empty.
    OdResBufPtr DequeueCommand();
    size_t GetQueuedCommandCount() const { return m_queue.size(); }
    // The chain now being run.
    void SetCurrentCommandChain(const OdResBufPtr& chain) { m_currentChain = chain; }
    OdResBufPtr GetCurrentCommandChain() const { return m_currentChain; }

private:
    // The batch's script is not run: says why on standard error, and the program ends failing,
    // having made and written nothing.
    void RefuseStartupScript(const QString& why);
    void PostRunQueuedCommand();
    void SetMainWindowHooks();

    CFxEventFilter m_eventFilter;
    CFxMainWindowImpl* m_mainWindow = nullptr;
    CFxSystemServicesImpl m_systemServices;
    std::vector<QTranslator*> m_translators;
    CFxStartupSwitches m_switches;
    OdResBufPtr m_currentChain;
    OdList<OdResBufPtr> m_queue;
    std::unique_ptr<CFxMacroMessageFilter> m_macroFilter;
};

// The application object, from the point `main` stores it; null before.
CFxApplication* GetFxApplication();
void SetFxApplication(CFxApplication* app);

// Set by the allocator when memory runs low; read by the crash report.
bool IsFxLowMemory();
void SetFxLowMemory(bool low);
