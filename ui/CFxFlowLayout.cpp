/*
 * Arranges visible items left to right in equal cells, wraps them into rows and resizes the parent
 * widget to the height of those rows. setGeometry drives a pass through DoLayout, which places the
 * items and returns heightForWidth. Placement and height both rest on ColumnCount and CellSize, so
 * they agree for a given width. Hidden items stay in the list but take no cell.
 */
#include "CFxFlowLayout.h"

#include "CFxMainFrame.h"
#include "CFxMatrixToolbar.h"
#include "CFxSystemServices.h"
#include "CFxUI.h"

#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace {

QSize CurrentToolbarIconSize() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxUI* ui = services ? services->GetUI() : nullptr;
    // An invalid size tells CellSize to leave the tool button's default icon size in place.
    return ui ? ui->ToolbarIconSize() : QSize();
}

// An item without a widget (a spacer) always takes its cell.
bool IsShown(QLayoutItem* item, const QWidget* parent) {
    // isVisibleTo also holds for a widget whose parent is not shown yet, so a layout can be
    // computed before the first show.
    return !item->widget() || item->widget()->isVisibleTo(parent);
}

bool MatrixInSmallView() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    CFxMatrixToolbar* matrix = frame ? frame->GetMatrixToolbar() : nullptr;
    return matrix && matrix->IsSmallView();
}

} // namespace

CFxFlowLayout::CFxFlowLayout(QWidget* parent, int margin, int hSpacing, int vSpacing, int cellSize)
    : QLayout(parent), m_cellSize(cellSize), m_vSpacing(vSpacing) {
    setContentsMargins(margin, margin, margin, margin);
    setSpacing(hSpacing);
}

CFxFlowLayout::~CFxFlowLayout() {
    // Items still in the list belong to the layout; takeAt hands an item over to its caller.
    // Deleting a widget's item does not delete the widget.
    qDeleteAll(m_items);
}

void CFxFlowLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

QLayoutItem* CFxFlowLayout::itemAt(int index) const {
    // QLayout's protocol expects null past the end, since callers step through the indexes until
    // they get it.
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* CFxFlowLayout::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QSize CFxFlowLayout::CellSize() const {
    if (m_cellSize >= 0)
        return QSize(m_cellSize, m_cellSize);
    const QSize iconSize = CurrentToolbarIconSize();
    const bool smallView = MatrixInSmallView();
    // The measurement is reused until the icon size or the small view changes, the two inputs that
    // the code below applies to the button.
    if (m_measuredCell.isValid() && iconSize == m_measuredIconSize && smallView == m_measuredSmallView)
        return m_measuredCell;
    QToolButton button;
    if (iconSize.isValid())
        button.setIconSize(iconSize);
    // The menu arrow of this popup mode widens the size hint, so the cell may be wider than it is
    // high.
    if (smallView)
        button.setPopupMode(QToolButton::MenuButtonPopup);
    m_measuredCell = button.sizeHint();
    m_measuredIconSize = iconSize;
    m_measuredSmallView = smallView;
    return m_measuredCell;
}

int CFxFlowLayout::ColumnCount(int width) const {
    if (m_items.isEmpty())
        return 0;
    const int cell = CellSize().width();
    const int margin = contentsMargins().left();
    // Zero-sized cells without spacing would divide by zero: they all fit in one row.
    const int step = spacing() + cell;
    if (step <= 0)
        return VisibleItemCount() > 0 ? VisibleItemCount() : 1;
    // The first cell needs no spacing before it, so it is taken off and added back as 1. With
    // width 100, margin 2, spacing 4 and cell 24: 72 / 28 = 2, plus 1 gives 3 columns. A width too
    // small for one cell still gives one column.
    return std::max(width - 2 * margin - cell, 0) / step + 1;
}

int CFxFlowLayout::VisibleItemCount() const {
    return int(std::count_if(m_items.begin(), m_items.end(),
                             [this](QLayoutItem* item) { return IsShown(item, parentWidget()); }));
}

int CFxFlowLayout::RowCount(int width) const {
    if (m_items.isEmpty())
        return 0;
    const int k = ColumnCount(width) - 1;
    // Division rounded up: 7 visible items in 3 columns give (2 + 7) / 3 = 3 rows, and no visible
    // items give 0.
    return (k + VisibleItemCount()) / (k + 1);
}

int CFxFlowLayout::heightForWidth(int width) const {
    const int rows = RowCount(width);
    // Without rows the formula below would still count the margins and subtract a row spacing.
    if (rows == 0)
        return 0;
    return 2 * contentsMargins().top() + rows * CellSize().height() + (rows - 1) * m_vSpacing;
}

int CFxFlowLayout::DoLayout(const QRect& rect) {
    const int columns = ColumnCount(rect.width());
    if (columns > 0) {
        const QSize cell = CellSize();
        const int margin = contentsMargins().left();
        int n = 0;
        for (QLayoutItem* item : qAsConst(m_items)) {
            if (!IsShown(item, parentWidget()))
                continue;
            // n counts shown items, so hidden ones leave no gap. With 3 columns, n = 4 lands in
            // column 1 of row 1.
            const int column = n % columns;
            const int row = n / columns;
            const QRect place(rect.x() + margin + (spacing() + cell.width()) * column,
                              rect.y() + margin + (cell.height() + m_vSpacing) * row, cell.width(),
                              cell.height());
            if (item->geometry() != place)
                item->setGeometry(place);
            ++n;
        }
    }
    return heightForWidth(rect.width());
}

void CFxFlowLayout::setGeometry(const QRect& rect) {
    // The given height is ignored in favour of the one the rows need. A repeated pass with the
    // same width, items and cell size finds the same height, so the parent's resize then changes
    // nothing.
    const int height = DoLayout(rect);
    const QRect fitted(rect.x(), rect.y(), rect.width(), height);
    QLayout::setGeometry(fitted);
    if (QWidget* parent = parentWidget())
        parent->resize(fitted.width(), fitted.height());
}

QSize CFxFlowLayout::sizeHint() const {
    const int width = parentWidget() ? parentWidget()->width() : 0;
    return QSize(width, heightForWidth(width));
}

QSize CFxFlowLayout::minimumSize() const {
    return parentWidget() ? parentWidget()->minimumSize() : QSize();
}
