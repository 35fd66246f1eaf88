/*
 * Keeps an ordered list of toolbar entries in one palette and shows them in an extended view of
 * free width or in a small view of fixed-width columns, of which those after the first can be
 * folded away. Adding or removing a toolbar and switching the view end in Relayout, while
 * UpdateHostSize turns the view flag and the column count into size limits for the host, the
 * parent widget. The stored view and column count are read on the first show and written back on
 * destruction. Slots follow the host as it floats, moves, is tabbed or hidden.
 */
#include "CFxMatrixToolbar.h"

#include "CFxDockWidgetImpl.h"
#include "CFxDocumentWindowManager.h"
#include "CFxMainFrame.h"
#include "CFxMainWindowImpl.h"
#include "CFxMatrixToolbarEntry.h"
#include "CFxMatrixToolbarWidget.h"
#include "CFxPreferences.h"
#include "CFxProfileManager.h"
#include "CFxSystemServices.h"
#include "CFxUI.h"
#include "FxShellAccess.h"

#include <QApplication>
#include <QDockWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A default QSize is invalid, so a missing UI and a UI without a usable size both end in the 16 by
// 16 fallback. Callers can therefore rely on a width that is not negative.
QSize IconSize() {
    CFxUI* ui = FxShell::UI();
    const QSize size = ui ? ui->ToolbarIconSize() : QSize();
    return size.isValid() ? size : QSize(16, 16);
}

// Null while there is no frame, and also when the frame's window is of another class, so callers
// must test the result.
CFxMainWindowImpl* MainWindow() {
    CFxMainFrame* frame = FxShell::Frame();
    return frame ? qobject_cast<CFxMainWindowImpl*>(frame->GetMainWindow()) : nullptr;
}

// Null for a missing object or main window. Callers then treat the host as a plain widget.
CFxDockWidgetImpl* AsPalette(QObject* object) {
    CFxMainWindowImpl* window = MainWindow();
    return window && object ? window->CastToDockWidget(object) : nullptr;
}

// The Tool Matrix options of the current profile; null before a profile is loaded.
CFxPreferencesMatrixToolbar* MatrixPreferences() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    CFxPreferences* preferences = profile ? profile->GetPreferences() : nullptr;
    return preferences ? preferences->GetMatrixToolbarPreferences() : nullptr;
}

// Replaces only the Base colour, with the application's Window colour, so areas painted with Base
// blend into the palette's background.
QPalette BasePalette(const QPalette& from) {
    QPalette palette = from;
    palette.setColor(QPalette::Base, QPalette().color(QPalette::Window));
    return palette;
}

} // namespace

// The button and the two lines are created without a parent, so the destructor has to account for
// them itself.
CFxMatrixToolbar::CFxMatrixToolbar(QWidget* parent)
    : QWidget(parent), m_toggleButton(new QToolButton), m_bottomLine(new QFrame),
      m_dropIndicator(new QFrame) {
    setObjectName("CFxMatrixToolbar");
    setWindowTitle(tr("Tool Matrix"));
    setPalette(BasePalette(palette()));
    setAutoFillBackground(true);
    m_bottomLine->setFrameShape(QFrame::HLine);
    m_bottomLine->setFrameShadow(QFrame::Raised);
    m_bottomLine->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    QSizePolicy togglePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A newly built size policy starts without the height-for-width flag, so the button's own
    // setting is carried over before its policy is replaced.
    togglePolicy.setHeightForWidth(m_toggleButton->sizePolicy().hasHeightForWidth());
    m_toggleButton->setSizePolicy(togglePolicy);
    m_toggleButton->setIconSize(QSize(42, 15));
    m_toggleButton->setAutoRaise(true);
    connect(m_toggleButton, &QToolButton::clicked, this, &CFxMatrixToolbar::toggleSmallView);
    m_dropIndicator->setFrameStyle(QFrame::HLine);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &CFxMatrixToolbar::OnContextMenuRequested);
}

CFxMatrixToolbar::~CFxMatrixToolbar() {
    // Saving comes first, while the view and the column count still describe the palette the user
    // saw.
    StorePreferences();
    // Out of any column first, so that deleting the columns does not take the indicator along.
    HideDropIndicator();
    // The toolbar widgets go first, out of their columns; the overflow columns of a docked
    // palette belong to the main window.
    qDeleteAll(m_entries);
    qDeleteAll(m_columns.mid(1));
    m_columns.clear();
    // Without a layout the parentless button and line have no other owner and are deleted by hand;
    // with one, they are left to the widget tree.
    if (!layout()) {
        delete m_toggleButton;
        delete m_bottomLine;
    }
    delete m_dropIndicator;
}

