/*
 * Builds a tool button whose drop-down is a popup toolbar filled from a toolbar definition in the
 * UI model. The constructor finds the definition and fills the flyout, making nested buttons of
 * the same class for flyouts inside it. A press opens the flyout at once or after a delay; the
 * release collects the chosen action, makes it the button's default and triggers it, or passes it
 * to the enclosing flyout. Without a usable definition m_flyout stays null and the button has no
 * drop-down.
 */
#include "CFxFlyoutToolButton.h"

#include "CFxFlyoutToolBar.h"
#include "CFxUI.h"
#include "FxShellAccess.h"

#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QTimerEvent>

#include <memory>

namespace {

CFxUIToolbarItem* FindIn(CFxUIGroup* group, const CFxString& uid) {
    CFxUIToolbarItemCollection* toolbars = group ? group->GetToolbarsInline() : nullptr;
    return toolbars ? toolbars->FindByUID(uid) : nullptr;
}

// The toolbar of that UID: first among the toolbars of the item's own group, then in every group
// of the model in order.
CFxUIToolbarItem* FindToolbar(CFxUIToolbarItem* item, const CFxString& uid) {
    if (CFxUIToolbarItem* found = FindIn(item->GetGroup(), uid))
        return found;
    CFxUI* ui = FxShell::UI();
    // The unique_ptr deletes the iterator on the early return too; without a UI it is null and the
    // loop does not run.
    std::unique_ptr<CFxUIGroupIterator> groups(ui ? ui->GetGroups() : nullptr);
    for (; groups && !groups->IsDone(); groups->Next()) {
        if (CFxUIToolbarItem* found = FindIn(groups->GetCurrent(), uid))
            return found;
    }
    return nullptr;
}

} // namespace

CFxFlyoutToolButton::CFxFlyoutToolButton(CFxUIToolbarItem* item, bool largeIcons, QWidget* parent)
    : QToolButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    // The button opens its flyout itself; the base class's own reaction to a press would open
    // the placeholder menu.
    disconnect(this, SIGNAL(pressed()), this, SLOT(_q_buttonPressed()));
    if (!item)
        return;
    // Must be set before FillFlyout, because IsFlyoutInChain compares against it while nested
    // buttons are being built.
    m_toolbarReference = item->GetDefinitionRef();
    CFxUIToolbarItem* toolbar = FindToolbar(item, m_toolbarReference);
    if (!toolbar || toolbar->IsObsolete())
        return;
    m_flyout = new CFxFlyoutToolBar(this);
    FillFlyout(toolbar->GetSubItems(), largeIcons);
    // The empty menu only marks the button as having a drop-down; the flyout stands in for it.
    setMenu(new QMenu);
}

CFxFlyoutToolButton::~CFxFlyoutToolButton() {
    // setMenu does not take ownership and the menu was made without a parent, so it is deleted
    // here. The flyout is a child widget and goes with the button.
    delete menu();
}

void CFxFlyoutToolButton::FillFlyout(CFxUIToolbarItemCollection* subItems, bool largeIcons) {
    CFxUI* ui = FxShell::UI();
    QAction* first = nullptr;
    const int count = subItems ? subItems->GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        CFxUIToolbarItem* sub = subItems->GetItem(i);
        if (!sub)
            continue;
        switch (sub->GetType()) {
        case CFxUIToolbarItem::kCommand: {
            if (sub->IsSeparator()) {
                m_flyout->addSeparator();
                break;
            }
            // An action the item already has is reused with its icon updated; a new one is created
            // from the definition if there is none.
            QAction* action = sub->UpdateActionIcon(largeIcons);
            if (!action && sub->GetDefinition() && ui)
                action = ui->CreateToolbarAction(sub->GetDefinition());
            if (!action && !sub->GetDefinition())
                break;
            // An item with a definition gets here even when no action could be made, so null may
            // be stored.
            sub->SetAction(action);
            if (action) {
                // The flyout becomes the action's parent and deletes it when it is destroyed
                // itself.
                action->setParent(m_flyout);
                action->setText(sub->GetName().toQString());
                m_flyout->addAction(action);
                // The first command serves as the button's default action until the user chooses
                // another.
                if (!first)
                    first = action;
            }
            break;
        }
        case CFxUIToolbarItem::kFlyout:
            // Stops endless recursion when definitions refer to each other. If A contains B and B
            // contains A, building B finds A in its chain and leaves it out.
            if (!IsFlyoutInChain(sub->GetDefinitionRef()))
                m_flyout->addWidget(new CFxFlyoutToolButton(sub, largeIcons, m_flyout));
            break;
        default:
            break; // controls are left out of flyouts
        }
    }
    if (first)
        setDefaultAction(first);
}

