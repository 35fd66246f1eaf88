#include "FxWindowPaintPacer.h"

#include "FxRunCommand.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

FxWindowPaintPacer::FxWindowPaintPacer(QWidget* window) : QObject(window), m_window(window) {
    m_held.setSingleShot(true);
    connect(&m_held, &QTimer::timeout, this, &FxWindowPaintPacer::PaintHeld);
    window->installEventFilter(this);
}

// The window's backing store asks for its paint with one update request at a time and asks for
// none while one is outstanding: a request held here keeps all later changes for the held paint.
bool FxWindowPaintPacer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window || event->type() != QEvent::UpdateRequest || m_painting)
        return false;
    const bool due = !m_lastPaint.isValid() || m_lastPaint.hasExpired(kStreamPaintIntervalMs);
    if (due || !IsSentCommandStream(kStreamPaintIntervalMs)) {
        m_lastPaint.start();
        return false;
    }
    if (!m_held.isActive())
        m_held.start(int(std::max<qint64>(0, kStreamPaintIntervalMs - m_lastPaint.elapsed())));
    return true;
}

void FxWindowPaintPacer::PaintHeld() {
    m_lastPaint.start();
    m_painting = true;
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(m_window, &request);
    m_painting = false;
}
