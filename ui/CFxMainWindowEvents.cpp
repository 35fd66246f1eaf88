// The main window's handling of events that are no widget's key input: the program's custom
// events, the message of a second instance, file drops on the frame, the menu of the dock and
// toolbar areas and the switching of the active drawing. None of it edits a drawing: drawings open
// through the document manager, everything else goes as a command.
#include "CFxMainWindowImpl.h"

#include "CFxCommandContext.h"
#include "CFxCustomEvent.h"
#include "CFxDocument.h"
#include "CFxDocumentIterator.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentWindow.h"
#include "CFxDockWidgetImpl.h"
#include "CFxMenu.h"
#include "CFxStatusBar.h"
#include "CFxSystemServices.h"
#include "CFxTestEventPlayer.h"
#include "CFxToolBarImpl.h"
#include "CFxUI.h"
#include "CFxUserIO.h"
#include "CRaDuvuzarer.h"
#include "FxCommandLineOwner.h"
#include "FxMainWindowEvent.h"
#include "FxMainWindowHooks.h"
#include "FxRunCommand.h"
#include "FxShellAccess.h"
#include "FxShellCommand.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QLayout>
#include <QMimeData>
#include <QStatusTipEvent>
#include <QUrl>

#include <algorithm>
#include <map>
#include <memory>

namespace {

constexpr int kCancelItem = -5002;
constexpr int kStringItem = 5005;
constexpr int kLongItem = 5010;
constexpr int kChainEnd = 5000;
constexpr short kLockDocked = 1;
constexpr short kLockFloating = 4;

CFxDocumentManager* Documents() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetDocumentManager() : nullptr;
}

// Opens as from the user interface; `option` goes through to the document's initialisation.
CFxDocument* OpenDrawing(const CFxString& path, int option) {
    CFxDocumentManager* documents = Documents();
    if (!documents)
        return nullptr;
    CFxOpenDocumentRecord record;
    record.mode = 32;
    record.flags = 0;
    record.document = nullptr;
    record.previousNumber = -1;
    record.extra = option;
    return documents->OpenDocument(path, nullptr, CFxDocumentManager::RecordArgument(&record), OdString());
}

bool IsOpen(CFxDocument* document) {
    CFxDocumentManager* documents = Documents();
    if (!document || !documents)
        return false;
    CFxDocumentIteratorPtr it = documents->NewIterator();
    if (it.isNull())
        return false;
    it->Seek(document);
    return !it->IsDone();
}

// The file kinds a drop on the frame opens: drawings, LISP files, scripts and macros.
bool IsOpenableExtension(const QString& extension) {
    static const char* const kKinds[] = {"dwg", "dxf", "lsp", "scr", "mcr"};
    for (const char* kind : kKinds) {
        if (extension.compare(QLatin1String(kind), Qt::CaseInsensitive) == 0)
            return true;
    }
    const CRaDuvuzarer product;
    return product.displayLegacyFormat() &&
           extension.compare(product.getLegacyFormatExtension().mid(1), Qt::CaseInsensitive) == 0;
}

OdResBufPtr LockUIChain(short value) {
    return BuildResbufChain(kStringItem, u"'_LOCKUI", kLongItem, static_cast<int>(value), kChainEnd);
}

} // namespace

// The document events that the drawing view handles: input text ready, input begins and ends,
// and the others of the document's range.
bool CFxMainWindowImpl::IsViewEvent(int type) {
    return (type >= 1257 && type <= 1266) || type == 1270 || type == CFxCustomEvent::kSystemVariableChanged;
}

// A document closed since the event was posted is not looked at: the event goes to the active
// drawing instead.
bool CFxMainWindowImpl::PassToView(QEvent* event) {
    auto* custom = dynamic_cast<CFxCustomEvent*>(event);
    CFxDocument* document =
        custom && IsOpen(custom->GetDocument()) ? custom->GetDocument() : ACTIVE_DOCUMENT();
    QWidget* view = document ? document->GetViewWidget() : nullptr;
    if (view)
        QCoreApplication::sendEvent(view, event);
    return true;
}

bool CFxMainWindowImpl::IsOutsideFrame(QContextMenuEvent* event) const {
    return !frameGeometry().contains(mapToGlobal(event->pos()));
}

