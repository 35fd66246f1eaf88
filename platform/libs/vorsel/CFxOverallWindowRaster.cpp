/*
 * Forwards a plain widget's paints and its other events to the shared base host.
 */
#include "CFxOverallWindowRaster.h"

#include <QEvent>
#include <QPainter>

CFxOverallWindowRaster::CFxOverallWindowRaster(QWidget* parent, CFxDocument* document, bool glFallback)
    : QWidget(parent), CFxOverallWindow(document), m_glFallback(glFallback) {
    Attach(this);
    // Qt no longer erases the widget before a paint, so PaintScene must cover its whole area.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CFxOverallWindowRaster::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintScene(painter, width(), height());
}

bool CFxOverallWindowRaster::event(QEvent* event) {
    if (event->type() != QEvent::Paint && ProcessWidgetEvent(event))
        return true;
    return QWidget::event(event);
}
