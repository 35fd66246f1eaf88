/*
 * Fills two button areas from one set of actions: buttonWidget gets a button per command,
 * groupButtonWidget a button per run of commands between separators, and setSmallView picks which
 * of them is seen. SetToolbarItem stores the customization item and calls syncToolbar, which
 * empties and refills both areas; m_expanded holds the open state and is written back to the item
 * when it changes. Mouse events that the header lets through arrive here, and a move beyond the
 * drag distance ends in DragOut, which finds the main window's toolbar by the object name that
 * syncToolbar set and passes the drag on to it.
 */
#include "CFxMatrixToolbarWidget.h"

#include "CFxFlowLayout.h"
#include "CFxMainFrame.h"
#include "CFxMenu.h"
#include "CFxMatrixToolbarWidgetHeader.h"
#include "CFxToolBarImpl.h"
#include "CFxUI.h"
#include "FxShellAccess.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A fresh QSizePolicy has height-for-width off, so the flag is carried over from the given widget;
// without this, setting the result would clear it.
QSizePolicy Policy(QSizePolicy::Policy h, QSizePolicy::Policy v, const QWidget* keepFrom) {
    QSizePolicy policy(h, v);
    policy.setHeightForWidth(keepFrom->sizePolicy().hasHeightForWidth());
    return policy;
}

// Falls back to 16 by 16 when there is no UI or its size is invalid; a default QSize is -1 by -1
// and counts as invalid.
QSize IconSize() {
    CFxUI* ui = FxShell::UI();
    const QSize size = ui ? ui->ToolbarIconSize() : QSize();
    return size.isValid() ? size : QSize(16, 16);
}

bool LargeButtons() {
    CFxUI* ui = FxShell::UI();
    return ui && ui->UseLargeToolbarButtons();
}

// Size hint of a throw-away auto-raise tool button with the icon size, plain or with a drop-down.
QSize ProbeButtonSize(const QSize& iconSize, bool withMenu) {
    QToolButton probe;
    probe.setAutoRaise(true);
    probe.setIconSize(iconSize);
    // setMenu takes no ownership, so a local menu will do: it only has to last until sizeHint has
    // counted the arrow part that MenuButtonPopup adds.
    QMenu menu;
    if (withMenu) {
        probe.setPopupMode(QToolButton::MenuButtonPopup);
        probe.setMenu(&menu);
    }
    return probe.sizeHint();
}

void FixSize(QWidget* widget, const QSize& size) {
    widget->setMinimumSize(size);
    widget->setMaximumSize(size);
}

// takeAt hands over the layout item but not the widget in it, so both are deleted here. The item
// leaves the layout before its widget dies, and the loop ends when takeAt returns null.
void DeleteAllItems(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

} // namespace

CFxMatrixToolbarWidget::CFxMatrixToolbarWidget(bool continuation, QWidget* parent)
    : QWidget(parent), m_form(new CFxMatrixToolbarWidgetForm), m_continuation(continuation) {
    BuildForm();
    // Room for the separator line with a margin above and below: a hint of 3 and a margin of 1
    // give 5, and SeparatorHeight takes the margins off again to get 3.
    m_groupVerticalSpacing = m_form->separator->sizeHint().height() + 2 * m_separatorMargin;
    // Both layouts must exist before setSmallView runs, since it, ClearButtons and AddButton use
    // layout() without a null check.
    new CFxFlowLayout(m_form->buttonWidget, 1, 1, 1, -1);
    new CFxFlowLayout(m_form->groupButtonWidget, 1, 1, m_groupVerticalSpacing, -1);
    // m_expanded is still false here, so this hides the command buttons; the toggle after it opens
    // them and turns the arrow up. With no item set yet, nothing is written back.
    setSmallView(false);
    toggleToolbar();
    connect(m_form->toolButton, &QToolButton::clicked, this, &CFxMatrixToolbarWidget::toggleToolbar);
    connect(m_form->textFrame, &CFxMatrixToolbarWidgetHeader::signal_HeaderPressed, this,
            &CFxMatrixToolbarWidget::toggleToolbar);
}

