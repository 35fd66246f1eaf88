/*
 * Gives a palette the form of a separate QMainWindow whose central widget is the content. Its show
 * and hide events keep the visibility reported by IsDockVisible in step with the window, and
 * resizes pass through the shared handler before Qt's own.
 */
#include "CFxDockWidgetMac.h"

#include "FxPaletteHost.h"

#include <QAction>
#include <QMoveEvent>

CFxDockWidgetMac::CFxDockWidgetMac(QWidget* parent, Qt::WindowFlags flags)
    : CFxPaletteWidget(parent, flags), m_toggleViewAction(new QAction(this)) {
    m_toggleViewAction->setCheckable(true);
    connect(m_toggleViewAction, &QAction::triggered, this, &CFxDockWidgetMac::OnToggleViewAction);
    setAttribute(Qt::WA_QuitOnClose, false);
    ApplyLimits();
}

CFxDockWidgetMac::~CFxDockWidgetMac() {
    // The action is also a child of this palette; deleting it here removes it from the child list,
    // so it is not deleted twice.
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
    // Taken out first because setCentralWidget deletes the widget it replaces. The old content
    // ends without a parent, so its owner must delete it.
    QWidget* old = takeCentralWidget();
    if (content)
        setCentralWidget(content);
    if (old)
        old->setParent(nullptr);
}

QAction* CFxDockWidgetMac::GetToggleViewAction() {
    m_toggleViewAction->setText(windowTitle());
    // setChecked emits toggled but not triggered, so refreshing the mark does not toggle the
    // palette.
    m_toggleViewAction->setChecked(isVisible());
    return m_toggleViewAction;
}

void CFxDockWidgetMac::OnToggleViewAction() {
    ToggleFromAction(sender());
}

void CFxDockWidgetMac::hideEvent(QHideEvent* event) {
    CFxPaletteWidget::hideEvent(event);
    OnVisibilityChanged(false);
}

void CFxDockWidgetMac::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    OnVisibilityChanged(true);
}

void CFxDockWidgetMac::resizeEvent(QResizeEvent* event) {
    CFxDockWidgetImpl::resizeEvent(event);
    QMainWindow::resizeEvent(event);
}
