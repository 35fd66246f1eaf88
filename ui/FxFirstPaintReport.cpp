#include "FxFirstPaintReport.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <cstdio>

void FxFirstPaintReport::Watch(QWidget* window) {
    new FxFirstPaintReport(window);
}

FxFirstPaintReport::FxFirstPaintReport(QWidget* window) : QObject(window) {
    // The window exists from its first show on; its exposure is watched from there.
    window->installEventFilter(this);
}

bool FxFirstPaintReport::eventFilter(QObject* watched, QEvent* event) {
    if (auto* widget = qobject_cast<QWidget*>(watched)) {
        if (event->type() == QEvent::Show && widget->windowHandle()) {
            widget->removeEventFilter(this);
            widget->windowHandle()->installEventFilter(this);
        }
        return false;
    }
    auto* window = qobject_cast<QWindow*>(watched);
    if (event->type() != QEvent::Expose || !window || !window->isExposed())
        return false;
    // The exposure is painted and flushed here, so that the line follows what the screen shows.
    window->removeEventFilter(this);
    static_cast<QObject*>(window)->event(event);
    std::fputs("TARVEKQT: window painted\n", stdout);
    std::fflush(stdout);
    deleteLater();
    return true;
}
