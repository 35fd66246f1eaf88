#include "CFxModalEventLoop.h"

#include "CFxCursor.h"
#include "CFxCustomEvent.h"
#include "CFxDocument.h"
#include "CFxEventFilter.h"
#include "CFxExpressionParser.h"
#include "CFxInputPointManager.h"
#include "CFxOverallWindow.h"
#include "CFxView.h"
#include "FxCommandLineOwner.h"
#include "OdError.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

CFxModalEventLoop::CFxModalEventLoop()
    : m_result(OdResBuf::newRb(OdResBuf::kRtNone)), m_party(FxCommandLineOwner::CurrentParty()) {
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
            if (TakePick(watched, event, resolved))
                TakePoint(event);
            break;
        case QEvent::MouseButtonRelease:
            if (TakeRelease(watched, event, resolved))
                TakePoint(event);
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

// A left press on this document's view, inside the area the active view accepts. The press is
// taken only as the view itself receives it: the window and the widgets it passes through on the
// way see it first, in their own coordinates.
bool CFxModalEventLoop::TakePick(QObject* watched, QEvent* event, CFxDocument* resolved) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    QWidget* view = m_document->GetViewWidget();
    if (!view || !resolved || QApplication::widgetAt(mouse->globalPos()) != view)
        return false;
    if (mouse->button() != Qt::LeftButton || !m_acceptPress)
        return false;
    if (watched != view || resolved->GetViewWidget() != view)
        return false;
    const QPointF local = view->mapFromGlobal(mouse->globalPos());
    CFxView* active = m_document->GetActiveFxView();
    return !active || active->IsPointInView(qRound(local.x()), qRound(local.y()));
}

bool CFxModalEventLoop::TakeRelease(QObject* watched, QEvent* event, CFxDocument* resolved) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    QWidget* view = m_document->GetViewWidget();
    return view && resolved && mouse->button() == Qt::LeftButton && m_acceptRelease && watched == view &&
           resolved->GetViewWidget() == view;
}

// The pick goes to the overall window first, so that the cursor, the snaps and the trackers
// take this very position before the final point is read. Its position is mapped from the
// global one into the window's widget, whichever widget the event was addressed to.
void CFxModalEventLoop::TakePoint(QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    QWidget* widget = m_document->GetOverallWindowWidget();
    if (CFxOverallWindow* window = CFxOverallWindow::FromWidget(widget)) {
        QMouseEvent mapped(mouse->type(), widget->mapFromGlobal(mouse->globalPos()), mouse->windowPos(),
                           mouse->screenPos(), mouse->button(), mouse->buttons(), mouse->modifiers(),
                           mouse->source());
        window->ProcessEvent(&mapped);
    }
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
