#include "CFxApplication.h"
#include "FxFaultRecovery.h"

#include "CFxDocumentCommands.h"

#include "CFxBoxes.h"
#include "CFxDocument.h"
#include "CFxEditor.h"
#include "CFxUserIO.h"
#include "CFxWindowsStyle.h"
#include "CFxMacroMessageFilter.h"
#include "CFxMainWindowImpl.h"
#include "CFxSystemFilesImpl.h"
#include "CFxUserBreakPoll.h"
#include "FxClause.h"
#include "FxMainWindowHooks.h"
#include "FxOpenFailure.h"
#include "FxRunFailure.h"
#include "FxShellBoxGate.h"
#include "FxStartupHooks.h"
#include "OdError.h"
#include "OdRxInit.h"

#include <QDir>
#include <QStyleFactory>
#include <QWidget>
#include <QTranslator>
#include <atomic>
#include <new>
#include <optional>
#include <clocale>

namespace {
CFxApplication* g_application = nullptr;
std::atomic<bool> g_lowMemory{false};

// Holds a reference to the active document for the length of one event.
class ActiveDocumentHold {
public:
    explicit ActiveDocumentHold(CFxDocument* document) : m_document(document) {
        if (m_document)
            m_document->addRef();
    }
    ~ActiveDocumentHold() {
        if (m_document)
            m_document->release();
    }
    ActiveDocumentHold(const ActiveDocumentHold&) = delete;
    ActiveDocumentHold& operator=(const ActiveDocumentHold&) = delete;

private:
    CFxDocument* m_document;
};

// Whether the event is an act of the person at the window: a key, a button, the wheel, a drop or a
// window's close that the window system gave (held input given again counts too).
bool IsPersonsAct(const QEvent* event) {
    if (!event->spontaneous())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Drop:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

// The SDK's editor, which while the program runs is the render library's editor; null when
// there is none. Another editor class raises OdError_NotThatKindOfClass.
CFxEditor* ProgramEditor() {
    OdEditor* editor = odedEditor();
    if (!editor)
        return nullptr;
    CFxEditorPtr programEditor = CFxEditor::cast(editor);
    if (programEditor.isNull())
        throw OdError_NotThatKindOfClass(editor->isA(), CFxEditor::desc());
    return programEditor.get();
}
} // namespace

CFxApplication* GetFxApplication() {
    return g_application;
}

void SetFxApplication(CFxApplication* app) {
    g_application = app;
    // The support-folder defaults choose the temporary folder; the application's system services
    // keep a placeholder file in it.
    CFxSystemFilesImpl::TempFolderListener listener;
    if (app)
        listener = [app](const CFxString& folder) { app->GetSystemServices().SetTempFolder(folder); };
    CFxSystemFilesImpl::SetTempFolderListener(std::move(listener));
}

bool IsFxLowMemory() {
    return g_lowMemory.load();
}

void SetFxLowMemory(bool low) {
    g_lowMemory.store(low);
}

CFxApplication::CFxApplication(int& argc, char** argv)
    : CFxSingleApplication(QStringLiteral("CAD Application"), argc, argv),
      m_switches(argc, argv, QStringList()) {
    // Every decimal conversion of the C run time uses a point.
    std::setlocale(LC_NUMERIC, "POSIX");
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath());
    // Qt 5 paints GL widgets with its OpenGL engine always; the preferred-engine
    // choice of Qt 4 has no counterpart to set.
    if (CFxWindowsStyle::IsWindowsStyle(style()))
        setStyle(new CFxWindowsStyle(QStyleFactory::create(style()->objectName())));
    // Text that other programs send runs as a macro on the active document.
    m_macroFilter = std::make_unique<CFxMacroMessageFilter>([](const QString& macro) {
        if (CFxSystemServices* services = GetFxSystemServices())
            services->RunMacro(macro, nullptr);
    });
    installNativeEventFilter(m_macroFilter.get());
    SetMainWindowHooks();
    // The shell's boxes (the plug-in's message box and folder picker) go through the program's
    // one place for boxes too.
    FxSetShellBoxGate([](FxShellBox box, const QString& question, const QString& defaultAnswer) {
        const FxBox row = box == FxShellBox::kMessage ? FxBox::ShellMessage : FxBox::FolderPicker;
        if (CFxBoxes::Ask(row, question) == FxAsker::kPerson)
            return false;
        CFxScriptedAnswers::ReportUnattended(question, defaultAnswer);
        return true;
    });
}