bool CFxMainWindowImpl::event(QEvent* event) {
    const int type = static_cast<int>(event->type());
    if (IsViewEvent(type))
        return PassToView(event);
    switch (type) {
    case kStartupFinished:
        OnStartupFinished();
        return true;
    case kRunQueuedCommand:
        RunQueuedCommand();
        return true;
    case kFileFromSecondInstance:
        OpenForwardedFile(event);
        return true;
    case kOpenFiles:
        OpenFiles(event);
        return true;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_mousePressed = true;
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            if (layout())
                layout()->update();
            m_mousePressed = false;
        }
        break;
    case QEvent::ContextMenu:
        // Floating toolbars and palettes outside the frame get no menu of the frame.
        if (IsOutsideFrame(static_cast<QContextMenuEvent*>(event))) {
            event->accept();
            return true;
        }
        break;
    case QEvent::StatusTip:
        if (m_fxStatusBar)
            m_fxStatusBar->SetText(CFxString(static_cast<QStatusTipEvent*>(event)->tip()), true);
        else
            event->ignore();
        return true;
    default:
        break;
    }
    return QMainWindow::event(event);
}

// One chain per event: the poster posts only into an empty queue, and the command parser takes
// the further chains once the drawing is idle.
void CFxMainWindowImpl::RunQueuedCommand() {
    const FxMainWindowHooks& hooks = GetFxMainWindowHooks();
    CFxSystemServices* services = GetFxSystemServices();
    OdResBufPtr chain;
    if (hooks.dequeueCommand)
        chain = hooks.dequeueCommand();
    else if (services)
        chain = services->DequeueCommand();
    if (chain.isNull())
        return;
    if (hooks.releaseKeptResult)
        hooks.releaseKeptResult();
    // The system services run it on the active drawing, macro symbols ignored, default options.
    if (services)
        services->RunCommandChain(nullptr, chain);
}

void CFxMainWindowImpl::OnStartupFinished() {
    const FxMainWindowHooks& hooks = GetFxMainWindowHooks();
    // The test aid is ready before the first drawing starts: what starts with it may wait for the
    // person's input, which the aid then gives.
    const QString events = qEnvironmentVariable(TestEventsVariable());
    const bool playing = !events.isEmpty() && !m_testPlayer;
    if (playing) {
        m_testPlayer = new CFxTestEventPlayer(this);
        m_testPlayer->Load(events);
    }
    if (hooks.createNewDocument)
        hooks.createNewDocument(hooks.startupDrawing ? hooks.startupDrawing() : QString());
    m_commandWindow->ShowCurrentDocument();
    // Notices of the start made before this window (a damaged settings file) are shown now.
    CFxUserIO::ShowHeldNotices();
    if (playing && m_testPlayer)
        m_testPlayer->Start();
    // Asked once the program is up (and the test aid plays, so that it can answer).
    if (hooks.offerRecoveredDrawings)
        hooks.offerRecoveredDrawings();
}

// A drawing that does not open is replaced by a new drawing, so the second start always shows
// the user a drawing.
void CFxMainWindowImpl::OpenForwardedFile(QEvent* event) {
    const std::unique_ptr<QString> path = FxTakeEventData<QString>(event);
    if (!path)
        return;
    if (!OpenDrawing(CFxString(*path), 0)) {
        const FxMainWindowHooks& hooks = GetFxMainWindowHooks();
        if (hooks.createNewDocument)
            hooks.createNewDocument(QString());
    }
    if (m_testPlayer)
        m_testPlayer->OnForwarded(*path);
}

// The document manager reports a file that does not open; the others still open.
void CFxMainWindowImpl::OpenFiles(QEvent* event) {
    const std::unique_ptr<CFxOpenFilesRecord> record = FxTakeEventData<CFxOpenFilesRecord>(event);
    if (!record)
        return;
    for (const CFxString& file : record->files)
        OpenDrawing(file, record->option);
}

