/*
 * Fits a palette into the main window's dock areas without letting the layout change the sizes of
 * the others. A show first pins the docked palettes, joins the tab group of its area and pins
 * itself to a saved size; Qt then lays out, and the events posted from showEvent give the
 * remembered limits back. A hide saves the size and tells the palettes concerned whether they are
 * still tabbed. The tabified signal carries that news, and the order of these steps matters.
 */
#include "CFxDockWidgetWin.h"

#include "FxPaletteHost.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMetaObject>
#include <QMoveEvent>

namespace {

bool IsSideArea(int area) {
    return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
}

} // namespace

CFxDockWidgetWin::CFxDockWidgetWin(QWidget* parent, Qt::WindowFlags flags) : CFxPaletteWidget(parent, flags) {
    connect(this, &QDockWidget::topLevelChanged, this, &CFxDockWidgetWin::OnTopLevelChanged);
    connect(this, &QDockWidget::visibilityChanged, this, &CFxDockWidgetWin::OnVisibilityChanged);
    // Only the palette decides what its action does: a close asks first for the command window.
    toggleViewAction()->disconnect();
    connect(toggleViewAction(), &QAction::triggered, this, &CFxDockWidgetWin::OnToggleViewAction);
    ApplyLimits();
}

CFxDockWidgetWin::~CFxDockWidgetWin() = default;

void CFxDockWidgetWin::SetContentWidget(QWidget* content) {
    QWidget* old = widget();
    if (old == content)
        return;
    setWidget(content);
    // Without a parent the old content is no longer deleted along with the dock.
    if (old && !content)
        old->setParent(nullptr);
}

std::vector<CFxDockWidgetWin*> CFxDockWidgetWin::ShownNeighbours() const {
    std::vector<CFxDockWidgetWin*> neighbours;
    const int area = FxPaletteHost::DockArea(this);
    for (CFxDockWidgetImpl* palette : FxPaletteHost::Palettes()) {
        auto* other = dynamic_cast<CFxDockWidgetWin*>(palette);
        // Floating palettes are left out even when the host still reports a dock area for them.
        if (other && other != this && !other->isWindow() && other->isVisible() &&
            FxPaletteHost::DockArea(other) == area)
            neighbours.push_back(other);
    }
    return neighbours;
}

void CFxDockWidgetWin::setVisible(bool visible) {
    // A show or hide asked for while the host reports a pressed mouse is dropped, not delayed.
    if (FxPaletteHost::IsMousePressed())
        return;
    QMainWindow* main = FxPaletteHost::MainWindow();
    if (visible && (!main || !main->isVisible()))
        return;
    // Preparation runs before Qt changes the visibility: the pins must be in place when the layout
    // runs, and PrepareHide has to measure the palette while it is still shown.
    if (visible && !isVisible())
        PrepareShow();
    if (visible && isWindow())
        MakeDialogWindow(this);
    if (!visible && isVisible())
        PrepareHide();
    QDockWidget::setVisible(visible);
}

// The docked palettes keep their sizes while the layout makes room, and this one comes back at
// the size it had.
void CFxDockWidgetWin::PrepareShow() {
    for (CFxDockWidgetImpl* palette : FxPaletteHost::Palettes()) {
        if (palette != this && !palette->GetWidget()->isWindow())
            PinWidget(palette->GetWidget());
    }
    // A restore does not regroup palettes. Outside one, UpdateTabbing may replace the saved size
    // with that of a tab partner, so it has to run before the size is read below.
    if (!IsRestoring())
        UpdateTabbing();
    if (isWindow()) {
        if (m_floatSize.isValid()) {
            m_savedWidth = m_floatSize.width();
            m_savedHeight = m_floatSize.height();
        }
    } else {
        // In a side area the height follows the MDI area. A tab partner of 250 by 600 beside an
        // MDI area 800 high gives a pin of 250 by 800.
        if (IsSideArea(FxPaletteHost::DockArea(this))) {
            if (QWidget* mdiArea = FxPaletteHost::MdiArea())
                m_savedHeight = mdiArea->height();
        }
        // UpdateTabbing was skipped for the restore, so this palette is told its tab state here.
        if (NameIs(u"MatrixToolbarWindow") && IsRestoring())
            emit tabified(!ShownNeighbours().empty());
    }
    const QSize saved(m_savedWidth, m_savedHeight);
    // Both values start at -1, so a palette with no recorded size is shown unpinned.
    if (!saved.isValid())
        return;
    // These are Qt's own setters, not SetMinimumSize and SetMaximumSize, so the remembered limits
    // survive the pin.
    setMinimumSize(saved);
    // When docked, this palette has only its minimum pinned and may grow with the area.
    if (!isWindow() && NameIs(u"OptionToolBar"))
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    else
        setMaximumSize(saved);
}