CFxApplication::~CFxApplication() {
    FxSetShellBoxGate(nullptr);
    GetFxMainWindowHooks() = FxMainWindowHooks();
    removeNativeEventFilter(m_macroFilter.get());
    for (QTranslator* translator : m_translators) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

bool CFxApplication::notify(QObject* receiver, QEvent* event) {
    CFxDocument* active = nullptr;
    if (GetFxSystemServices())
        active = m_systemServices.GetDocumentManagerImpl().GetActiveDocument();
    // A document closed while its event is handled must outlive the handler.
    ActiveDocumentHold hold(active);
    const bool paint = event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest;
    std::optional<CFxUserBreakPoll::PaintScope> painting;
    if (paint)
        painting.emplace();
    // What the person's key, click or close asks is asked of the person, also while a script runs.
    std::optional<CFxPersonActScope> personActs;
    if (IsPersonsAct(event))
        personActs.emplace();
    try {
        return CFxSingleApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        // Work an event started ran out of memory: it has been given back as the handler
        // unwound, so the program goes on with its drawings and says why the work stopped.
        if (CFxSystemServices* services = GetFxSystemServices())
            services->PrintLine(CFxString(tr("Out of memory")), nullptr);
        return false;
    } catch (const OdError& error) {
        // An error of the drawing code that no handler caught ends the work of this event, not
        // the program, and says what it was.
        ReportStoppedWork(CFxString(error.description()).toQString());
        return false;
    } catch (const std::exception& error) {
        ReportStoppedWork(QString::fromLocal8Bit(error.what()));
        return false;
    }
}

void CFxApplication::ReportStoppedWork(const QString& reason) {
    if (CFxSystemServices* services = GetFxSystemServices())
        services->PrintLine(CFxString(tr("An error stopped the work under way: %1").arg(reason)).EncodeHTML(),
                            nullptr);
}

void CFxApplication::InitializeDWGDirect(CFxExtendedApiModule* extendedApi, CZuDUDIDImpl* mfcBridge,
                                         CDaVIRIModule* lisp) {
    m_systemServices.Initialize(extendedApi, mfcBridge, lisp);
    m_eventFilter.InstallOn(this);
}

void CFxApplication::UninitializeDWGDirect() {
    m_systemServices.Uninitialize();
}

void CFxApplication::OnMainWindowCreated(QWidget* window) {
    m_systemServices.OnMainWindowCreated();
    if (CFxEditor* editor = ProgramEditor())
        editor->fire_mainFrameCreated(window);
}

void CFxApplication::OnMainWindowDestroyed(QWidget* window) {
    if (CFxEditor* editor = ProgramEditor())
        editor->fire_mainFrameDestroyed(window);
    m_systemServices.OnMainWindowClosing();
}

void CFxApplication::LoadStartupApplications() {
    m_systemServices.LoadStartupApplications();
}

void CFxApplication::UnloadApplications() {
    m_systemServices.UnloadApplications();
}

void CFxApplication::SetTranslators(const std::vector<QTranslator*>& translators) {
    for (QTranslator* translator : m_translators) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    m_translators = translators;
    for (QTranslator* translator : m_translators)
        QCoreApplication::installTranslator(translator);
}

void CFxApplication::CreateNewDocument(const QString& fileName) {
    CFxDocumentManagerImpl& documents = m_systemServices.GetDocumentManagerImpl();
    const bool batchDrawing = !fileName.isEmpty() && m_switches.HasScriptFile();
    // What the file system says of the name (missing, a folder, a pipe) refuses it before the open
    // asks anything.
    if (batchDrawing) {
        if (const QString reason = FxFileOpenReason(fileName); !reason.isEmpty()) {
            RefuseStartupScript(FxOpenFailureText(fileName, reason));
            return;
        }
    }
    if (!fileName.isEmpty()) {
        // Opened as from the user interface: input pending in the active drawing goes on there.
        CFxOpenDocumentRecord record;
        record.mode = 32;
        FxTakeOpenFailure();
        if (documents.OpenDocument(CFxString(fileName), nullptr, CFxDocumentManager::RecordArgument(&record),
                                   OdString()))
            return;
        // The script runs as the drawing opens: one still to run means that the drawing did not.
        if (batchDrawing && m_switches.HasScriptFile()) {
            const QString failure = FxTakeOpenFailure();
            RefuseStartupScript(failure.isEmpty() ? FxOpenFailureText(fileName, QString()) : failure);
            return;
        }
    }
    const FxStartupHooks& hooks = GetFxStartupHooks();
    const QString templateName = hooks.getAutoNew() ? hooks.lastNewFileTemplate() : QString();
    documents.NewDocument(CFxString(templateName), CFxDocumentCommands::NewDrawingUnits(), OdString(),
                          CFxString());
    // The window was built in the workspace's look for this drawing; without one it takes the
    // start-up look.
    if (documents.GetDocumentCount() == 0)
        m_systemServices.GetUIImpl().SetStartupMenuMode(true);
}

void CFxApplication::RefuseStartupScript(const QString& why) {
    const QString script = m_switches.GetScriptFile();
    m_switches.ClearScriptFile();
    CFxUserIO::WriteNotice(CFxString(
        tr("The script %1 was not run: %2.").arg(QDir::toNativeSeparators(script), FxAsClause(why))));
    FxMarkRunFailed();
    m_systemServices.Quit();
}

// What the main window asks of the application object and of the UI manager.
void CFxApplication::SetMainWindowHooks() {
    FxMainWindowHooks& hooks = GetFxMainWindowHooks();
    hooks.setMainWindow = [this](CFxMainWindowImpl* window) { SetMainWindow(window); };
    hooks.startupDrawing = [this] { return GetStartupSwitches().GetDrawingFile(); };
    hooks.forwardedDrawing = [](const QString& message) {
        // The arguments come back exactly as sent: blanks inside a path are kept.
        const QStringList arguments = CFxSingleApplication::SplitMessage(message);
        int count = arguments.size();
        CFxStartupSwitches switches(count, nullptr, arguments);
        return switches.GetDrawingFile();
    };
    hooks.createNewDocument = [this](const QString& drawing) { CreateNewDocument(drawing); };
    hooks.dequeueCommand = [this] { return DequeueCommand(); };
    hooks.releaseKeptResult = [this] { SetCurrentCommandChain(OdResBufPtr()); };
    CFxUIImpl& ui = m_systemServices.GetUIImpl();
    hooks.saveMainWindowGeometry = [&ui](QMainWindow*) { ui.SaveMainWindowGeometry(); };
    hooks.restoreMainWindowGeometry = [&ui](QMainWindow*) { ui.RestoreMainWindowGeometry(); };
    hooks.restoreDockWidget = [&ui](CFxDockWidgetImpl* palette) { return ui.RestoreDockWidget(palette); };
    hooks.offerRecoveredDrawings = [] {
        FxFaultRecovery::OfferRecoveredDrawings(FxFaultRecovery::DefaultListFile());
    };
}

void CFxApplication::SetMainWindow(CFxMainWindowImpl* window) {
    m_mainWindow = window;
    if (m_mainWindow && !m_queue.empty())
        PostRunQueuedCommand();
}

void CFxApplication::PostRunQueuedCommand() {
    QCoreApplication::postEvent(m_mainWindow, new QEvent(QEvent::Type(CFxMainWindowImpl::kRunQueuedCommand)));
}

void CFxApplication::PostCommandChain(const OdResBufPtr& chain) {
    const bool wasEmpty = m_queue.empty();
    m_queue.push_back(chain);
    if (wasEmpty && m_mainWindow)
        PostRunQueuedCommand();
}

OdResBufPtr CFxApplication::DequeueCommand() {
    if (m_queue.empty())
        return OdResBufPtr();
    OdResBufPtr chain = m_queue.front();
    m_queue.pop_front();
    return chain;
}
