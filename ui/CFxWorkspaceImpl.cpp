/*
 * Hosts document windows as MDI sub-windows and carries the maximized state over when one is
 * removed. AddDocumentWindow() installs the workspace as event filter on each sub-window, which is
 * how presses and state changes reach SubWindowPressed() and SubWindowStateChanged(). Key events
 * of other watched objects go to FxHandleDocumentKey(). Both the key handling and Run() use
 * m_runCommand to start commands.
 */
#include "CFxWorkspaceImpl.h"

#include "CFxCommandContext.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentWindow.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QWindowStateChangeEvent>

namespace {

// A missing document or command context counts as busy.
bool IsIdle(CFxDocument* document) {
    CFxCommandContext* context = document ? document->GetFxCommandContext() : nullptr;
    return context && context->IsIdle();
}

CFxDocumentWindow* DocumentWindowOf(QMdiSubWindow* subWindow) {
    return qobject_cast<CFxDocumentWindow*>(subWindow->widget());
}

// The sub-window's system menu offers no way to keep a drawing above the others: the entry is
// found by the translated text the sub-window itself shows.
void RemoveStayOnTop(QMdiSubWindow* subWindow) {
    QMenu* menu = subWindow->systemMenu();
    if (!menu)
        return;
    // Context and source text, with its "&", must match Qt's own for the translation to equal the
    // menu's text; without a match the menu stays as it is.
    const QString stayOnTop = QCoreApplication::translate("QMdiSubWindow", "Stay on &Top");
    for (QAction* action : menu->actions()) {
        if (action->text() == stayOnTop) {
            menu->removeAction(action);
            return;
        }
    }
}

} // namespace

CFxWorkspaceImpl::CFxWorkspaceImpl(QWidget* parent) : QMdiArea(parent), m_runCommand(FxRunShellCommand) {
    setActivationOrder(QMdiArea::CreationOrder);
    setViewMode(QMdiArea::SubWindowView);
}

CFxWorkspaceImpl::~CFxWorkspaceImpl() = default;

QMdiSubWindow* CFxWorkspaceImpl::AddDocumentWindow(QWidget* window) {
    QMdiSubWindow* subWindow = addSubWindow(window, Qt::WindowFlags());
    subWindow->setAttribute(Qt::WA_DeleteOnClose);
    subWindow->installEventFilter(this);
    RemoveStayOnTop(subWindow);
    return subWindow;
}

void CFxWorkspaceImpl::RemoveDocumentWindow(QWidget* window) {
    QMdiSubWindow* active = activeSubWindow();
    // Read before the removal, which can make another sub-window active.
    const Qt::WindowStates activeState = active ? active->windowState() : Qt::WindowStates();
    QMdiSubWindow* subWindow = window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
    // A window taken out before (a cancelled creation is followed by the destruction) has no
    // sub-window left.
    if (!subWindow)
        return;
    {
        // The main window hears of the activation that follows, not of the removal itself.
        const QSignalBlocker blocker(this);
        // Given the inner widget, this only detaches it: the window loses its parent and survives,
        // while the empty sub-window stays and is closed below.
        removeSubWindow(window);
    }
    subWindow->close();
    subWindow->deleteLater();
    QMdiSubWindow* next = activeSubWindow();
    // If the active drawing was maximized, the one that follows it is maximized too; the test
    // against subWindow skips the one being closed.
    if (next && next != subWindow && (activeState & Qt::WindowMaximized))
        next->showMaximized();
}

bool CFxWorkspaceImpl::eventFilter(QObject* watched, QEvent* event) {
    if (auto* subWindow = qobject_cast<QMdiSubWindow*>(watched)) {
        if (event->type() == QEvent::MouseButtonPress)
            SubWindowPressed(subWindow, static_cast<QMouseEvent*>(event)->pos());
        else if (event->type() == QEvent::WindowStateChange) {
            auto* change = static_cast<QWindowStateChangeEvent*>(event);
            if (!change->isOverride())
                SubWindowStateChanged(subWindow, change->oldState());
        }
        // Sub-window events are only observed here; QMdiArea still gets them.
        return QMdiArea::eventFilter(watched, event);
    }
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        FxHandleDocumentKey(static_cast<QKeyEvent*>(event), m_runCommand))
        return true;
    return QMdiArea::eventFilter(watched, event);
}

// Acts only on a disabled sub-window while the active document is idle; a press on an enabled one
// is left to Qt.
void CFxWorkspaceImpl::SubWindowPressed(QMdiSubWindow* subWindow, const QPoint& position) {
    CFxDocument* active = ACTIVE_DOCUMENT();
    if (!active || !IsIdle(active) || subWindow->isEnabled())
        return;
    // Enabling comes first because a disabled widget cannot take the focus.
    subWindow->setEnabled(true);
    subWindow->setFocus();
    QMouseEvent move(QEvent::MouseMove, position, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(subWindow, &move);
    CFxDocumentWindow* window = DocumentWindowOf(subWindow);
    if (CFxDocument* document = window ? window->GetDocument() : nullptr)
        Run(FxActivateDocumentChain(document->GetFxNumber()));
}

void CFxWorkspaceImpl::SubWindowStateChanged(QMdiSubWindow* subWindow, Qt::WindowStates oldState) {
    const Qt::WindowStates newState = subWindow->windowState();
    CFxDocumentWindow* window = DocumentWindowOf(subWindow);
    if (oldState == newState || !window)
        return;
    // Leaving the minimized state for a plain one brings back the remembered state. A window
    // maximized and active (2 + 8 = 10) stores 10 when minimized; restored with 8, no bit but the
    // active one is left, so 10 is set again. A window restored straight to maximized is not
    // touched.
    if ((oldState & Qt::WindowMinimized) && !(newState & ~Qt::WindowStates(Qt::WindowActive)))
        subWindow->setWindowState(Qt::WindowStates(window->GetRestoreState()));
    if (newState & Qt::WindowMinimized)
        window->SetRestoreState(int(oldState));
}

// The chain runs with the document active at this moment, whichever document the chain names; an
// empty m_runCommand drops it.
void CFxWorkspaceImpl::Run(OdResBufPtr chain) {
    if (m_runCommand)
        m_runCommand(true, ACTIVE_DOCUMENT(), chain);
}