// Climbs from this button through the enclosing flyout toolbar to that toolbar's button, and ends
// at the first button that is not inside a flyout.
bool CFxFlyoutToolButton::IsFlyoutInChain(const CFxString& reference) const {
    if (reference == m_toolbarReference)
        return true;
    auto* enclosing = qobject_cast<CFxFlyoutToolBar*>(parentWidget());
    CFxFlyoutToolButton* button = enclosing ? enclosing->GetButton() : nullptr;
    return button && button->IsFlyoutInChain(reference);
}

void CFxFlyoutToolButton::mousePressEvent(QMouseEvent* e) {
    if (!menu() || popupMode() == QToolButton::MenuButtonPopup)
        return;
    // In DelayedPopup mode a positive style delay starts the timer, so a short click can run the
    // default action without opening the flyout. With a delay of 600 ms, a release after 200 ms
    // stops the timer first. A delay of 0 or InstantPopup mode opens the flyout right away.
    const int delay = style()->styleHint(QStyle::SH_ToolButton_PopupDelay, nullptr, this);
    if (delay > 0 && !m_pressTimer.isActive() && popupMode() == QToolButton::DelayedPopup)
        m_pressTimer.start(delay, this);
    else if (delay == 0 || popupMode() == QToolButton::InstantPopup)
        showFlyout();
    QAbstractButton::mousePressEvent(e);
}

void CFxFlyoutToolButton::timerEvent(QTimerEvent* e) {
    if (e->timerId() == m_pressTimer.timerId())
        showFlyout();
    else
        QToolButton::timerEvent(e);
}

void CFxFlyoutToolButton::showFlyout() {
    // The timer repeats until it is stopped, so a delayed press would otherwise keep reopening the
    // flyout.
    m_pressTimer.stop();
    if (!m_flyout)
        return;
    // The popup opens across its parent toolbar: below a horizontal one, beside a vertical one.
    if (auto* toolbar = qobject_cast<QToolBar*>(parentWidget()))
        m_flyout->setOrientation(toolbar->orientation() == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal);
    // The orientation must be settled by now, as it selects the side. A button 24 high at screen
    // position (100, 50) in a horizontal toolbar puts its flyout at (100, 74).
    QPoint place = mapToGlobal(QPoint(0, 0));
    if (m_flyout->orientation() == Qt::Horizontal)
        place.rx() += width();
    else
        place.ry() += height();
    m_flyout->move(place);
    m_flyout->show();
}

void CFxFlyoutToolButton::showMenu() {
    if (menu())
        showFlyout();
}

void CFxFlyoutToolButton::hideMenu() {
    if (menu() && m_flyout)
        m_flyout->hide();
}

void CFxFlyoutToolButton::mouseReleaseEvent(QMouseEvent* e) {
    // A release before the delay has run out must not let the flyout open afterwards.
    m_pressTimer.stop();
    if (!m_flyout)
        return;
    m_flyout->hide();
    // Read before ClearChoice, which resets it to null.
    QAction* action = m_flyout->GetChosenAction();
    m_flyout->ClearChoice();
    if (!action) {
        if (!geometry().contains(mapToParent(e->pos()))) {
            QToolButton::mouseReleaseEvent(e);
            return;
        }
        // With nothing chosen, a release inside the button stands for its current default action.
        action = defaultAction();
    }
    // The button's own click must trigger nothing: the action is triggered below, once.
    setDefaultAction(nullptr);
    QAbstractButton::mouseReleaseEvent(e);
    // The chosen action becomes the new default, so the button shows the last choice and a short
    // click repeats it.
    setDefaultAction(action);
    // A nested button just records the action in the flyout around it; triggering is left to a
    // button outside any flyout, so one choice does not run twice.
    if (auto* enclosing = qobject_cast<CFxFlyoutToolBar*>(parentWidget()))
        enclosing->SetChosenAction(action);
    else if (action)
        action->trigger();
}