CFxMatrixToolbarWidget::~CFxMatrixToolbarWidget() {
    // Only the struct of pointers is freed; the widgets it names are children of this widget and
    // go with it.
    delete m_form;
}

// Stacks header, command buttons, separator and group buttons from top to bottom. The order
// matters because each arrangement is made just by hiding some of these parts.
void CFxMatrixToolbarWidget::BuildForm() {
    CFxMatrixToolbarWidgetForm& f = *m_form;
    // This name is a default that lasts until syncToolbar replaces it with the item's UID.
    if (objectName().isEmpty())
        setObjectName("CFxMatrixToolbarWidget");
    resize(161, 132);
    setSizePolicy(Policy(QSizePolicy::Preferred, QSizePolicy::Preferred, this));
    setAutoFillBackground(true);

    f.verticalLayout = new QVBoxLayout(this);
    f.verticalLayout->setObjectName("verticalLayout");
    f.verticalLayout->setSpacing(0);
    f.verticalLayout->setContentsMargins(0, 0, 0, 0);

    f.frame = new QFrame(this);
    f.frame->setObjectName("frame");
    f.frame->setSizePolicy(Policy(QSizePolicy::Preferred, QSizePolicy::Maximum, f.frame));
    f.frame->setFrameShape(QFrame::StyledPanel);
    f.frame->setFrameShadow(QFrame::Plain);
    f.horizontalLayout_2 = new QHBoxLayout(f.frame);
    f.horizontalLayout_2->setObjectName("horizontalLayout_2");
    f.horizontalLayout_2->setSpacing(6);
    f.horizontalLayout_2->setContentsMargins(1, 0, 1, 0);

    f.textFrame = new CFxMatrixToolbarWidgetHeader(f.frame);
    f.textFrame->setObjectName("textFrame");
    f.textFrame->setFrameShape(QFrame::NoFrame);
    f.textFrame->setFrameShadow(QFrame::Raised);
    f.horizontalLayout = new QHBoxLayout(f.textFrame);
    f.horizontalLayout->setObjectName("horizontalLayout");
    f.horizontalLayout->setSpacing(6);
    f.horizontalLayout->setContentsMargins(0, 0, 0, 0);
    f.name = new QLabel(f.textFrame);
    f.name->setObjectName("name");
    QFont font = f.name->font();
    font.setWeight(75);
    f.name->setFont(font);
    f.horizontalLayout->addWidget(f.name);
    f.horizontalLayout->addItem(new QSpacerItem(27, 18, QSizePolicy::Expanding, QSizePolicy::Minimum));
    f.horizontalLayout_2->addWidget(f.textFrame);

    f.toolButton = new QToolButton(f.frame);
    f.toolButton->setObjectName("toolButton");
    f.toolButton->setSizePolicy(Policy(QSizePolicy::Fixed, QSizePolicy::Fixed, f.toolButton));
    f.toolButton->setMaximumSize(18, 18);
    f.toolButton->setAutoRaise(true);
    f.toolButton->setArrowType(Qt::UpArrow);
    f.horizontalLayout_2->addWidget(f.toolButton);
    f.verticalLayout->addWidget(f.frame);

    f.buttonWidget = new QWidget(this);
    f.buttonWidget->setObjectName("buttonWidget");
    f.buttonWidget->setSizePolicy(Policy(QSizePolicy::Preferred, QSizePolicy::Preferred, f.buttonWidget));
    f.verticalLayout->addWidget(f.buttonWidget);

    f.separator = new QWidget(this);
    f.separator->setObjectName("separator");
    f.gridLayout = new QGridLayout(f.separator);
    f.gridLayout->setObjectName("gridLayout");
    f.gridLayout->setSpacing(0);
    f.gridLayout->setContentsMargins(1, 0, 1, 0);
    f.frame_2 = new QFrame(f.separator);
    f.frame_2->setObjectName("frame_2");
    f.frame_2->setEnabled(false);
    f.frame_2->setFrameShape(QFrame::HLine);
    f.frame_2->setFrameShadow(QFrame::Raised);
    f.frame_2->setLineWidth(1);
    f.gridLayout->addWidget(f.frame_2, 0, 0, 1, 1);
    f.verticalLayout->addWidget(f.separator);

    f.groupButtonWidget = new QWidget(this);
    f.groupButtonWidget->setObjectName("groupButtonWidget");
    f.groupButtonWidget->setSizePolicy(
        Policy(QSizePolicy::Preferred, QSizePolicy::Preferred, f.groupButtonWidget));
    f.verticalLayout->addWidget(f.groupButtonWidget);

    RetranslateForm();
    QMetaObject::connectSlotsByName(this);
}

