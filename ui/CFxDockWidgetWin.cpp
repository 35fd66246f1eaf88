#include "CFxDockWidgetWin.h"

#include <QMainWindow>
#include <QMoveEvent>

CFxDockWidgetWin::CFxDockWidgetWin(QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(parent, flags), CFxDockWidgetImpl(this) {
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        SetDockVisible(visible);
        CheckTabified();
    });
    connect(this, &QDockWidget::dockLocationChanged, this, [this] { CheckTabified(); });
}

CFxDockWidgetWin::~CFxDockWidgetWin() = default;

void CFxDockWidgetWin::SetContentWidget(QWidget* content) {
    QWidget* old = widget();
    if (old == content)
        return;
    setWidget(content);
    if (old && !content)
        old->setParent(nullptr);
}

bool CFxDockWidgetWin::event(QEvent* event) {
    if (HandlePaletteEvent(event))
        return true;
    return QDockWidget::event(event);
}

void CFxDockWidgetWin::moveEvent(QMoveEvent* event) {
    QDockWidget::moveEvent(event);
    emit positionChanged(event->oldPos(), event->pos());
}

void CFxDockWidgetWin::CheckTabified() {
    auto* window = qobject_cast<QMainWindow*>(parentWidget());
    const bool tabbed = window && !isFloating() && !window->tabifiedDockWidgets(this).isEmpty();
    if (tabbed == m_tabified)
        return;
    m_tabified = tabbed;
    emit tabified(tabbed);
}