// With top-level document windows the answer is true whatever the host's state. Otherwise a
// palette host must itself be visible and also report its dock as visible; a plain host needs only
// the first.
bool CFxMatrixToolbar::IsToolbarHostVisible() const {
    CFxMainWindowImpl* window = MainWindow();
    if (window) {
        auto* manager = CFxDocumentWindowManager::FindIn(window);
        if (manager && manager->IsTopLevelMode())
            return true;
    }
    QWidget* host = parentWidget();
    if (!host)
        return false;
    if (CFxDockWidgetImpl* palette = AsPalette(host))
        return host->isVisible() && palette->IsDockVisible();
    return host->isVisible();
}

CFxMatrixToolbarEntry* CFxMatrixToolbar::FindToolbar(const CFxString& uid) const {
    const int index = FindToolbarIndex(uid);
    return index < 0 ? nullptr : m_entries.at(index);
}

// The toolbar's UID is matched against the object name of the entry's widget, and the first match
// wins. Returns -1 when there is none.
int CFxMatrixToolbar::FindToolbarIndex(const CFxString& uid) const {
    const QString name = uid.toQString();
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i)->GetWidget()->objectName() == name)
            return i;
    }
    return -1;
}

// A toolbar already present is returned as it is and is not moved, even if another index is given.
// Each new entry triggers a rebuild.
CFxMatrixToolbarEntry* CFxMatrixToolbar::AddToolbar(CFxUIToolbarItem* item, int index) {
    if (!item)
        return nullptr;
    if (CFxMatrixToolbarEntry* present = FindToolbar(item->GetUID()))
        return present;
    item->SetInMatrix(true);
    CFxMatrixToolbarEntry* entry = NewEntry(item);
    int at = m_entries.size();
    // Inserts before the first entry whose matrix index is not smaller. With entries at 1, 3 and
    // 5, index 4 gives position 2, and index 3 gives position 1, ahead of the equal one. A
    // negative index, or one above all others, appends.
    if (index >= 0) {
        for (int i = 0; i < m_entries.size(); ++i) {
            CFxUIToolbarItem* other = m_entries.at(i)->GetWidget()->GetToolbarItem();
            if (other && other->GetMatrixIndex() >= index) {
                at = i;
                break;
            }
        }
    }
    m_entries.insert(at, entry);
    Relayout();
    return entry;
}

CFxMatrixToolbarEntry* CFxMatrixToolbar::NewEntry(CFxUIToolbarItem* item) {
    auto* entry = new CFxMatrixToolbarEntry(item, m_smallView);
    connect(entry->GetWidget(), &CFxMatrixToolbarWidget::toolbarWidgetHide, this,
            &CFxMatrixToolbar::hideToolbarWidgetWrap);
    return entry;
}

// The entry leaves the list before it is deleted, so the rebuild never meets a dangling pointer.
// The rebuild runs even for an unknown UID.
void CFxMatrixToolbar::RemoveToolbar(const CFxString& uid) {
    const int index = FindToolbarIndex(uid);
    if (index >= 0)
        delete m_entries.takeAt(index);
    Relayout();
}

// Requests made while updates are suspended are dropped, not queued. visibilityChanged relies on
// this while it switches the items itself.
void CFxMatrixToolbar::ShowToolbar(const CFxString& uid, bool visible) {
    CFxMatrixToolbarEntry* entry = m_suspended ? nullptr : FindToolbar(uid);
    if (!entry)
        return;
    CFxMatrixToolbarWidget* widget = entry->GetWidget();
    CFxUIToolbarItem* item = widget->GetToolbarItem();
    // isVisibleTo tells whether the widget would show if its parent did, so the comparison also
    // works while the whole palette is hidden.
    if (widget->isVisibleTo(widget->parentWidget() ? widget->parentWidget() : widget) == visible && item &&
        item->IsVisibleInMatrix())
        return;
    widget->setVisible(visible);
    if (item)
        item->SetVisibleInMatrix(visible);
    if (m_smallView)
        Relayout();
}

// A toolbar has a main widget and a continuation widget, and both must be synchronized to stay in
// step. In the small view its new size can change the columns, hence the rebuild.
void CFxMatrixToolbar::SyncToolbar(const CFxString& uid) {
    CFxMatrixToolbarEntry* entry = FindToolbar(uid);
    if (!entry)
        return;
    entry->GetWidget()->syncToolbar();
    entry->GetContinuationWidget()->syncToolbar();
    if (m_smallView)
        Relayout(entry->GetWidget());
}

