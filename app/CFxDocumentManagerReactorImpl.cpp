#include "CFxDocumentManagerReactorImpl.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentWindow.h"
#include "CFxDocumentWindowManager.h"
#include "CFxMainFrame.h"
#include "CFxModuleEvents.h"
#include "CFxPerformanceData.h"
#include "CFxStatusBar.h"
#include "CFxSystemServices.h"
#include "CFxWorkspaceImpl.h"

#include <QApplication>
#include <QCursor>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QSignalBlocker>
#include <QWidget>

namespace {

void ShowView(CFxDocument* document, bool focus) {
    QWidget* view = document->GetViewWidget();
    if (!view)
        return;
    view->setEnabled(true);
    if (focus)
        view->setFocus();
    view->setCursor(QCursor(Qt::BlankCursor));
}

void Repaint(CFxDocument* document) {
    if (QWidget* view = document->GetViewWidget())
        view->update();
}

// Restarting the user timer is bookkeeping, not a change of the drawing: the drawing's
// modification state stays as it was, so switching drawings never makes one ask to be saved.
void ResetUserTimer(CFxDocument* document) {
    CFxDatabase* db = document->GetFxDatabase();
    if (!db)
        return;
    const short dbmod = db->getDBMOD();
    db->ResetUserTimer();
    db->setDBMOD(dbmod);
}

void FireModuleEvent(CFxDocument* document, int event) {
    CFxModuleEventData data;
    data.database = document ? document->GetFxDatabase() : nullptr;
    CFxModuleEvents::Fire_Event(event, &data);
}

CFxMainFrame* MainFrame() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetMainFrame() : nullptr;
}

// The main window's document-window manager, a child object of the window; null before the
// window exists or while it has none.
CFxDocumentWindowManager* WindowManager() {
    CFxMainFrame* frame = MainFrame();
    QMainWindow* window = frame ? frame->GetMainWindow() : nullptr;
    return window ? window->findChild<CFxDocumentWindowManager*>(QString(), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void RefreshStatusBar(CFxDocument* document) {
    CFxMainFrame* frame = MainFrame();
    if (CFxStatusBar* bar = frame ? frame->GetFxStatusBar() : nullptr)
        bar->UpdateButtons(document);
}

void RemoveWindow(CFxDocument* document) {
    CFxDocumentWindowManager* manager = WindowManager();
    if (QWidget* window = manager ? document->GetDocumentWindow() : nullptr)
        manager->DocumentToBeDestroyed(window);
}

// A hidden frame is shown as the drawing becomes current: in the workspace maximized when it is
// the only drawing or the drawing before it was maximized.
void ShowFrame(CFxDocumentWindowManager* manager, QWidget* frame) {
    if (!frame || frame->isVisible())
        return;
    if (manager->IsTopLevelMode()) {
        frame->show();
        return;
    }
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
    QMdiSubWindow* active = manager->GetWorkspace()->activeSubWindow();
    if ((documents && documents->GetDocumentCount() <= 1) || !active || active->isMaximized())
        frame->showMaximized();
    else
        frame->showNormal();
}

} // namespace

void CFxDocumentManagerReactorImpl::DocumentCreateStarted(CFxDocument*) {
    CFxPerformanceData::Clear();
}

void CFxDocumentManagerReactorImpl::DocumentCreated(CFxDocument* document) {
    if (!document)
        return;
    CFxDocumentWindowManager* manager = WindowManager();
    QWidget* window = document->GetDocumentWindow();
    if (QWidget* frame = manager && window ? manager->DocumentCreated(window) : nullptr) {
        frame->setWindowIcon(QApplication::windowIcon());
        if (auto* documentWindow = qobject_cast<CFxDocumentWindow*>(window))
            documentWindow->UpdateLayout();
    }
    ShowView(document, false);
    RefreshStatusBar(document);
    ResetUserTimer(document);
    Repaint(document);
}

// After a canceled drawing, and after the last drawing of the workspace has gone, the next one
// opens at the top left corner again. (The UI-customization manager takes this over once it
// watches the documents.)
void CFxDocumentManagerReactorImpl::DocumentCreateCanceled(CFxDocument* document) {
    if (!document)
        return;
    RemoveWindow(document);
    if (CFxDocumentWindowManager* manager = WindowManager())
        manager->ResetCascadePosition();
}

void CFxDocumentManagerReactorImpl::DocumentDestroyed(CFxDocument* document, const CFxString&) {
    if (!document)
        return;
    RemoveWindow(document);
    CFxDocumentWindowManager* manager = WindowManager();
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
    if (manager && !manager->IsTopLevelMode() && documents && documents->GetDocumentCount() == 0)
        manager->ResetCascadePosition();
}

void CFxDocumentManagerReactorImpl::DatabaseAttached(CFxDocument* document) {
    FireModuleEvent(document, CFxModuleEvents::kDatabaseAttached);
}

void CFxDocumentManagerReactorImpl::DatabaseDetached(CFxDocument* document) {
    FireModuleEvent(document, CFxModuleEvents::kDatabaseDetached);
}

void CFxDocumentManagerReactorImpl::DocumentToBeDeactivated(CFxDocument* document) {
    if (!document)
        return;
    Repaint(document);
    document->UnloadRasterImages();
    QWidget* window = document->GetDocumentWindow();
    if (QWidget* frame = window ? window->parentWidget() : nullptr)
        frame->setEnabled(false);
    ResetUserTimer(document);
}

void CFxDocumentManagerReactorImpl::DocumentActivated(CFxDocument*) {
    CFxDocument* active = ACTIVE_DOCUMENT();
    if (!active)
        return;
    QWidget* window = active->GetDocumentWindow();
    if (CFxDocumentWindowManager* manager = window ? WindowManager() : nullptr) {
        // The activation comes from the document manager: it is not reported back as a switch.
        const QSignalBlocker blocker(manager);
        ShowFrame(manager, window->parentWidget());
        manager->ActivateWindow(window);
    }
    if (QWidget* frame = window ? window->parentWidget() : nullptr)
        frame->setEnabled(true);
    if (!active->GetFxDatabase())
        return;
    ShowView(active, true);
    RefreshStatusBar(active);
    ResetUserTimer(active);
    Repaint(active);
}
