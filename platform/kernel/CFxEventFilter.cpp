#include "CFxEventFilter.h"

#include "CFxCustomEvent.h"
#include "CFxDocumentIterator.h"
#include "CFxDocumentManager.h"
#include "CFxModalEventLoop.h"
#include "CFxSystemServices.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace {
CFxEventFilter* g_instance = nullptr;

// The program's own event types; only events of this range can name a document.
const int kFirstProgramEvent = 1257;
const int kLastProgramEvent = 5378;
} // namespace

CFxEventFilter::CFxEventFilter() {
    if (!g_instance)
        g_instance = this;
}

CFxEventFilter::~CFxEventFilter() {
    if (g_instance == this)
        g_instance = nullptr;
}

CFxEventFilter* CFxEventFilter::GetInstance() {
    return g_instance;
}

void CFxEventFilter::InstallOn(QObject* application) {
    if (!application || m_installed)
        return;
    application->installEventFilter(this);
    m_installed = true;
}

void CFxEventFilter::RemoveLoop(CFxModalEventLoop* loop) {
    auto found = std::find(m_loops.begin(), m_loops.end(), loop);
    if (found != m_loops.end())
        m_loops.erase(found);
}

CFxDocument* CFxEventFilter::ResolveDocument(QEvent* event) {
    CFxDocument* document = ACTIVE_DOCUMENT();
    const int type = event->type();
    if (type < kFirstProgramEvent || type > kLastProgramEvent)
        return document;
    // Plain Qt events of this range (user types other code posts) carry no document.
    auto* custom = dynamic_cast<CFxCustomEvent*>(event);
    if (!custom)
        return document;
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
    if (!manager)
        return custom->GetDocument() ? custom->GetDocument() : document;
    CFxDocumentIteratorPtr iterator = manager->NewIterator();
    if (iterator.isNull())
        return document;
    iterator->Seek(custom->GetDocument());
    // A closed document is not found: the active one stands in for it.
    return iterator->IsDone() ? document : iterator->GetDocument();
}

bool CFxEventFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // The click that closes a popup must not reach the widget under it as well.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->setAttribute(Qt::WA_NoMouseReplay);
    }
    if (m_loops.empty())
        return QObject::eventFilter(watched, event);
    CFxDocument* document = ResolveDocument(event);
    if (!document)
        return false;
    for (auto loop = m_loops.rbegin(); loop != m_loops.rend(); ++loop) {
        if ((*loop)->GetDocument() == document)
            return (*loop)->eventFilter(watched, event);
    }
    return false;
}
