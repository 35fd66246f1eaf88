// The Tool Matrix palette, its toolbar widgets and its column layout.
#include "CFxMatrixToolbarWidget.h"
#include "CFxMatrixToolbarWidgetHeader.h"
#include "CFxToolBarImpl.h"
#include "FxSettledWidgets.h"
#include "FxWaitFor.h"
#include "ToolbarFixture.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDockWidget>
#include <QFrame>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Lists the widgets of the area's layout in layout order. An item that is not a tool button gives
// a null entry and is not skipped, so positions stay those of the layout. The area must have a
// layout.
std::vector<QToolButton*> Buttons(QWidget* area) {
    std::vector<QToolButton*> buttons;
    QLayout* layout = area->layout();
    for (int i = 0; i < layout->count(); ++i)
        buttons.push_back(qobject_cast<QToolButton*>(layout->itemAt(i)->widget()));
    return buttons;
}

// Delivers the event at once, without the event queue. The set of held buttons describes the state
// after the event: empty for a release, the left button for a press or a move.
void SendMouse(QWidget* widget, QEvent::Type type, const QPoint& local) {
    QMouseEvent e(type, local, widget->mapToGlobal(local), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &e);
}

// A mouse event at a global point, as a dragged toolbar gets it while the cursor is elsewhere.
void SendGlobal(QWidget* widget, QEvent::Type type, const QPoint& global) {
    // The local position is computed from the global one and may lie outside the widget or be
    // negative, which is normal for a widget that has the mouse during a drag.
    QMouseEvent e(type, widget->mapFromGlobal(global), global, Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &e);
}

// The global point a quarter of the widget's height above (upper) or below its centre.
QPoint Anchor(QWidget* widget, bool upper) {
    // For a widget 40 pixels high, top is 0 and bottom 39, so a quarter is 40 / 4 = 10 and the
    // centre 39 / 2 = 19: the upper anchor is at 9 and the lower one at 29. Both keep well away
    // from the centre, where the choice of side changes.
    const QRect r = widget->rect();
    const int q = (r.bottom() - r.top() + 1) / 4;
    const QPoint centre((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2);
    return widget->mapToGlobal(centre + QPoint(0, upper ? -q : q));
}

// Waits until the widget's window is on the screen and its layouts have run.
bool Settle(const QWidget* widget) {
    // The answer is false if the state was not reached in time; tests that depend on geometry
    // assert it before they measure.
    return FxWaitFor(FxSettledWidgets(widget));
}

} // namespace

