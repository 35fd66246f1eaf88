/*
 * Checks how a flow layout turns a width into columns, rows and a height, and where it then puts
 * the widgets. Most tests build a parent with fixed 24-pixel cells and compare the results with
 * sums worked out by hand. The rest cover the edges: hidden items, an empty layout, indexes out of
 * range, and cells of zero or measured size.
 */
#include "CFxFlowLayout.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A widget laid out in 24-pixel cells with margin 1, column spacing 1 and the given row gap.
struct Flow {
    // The parent is declared before the layout and so exists when the layout is built on it. It
    // also owns the layout and the widgets, so nothing is deleted here.
    explicit Flow(int items, int vSpacing = 3) : layout(new CFxFlowLayout(&parent, 1, 1, vSpacing, 24)) {
        for (int i = 0; i < items; ++i)
            layout->addWidget(new QWidget(&parent));
    }
    QWidget* Item(int i) { return layout->itemAt(i)->widget(); }
    QWidget parent;
    CFxFlowLayout* layout;
};

TEST(FlowLayoutTest, ColumnsRowsAndHeightFollowTheWidth) {
    struct Case {
        const char* name;
        int items;
        int width;
        int columns;
        int rows;
    };
    // Columns are (width - margins + spacing) / (cell + spacing), rounded down: (100 - 2 + 1) / 25
    // gives 3, so 7 items need 3 rows. A result below 1 is raised to 1.
    const Case cases[] = {
        {"three columns in 100 px", 7, 100, 3, 3},
        {"exactly one row", 3, 100, 3, 1},
        {"narrower than a cell", 4, 10, 1, 4},
        {"no width at all", 2, 0, 1, 2},
        {"wide", 7, 1000, 39, 1},
    };
    for (const Case& c : cases) {
        Flow flow(c.items);
        EXPECT_EQ(flow.layout->ColumnCount(c.width), c.columns) << c.name;
        EXPECT_EQ(flow.layout->RowCount(c.width), c.rows) << c.name;
        EXPECT_EQ(flow.layout->heightForWidth(c.width), 2 + c.rows * 24 + (c.rows - 1) * 3) << c.name;
    }
}

TEST(FlowLayoutTest, VisibleItemsFillTheCellsInRowsAndHiddenOnesTakeNone) {
    Flow flow(7);
    flow.Item(1)->hide();
    EXPECT_EQ(flow.layout->VisibleItemCount(), 6);
    EXPECT_EQ(flow.layout->RowCount(100), 2);
    const QRect hiddenBefore = flow.Item(1)->geometry();

    EXPECT_EQ(flow.layout->DoLayout(QRect(10, 20, 100, 500)), 2 + 2 * 24 + 3);
    // Cells start one margin inside the rectangle, at (11, 21). They step 25 to the right and 27
    // down, and the item after the hidden one moves up into its cell.
    const QPoint expected[] = {{11, 21}, {}, {36, 21}, {61, 21}, {11, 48}, {36, 48}, {61, 48}};
    for (int i = 0; i < 7; ++i) {
        if (i == 1)
            continue;
        EXPECT_EQ(flow.Item(i)->geometry(), QRect(expected[i], QSize(24, 24))) << i;
    }
    EXPECT_EQ(flow.Item(1)->geometry(), hiddenBefore);
}

TEST(FlowLayoutTest, SetGeometryGivesTheParentTheHeightOfItsRows) {
    Flow flow(7, 2);
    flow.layout->setGeometry(QRect(0, 0, 100, 400));
    EXPECT_EQ(flow.parent.size(), QSize(100, 2 + 72 + 4));
    // The given height of 400 is replaced by the height the rows need: 78.
    EXPECT_EQ(flow.layout->geometry(), QRect(0, 0, 100, 78));

    Flow empty(0);
    empty.parent.resize(80, 50);
    empty.layout->setGeometry(QRect(0, 0, 80, 50));
    EXPECT_EQ(empty.parent.height(), 0);
    // With no items there are no columns and the margins are dropped too, so the height is 0 and
    // not 2.
    EXPECT_EQ(empty.layout->ColumnCount(80), 0);
    EXPECT_EQ(empty.layout->heightForWidth(80), 0);
    EXPECT_EQ(empty.layout->sizeHint(), QSize(80, 0));
}

TEST(FlowLayoutTest, ItemsOutsideTheListAreNull) {
    Flow flow(2);
    EXPECT_EQ(flow.layout->itemAt(-1), nullptr);
    EXPECT_EQ(flow.layout->itemAt(2), nullptr);
    EXPECT_EQ(flow.layout->takeAt(2), nullptr);
    EXPECT_EQ(flow.layout->takeAt(-1), nullptr);
    EXPECT_EQ(flow.layout->count(), 2);
    // takeAt hands the item to the caller, who has to delete it. Its widget stays with the parent.
    std::unique_ptr<QLayoutItem> taken(flow.layout->takeAt(0));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(flow.layout->count(), 1);
    EXPECT_EQ(flow.layout->expandingDirections(), Qt::Orientations());
    EXPECT_TRUE(flow.layout->hasHeightForWidth());
}

// Cells of size 0 without spacing all share one row instead of dividing by zero.
TEST(FlowLayoutTest, ZeroSizedCellsWithoutSpacingShareOneRow) {
    QWidget parent;
    auto* layout = new CFxFlowLayout(&parent, 0, 0, 0, 0);
    for (int i = 0; i < 3; ++i)
        layout->addWidget(new QWidget(&parent));
    // The number of items takes the place of the quotient.
    EXPECT_EQ(layout->ColumnCount(50), 3);
    EXPECT_EQ(layout->RowCount(50), 1);
    EXPECT_EQ(layout->heightForWidth(50), 0);
    EXPECT_EQ(layout->DoLayout(QRect(0, 0, 50, 50)), 0);
}

// A negative cell size measures a tool button, the same size on every call.
TEST(FlowLayoutTest, AMeasuredCellIsAToolButtonsSize) {
    QWidget parent;
    auto* layout = new CFxFlowLayout(&parent, 1, 1, 1, -1);
    const QSize cell = layout->CellSize();
    EXPECT_TRUE(cell.isValid());
    EXPECT_GT(cell.width(), 0);
    EXPECT_EQ(layout->CellSize(), cell);
}

} // namespace
