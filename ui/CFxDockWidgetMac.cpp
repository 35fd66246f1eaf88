#include "CFxDockWidgetMac.h"

#include "FxPaletteHost.h"

#include <QAction>
#include <QMoveEvent>

CFxDockWidgetMac::CFxDockWidgetMac(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), m_toggleViewAction(new QAction(this)) {
    m_toggleViewAction->setCheckable(true);
    connect(m_toggleViewAction, &QAction::triggered, this, &CFxDockWidgetMac::OnToggleViewAction);
    setAttribute(Qt::WA_QuitOnClose, false);
    ApplyLimits();
}

CFxDockWidgetMac::~CFxDockWidgetMac() {
    delete m_toggleViewAction;
}

// Before the main window has been shown a palette window would open alone on the screen.
void CFxDockWidgetMac::setVisible(bool visible) {
    if (visible && !FxPaletteHost::IsUIReady())
        return;
    QMainWindow::setVisible(visible);
}

void CFxDockWidgetMac::SetContentWidget(QWidget* content) {
    if (centralWidget() == content)
        return;
    QWidget* old = takeCentralWidget();
    if (content)
        setCentralWidget(content);
    if (old)
        old->setParent(nullptr);
}

QAction* CFxDockWidgetMac::GetToggleViewAction() {
    m_toggleViewAction->setText(windowTitle());
    m_toggleViewAction->setChecked(isVisible());
    return m_toggleViewAction;
}

void CFxDockWidgetMac::OnToggleViewAction() {
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    if (action->isChecked()) {
        show();
        raise();
    } else {
        close();
    }
}

bool CFxDockWidgetMac::event(QEvent* event) {
    if (CFxDockWidgetImpl::event(event))
        return true;
    return QMainWindow::event(event);
}

void CFxDockWidgetMac::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    CFxDockWidgetImpl::hideEvent(event);
    OnVisibilityChanged(false);
}

void CFxDockWidgetMac::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    OnVisibilityChanged(true);
}

void CFxDockWidgetMac::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    CFxDockWidgetImpl::closeEvent(event);
}

void CFxDockWidgetMac::resizeEvent(QResizeEvent* event) {
    CFxDockWidgetImpl::resizeEvent(event);
    QMainWindow::resizeEvent(event);
}

void CFxDockWidgetMac::keyPressEvent(QKeyEvent* event) {
    QMainWindow::keyPressEvent(event);
    CFxDockWidgetImpl::keyPressEvent(event);
}

void CFxDockWidgetMac::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    emit positionChanged(event->oldPos(), event->pos());
}