// The pending mark is cleared on each call, so a waiting rebuild runs only if this call both ends
// the suspension and asks for it; otherwise it is discarded.
void CFxMatrixToolbar::SuspendUpdates(bool suspend, bool rebuildIfPending) {
    m_suspended = suspend;
    const bool rebuild = rebuildIfPending && !suspend && m_rebuildPending;
    m_rebuildPending = false;
    if (rebuild)
        Relayout();
}

// Room for two buttons with a drop-down arrow, plus 3 pixels: a button hint of 35 gives 73.
// Measuring needs temporary widgets, so the result is kept until the icon width changes; the
// initial -1 matches no valid width and forces the first measurement.
int CFxMatrixToolbar::BaseColumnWidth() {
    static int cachedIconWidth = -1;
    static int cachedWidth = 0;
    const QSize iconSize = IconSize();
    if (iconSize.width() != cachedIconWidth) {
        QToolButton probe;
        QMenu menu;
        probe.setIconSize(iconSize);
        probe.setPopupMode(QToolButton::MenuButtonPopup);
        probe.setMenu(&menu);
        cachedWidth = 2 * probe.sizeHint().width() + 3;
        cachedIconWidth = iconSize.width();
    }
    return cachedWidth;
}

// Room for six plain buttons plus 7 pixels, so a button hint of 23 gives 145.
int CFxMatrixToolbar::ExtendedMinWidth() {
    QToolButton probe;
    probe.setIconSize(IconSize());
    return 6 * probe.sizeHint().width() + 7;
}

QWidget* CFxMatrixToolbar::Host() const {
    return parentWidget();
}

bool CFxMatrixToolbar::IsFloating() const {
    return Host() && Host()->isWindow();
}

// Returns 0, the value for no dock area, when the host is not a QDockWidget or there is no main
// window.
int CFxMatrixToolbar::DockArea() const {
    CFxMainFrame* frame = FxShell::Frame();
    QMainWindow* window = frame ? frame->GetMainWindow() : nullptr;
    auto* dock = qobject_cast<QDockWidget*>(Host());
    return window && dock ? static_cast<int>(window->dockWidgetArea(dock)) : 0;
}

// Skips the work when the limits already fit the current view: the small view is recognized by the
// first column's maximum width, the extended view by the host's minimum width.
void CFxMatrixToolbar::UpdateGeometry() {
    if (m_smallView) {
        if (!m_columns.isEmpty() && m_columns.first()->maximumWidth() == BaseColumnWidth() &&
            minimumWidth() != 0)
            return;
    } else if (Host() && Host()->minimumWidth() == ExtendedMinWidth()) {
        return;
    }
    UpdateHostSize();
}

// The arrow shows which way the palette's free edge moves on a click. In the right dock area the
// small view grows to the left and so gets the left arrows, and the extended view gets the right
// ones; elsewhere it is the reverse.
void CFxMatrixToolbar::UpdateArrowIcon() {
    static const QString left = ":/images/matrixtoolbar/leftArrows.png";
    static const QString right = ":/images/matrixtoolbar/rightArrows.png";
    if (IsFloating()) {
        m_toggleButton->setIcon(QIcon(m_smallView ? right : left));
        return;
    }
    if (!parentWidget())
        return;
    const bool rightArea = DockArea() == Qt::RightDockWidgetArea;
    m_toggleButton->setIcon(QIcon(m_smallView == rightArea ? left : right));
}

// The host must not be null. A palette is sized through its own methods, other hosts directly.
void CFxMatrixToolbar::SetHostSize(int minWidth, int minHeight, int maxWidth, int maxHeight) {
    QWidget* host = Host();
    if (CFxDockWidgetImpl* palette = AsPalette(host)) {
        palette->SetMinimumSize(minWidth, minHeight);
        palette->SetMaximumSize(maxWidth, maxHeight);
    } else {
        host->setMinimumSize(minWidth, minHeight);
        host->setMaximumSize(maxWidth, maxHeight);
    }
}

