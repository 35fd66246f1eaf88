/*
 * Ties a toolbar's docking, floating and visibility to its item and to the Tool Matrix. Mouse
 * moves and releases reach event(), which offers them to the matrix before QToolBar handles them;
 * m_savedAllowedAreas carries the dock areas from the first move over the matrix to the moment
 * they are put back. Showing runs through setVisible(), which may hand the request to the item or
 * drop it, and then showEvent(), which records the toolbar in the current list and the widget map;
 * hideEvent() undoes that record.
 */
#include "CFxToolBarImpl.h"

#include "CFxCloseButton.h"
#include "CFxMainFrame.h"
#include "CFxMatrixToolbar.h"
#include "CFxUI.h"
#include "FxShellAccess.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QWidgetAction>

namespace {
// Bits tested against FxShell::LockUI(): a value of 5 sets both, a value of 4 only the second.
const short kLockDocked = 1;
const short kLockFloating = 4;
} // namespace

CFxToolBarImpl::CFxToolBarImpl(QWidget* parent, CFxUIToolbarItem* item) : QToolBar(parent), m_item(item) {
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setAcceptDrops(true);
    setFloatable(true);
    // Done before movableChanged is connected, so the resize in OnMovableChanged() does not run
    // during construction.
    if (FxShell::LockUI() & kLockDocked)
        setMovable(false);
    connect(this, &QToolBar::movableChanged, this, &CFxToolBarImpl::OnMovableChanged);
    connect(this, &QToolBar::orientationChanged, this, &CFxToolBarImpl::OnOrientationChanged);
    connect(this, &QToolBar::iconSizeChanged, this, &CFxToolBarImpl::OnIconSizeChanged);
    // The button is a plain child until setVisible() wraps it in an action; without hide() it
    // would appear together with the toolbar.
    m_closeButton = new CFxCloseButton(this);
    m_closeButton->hide();
    connect(m_closeButton, &QAbstractButton::clicked, this, &QWidget::close);
    setAttribute(Qt::WA_AlwaysShowToolTips, true);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QToolBar::actionTriggered, this, &CFxToolBarImpl::ChangeDefaultAction);
}

// addWidget() makes its QWidgetAction a direct child of the toolbar, so the action is found there
// by its widget and needs no field of its own.
QWidgetAction* CFxToolBarImpl::CloseButtonAction() const {
    for (auto* action : findChildren<QWidgetAction*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<CFxCloseButton*>(action->defaultWidget()))
            return action;
    }
    return nullptr;
}

// Also hides the matrix's drop indicator when the point lies outside a visible matrix. A true
// result implies that FxShell::Matrix() is not null, which both callers rely on.
bool CFxToolBarImpl::IsOverToolMatrix(const QPoint& global) {
    CFxMatrixToolbar* matrix = FxShell::Matrix();
    if ((FxShell::LockUI() & kLockDocked) || !matrix || !matrix->isVisible())
        return false;
    if (matrix->IsPointInside(global))
        return true;
    matrix->HideDropIndicator();
    return false;
}

bool CFxToolBarImpl::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseMove:
        if (isMovable())
            DragOverMatrix(e, static_cast<QMouseEvent*>(e)->globalPos());
        break;
    case QEvent::MouseButtonRelease:
        if (isMovable())
            ReleaseOverMatrix(static_cast<QMouseEvent*>(e)->globalPos());
        break;
    case QEvent::StatusTip:
        FxShell::ForwardStatusTip(e);
        break;
    default:
        break;
    }
    const bool result = QToolBar::event(e);
    // Tested after QToolBar has handled the release, when a drop into the matrix has also been
    // made. A toolbar without an item counts as outside the matrix. With LockUI() at 4 the
    // floating toolbar becomes fixed; at 1 it becomes movable.
    if (e->type() == QEvent::MouseButtonRelease && isFloating() && !(m_item && m_item->IsInMatrix()))
        setMovable(!(FxShell::LockUI() & kLockFloating));
    return result;
}

void CFxToolBarImpl::DragOverMatrix(QEvent* e, const QPoint& global) {
    if (!IsOverToolMatrix(global)) {
        // Only the first move off the matrix restores; without the test, later moves would set -1
        // as the areas.
        if (m_savedAllowedAreas != -1)
            RestoreAllowedAreas(m_savedAllowedAreas);
        return;
    }
    // Docking into the main window is suspended while the toolbar hovers over the matrix.
    if (m_savedAllowedAreas == -1) {
        // Saved once per hover. With all areas allowed, the first move saves 15 and sets 0; saving
        // again on the second move would store 0 and lose the 15.
        m_savedAllowedAreas = int(allowedAreas());
        setAllowedAreas(Qt::ToolBarAreas());
    }
    if (FxShell::Matrix()->DragOver(global, this))
        e->accept();
}

void CFxToolBarImpl::ReleaseOverMatrix(const QPoint& global) {
    if (!IsOverToolMatrix(global))
        return;
    FxShell::Matrix()->DropToolbar(global, this);
    // A release with no earlier move over the matrix has nothing saved, so all areas are allowed.
    RestoreAllowedAreas(m_savedAllowedAreas != -1 ? m_savedAllowedAreas : int(Qt::AllToolBarAreas));
}