void CFxDockWidgetWin::PrepareHide() {
    SaveSize();
    PinWidget(this);
    if (!FxPaletteHost::MainWindow() || !FxPaletteHost::HasDocuments() || FxPaletteHost::DockArea(this) == 0)
        return;
    const std::vector<CFxDockWidgetWin*> neighbours = ShownNeighbours();
    // One neighbour left means it is now alone. Of three tabbed palettes, hiding the first leaves
    // two, which hear nothing; hiding the second tells the last one false.
    if (neighbours.size() == 1)
        emit neighbours.front()->tabified(false);
    emit tabified(false);
}

void CFxDockWidgetWin::UpdateTabbing() {
    auto* main = FxPaletteHost::MainWindow();
    const int area = FxPaletteHost::DockArea(this);
    if (!main || area == 0)
        return;
    if (isWindow()) {
        const std::vector<CFxDockWidgetWin*> neighbours = ShownNeighbours();
        if (neighbours.size() == 1)
            emit neighbours.front()->tabified(false);
        emit tabified(false);
        return;
    }
    bool grouped = false;
    for (CFxDockWidgetImpl* palette : FxPaletteHost::Palettes()) {
        if (FxPaletteHost::DockArea(palette) == 0)
            return;
        auto* other = dynamic_cast<CFxDockWidgetWin*>(palette);
        if (!other || other == this || other->isWindow() || !other->isVisible() ||
            FxPaletteHost::DockArea(other) != area)
            continue;
        // Takes the partner's size before joining, so the group keeps its size. With several
        // partners the last one's size remains in the saved fields.
        PinSize(other->width(), other->height());
        // The second argument is placed on top of the first, so this palette joins the other's
        // place and not the reverse.
        main->tabifyDockWidget(other, this);
        emit other->tabified(true);
        grouped = true;
    }
    emit tabified(grouped);
}

void CFxDockWidgetWin::OnToggleViewAction() {
    ToggleFromAction(sender());
}

// A floating palette is a dialog-type window rather than a tool window, which keeps it in
// front of the main window only.
void CFxDockWidgetWin::OnTopLevelChanged(bool bFloating) {
    if (!bFloating) {
        // Brings the palette to the front of the tab group it was docked into.
        raise();
        return;
    }
    // Read before the flags change, since changing them hides the window and isVisible() would
    // then be false.
    const bool visible = isVisible();
    MakeDialogWindow(this);
    setVisible(visible);
}

void CFxDockWidgetWin::BeforeBaseEvent(QEvent* event) {
    if (!NameIs(u"MatrixToolbarWindow"))
        return;
    if (event->type() == QEvent::NonClientAreaMouseButtonPress) {
        // A press on the window frame lifts the pins so that a drag can resize the palette, with a
        // height of at least 100.
        setMinimumSize(0, 100);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else if (event->type() == QEvent::NonClientAreaMouseMove) {
        // The tool matrix lays its columns out again for the new width.
        QWidget* content = widget();
        // The lookup needs the full signature, the call just the name. Testing first spares
        // content without such a method a failed call and its warning.
        if (content && content->metaObject()->indexOfMethod("UpdateGeometry()") >= 0)
            QMetaObject::invokeMethod(content, "UpdateGeometry");
    }
}

void CFxDockWidgetWin::showEvent(QShowEvent* event) {
    QDockWidget::showEvent(event);
    // Posted events of equal priority arrive in the order posted, so the limits are back before
    // the repaint. The pins set by PrepareShow hold until then.
    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(kRestoreLimitsEvent)));
    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(kRepaintEvent)));
}

// The shown palette of a dock area gives its size to the others there.
void CFxDockWidgetWin::resizeEvent(QResizeEvent* event) {
    CFxDockWidgetImpl::resizeEvent(event);
    // Palettes tabbed behind this one report themselves as not shown, so they do not pass the size
    // on in turn. Resizing a widget to the size it already has sends no event, which also ends the
    // exchange.
    if (IsDockVisible() && !isWindow()) {
        for (CFxDockWidgetWin* other : ShownNeighbours())
            other->resize(size());
    }
    QDockWidget::resizeEvent(event);
}
