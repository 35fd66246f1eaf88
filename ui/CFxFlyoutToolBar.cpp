/*
 * Shows a flyout button's actions in a popup and turns raw mouse moves and releases into hover and
 * a choice. Moves update m_hovered and open nested flyouts; a release settles m_chosen and is then
 * sent to the owning button, which reads the choice, hides the popup and acts on it.
 */
#include "CFxFlyoutToolBar.h"

#include "CFxFlyoutToolButton.h"
#include "FxShellAccess.h"

#include <QApplication>
#include <QMouseEvent>

CFxFlyoutToolBar::CFxFlyoutToolBar(CFxFlyoutToolButton* parent) : QToolBar(parent) {
    setObjectName("flyoutToolbar");
    setAttribute(Qt::WA_AlwaysShowToolTips, true);
    setOrientation(Qt::Vertical);
    // Qt::Popup turns the toolbar into a separate window that closes on a press outside it.
    setWindowFlags(windowFlags() | Qt::Popup);
    hide();
}

CFxFlyoutToolButton* CFxFlyoutToolBar::GetButton() const {
    return qobject_cast<CFxFlyoutToolButton*>(parentWidget());
}

void CFxFlyoutToolBar::ClearChoice() {
    m_hovered = nullptr;
    m_chosen = nullptr;
}

bool CFxFlyoutToolBar::event(QEvent* e) {
    if (e->type() == QEvent::StatusTip) {
        FxShell::ForwardStatusTip(e);
        return true;
    }
    // A choice left from an earlier opening must not be taken for one made in this opening.
    if (e->type() == QEvent::Show)
        ClearChoice();
    return QToolBar::event(e);
}

void CFxFlyoutToolBar::mouseMoveEvent(QMouseEvent* e) {
    QWidget* child = childAt(e->pos());
    // The leave event goes out before the enter event of the next widget, so two buttons are not
    // highlighted together.
    if (m_hovered && m_hovered != child) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(m_hovered, &leave);
    }
    if (child) {
        m_hovered = child;
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(child, &enter);
        auto* nested = qobject_cast<CFxFlyoutToolButton*>(child);
        if (nested && nested != GetButton() && nested->menu())
            nested->showFlyout();
        return;
    }
    // Moving back onto another flyout closes this nested one.
    QWidget* under = QApplication::widgetAt(e->globalPos());
    if (under && under != GetButton() && qobject_cast<CFxFlyoutToolBar*>(under->parentWidget()))
        hide();
}

void CFxFlyoutToolBar::mouseReleaseEvent(QMouseEvent* e) {
    if (m_hovered) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(m_hovered, &leave);
        m_hovered = nullptr;
    }
    // An action that a nested flyout button has already stored through SetChosenAction takes
    // precedence over the one under the cursor.
    if (!m_chosen)
        m_chosen = actionAt(e->pos());
    if (QWidget* button = parentWidget())
        QCoreApplication::sendEvent(button, e);
}