void CFxMatrixToolbarWidget::RetranslateForm() {
    setWindowTitle(QApplication::translate("CFxMatrixToolbarWidget", "CFxMatrixToolbarTreeWidget"));
    // Filler text, replaced by the item's name in syncToolbar.
    m_form->name->setText(QApplication::translate("CFxMatrixToolbarWidget", "TextLabel"));
    m_form->toolButton->setText(QApplication::translate("CFxMatrixToolbarWidget", "..."));
}

// Binds the widget to its item, fills it and takes over the saved open state. A null item leaves
// the widget empty.
void CFxMatrixToolbarWidget::SetToolbarItem(CFxUIToolbarItem* item) {
    m_item = item;
    CFxMainFrame* frame = FxShell::Frame();
    QMainWindow* window = frame ? frame->GetMainWindow() : nullptr;
    if (item && window) {
        // The main window's own toolbar is looked up by the item's alias, so that a change of its
        // icon size also resizes the buttons here.
        if (auto* toolbar = window->findChild<CFxToolBarImpl*>(item->GetAlias().toQString()))
            connect(toolbar, &QToolBar::iconSizeChanged, this, &CFxMatrixToolbarWidget::OnIconSizeChanged);
    }
    syncToolbar();
    // A new widget is open, so an item saved as collapsed toggles it once, and the toggle writes
    // the same collapsed state back. A continuation does not follow the saved state.
    if (item && !m_continuation && item->IsExpandedInMatrix() != m_expanded)
        toggleToolbar();
}

void CFxMatrixToolbarWidget::ClearButtons() {
    DeleteAllItems(m_form->buttonWidget->layout());
    DeleteAllItems(m_form->groupButtonWidget->layout());
}

// Rebuilds both areas from the item's sub-items. For A, B, separator, separator, C the command
// area gets A, B and C, while the group area gets a drop-down holding A and B and a plain button
// for C.
void CFxMatrixToolbarWidget::syncToolbar() {
    ClearButtons();
    if (!m_item)
        return;
    m_form->name->setText(m_item->GetName().toQString());
    setObjectName(m_item->GetUID().toQString());
    const bool large = LargeButtons();
    const QSize iconSize = IconSize();
    CFxUI* ui = FxShell::UI();
    bool newGroup = true;
    CFxUIToolbarItemCollection* subs = m_item->GetSubItems();
    for (int i = 0; subs && i < subs->GetCount(); ++i) {
        CFxUIToolbarItem* sub = subs->GetItem(i);
        // Sub-items of another type are passed over before the separator test, so they neither add
        // a button nor start a group.
        if (!sub || sub->GetType() != 0)
            continue;
        if (sub->IsSeparator()) {
            // Just a flag, so leading, trailing or repeated separators make no empty groups.
            newGroup = true;
            continue;
        }
        QAction* action = sub->UpdateActionIcon(large);
        if (!action) {
            // With no action yet, one is created from the sub-item's definition. A sub-item that
            // yields none is skipped with newGroup untouched, so the next usable command still
            // opens the group.
            if (!sub->GetDefinition() || !ui)
                continue;
            action = ui->CreateToolbarAction(sub->GetDefinition());
            if (!action)
                continue;
        }
        sub->SetAction(action);
        action->setText(sub->GetName().toQString());
        AddButton(action, newGroup, iconSize);
        newGroup = false;
    }
}