void CFxToolBarImpl::RestoreAllowedAreas(int areas) {
    setAllowedAreas(Qt::ToolBarAreas(areas));
    m_savedAllowedAreas = -1;
}

// Focus moves first, so that the keys after this one go straight to the command line; this one is
// passed on by sendEvent(), which returns once it is handled and does not take ownership. Without
// a command line the event stays ignored.
void CFxToolBarImpl::keyPressEvent(QKeyEvent* e) {
    QToolBar::keyPressEvent(e);
    e->ignore();
    CFxMainFrame* frame = FxShell::Frame();
    if (QWidget* commandLine = frame ? frame->GetCommandLine() : nullptr) {
        commandLine->setFocus();
        QCoreApplication::sendEvent(commandLine, e);
    }
}

void CFxToolBarImpl::setVisible(bool visible) {
    if (visible) {
        // When the item reports that it left the matrix, it takes over the request and this call
        // shows nothing itself.
        if (m_item && m_item->DetachFromMatrix()) {
            m_item->SetVisible(true);
            return;
        }
        CFxMainFrame* frame = FxShell::Frame();
        // Show requests are dropped until the frame's UI is ready; hide requests still go through.
        if (frame && !frame->IsUIReady())
            return;
    }
    QWidgetAction* closeAction = CloseButtonAction();
    if (isFloating() && visible) {
        // The button is added once, at the first floating show; later calls find the action and
        // only switch its visibility.
        if (!closeAction)
            closeAction = qobject_cast<QWidgetAction*>(addWidget(m_closeButton));
        if (closeAction)
            closeAction->setVisible(true);
    } else if (!isFloating() && closeAction) {
        closeAction->setVisible(false);
    }
    QWidget::setVisible(visible);
}

void CFxToolBarImpl::showEvent(QShowEvent* e) {
    if (FxShell::Matrix() && m_item && m_item->IsInMatrix()) {
        // The toolbar lives in the Tool Matrix: the matrix shows it, the main window does not.
        hide();
        // Must follow hide(), which runs hideEvent() at once and, with a drawing open, marks the
        // item as not visible.
        m_item->SetVisible(true);
        return;
    }
    QToolBar::showEvent(e);
    // Spontaneous events come from the window system, such as a restored window, and do not change
    // the record.
    if (e->spontaneous() || !m_item || !FxShell::AnyDrawingOpen())
        return;
    CFxUI* ui = FxShell::UI();
    if (CFxUIToolbarItemCollection* current = ui ? ui->GetCurrentToolbars() : nullptr)
        current->Add(m_item);
    if (CFxUI::ToolbarWidgetMap* widgets = ui ? ui->GetToolbarWidgets() : nullptr)
        (*widgets)[m_item] = this;
    m_item->SetVisible(true);
    if (isFloating())
        resize(sizeHint());
}

void CFxToolBarImpl::hideEvent(QHideEvent* e) {
    QToolBar::hideEvent(e);
    // A toolbar that goes with its window (the main window closing) stays in the workspace.
    if (e->spontaneous() || !isHidden() || !m_item || !FxShell::AnyDrawingOpen())
        return;
    CFxUI* ui = FxShell::UI();
    if (CFxUIToolbarItemCollection* current = ui ? ui->GetCurrentToolbars() : nullptr)
        current->Remove(m_item);
    if (CFxUI::ToolbarWidgetMap* widgets = ui ? ui->GetToolbarWidgets() : nullptr)
        widgets->erase(m_item);
    m_item->SetVisible(false);
}

// A toolbar in the matrix is already hidden as a widget, so hiding it again brings no hideEvent();
// the item is told here instead.
void CFxToolBarImpl::toggleView(bool visible) {
    if (!visible && FxShell::Matrix() && m_item && m_item->IsInMatrix())
        m_item->SetVisible(false);
}

void CFxToolBarImpl::OnMovableChanged(bool) {
    resize(sizeHint());
}

void CFxToolBarImpl::OnIconSizeChanged(const QSize&) {
    resize(sizeHint());
}

void CFxToolBarImpl::OnOrientationChanged(Qt::Orientation orientation) {
    // Combo-box controls and the close button exist only in horizontal toolbars.
    const bool horizontal = orientation == Qt::Horizontal;
    // Remembers whether a control changed, so that a toolbar with neither a combo box nor a close
    // action keeps its size.
    bool touchedComboBox = false;
    for (QAction* action : actions()) {
        if (qobject_cast<QComboBox*>(widgetForAction(action))) {
            action->setVisible(horizontal);
            touchedComboBox = true;
        }
    }
    if (QWidgetAction* closeAction = CloseButtonAction()) {
        closeAction->setVisible(horizontal);
        resize(sizeHint());
    } else if (touchedComboBox) {
        resize(sizeHint());
    }
}

void CFxToolBarImpl::ChangeDefaultAction(QAction* action) {
    // A menu button shows and repeats the action last chosen from its menu.
    auto* menu = action ? qobject_cast<QMenu*>(action->parent()) : nullptr;
    // Actions whose parent is not a menu owned by a tool button are left alone.
    if (auto* button = menu ? qobject_cast<QToolButton*>(menu->parent()) : nullptr)
        button->setDefaultAction(action);
}