// Must run after each change of view, column count or floating state, since the host's width
// depends on all three. It does not move toolbars between columns.
void CFxMatrixToolbar::UpdateHostSize() {
    const int base = BaseColumnWidth();
    QWidget* host = Host();
    if (m_smallView) {
        for (int i = 0; i < m_columns.size(); ++i) {
            // Open columns before the last open one get the up arrows, the rest the down arrows.
            // With three columns and a count of 2, only the first shows up arrows.
            if (QToolButton* button = m_columnButtons.value(i))
                button->setIcon(QIcon(i < m_columnCount - 1 ? ":/images/matrixtoolbar/upArrows.png"
                                                            : ":/images/matrixtoolbar/downArrows.png"));
            QWidget* column = m_columns.at(i);
            if (i > 0)
                column->setVisible(i < m_columnCount);
            int width = base;
            if (i == 0 && m_columnCount == 1)
                width = kSingleColumnWidth;
            else if (i > 0)
                width = base + kColumnGap;
            column->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            column->setMaximumSize(width, height());
        }
        if (host) {
            const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
            // Docked, the host spans just the first column, as the further ones lie outside it.
            // Floating, it must hold all open columns: with base 73, gap 4, no margins and three
            // columns, 3 * 73 + 2 * 4 = 227.
            int width = base + margins.left() + margins.right();
            if (IsFloating())
                width = m_columnCount == 1 ? kSingleColumnWidth
                                           : m_columnCount * base + margins.left() +
                                                 (m_columnCount - 1) * kColumnGap + margins.right();
            host->setAttribute(Qt::WA_WState_ConfigPending, false);
            SetHostSize(width, kMinimumHostHeight, width, QWIDGETSIZE_MAX);
        }
    } else if (host) {
        SetHostSize(ExtendedMinWidth(), kMinimumHostHeight, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    if (host && AsPalette(host)) {
        if (host->parentWidget())
            host->parentWidget()->update();
        // Posted rather than sent, so the repaint happens from the event loop after the new limits
        // are set. Qt deletes the event.
        QApplication::postEvent(host,
                                new QEvent(static_cast<QEvent::Type>(CFxDockWidgetImpl::kRepaintEvent)));
    }
}

// A tabbed palette refuses the small view. The flag is set before the icon and the layout are
// updated because both depend on it, and an unchanged view costs no rebuild.
void CFxMatrixToolbar::ApplyView(bool smallView) {
    if (smallView && m_tabified)
        smallView = false;
    if (smallView == m_smallView)
        return;
    m_smallView = smallView;
    UpdateArrowIcon();
    Relayout();
}

void CFxMatrixToolbar::RestorePreferences() {
    CFxPreferencesMatrixToolbar* preferences = MatrixPreferences();
    if (!preferences)
        return;
    // A count below one would close every column; one above the columns is cut by the rebuild.
    m_columnCount = qMax(preferences->GetPreferredColumnCount(), 1);
    ApplyView(!preferences->GetExtendedView());
    // The stored view is the one an untabified palette returns to.
    m_lastToggledSmall = m_smallView;
}

void CFxMatrixToolbar::StorePreferences() const {
    // A palette never shown has not read the stored view and would only overwrite it.
    CFxPreferencesMatrixToolbar* preferences = m_firstShow ? nullptr : MatrixPreferences();
    if (!preferences)
        return;
    preferences->SetExtendedView(!m_smallView);
    // The division in resizeEvent can give 0 for a very narrow window, so at least one column is
    // stored.
    preferences->SetPreferredColumnCount(qMax(m_columnCount, 1));
}

void CFxMatrixToolbar::setSmallView(bool smallView) {
    ApplyView(smallView);
}

// Unlike setSmallView, this records the outcome as the user's choice. It reads the flag after
// ApplyView, which may have refused the change.
void CFxMatrixToolbar::toggleSmallView() {
    ApplyView(!m_smallView);
    m_lastToggledSmall = m_smallView;
}

// The argument is not needed, because UpdateHostSize asks the host itself whether it floats.
void CFxMatrixToolbar::onDockWidgetTopLevel(bool) {
    UpdateHostSize();
}

void CFxMatrixToolbar::onDockWidgetTabified(bool tabified) {
    if (m_tabifyRebuild) {
        Relayout();
        m_tabifyRebuild = false;
    }
    if (!tabified)
        ApplyView(m_lastToggledSmall);
    SetTabified(tabified);
}

// Tabbing forces the extended view by setting the flag directly, which leaves the last toggled
// choice untouched. The toggle button is hidden meanwhile, as the small view is not available in a
// tab.
void CFxMatrixToolbar::SetTabified(bool tabified) {
    if (tabified && m_smallView) {
        m_smallView = false;
        UpdateArrowIcon();
        Relayout();
    }
    m_tabified = tabified;
    m_bottomLine->setVisible(!tabified);
    m_toggleButton->setVisible(!tabified);
}

// Passes the palette's visibility on to its further columns and its toolbar items. Updates are
// suspended during the loop and the pending mark is cleared at the end, so the item changes cause
// no rebuild.
void CFxMatrixToolbar::visibilityChanged(bool visible) {
    m_suspended = true;
    m_rebuildPending = false;
    for (int i = 1; i < m_columns.size(); ++i) {
        // Hiding covers all further columns, but showing stops at the column count, so folded
        // columns stay folded.
        if (!visible)
            m_columns.at(i)->hide();
        else if (i < m_columnCount)
            m_columns.at(i)->show();
    }
    for (CFxMatrixToolbarEntry* entry : m_entries) {
        CFxMatrixToolbarWidget* widget = entry->GetWidget();
        CFxUIToolbarItem* item = widget->GetToolbarItem();
        if (!item || !item->IsInMatrix())
            continue;
        if (!visible)
            item->SetVisible(false);
        else if (!widget->parentWidget() || widget->isVisibleTo(widget->parentWidget()))
            item->SetVisible(true);
    }
    m_suspended = false;
    m_rebuildPending = false;
}

// Works only as a slot, since the column is found from the sending button, up to two parents above
// it.
void CFxMatrixToolbar::toggleColumn() {
    auto* button = qobject_cast<QWidget*>(sender());
    QWidget* column = button ? button->parentWidget() : nullptr;
    if (column && !m_columns.contains(column))
        column = column->parentWidget();
    const int k = column ? m_columns.indexOf(column) : -1;
    if (k < 0)
        return;
    bool laterVisible = false;
    for (int i = k + 1; i < m_columns.size(); ++i)
        laterVisible = laterVisible || m_columns.at(i)->isVisibleTo(m_columns.at(i)->parentWidget()
                                                                        ? m_columns.at(i)->parentWidget()
                                                                        : m_columns.at(i));
    // Folds everything after column k if something there is open, else opens one more. With three
    // columns and only the first open, its button sets the count to 2; pressed again, it sets it
    // back to 1.
    m_columnCount = laterVisible ? k + 1 : k + 2;
    UpdateHostSize();
    // The items of columns just opened must be told that they are visible again.
    visibilityChanged(true);
}

// The further columns of a docked palette are not children of it and would stay behind, so they
// are shifted by the same distance. A move from (0, 40) to (0, 60) adds 20 to each y position.
void CFxMatrixToolbar::positionChanged(QPoint fromPos, QPoint toPos) {
    QWidget* host = Host();
    if (!m_smallView || !host || host->isWindow() || m_columns.size() < 2)
        return;
    for (int i = 1; i < m_columns.size(); ++i)
        m_columns.at(i)->move(m_columns.at(i)->pos() + toPos - fromPos);
}

void CFxMatrixToolbar::hideToolbarWidgetWrap() {
    auto* widget = qobject_cast<CFxMatrixToolbarWidget*>(sender());
    if (!widget || !widget->GetEntry())
        return;
    // The continuation is a separate widget and would stay on screen without its toolbar.
    widget->GetEntry()->GetContinuationWidget()->hide();
    if (m_smallView)
        Relayout();
}

void CFxMatrixToolbar::OnContextMenuRequested(QPoint pos) {
    CFxMainWindowImpl* window = MainWindow();
    QMenu* menu = window ? window->createPopupMenu() : nullptr;
    if (!menu)
        return;
    // exec returns only when the menu has closed, so the menu, which is owned here, can be deleted
    // right after.
    menu->exec(mapToGlobal(pos));
    delete menu;
}

void CFxMatrixToolbar::showEvent(QShowEvent* e) {
    if (m_firstShow) {
        m_firstShow = false;
        RestorePreferences();
        // Needed even after the restore, because ApplyView does nothing when the stored view
        // equals the current one.
        UpdateHostSize();
    }
    // Done on each show, since the dock area may have changed while the palette was hidden.
    UpdateArrowIcon();
    QWidget::showEvent(e);
}

void CFxMatrixToolbar::resizeEvent(QResizeEvent* e) {
    if (e->size().width() > 0 && e->size().height() > 0) {
        // An invalid old size marks the first resize. The count is then derived from the width,
        // reversing the floating formula in UpdateHostSize: with base 73, gap 4 and no margins,
        // 227 gives (227 + 4) / 77 = 3, while 226 gives 2.
        if ((e->oldSize().width() < 0 || e->oldSize().height() < 0) && IsFloating() && layout()) {
            const QMargins m = layout()->contentsMargins();
            m_columnCount =
                (e->size().width() + kColumnGap - m.left() - m.right()) / (BaseColumnWidth() + kColumnGap);
        }
        if (m_smallView)
            Relayout();
    }
    QWidget::resizeEvent(e);
}