// Adds to the toolbar fixture what the matrix tests share: toolbars of a chosen length, the order
// of the entries, main-window toolbars for the drags and a toolbar split over two columns.
class MatrixToolbarTest : public ToolbarTest {
protected:
    void SetUp() override {
        ToolbarTest::SetUp();
        group = AddGroup("main");
    }
    // A toolbar with the given matrix index and `rows` rows of two single-button groups.
    CFxUIToolbarItemImpl* Toolbar(const char* uid, int matrixIndex = -1, int groups = 2) {
        // An empty string stands for a separator, and a separator starts a new group. Two groups
        // become A, separator, B; six become six buttons with five separators. There are ten
        // names, so groups must not exceed 10.
        std::vector<const char*> buttons;
        static const char* names[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
        for (int i = 0; i < groups; ++i) {
            // The separator goes in front of the later buttons and not of the first, so there is
            // no empty leading group.
            if (i)
                buttons.push_back("");
            buttons.push_back(names[i]);
        }
        CFxUIToolbarItemImpl* item = AddToolbar(group, uid, buttons);
        item->SetMatrixIndex(matrixIndex);
        return item;
    }
    // Reads the object names of the column widgets, which carry the UIDs of their toolbars, so an
    // expected order can be written as a list of short names.
    std::vector<std::string> Order(const CFxMatrixToolbar& matrix) {
        std::vector<std::string> uids;
        for (CFxMatrixToolbarEntry* entry : matrix.Entries())
            uids.push_back(entry->GetWidget()->objectName().toStdString());
        return uids;
    }

    // The item's main-window toolbar, named as the UI manager names it.
    CFxToolBarImpl* MainWindowToolbar(CFxUIToolbarItemImpl* item) {
        // The window is the parent and deletes the toolbar; the tests hold a plain pointer.
        auto* toolbar = new CFxToolBarImpl(&window, item);
        toolbar->setObjectName(item->GetAlias().toQString());
        window.addToolBar(toolbar);
        return toolbar;
    }
    // A floating palette of the matrix in a small view whose first toolbar, "tall", continues in
    // the second column, followed by "short"; both columns open.
    void SplitTallToolbar(CFxMatrixToolbar* matrix, CFxMatrixToolbarEntry* tall) {
        // The view has to be small before the heights are taken and the columns counted, since the
        // extended view has no columns.
        matrix->setSmallView(true);
        // The height that the whole toolbar needs in one column. R below is what the switch button
        // and the bottom line take away from the palette's height.
        const int h = tall->GetWidget()->heightForWidth(CFxMatrixToolbar::BaseColumnWidth());
        const int R = matrix->ToggleButton()->sizeHint().height() + matrix->BottomLine()->sizeHint().height();
        // One pixel less than the toolbar needs: with R = 30 and h = 100 the palette is 129 high
        // and leaves 99 for 100. The last row no longer fits and moves to the next column.
        matrix->resize(200, R + h - 1);
        // With one column open the continuation would exist but stay out of sight, and the drop
        // tests aim at it.
        matrix->SetColumnCount(2);
        matrix->Relayout();
        ASSERT_TRUE(Settle(matrix));
    }

    // The group that new toolbars are added to. Tests that loop over cases replace it for each
    // case, so that toolbars with the same UIDs are built in a group of their own.
    CFxUIGroupImpl* group = nullptr;
};

// Builds A, B, separator, C, flyout, D and expects four single buttons and two group buttons, {A,
// B} and {C, D}. The button of a group starts with the group's first command and changes to the
// one chosen from its menu.
TEST_F(MatrixToolbarTest, GroupsFollowSeparatorsAndSkipOtherItemTypes) {
    CFxUIToolbarItemImpl* item = AddToolbar(group, "draw", {"A", "B", "", "C"});
    AddFlyout(item, "other"); // a flyout adds nothing and does not start a group
    AddButton(item, "D");
    CFxMatrixToolbarWidget widget(false);
    widget.SetToolbarItem(item);

    EXPECT_EQ(widget.objectName(), "draw");
    EXPECT_EQ(Buttons(widget.GetButtonWidget()).size(), 4u);
    const std::vector<QToolButton*> groups = Buttons(widget.GetGroupButtonWidget());
    ASSERT_EQ(groups.size(), 2u);
    ASSERT_TRUE(groups[0]->menu());
    EXPECT_EQ(groups[0]->defaultAction()->text(), "A");
    ASSERT_EQ(groups[0]->menu()->actions().size(), 2);
    EXPECT_EQ(groups[0]->menu()->actions().at(1)->text(), "B");
    // In this mode a click on the button runs its current command and just the arrow opens the
    // menu, so the choice made below matters for the next click.
    EXPECT_EQ(groups[0]->popupMode(), QToolButton::MenuButtonPopup);
    ASSERT_TRUE(groups[1]->menu()); // C and D share a group across the flyout
    EXPECT_EQ(groups[1]->menu()->actions().size(), 2);

    // Choosing B from the menu makes it the button's command.
    emit groups[0]->menu()->triggered(groups[0]->menu()->actions().at(1));
    EXPECT_EQ(groups[0]->defaultAction()->text(), "B");

    // Without an item the widget is empty.
    CFxMatrixToolbarWidget bare(false);
    // An empty layout still exists, so code that walks the buttons needs no special case for a
    // widget without an item.
    EXPECT_EQ(bare.GetButtonWidget()->layout()->count(), 0);
    EXPECT_TRUE(bare.IsExpanded());
}

// An entry has two widgets for one toolbar. The first follows the item's expanded state and shows
// a separator line; the continuation is expanded regardless and hides its line, so that both read
// as one toolbar.
TEST_F(MatrixToolbarTest, ContinuationKeepsItsOwnExpandedStateAndNoLine) {
    CFxUIToolbarItemImpl* item = AddToolbar(group, "draw", {"A"});
    // Set before the entry is built, because the widget takes its state from the item at that
    // time.
    item->SetExpandedInMatrix(false);
    CFxMatrixToolbarEntry entry(item, true);
    EXPECT_FALSE(entry.GetWidget()->IsExpanded());
    EXPECT_TRUE(entry.GetContinuationWidget()->IsExpanded());
    EXPECT_FALSE(entry.GetWidget()->GetSeparator()->isHidden());
    EXPECT_TRUE(entry.GetContinuationWidget()->GetSeparator()->isHidden());
    EXPECT_EQ(entry.GetWidget()->GetEntry(), &entry);

    // Toggling stores the state in the item; expandToolbar with the current state does nothing.
    entry.GetWidget()->toggleToolbar();
    EXPECT_TRUE(item->IsExpandedInMatrix());
    // Changes the item behind the widget's back. The widget is expanded at this point, so
    // expandToolbar(true) has nothing to do; if it wrote the state all the same, the item would
    // turn true and the next check would fail.
    item->SetExpandedInMatrix(false);
    entry.GetWidget()->expandToolbar(true);
    EXPECT_FALSE(item->IsExpandedInMatrix());
    entry.GetWidget()->expandToolbar(false);
    EXPECT_FALSE(entry.GetWidget()->IsExpanded());
    // The arrow points down while the toolbar is collapsed.
    EXPECT_EQ(entry.GetWidget()->GetArrowButton()->arrowType(), Qt::DownArrow);
}

// A press and release one pixel apart, from (5, 5) to (6, 5), leaves the state alone, and the same
// point twice toggles it. This keeps the start of a drag at the header from folding the toolbar.
TEST_F(MatrixToolbarTest, HeaderTogglesOnlyOnAClickWithoutMovement) {
    QWidget parent;
    auto* widget = new CFxMatrixToolbarWidget(false, &parent);
    parent.show();
    CFxMatrixToolbarWidgetHeader* header = widget->GetHeader();
    // Compared with the recorded state and not with a fixed one, so the test does not depend on
    // how a new widget starts.
    const bool before = widget->IsExpanded();
    SendMouse(header, QEvent::MouseButtonPress, QPoint(5, 5));
    SendMouse(header, QEvent::MouseButtonRelease, QPoint(6, 5));
    EXPECT_EQ(widget->IsExpanded(), before);
    SendMouse(header, QEvent::MouseButtonPress, QPoint(5, 5));
    SendMouse(header, QEvent::MouseButtonRelease, QPoint(5, 5));
    EXPECT_NE(widget->IsExpanded(), before);
}

// The same gesture is played twice, with the main-window toolbar locked and then movable, so the
// movable flag is the one difference between staying in the matrix and leaving it.
TEST_F(MatrixToolbarTest, ToolbarThatIsNotMovableStaysInTheMatrix) {
    CFxUIToolbarItemImpl* item = AddToolbar(group, "draw", {"A"});
    // Gives the flag a value that the drag can change; it must survive the first gesture and be
    // cleared by the second.
    item->SetInMatrix(true);
    auto* toolbar = new CFxToolBarImpl(&window, item);
    toolbar->setMovable(false);
    (*ui.GetToolbarWidgets())[item] = toolbar;
    QWidget parent;
    auto* widget = new CFxMatrixToolbarWidget(false, &parent);
    widget->SetToolbarItem(item);
    parent.show();
    int hides = 0;
    QObject::connect(widget, &CFxMatrixToolbarWidget::toolbarWidgetHide, [&] { ++hides; });
    // The press sets the start point and the move goes 55 pixels to the right, far beyond Qt's
    // default drag distance, so distance cannot be the reason for staying.
    SendMouse(widget, QEvent::MouseButtonPress, QPoint(5, 5));
    SendMouse(widget, QEvent::MouseMove, QPoint(60, 5));
    EXPECT_EQ(hides, 0);
    EXPECT_TRUE(item->IsInMatrix());
    EXPECT_TRUE(widget->isVisible());

    // Movable, the widget hides and the toolbar leaves the matrix.
    toolbar->setMovable(true);
    SendMouse(widget, QEvent::MouseButtonPress, QPoint(5, 5));
    SendMouse(widget, QEvent::MouseMove, QPoint(60, 5));
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(item->IsInMatrix());
    EXPECT_FALSE(widget->isVisible());
    EXPECT_EQ(toolbar->orientation(), Qt::Horizontal);
    // The map belongs to the UI manager and was given this toolbar by hand, so the entry is taken
    // out again at the end.
    ui.GetToolbarWidgets()->erase(item);
}

// The place of a toolbar follows from its matrix index and not from the time it was added: "c"
// with index 2 comes after "d" with index 3 but is put before it. An index of -1 goes to the end.
TEST_F(MatrixToolbarTest, AddToolbarOrdersByMatrixIndex) {
    CFxMatrixToolbar matrix;
    matrix.AddToolbar(Toolbar("a", 0), 0);
    matrix.AddToolbar(Toolbar("b", 1), 1);
    matrix.AddToolbar(Toolbar("d", 3), 3);
    CFxUIToolbarItemImpl* c = Toolbar("c", 2);
    CFxMatrixToolbarEntry* entry = matrix.AddToolbar(c, 2);
    EXPECT_TRUE(c->IsInMatrix());
    matrix.AddToolbar(Toolbar("e"), -1);
    EXPECT_EQ(Order(matrix), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(matrix.FindToolbarIndex(CFxString("c")), 2);
    // UIDs are compared with case, and -1 means not found.
    EXPECT_EQ(matrix.FindToolbarIndex(CFxString("C")), -1);

    // A present UID answers its entry and leaves the item's flags alone.
    c->SetInMatrix(false);
    // A second toolbar with the same UID is not added. The existing entry comes back, and the flag
    // that was cleared above shows that the item is not touched on this path.
    EXPECT_EQ(matrix.AddToolbar(c, 0), entry);
    EXPECT_FALSE(c->IsInMatrix());
    EXPECT_EQ(matrix.Entries().size(), 5);

    matrix.RemoveToolbar(CFxString("c"));
    matrix.RemoveToolbar(CFxString("unknown"));
    EXPECT_EQ(Order(matrix), (std::vector<std::string>{"a", "b", "d", "e"}));
    EXPECT_EQ(matrix.FindToolbar(CFxString("c")), nullptr);
    // Unknown UIDs are ignored by the synchronising and showing calls too; there is no result to
    // check, so passing means that the calls return.
    matrix.SyncToolbar(CFxString("unknown"));
    matrix.ShowToolbar(CFxString("unknown"), false);
}

// A rebuild replaces the layout object, so a QPointer to the old layout turns null exactly when a
// rebuild has happened. Adding and removing during the suspension leave it alive, and the resume
// ends it.
TEST_F(MatrixToolbarTest, RebuildsAskedWhileSuspendedRunOnceOnResume) {
    CFxMatrixToolbar matrix;
    matrix.AddToolbar(Toolbar("a"), -1);
    QPointer<QLayout> first = matrix.layout();
    ASSERT_TRUE(first);
    matrix.SuspendUpdates(true, false);
    matrix.AddToolbar(Toolbar("b"), -1);
    matrix.RemoveToolbar(CFxString("a"));
    EXPECT_TRUE(first); // no rebuild yet
    matrix.SuspendUpdates(false, true);
    EXPECT_FALSE(first);
    QPointer<QLayout> second = matrix.layout();
    // The pending mark was used up by the first resume. If it stayed set, this call would rebuild
    // again and the second pointer would turn null.
    matrix.SuspendUpdates(false, true); // nothing pending any more
    EXPECT_TRUE(second);
}

// Two states are kept apart: whether a toolbar is wanted in the matrix, and whether it can be seen
// now. Hiding the palette changes the second for all toolbars, and showing it brings back those
// that are wanted, so "b" stays invisible.
TEST_F(MatrixToolbarTest, HidingReportsAllToolbarsInvisibleShowingOnlyTheVisibleOnes) {
    CFxMatrixToolbar matrix;
    // The services have to know the matrix, so that code reached through the items finds this one.
    services.matrix = &matrix;
    CFxUIToolbarItemImpl* a = Toolbar("a");
    CFxUIToolbarItemImpl* b = Toolbar("b");
    matrix.AddToolbar(a, -1);
    matrix.AddToolbar(b, -1);
    matrix.show();
    matrix.ShowToolbar(CFxString("b"), false);
    EXPECT_FALSE(b->IsVisibleInMatrix());
    // The slot is called directly, so the test needs no dock widget that really hides.
    matrix.visibilityChanged(false);
    EXPECT_FALSE(a->IsVisible());
    EXPECT_FALSE(b->IsVisible());
    matrix.visibilityChanged(true);
    EXPECT_TRUE(a->IsVisible());
    EXPECT_FALSE(b->IsVisible());
}

// While the palette is tabbed the view is extended and the switch button and bottom line are
// hidden. The first report of false brings the controls back but not yet the small view; the
// second one does.
TEST_F(MatrixToolbarTest, TabifiedPaletteStaysExtendedUntilItIsNoLongerMarked) {
    CFxMatrixToolbar matrix;
    matrix.show();
    matrix.toggleSmallView();
    EXPECT_TRUE(matrix.IsSmallView());
    matrix.onDockWidgetTabified(true);
    EXPECT_FALSE(matrix.IsSmallView());
    EXPECT_TRUE(matrix.ToggleButton()->isHidden());
    EXPECT_TRUE(matrix.BottomLine()->isHidden());
    // A request for the small view is refused while the palette is tabbed.
    matrix.setSmallView(true);
    EXPECT_FALSE(matrix.IsSmallView());
    matrix.onDockWidgetTabified(false); // still marked tabified while the candidate is tested
    EXPECT_FALSE(matrix.IsSmallView());
    EXPECT_FALSE(matrix.ToggleButton()->isHidden());
    matrix.onDockWidgetTabified(false);
    EXPECT_TRUE(matrix.IsSmallView());
}

// The event is sent by hand with a width of 300, because the formula uses the size from the event.
// The old size of (-1, -1) is what Qt gives for the first resize of a widget.
TEST_F(MatrixToolbarTest, FirstResizeOfAFloatingPaletteChoosesTheColumnCount) {
    QWidget host;
    auto* matrix = new CFxMatrixToolbar(&host);
    matrix->setSmallView(true);
    ASSERT_EQ(matrix->layout()->contentsMargins().left(), 1);
    QResizeEvent first(QSize(300, 400), QSize(-1, -1));
    QApplication::sendEvent(matrix, &first);
    // n columns need n widths, n - 1 gaps of 3 and margins of 2, which gives n = (width + 3 - 2) /
    // (column + 3), rounded down. With a column of 94 pixels, 301 / 97 gives 3.
    const int expected = (300 + 3 - 2) / (CFxMatrixToolbar::BaseColumnWidth() + 3);
    // Clamped by the rebuild to the single column an empty matrix has.
    EXPECT_EQ(matrix->ColumnCount(), std::min(expected, 1));
    // A count of 0 is raised to 1 by the layout, so there is at least one column even without
    // toolbars.
    matrix->SetColumnCount(0);
    matrix->Relayout();
    EXPECT_EQ(matrix->ColumnCount(), 1);
    EXPECT_EQ(matrix->ColumnButtons().size(), 1);
    // One place per column is kept in the list, but a column with nothing after it has a null
    // entry. Code that walks the list has to expect it.
    EXPECT_EQ(matrix->ColumnButtons().at(0), nullptr);
    // Floating with one column the palette is 96 pixels wide.
    EXPECT_EQ(host.minimumWidth(), 96);
    EXPECT_EQ(host.maximumWidth(), 96);
}

// The button of a column acts on what follows it: if the next column is open, it closes all later
// ones, and if it is closed, it opens just that one.
TEST_F(MatrixToolbarTest, ColumnButtonsCloseAllLaterColumnsOrOpenTheNextOne) {
    QWidget host;
    auto* matrix = new CFxMatrixToolbar(&host);
    for (const char* uid : {"a", "b", "c", "d", "e", "f", "g", "h", "i"})
        matrix->AddToolbar(Toolbar(uid, -1, 2), -1);
    // Nine toolbars in a height of 160 pixels overflow into at least three columns, which the test
    // needs to tell the next column from the later ones.
    matrix->resize(200, 160);
    host.show();
    matrix->setSmallView(true);
    ASSERT_GE(matrix->Columns().size(), 3);
    EXPECT_EQ(matrix->ColumnButtons().last(), nullptr);
    // The columns exist whatever the count is; the count says how many of them are open.
    // UpdateHostSize then adapts the window's width to it.
    matrix->SetColumnCount(2);
    matrix->UpdateHostSize();
    matrix->visibilityChanged(true);
    EXPECT_TRUE(matrix->Columns().at(1)->isVisible());
    matrix->ColumnButtons().at(0)->click();
    EXPECT_EQ(matrix->ColumnCount(), 1);
    EXPECT_FALSE(matrix->Columns().at(1)->isVisible());
    // Opens the second column alone: the count goes from 1 to 2, and the third column stays
    // hidden.
    matrix->ColumnButtons().at(0)->click();
    EXPECT_EQ(matrix->ColumnCount(), 2);
    EXPECT_TRUE(matrix->Columns().at(1)->isVisible());
    EXPECT_FALSE(matrix->Columns().at(2)->isVisible());
    // Floating: columns side by side, gaps between them.
    const QMargins m = matrix->layout()->contentsMargins();
    // Two columns have one gap of 3 pixels between them, so the gap is counted once and the
    // margins once at each side.
    EXPECT_EQ(host.minimumWidth(), 2 * CFxMatrixToolbar::BaseColumnWidth() + m.left() + 3 + m.right());
}

// The extended view puts the toolbars into one list that scrolls, so there is nothing to split: no
// columns, and the continuation widgets stay hidden. The host gets a minimum width but no upper
// limit.
TEST_F(MatrixToolbarTest, ExtendedViewListsAllToolbarsInAScrollArea) {
    QWidget host;
    auto* matrix = new CFxMatrixToolbar(&host);
    matrix->AddToolbar(Toolbar("a"), -1);
    matrix->AddToolbar(Toolbar("b"), -1);
    host.show();
    EXPECT_EQ(matrix->Columns().size(), 0);
    for (CFxMatrixToolbarEntry* entry : matrix->Entries()) {
        EXPECT_TRUE(entry->GetWidget()->isVisible());
        EXPECT_FALSE(entry->GetContinuationWidget()->isVisible());
    }
    EXPECT_EQ(host.minimumWidth(), CFxMatrixToolbar::ExtendedMinWidth());
    EXPECT_EQ(host.maximumWidth(), QWIDGETSIZE_MAX);
}

// Six single-button groups in rows of two make three rows. With one pixel missing, the first two
// rows with buttons 0 to 3 stay and the third with buttons 4 and 5 moves to the continuation.
TEST_F(MatrixToolbarTest, AToolbarWhoseLastRowDoesNotFitContinuesInTheNextColumn) {
    QWidget host;
    auto* matrix = new CFxMatrixToolbar(&host);
    CFxMatrixToolbarEntry* tall = matrix->AddToolbar(Toolbar("tall", -1, 6), -1);
    matrix->AddToolbar(Toolbar("short", -1, 2), -1);
    // Starts with room for both toolbars, so that the single column below proves the later split
    // to be the effect of the height.
    matrix->resize(200, 2000);
    host.show();
    matrix->setSmallView(true);
    ASSERT_EQ(matrix->Columns().size(), 1);
    const int h = tall->GetWidget()->heightForWidth(CFxMatrixToolbar::BaseColumnWidth());
    const int R = matrix->ToggleButton()->sizeHint().height() + matrix->BottomLine()->sizeHint().height();
    matrix->resize(200, R + h - 1);
    matrix->Relayout();

    ASSERT_GE(matrix->Columns().size(), 2);
    // Both widgets hold all six buttons, and the split just chooses which of them each widget
    // shows. No button is moved, so the two visible sets must complement each other.
    const std::vector<QToolButton*> kept = Buttons(tall->GetWidget()->GetGroupButtonWidget());
    const std::vector<QToolButton*> rest = Buttons(tall->GetContinuationWidget()->GetGroupButtonWidget());
    ASSERT_EQ(kept.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // isVisibleTo asks whether the button would show inside its own area. A plain isVisible
        // would also fail for a button whose column is closed.
        EXPECT_EQ(kept[i]->isVisibleTo(tall->GetWidget()->GetGroupButtonWidget()), i < 4);
        EXPECT_EQ(rest[i]->isVisibleTo(tall->GetContinuationWidget()->GetGroupButtonWidget()), i >= 4);
    }
    EXPECT_TRUE(matrix->Columns().at(1)->isAncestorOf(tall->GetContinuationWidget()));
    EXPECT_TRUE(matrix->Columns().at(0)->isAncestorOf(tall->GetWidget()));
}

// When docked, later columns do not add to the width of the palette, so the counts 1 and 3 must
// give the same result. Minimum and maximum are equal, which keeps the splitter from changing the
// width.
TEST_F(MatrixToolbarTest, ADockedSmallViewIsOneColumnWideWhateverTheCount) {
    QWidget frame;
    auto* host = new QWidget(&frame); // not a window: docked
    auto* matrix = new CFxMatrixToolbar(host);
    frame.show();
    matrix->setSmallView(true);
    const QMargins m = matrix->layout()->contentsMargins();
    for (int count : {1, 3}) {
        matrix->SetColumnCount(count);
        matrix->UpdateHostSize();
        EXPECT_EQ(host->minimumWidth(), CFxMatrixToolbar::BaseColumnWidth() + m.left() + m.right());
        EXPECT_EQ(host->maximumWidth(), host->minimumWidth());
    }
}

// The stored view is read at the first show and written back by the destructor. Each case
// therefore sets the preferences, runs a matrix through its life in an inner block and looks at
// the preferences after it.
TEST_F(MatrixToolbarTest, FirstShowTakesTheStoredViewAndDestructionStoresIt) {
    // The first three fields are the setup: the stored view, the stored column count and whether
    // the palette is shown. The last two are the view and count expected afterwards.
    struct Case {
        bool extended;
        int stored;
        bool show;
        bool small;
        int count; // -1: as many as there are columns
    };
    // A stored count of 0 is raised to 1, and 99 is lowered to the number of columns. The extended
    // view keeps the stored 2 although it has no columns.
    const Case cases[] = {
        {false, 2, true, true, 2}, {false, 0, true, true, 1},   {false, 99, true, true, -1},
        {true, 2, true, false, 2}, {false, 2, false, false, 2}, // never shown: the stored view stays
    };
    CFxPreferencesMatrixToolbar* stored = services.profile.preferences.GetMatrixToolbarPreferences();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.extended << " " << c.stored << " " << c.show);
        stored->SetExtendedView(c.extended);
        stored->SetPreferredColumnCount(c.stored);
        int columns = 0;
        {
            // The host owns the matrix, so the end of this block destroys both and triggers the
            // storing.
            QWidget host;
            auto* matrix = new CFxMatrixToolbar(&host);
            for (const char* uid : {"a", "b", "c", "d", "e", "f", "g", "h", "i"})
                matrix->AddToolbar(Toolbar(uid, -1, 2), -1);
            matrix->resize(200, 160);
            if (c.show)
                host.show();
            EXPECT_EQ(matrix->IsSmallView(), c.small);
            // Kept outside the block, because the clamped case needs the number of columns after
            // the matrix is gone.
            columns = static_cast<int>(matrix->Columns().size());
            if (c.small) {
                ASSERT_GE(columns, 3);
            }
            if (c.show) {
                EXPECT_EQ(matrix->ColumnCount(), c.count < 0 ? columns : c.count);
            }
        }
        // In the last case the matrix was extended but never shown, and the stored value was
        // false. It must still be false, so an unshown matrix may not store its starting view.
        EXPECT_EQ(stored->GetExtendedView(), !c.small && c.extended);
        EXPECT_EQ(stored->GetPreferredColumnCount(), c.count < 0 ? columns : c.count);
    }
}