// The second instance sends its arguments quoted and joined; they are split back exactly, so
// that blanks inside a path stay as they were. The drawing opens from the event loop, after the
// cancel has reached the running command.
void CFxMainWindowImpl::handleMessage(const QString& message, bool& handled) {
    handled = false;
    const FxMainWindowHooks& hooks = GetFxMainWindowHooks();
    const QString drawing = hooks.forwardedDrawing ? hooks.forwardedDrawing(message) : QString();
    if (drawing.isEmpty())
        return;
    CFxDocument* active = ACTIVE_DOCUMENT();
    // A client's request that waits is cancelled with words that say why; else the person's
    // command is cancelled as Escape would.
    if (!FxCommandLineOwner::CancelClientWaits(
            [](CFxDocument*) { return true; },
            tr("another start of the program handed over %1 to open").arg(QFileInfo(drawing).fileName())))
        m_runCommand(true, active, BuildResbufChain(kCancelItem, kChainEnd));
    QCoreApplication::postEvent(this, new FxOwningCustomEvent<QString>(active, kFileFromSecondInstance,
                                                                       std::make_unique<QString>(drawing)));
    handled = true;
    const bool wereBlocked = blockSignals(false);
    emit needToShow();
    blockSignals(wereBlocked);
}

bool CFxMainWindowImpl::CanAcceptDrop(QDropEvent* event) const {
    CFxDocument* active = ACTIVE_DOCUMENT();
    if (active && active->IsCommandActive())
        return false;
    const QMimeData* data = event ? event->mimeData() : nullptr;
    if (!data)
        return false;
    for (const QUrl& url : data->urls()) {
        const QFileInfo info(url.toLocalFile());
        if (info.isFile() && IsOpenableExtension(info.fileName().split(QLatin1Char('.')).last()))
            return true;
    }
    return false;
}

void CFxMainWindowImpl::dragEnterEvent(QDragEnterEvent* event) {
    if (CanAcceptDrop(event))
        event->acceptProposedAction();
}

void CFxMainWindowImpl::dragMoveEvent(QDragMoveEvent* event) {
    if (CanAcceptDrop(event))
        event->acceptProposedAction();
}

void CFxMainWindowImpl::dragLeaveEvent(QDragLeaveEvent* event) {
    event->accept();
}

bool CFxMainWindowImpl::ViewTakesDrop(QDropEvent* event) const {
    for (QWidget* widget = childAt(event->pos()); widget && widget != this; widget = widget->parentWidget()) {
        auto* window = qobject_cast<CFxDocumentWindow*>(widget);
        CFxOverallWindow* view = window ? window->GetOverallWindow() : nullptr;
        if (view && view->CanDrop(event->mimeData()))
            return true;
    }
    return false;
}

// Every dropped file goes to the document manager, which decides what it can open and reports
// what it cannot. Dragged drawing objects are the document windows' business, never the frame's.
void CFxMainWindowImpl::dropEvent(QDropEvent* event) {
    const bool viewTakes = ViewTakesDrop(event);
    if (const QMimeData* data = event->mimeData()) {
        if (data->hasText() &&
            data->text().compare(QLatin1String("._DROPGEOMETRY"), Qt::CaseInsensitive) == 0) {
            event->ignore();
            return;
        }
        if (!viewTakes) {
            for (const QUrl& url : data->urls())
                OpenDrawing(CFxString(url.toLocalFile()), 0);
        }
    }
    event->acceptProposedAction();
}