namespace {

QToolButton* NewButton(QAction* action, const QSize& iconSize) {
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setIconSize(iconSize);
    button->setDefaultAction(action);
    // The size is fixed after the icon size and the action are set, because the hint depends on
    // both.
    FixSize(button, button->sizeHint());
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QPalette palette = button->palette();
    palette.setColor(QPalette::Base, QPalette().color(QPalette::Window));
    button->setPalette(palette);
    return button;
}

} // namespace

// Puts the action into both areas; the two buttons share one QAction, so its text, icon and
// enabled state agree. For a group of three, the first call adds a plain button, the second turns
// it into a drop-down with two entries, and the third only appends an entry.
void CFxMatrixToolbarWidget::AddButton(QAction* action, bool newGroup, const QSize& iconSize) {
    m_form->buttonWidget->layout()->addWidget(NewButton(action, iconSize));
    QLayout* groups = m_form->groupButtonWidget->layout();
    if (newGroup) {
        groups->addWidget(NewButton(action, iconSize));
        return;
    }
    QLayoutItem* last = groups->count() > 0 ? groups->itemAt(groups->count() - 1) : nullptr;
    auto* group = last ? qobject_cast<QToolButton*>(last->widget()) : nullptr;
    if (!group)
        return;
    // The menu is made when a group gets its second command. The first command, so far only the
    // button's default action, goes in ahead of it, and the button is fixed anew at the wider
    // drop-down size.
    if (!group->menu()) {
        // The button must be the menu's parent: changeIcon finds the button that way.
        auto* menu = new CFxMenu(group);
        group->setMenu(menu);
        group->setPopupMode(QToolButton::MenuButtonPopup);
        group->setIconSize(iconSize);
        FixSize(group, ProbeButtonSize(iconSize, true));
        group->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        menu->addAction(group->defaultAction());
        connect(menu, &QMenu::triggered, this, &CFxMatrixToolbarWidget::changeIcon);
    }
    group->menu()->addAction(action);
}

void CFxMatrixToolbarWidget::ShowButtonArea(bool show) {
    m_form->buttonWidget->setVisible(show);
    m_form->toolButton->setArrowType(show ? Qt::UpArrow : Qt::DownArrow);
}

void CFxMatrixToolbarWidget::toggleToolbar() {
    ShowButtonArea(!m_expanded);
    m_expanded = !m_expanded;
    if (m_item)
        m_item->SetExpandedInMatrix(m_expanded);
}

// Unlike toggleToolbar this sets a given state, and a call that changes nothing does not touch the
// item.
void CFxMatrixToolbarWidget::expandToolbar(bool expand) {
    if (expand == m_expanded)
        return;
    m_expanded = expand;
    ShowButtonArea(expand);
    if (m_item)
        m_item->SetExpandedInMatrix(expand);
}

// Switches arrangement without changing m_expanded, so a collapsed toolbar is still collapsed when
// the extended view comes back. A continuation shows no separator line in the small view.
void CFxMatrixToolbarWidget::setSmallView(bool smallView) {
    m_form->buttonWidget->layout()->invalidate();
    m_form->groupButtonWidget->layout()->invalidate();
    if (smallView) {
        m_form->frame->hide();
        m_form->buttonWidget->hide();
        m_form->separator->setVisible(!m_continuation);
        m_form->groupButtonWidget->show();
    } else {
        m_form->frame->show();
        m_form->buttonWidget->setVisible(m_expanded);
        m_form->separator->hide();
        m_form->groupButtonWidget->hide();
    }
}

// Resizes the existing buttons in place instead of rebuilding them. The two possible sizes are
// measured once, and each button gets the one that fits whether it has a menu.
void CFxMatrixToolbarWidget::OnIconSizeChanged() {
    const QSize iconSize = IconSize();
    const QSize plain = ProbeButtonSize(iconSize, false);
    const QSize dropDown = ProbeButtonSize(iconSize, true);
    for (QToolButton* button :
         m_form->buttonWidget->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        FixSize(button, plain);
        button->setIconSize(iconSize);
    }
    for (QToolButton* button :
         m_form->groupButtonWidget->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        FixSize(button, button->menu() ? dropDown : plain);
        button->setIconSize(iconSize);
    }
}

