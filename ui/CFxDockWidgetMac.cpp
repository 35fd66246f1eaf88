#include "CFxDockWidgetMac.h"

#include <QAction>
#include <QMoveEvent>

CFxDockWidgetMac::CFxDockWidgetMac(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), CFxDockWidgetImpl(this), m_toggleViewAction(new QAction(this)) {
    m_toggleViewAction->setCheckable(true);
    connect(m_toggleViewAction, &QAction::triggered, this, &QWidget::setVisible);
    connect(this, &QWidget::windowTitleChanged, m_toggleViewAction, &QAction::setText);
}

CFxDockWidgetMac::~CFxDockWidgetMac() = default;

void CFxDockWidgetMac::SetContentWidget(QWidget* content) {
    if (centralWidget() == content)
        return;
    QWidget* old = takeCentralWidget();
    if (content)
        setCentralWidget(content);
    if (old)
        old->setParent(nullptr);
}

bool CFxDockWidgetMac::event(QEvent* event) {
    if (HandlePaletteEvent(event))
        return true;
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
        const bool visible = event->type() == QEvent::Show;
        SetDockVisible(visible);
        m_toggleViewAction->setChecked(visible);
        emit visibilityChanged(visible);
    }
    return QMainWindow::event(event);
}

void CFxDockWidgetMac::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    emit positionChanged(event->oldPos(), event->pos());
}