QMenu* CFxMainWindowImpl::createPopupMenu() {
    CFxDocumentManager* documents = Documents();
    if (!documents || documents->GetDocumentCount() == 0)
        return nullptr;
    auto* menu = new CFxMenu(this);

    std::vector<CFxDockWidgetImpl*> palettes = GetDockWidgets();
    std::stable_sort(palettes.begin(), palettes.end(), [](CFxDockWidgetImpl* a, CFxDockWidgetImpl* b) {
        return a->GetWidget()->property("index").toInt() < b->GetWidget()->property("index").toInt();
    });
    for (CFxDockWidgetImpl* palette : palettes) {
        QAction* toggle = palette->GetToggleViewAction();
        if (!toggle)
            continue;
        const bool wereBlocked = toggle->blockSignals(true);
        toggle->setChecked(palette->GetWidget()->isVisible());
        toggle->blockSignals(wereBlocked);
        menu->addAction(toggle);
    }
    menu->addSeparator();

    CFxUI* ui = FxShell::UI();
    std::unique_ptr<CFxUIGroupIterator> groups(ui ? ui->GetGroups() : nullptr);
    for (; groups && !groups->IsDone(); groups->Next()) {
        CFxUIGroup* group = groups->GetCurrent();
        CFxUIToolbarItemCollection* items = group ? group->GetToolbars() : nullptr;
        // Sorted by name; of two toolbars with one name the later one stays.
        std::map<QString, QAction*> actions;
        for (int i = 0; items && i < items->GetCount(); ++i) {
            CFxUIToolbarItem* item = items->GetItem(i);
            if (!item)
                continue;
            const QString alias = item->GetAlias().toQString();
            for (CFxToolBarImpl* toolbar : findChildren<CFxToolBarImpl*>(alias)) {
                QAction* toggle = toolbar->toggleViewAction();
                connect(toggle, &QAction::triggered, toolbar, &CFxToolBarImpl::toggleView,
                        Qt::UniqueConnection);
                actions[item->GetName().toQString()] = toggle;
            }
        }
        if (actions.empty())
            continue;
        QMenu* sub = menu->addMenu(group->GetName().toQString());
        for (const auto& entry : actions)
            sub->addAction(entry.second);
    }
    menu->addSeparator();

    const short lockUI = FxShell::LockUI();
    QMenu* lock = menu->addMenu(tr("Lock Location"));
    QAction* floating =
        lock->addAction(tr("Floating Toolbars"), this, &CFxMainWindowImpl::OnLockFloatingToolbar);
    floating->setCheckable(true);
    floating->setChecked(lockUI & kLockFloating);
    QAction* docking =
        lock->addAction(tr("Docking Toolbars"), this, &CFxMainWindowImpl::OnLockDockingToolbar);
    docking->setCheckable(true);
    docking->setChecked(lockUI & kLockDocked);
    // The dialogs' items show only where their commands exist.
    if (FxIsCommandDefined(u"TOOLBARS"))
        menu->addAction(tr("Toolbars..."), this, &CFxMainWindowImpl::OnToolbarConfig);
    if (FxIsCommandDefined(u"CUSTOMIZE"))
        menu->addAction(tr("Customize Interface..."), this, &CFxMainWindowImpl::OnCustomize);
    return menu;
}

void CFxMainWindowImpl::OnToolbarConfig() {
    m_runCommand(true, ACTIVE_DOCUMENT(), BuildResbufChain(kStringItem, u"_TOOLBARS", kChainEnd));
}

void CFxMainWindowImpl::OnCustomize() {
    m_runCommand(true, ACTIVE_DOCUMENT(),
                 BuildResbufChain(kCancelItem, kCancelItem, kStringItem, u"_CUSTOMIZE", kChainEnd));
    QCoreApplication::sendPostedEvents();
}

// Transparent, so that a running command goes on; the customization applies the new bits.
void CFxMainWindowImpl::ToggleLockBit(short bit) {
    if (!qobject_cast<QAction*>(sender()))
        return;
    m_runCommand(true, ACTIVE_DOCUMENT(), LockUIChain(static_cast<short>(FxShell::LockUI() ^ bit)));
}

void CFxMainWindowImpl::OnLockFloatingToolbar() {
    ToggleLockBit(kLockFloating);
}

void CFxMainWindowImpl::OnLockDockingToolbar() {
    ToggleLockBit(kLockDocked);
}

// A drawing window activated from the workspace becomes the active drawing through the command,
// and only while the active drawing is idle.
void CFxMainWindowImpl::OnActiveDocumentChanged(QWidget* window) {
    CFxDocument* active = ACTIVE_DOCUMENT();
    if (!window || (active && active->GetDocumentWindow() == window))
        return;
    CFxDocumentManager* documents = Documents();
    if (!documents)
        return;
    CFxDocument* match = nullptr;
    for (CFxDocumentIteratorPtr it = documents->NewIterator(); !it.isNull() && !it->IsDone(); it->Next()) {
        if (it->GetDocument() && it->GetDocument()->GetDocumentWindow() == window) {
            match = it->GetDocument();
            break;
        }
    }
    if (!match)
        return;
    CFxCommandContext* context = active ? active->GetFxCommandContext() : nullptr;
    if (active && active->GetFxDatabase() && context && context->IsIdle())
        m_runCommand(true, active, FxActivateDocumentChain(match->GetFxNumber()));
    QCoreApplication::sendPostedEvents();
}
