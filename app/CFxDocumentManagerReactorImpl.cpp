#include "CFxDocumentManagerReactorImpl.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxModuleEvents.h"
#include "CFxPerformanceData.h"

#include <QCursor>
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

} // namespace

void CFxDocumentManagerReactorImpl::DocumentCreateStarted(CFxDocument*) {
    CFxPerformanceData::Clear();
}

void CFxDocumentManagerReactorImpl::DocumentCreated(CFxDocument* document) {
    if (!document)
        return;
    ShowView(document, false);
    ResetUserTimer(document);
    Repaint(document);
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
    if (QWidget* frame = window ? window->parentWidget() : nullptr)
        frame->setEnabled(true);
    if (!active->GetFxDatabase())
        return;
    ShowView(active, true);
    ResetUserTimer(active);
    Repaint(active);
}