// Makes the command picked from a group's menu the button's default, so the next plain click
// repeats it. It relies on sender() and does nothing when called directly.
void CFxMatrixToolbarWidget::changeIcon(QAction* action) {
    if (auto* menu = qobject_cast<QMenu*>(sender())) {
        if (auto* button = qobject_cast<QToolButton*>(menu->parent()))
            button->setDefaultAction(action);
    }
}

bool CFxMatrixToolbarWidget::event(QEvent* e) {
    if (e->type() == QEvent::StatusTip)
        FxShell::ForwardStatusTip(e);
    return QWidget::event(e);
}

// Positions are compared in the parent's coordinates, so a shift of this widget within its parent
// does not distort the distance.
QPoint CFxMatrixToolbarWidget::MapToParent(const QPoint& global) const {
    return parentWidget() ? parentWidget()->mapFromGlobal(global) : global;
}

// Remembers where a possible drag starts. HasPress reads both coordinates at zero as no press.
void CFxMatrixToolbarWidget::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint pos = MapToParent(e->globalPos());
    m_pressX = pos.x();
    m_pressY = pos.y();
    e->accept();
}

void CFxMatrixToolbarWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && HasPress()) {
        ClearPress();
        e->accept();
    }
}

void CFxMatrixToolbarWidget::mouseMoveEvent(QMouseEvent* e) {
    if (!HasPress())
        return;
    const QPoint moved = MapToParent(e->globalPos()) - QPoint(m_pressX, m_pressY);
    // With a drag distance of 10, a move by (6, 4) sums to 10 and is still a click, while (6, 5)
    // gives 11 and drags.
    if (moved.manhattanLength() <= QApplication::startDragDistance())
        return;
    DragOut(e->globalPos());
    // Cleared even when DragOut found nothing to move, so one press makes at most one attempt.
    ClearPress();
    e->accept();
}

void CFxMatrixToolbarWidget::DragOut(const QPoint& global) {
    CFxUI* ui = FxShell::UI();
    CFxUI::ToolbarWidgetMap* widgets = ui ? ui->GetToolbarWidgets() : nullptr;
    if (!widgets)
        return;
    CFxUIToolbarItem* item = nullptr;
    CFxToolBarImpl* toolbar = nullptr;
    for (const auto& [candidate, widget] : *widgets) {
        // syncToolbar named this widget after the item's UID, so the object name is the search
        // key.
        if (candidate && candidate->GetUID().toQString() == objectName()) {
            item = candidate;
            toolbar = qobject_cast<CFxToolBarImpl*>(widget);
            break;
        }
    }
    // Everything that can stop the drag is checked before the first change, so a refused drag
    // leaves widget and item as they were. A non-null toolbar also means that item was found.
    if (!toolbar || !toolbar->isMovable())
        return;
    hide();
    emit toolbarWidgetHide();
    // Changing the window flags hides a widget, so the item is marked visible only after this.
    toolbar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    toolbar->setOrientation(Qt::Horizontal);
    toolbar->move(global);
    item->SetInMatrix(false);
    item->SetVisible(true);
    const QRect frame = toolbar->rect();
    const QRect children = toolbar->childrenRect();
    // Aims at the grip, left of the first child: with edges at 0 and 10, x is 5; with top 0 and
    // children's bottom 29, y is 14.5, rounded to 15.
    const QPoint handle(qRound((frame.left() + children.left()) / 2.0),
                        qRound((frame.top() + children.bottom()) / 2.0));
    // The person's button is still down from the press on this widget, so the toolbar is sent a
    // press of its own on the grip, then a move to the cursor, to start its own drag.
    QMouseEvent press(QEvent::MouseButtonPress, handle, toolbar->mapToGlobal(handle), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(toolbar, &press);
    // Mapped only now, after the toolbar was moved and has handled the press.
    const QPoint local = toolbar->mapFromGlobal(global);
    QMouseEvent move(QEvent::MouseMove, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(toolbar, &move);
}
