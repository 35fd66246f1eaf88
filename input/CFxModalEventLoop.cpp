#include "CFxModalEventLoop.h"

#include "CFxCursor.h"
#include "CFxCustomEvent.h"
#include "CFxDocument.h"
#include "CFxEventFilter.h"
#include "CFxExpressionParser.h"
#include "CFxInputPointManager.h"
#include "CFxOverallWindow.h"
#include "CFxView.h"
#include "OdError.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

CFxModalEventLoop::CFxModalEventLoop() : m_result(OdResBuf::newRb(OdResBuf::kRtNone)) {
    if (CFxEventFilter* filter = CFxEventFilter::GetInstance())
        filter->PushLoop(this);
}

CFxModalEventLoop::~CFxModalEventLoop() {
    if (CFxEventFilter* filter = CFxEventFilter::GetInstance())
        filter->RemoveLoop(this);
}

bool CFxModalEventLoop::eventFilter(QObject* watched, QEvent* event) {
    if (m_done || !m_document)
        return QEventLoop::eventFilter(watched, event);
    CFxDocument* resolved = CFxEventFilter::ResolveDocument(event);
    try {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (TakePick(event, resolved))
                TakePoint(watched, event);
            break;
        case QEvent::MouseButtonRelease:
            if (TakeRelease(event, resolved))
                TakePoint(watched, event);
            break;
        default:
            if (static_cast<int>(event->type()) == CFxCustomEvent::kInputTextReady)
                TakeToken(resolved);
            break;
        }
    } catch (const OdError&) {
        // Kept for the wait to rethrow after exec(): nothing may cross Qt's dispatch.
        m_result = OdResBuf::newRb(OdResBuf::kRtError);
        m_done = true;
        m_error = std::current_exception();
    }
    if (m_done)
        exit(0);
    return QEventLoop::eventFilter(watched, event);
}

// A left press on this document's view, inside the area the active view accepts.
bool CFxModalEventLoop::TakePick(QEvent* event, CFxDocument* resolved) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    QWidget* view = m_document->GetViewWidget();
    if (!view || !resolved || QApplication::widgetAt(mouse->globalPos()) != view)
        return false;
    if (mouse->button() != Qt::LeftButton || !m_acceptPress)
        return false;
    if (resolved->GetViewWidget() != view)
        return false;
    const QPointF local = view->mapFromGlobal(mouse->globalPos());
    CFxView* active = m_document->GetActiveFxView();
    return !active || active->IsPointInView(qRound(local.x()), qRound(local.y()));
}

bool CFxModalEventLoop::TakeRelease(QEvent* event, CFxDocument* resolved) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    QWidget* view = m_document->GetViewWidget();
    return view && resolved && mouse->button() == Qt::LeftButton && m_acceptRelease &&
           resolved->GetViewWidget() == view;
}

// The pick goes to the overall window first, so that the cursor, the snaps and the trackers
// take this very position before the final point is read.
void CFxModalEventLoop::TakePoint(QObject*, QEvent* event) {
    if (CFxOverallWindow* window = CFxOverallWindow::FromWidget(m_document->GetOverallWindowWidget()))
        window->ProcessEvent(event);
    const OdGePoint3d point = CFxCursor::GetFinalPoint(m_document->GetFxInputPointManager());
    m_result = OdResBuf::newRb(OdResBuf::kRtPoint3d, point);
    m_done = true;
}

// Typed text: the next token of the waiting document's parser answers. Without a token the
// loop keeps waiting.
void CFxModalEventLoop::TakeToken(CFxDocument* resolved) {
    CFxInputPointManager* manager = resolved ? resolved->GetFxInputPointManager() : nullptr;
    CFxExpressionParser* parser = manager ? manager->GetParameterParser() : nullptr;
    OdResBufPtr token;
    if (!parser || !parser->GetToken(token))
        return;
    m_done = true;
    parser->ProcessToken(token, m_result);
}
