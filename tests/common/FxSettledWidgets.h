// A condition for FxWaitFor: a window is on the screen and its widgets have stopped moving. Showing
// or resizing a window starts a chain of events (exposure, geometry changes, layout requests, each
// posting the next); a test that reads places or picks points waits until the chain has run out.
#pragma once

#include <QRect>
#include <QVector>
#include <QWidget>
#include <QWindow>

class FxSettledWidgets {
public:
    explicit FxSettledWidgets(const QWidget* widget) : m_window(widget->window()) {}

    // True when the window is exposed and every widget in it has the place and visibility it had
    // at the last look, with the events run in between.
    bool operator()() {
        const QWindow* handle = m_window->windowHandle();
        QVector<QRect> places{m_window->geometry()};
        for (const QWidget* child : m_window->findChildren<QWidget*>())
            places << (child->isVisible() ? child->geometry() : QRect());
        const bool settled = m_looked && places == m_places;
        m_places = places;
        m_looked = true;
        return settled && handle && handle->isExposed();
    }

private:
    const QWidget* m_window;
    QVector<QRect> m_places;
    bool m_looked = false;
};