// A new matrix has no layout until something asks for one. The first tabify report does so even
// when it reports no change, while the second one leaves the layout object as it is.
TEST_F(MatrixToolbarTest, TheFirstTabifyReportLaysOutAnEmptyPalette) {
    CFxMatrixToolbar matrix;
    ASSERT_EQ(matrix.layout(), nullptr);
    matrix.onDockWidgetTabified(false);
    QPointer<QLayout> first = matrix.layout();
    ASSERT_TRUE(first);
    // The view switch is in the palette, even before any toolbar joined it.
    EXPECT_EQ(matrix.ToggleButton()->parentWidget(), &matrix);
    matrix.onDockWidgetTabified(false);
    EXPECT_EQ(matrix.layout(), first.data());
}

// The dragged toolbar goes next to the nearest toolbar widget: before it from its upper half, after
// it from its lower half; a split toolbar is never separated from its continuation.
TEST_F(MatrixToolbarTest, ADroppedToolbarGoesNextToTheNearestToolbarWidget) {
    // The target is a toolbar's column widget or its continuation, and upper picks the half that
    // the cursor is over. The order is the list expected after the drop.
    struct Case {
        const char* name;
        bool small;
        const char* target;
        bool continuation;
        bool upper;
        std::vector<std::string> order;
    };
    // For a split toolbar one half would lead in between its two widgets. The upper half of the
    // continuation therefore means after "tall", and the lower half of the column widget means
    // before it.
    const Case cases[] = {
        {"upper half of the first", false, "tall", false, true, {"x", "tall", "short"}},
        {"lower half of the first", false, "tall", false, false, {"tall", "x", "short"}},
        {"lower half of the last", false, "short", false, false, {"tall", "short", "x"}},
        {"small view, upper half of the last", true, "short", false, true, {"tall", "x", "short"}},
        {"upper half of a continuation", true, "tall", true, true, {"tall", "x", "short"}},
        {"lower half of a split column widget", true, "tall", false, false, {"x", "tall", "short"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        group = AddGroup(c.name);
        QWidget host;
        auto* matrix = new CFxMatrixToolbar(&host);
        // The services point to the matrix of this case and are cleared at the end of the loop
        // body, before the host destroys it.
        services.matrix = matrix;
        CFxMatrixToolbarEntry* tall = matrix->AddToolbar(Toolbar("tall", -1, 6), -1);
        matrix->AddToolbar(Toolbar("short", -1, 2), -1);
        // High enough for both toolbars in full; the small cases shrink it again in
        // SplitTallToolbar.
        matrix->resize(200, 2000);
        host.show();
        if (c.small)
            SplitTallToolbar(matrix, tall);
        ASSERT_TRUE(Settle(&host));
        // Confirms the setup: the continuation is visible in the split cases and hidden in the
        // extended ones.
        ASSERT_EQ(tall->GetContinuationWidget()->isVisible(), c.small);

        CFxMatrixToolbarEntry* entry = matrix->FindToolbar(CFxString(c.target));
        QWidget* widget = c.continuation ? entry->GetContinuationWidget() : entry->GetWidget();
        const QPoint point = Anchor(widget, c.upper);
        CFxUIToolbarItemImpl* item = Toolbar("x");
        CFxToolBarImpl* toolbar = MainWindowToolbar(item);
        // Hovering places the indicator and leaves the order of the toolbars alone; the drop below
        // uses the same point.
        ASSERT_TRUE(matrix->DragOver(point, toolbar));
        const auto position = [&](const char* uid) { return std::find(c.order.begin(), c.order.end(), uid); };
        // The side is derived from the expected order, so the table does not have to state it
        // twice: in {"x", "tall", "short"} with target "tall", x has the lower position.
        const bool before = position("x") < position(c.target);
        auto* box = qobject_cast<QBoxLayout*>(widget->parentWidget()->layout());
        // The indicator has to be the direct neighbour of the widget under the cursor, in the same
        // layout: one place in front of it or one behind.
        EXPECT_EQ(box->indexOf(matrix->DropIndicator()), box->indexOf(widget) + (before ? -1 : 1));

        EXPECT_TRUE(matrix->DropToolbar(point, toolbar));
        EXPECT_EQ(Order(*matrix), c.order);
        // After the drop the indicator is out of the palette, so it takes no part in the next
        // layout.
        EXPECT_EQ(matrix->DropIndicator()->parentWidget(), nullptr);
        EXPECT_TRUE(item->IsInMatrix());
        EXPECT_TRUE(item->IsVisible());
        EXPECT_TRUE(item->IsVisibleInMatrix());
        // The toolbar is now represented by its widget in the matrix, and the main-window toolbar
        // must not show the same buttons beside it.
        EXPECT_TRUE(toolbar->isHidden());
        // The new widget becomes visible through the layout that follows the drop, so the test
        // waits for it instead of checking at once.
        EXPECT_TRUE(FxWaitFor([&] { return matrix->FindToolbar(CFxString("x"))->GetWidget()->isVisible(); }));
        services.matrix = nullptr;
    }
}

// Without a visible toolbar the line marks the end of the list; the toolbar goes first in the small
// view and last in the extended view, which is built anew (also the first time).
TEST_F(MatrixToolbarTest, WithoutAVisibleToolbarTheDropGoesToAnEndOfTheList) {
    struct Case {
        const char* name;
        bool small;
        bool hiddenToolbars;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"extended, all hidden", false, true, {"a", "b", "x"}},
        {"small, all hidden", true, true, {"x", "a", "b"}},
        {"extended, never laid out", false, false, {"x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        group = AddGroup(c.name);
        QWidget host;
        auto* matrix = new CFxMatrixToolbar(&host);
        services.matrix = matrix;
        // The first show takes the view from the preferences, so they are set to agree with the
        // view that this case wants.
        services.profile.preferences.GetMatrixToolbarPreferences()->SetExtendedView(!c.small);
        matrix->resize(200, 300);
        // The third case adds no toolbar, so its palette has no layout when the drag begins.
        if (c.hiddenToolbars) {
            matrix->AddToolbar(Toolbar("a"), -1);
            matrix->AddToolbar(Toolbar("b"), -1);
        }
        host.show();
        matrix->setSmallView(c.small);
        // Hidden after the show, so that a layout exists while no toolbar in it can be the nearest
        // one. In the third case both UIDs are unknown and the calls do nothing.
        matrix->ShowToolbar(CFxString("a"), false);
        matrix->ShowToolbar(CFxString("b"), false);
        ASSERT_TRUE(Settle(&host));
        // Kept to recognise the rebuild: the drop replaces the layout and the pointer turns null.
        // In the third case it is null from the start.
        QPointer<QLayout> old = matrix->layout();
        ASSERT_EQ(old.isNull(), !c.hiddenToolbars);

        const QPoint point = matrix->mapToGlobal(matrix->rect().center());
        CFxUIToolbarItemImpl* item = Toolbar("x");
        CFxToolBarImpl* toolbar = MainWindowToolbar(item);
        // A palette that was never laid out has no list to mark yet.
        EXPECT_EQ(matrix->DragOver(point, toolbar), c.hiddenToolbars);
        if (c.hiddenToolbars) {
            // The two views keep their list in different places: the first column in the small
            // view, the content of the scroll area in the extended one.
            QWidget* list = c.small ? matrix->Columns().at(0) : matrix->ScrollArea()->widget();
            // The indicator is the last item but one, so a single layout item still comes after
            // it.
            EXPECT_EQ(list->layout()->indexOf(matrix->DropIndicator()), list->layout()->count() - 2);
        }
        // Succeeds in the third case too, although hovering was refused there; the drop itself
        // builds the first layout.
        EXPECT_TRUE(matrix->DropToolbar(point, toolbar));
        EXPECT_EQ(Order(*matrix), c.order);
        EXPECT_TRUE(old.isNull());
        EXPECT_TRUE(matrix->layout());
        EXPECT_TRUE(item->IsInMatrix());
        services.matrix = nullptr;
    }
}

// Each DragOver near the top or bottom moves the list by one single step, and repeated mouse moves
// make it scroll on. The cases test the border of both zones to the pixel.
TEST_F(MatrixToolbarTest, ExtendedViewScrollsNearItsTopAndBottomDuringADrag) {
    QWidget host;
    auto* matrix = new CFxMatrixToolbar(&host);
    // Twelve toolbars of four groups are much higher than the palette's 200 pixels, so there is
    // something to scroll.
    for (const char* uid : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"})
        matrix->AddToolbar(Toolbar(uid, -1, 4), -1);
    matrix->resize(200, 200);
    host.show();
    ASSERT_TRUE(Settle(&host));
    const QRect frame = matrix->frameGeometry();
    const int toggle = matrix->ToggleButton()->height();
    // Converts a height in the host's coordinates to a global point in the horizontal middle of
    // the palette, away from its side edges.
    const auto at = [&](int y) { return host.mapToGlobal(QPoint(frame.center().x(), y)); };
    struct Case {
        const char* name;
        bool tabified; // hides the toggle button
        int y;
        // Expected movement in single steps of the scroll bar; negative is upwards.
        int steps;
    };
    // The top zone covers the offsets 0 to 16. At the bottom the button's height is added: with
    // frame.bottom() = 199 and a button of 20 the zone starts at 163, and 162 is outside. When the
    // tabbed palette hides the button, it starts at 183.
    const Case cases[] = {
        {"top edge", false, frame.top(), -1},
        {"end of the top zone", false, frame.top() + 16, -1},
        {"below the top zone", false, frame.top() + 17, 0},
        {"bottom zone raised by the toggle button", false, frame.bottom() - 16 - toggle, 1},
        {"above the bottom zone", false, frame.bottom() - 17 - toggle, 0},
        {"bottom edge", false, frame.bottom(), 1},
        {"without the toggle button", true, frame.bottom() - 16 - toggle, 0},
        {"bottom zone without the toggle button", true, frame.bottom() - 16, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        matrix->onDockWidgetTabified(c.tabified);
        ASSERT_TRUE(Settle(&host));
        QScrollBar* bar = matrix->ScrollArea()->verticalScrollBar();
        // Makes sure that one step from the middle cannot hit an end of the bar, where the value
        // would be cut off and the sum below be wrong.
        ASSERT_GT(bar->maximum(), 4 * bar->singleStep());
        const int middle = bar->maximum() / 2;
        bar->setValue(middle);
        // Without a toolbar the call still scrolls and answers whether the point is over the
        // palette.
        EXPECT_TRUE(matrix->DragOver(at(c.y), nullptr));
        EXPECT_EQ(bar->value(), middle + c.steps * bar->singleStep());
    }

    // Off the palette: no line, and nothing scrolls.
    EXPECT_FALSE(matrix->DragOver(host.mapToGlobal(QPoint(frame.right() + 40, frame.top())), nullptr));
    // Leaving the palette takes the indicator out of it, so no stale line remains from the earlier
    // points.
    EXPECT_EQ(matrix->DropIndicator()->parentWidget(), nullptr);
    // The small view has no scroll bar to move.
    matrix->onDockWidgetTabified(false);
    // The last case left the palette tabbed, a state in which the small view is refused; the
    // report before this line is needed for the switch to work.
    matrix->setSmallView(true);
    ASSERT_EQ(matrix->ScrollArea(), nullptr);
    // The point still counts as over the palette; the missing scroll area just means that nothing
    // moves.
    EXPECT_TRUE(matrix->DragOver(at(frame.top()), nullptr));
    EXPECT_FALSE(CFxMatrixToolbar().IsPointInside(at(frame.top()))); // no host
}

// IsPointInside works with the palette's frame but treats the outermost pixel columns by the way
// it is docked. The second half covers a column that lies beside the docked palette.
TEST_F(MatrixToolbarTest, ADockedPaletteGivesUpTheEdgeItSharesWithTheSplitter) {
    auto* dock = new QDockWidget(&window);
    auto* matrix = new CFxMatrixToolbar;
    dock->setWidget(matrix);
    window.setCentralWidget(new QWidget);
    window.resize(800, 260);
    // The two flags say whether the outermost pixel column at the left and at the right counts as
    // inside.
    struct Case {
        const char* name;
        Qt::DockWidgetArea area; // none: floating
        bool leftEdge;
        bool rightEdge;
    };
    // Docked at either side, one of the two outer columns is refused and the other accepted;
    // floating, both are accepted.
    const Case cases[] = {
        {"left area", Qt::LeftDockWidgetArea, false, true},
        {"right area", Qt::RightDockWidgetArea, true, false},
        {"floating", Qt::NoDockWidgetArea, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.area == Qt::NoDockWidgetArea)
            dock->setFloating(true);
        else
            window.addDockWidget(c.area, dock);
        window.show();
        dock->show();
        ASSERT_TRUE(Settle(dock));
        // A rectangle in the dock's coordinates. QRect's right() and bottom() are the last pixels
        // inside, so bottom() + 1 below is the first one outside.
        const QRect frame = matrix->frameGeometry();
        const int y = frame.center().y();
        EXPECT_EQ(matrix->IsPointInside(dock->mapToGlobal(QPoint(frame.left(), y))), c.leftEdge);
        EXPECT_EQ(matrix->IsPointInside(dock->mapToGlobal(QPoint(frame.right(), y))), c.rightEdge);
        EXPECT_TRUE(matrix->IsPointInside(dock->mapToGlobal(frame.center())));
        EXPECT_FALSE(
            matrix->IsPointInside(dock->mapToGlobal(QPoint(frame.center().x(), frame.bottom() + 1))));
    }

    // Docked in the small view, a closed overflow column beside the palette still counts.
    dock->setFloating(false);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    // Nine toolbars do not fit into the window's height of 260, which gives the small view a
    // second column.
    for (const char* uid : {"a", "b", "c", "d", "e", "f", "g", "h", "i"})
        matrix->AddToolbar(Toolbar(uid, -1, 2), -1);
    matrix->setSmallView(true);
    ASSERT_TRUE(Settle(dock));
    ASSERT_GE(matrix->Columns().size(), 2);
    // Closes the second column, which still keeps its position and size; the test aims at the
    // middle of that area.
    matrix->SetColumnCount(1);
    matrix->UpdateHostSize();
    QWidget* column = matrix->Columns().at(1);
    ASSERT_TRUE(column->isHidden());
    // The geometry of the column is relative to its parent, so the parent has to do the mapping.
    const QPoint point = column->parentWidget()->mapToGlobal(column->frameGeometry().center());
    // Proves that the point is off the palette's own frame, so the true below can come from the
    // closed column alone.
    ASSERT_FALSE(matrix->frameGeometry().contains(dock->mapFromGlobal(point)));
    EXPECT_TRUE(matrix->IsPointInside(point));
}

// The whole drag as the main-window toolbar drives it: over the matrix it may not dock and shows
// where it would go; released, a toolbar whose entry is still in the matrix moves that entry.
TEST_F(MatrixToolbarTest, DraggingAToolbarBackMovesItsEntry) {
    QWidget host;
    auto* matrix = new CFxMatrixToolbar(&host);
    // The dragged toolbar finds the matrix through the services, so this has to be set before the
    // first mouse event.
    services.matrix = matrix;
    CFxUIToolbarItemImpl* a = Toolbar("a");
    CFxUIToolbarItemImpl* c = Toolbar("c");
    matrix->AddToolbar(a, -1);
    matrix->AddToolbar(Toolbar("b"), -1);
    CFxMatrixToolbarEntry* entry = matrix->AddToolbar(c, -1);
    matrix->resize(200, 400);
    host.show();
    // Dragged out earlier: the column widget hid and the item left the matrix.
    entry->GetWidget()->hide();
    // Leaves the entry in the matrix while the item says that the toolbar is outside; the drop has
    // to deal with this state.
    c->SetInMatrix(false);
    CFxToolBarImpl* toolbar = MainWindowToolbar(c);
    // Turns the toolbar into a window of its own, as a floating one is. Changing the window flags
    // hides a widget, which is why show() follows.
    toolbar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    toolbar->show();
    ASSERT_TRUE(Settle(&host));
    ASSERT_TRUE(Settle(toolbar));
    ASSERT_TRUE(toolbar->isVisible());

    // The upper half of "a" means in front of it, so "c" has to move from the last place to the
    // first.
    const QPoint point = Anchor(matrix->FindToolbar(CFxString("a"))->GetWidget(), true);
    SendGlobal(toolbar, QEvent::MouseMove, point);
    // With no allowed area the main window cannot dock the toolbar while it is over the matrix;
    // the release gives the areas back, as checked below.
    EXPECT_EQ(toolbar->allowedAreas(), Qt::ToolBarAreas());
    EXPECT_TRUE(matrix->DropIndicator()->isVisible());
    SendGlobal(toolbar, QEvent::MouseButtonRelease, point);

    // The order goes from a, b, c to c, a, b without a second "c".
    EXPECT_EQ(Order(*matrix), (std::vector<std::string>{"c", "a", "b"}));
    // The same pointer as before: the entry was moved and not made anew, so pointers to it held
    // elsewhere remain valid.
    EXPECT_EQ(matrix->FindToolbar(CFxString("c")), entry);
    EXPECT_TRUE(c->IsInMatrix());
    EXPECT_TRUE(c->IsVisible());
    EXPECT_TRUE(toolbar->isHidden());
    EXPECT_EQ(toolbar->allowedAreas(), Qt::AllToolBarAreas);
    EXPECT_EQ(matrix->DropIndicator()->parentWidget(), nullptr);
    EXPECT_TRUE(FxWaitFor([&] { return entry->GetWidget()->isVisible(); }));
}
