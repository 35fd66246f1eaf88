// The rebuild of the Tool Matrix: the extended view's scrolling list and the small view's columns,
// with toolbars split across the end of a column and overflow columns beside a docked palette.
#include "CFxMainFrame.h"
#include "CFxMatrixToolbar.h"
#include "CFxMatrixToolbarEntry.h"
#include "CFxMatrixToolbarWidget.h"
#include "FxShellAccess.h"

#include <QDockWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QVBoxLayout* NewVBox(QWidget* parent, int margin = 0) {
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(0);
    return layout;
}

// A widget without a parent counts as visible, so an entry that is new or was just detached for a
// drop appears after the rebuild. Otherwise the widget's own state counts, even while the palette
// is hidden.
bool WasVisible(QWidget* widget) {
    return !widget->parentWidget() || widget->isVisibleTo(widget->parentWidget());
}

QMainWindow* MainWindow() {
    CFxMainFrame* frame = FxShell::Frame();
    return frame ? frame->GetMainWindow() : nullptr;
}

} // namespace

// Order matters here. Visibility is recorded first, because setParent(nullptr) hides a widget; the
// list runs parallel to m_entries. The entry widgets, toggle button and bottom line must be
// detached before the columns and the scroll area are deleted, or they would be deleted as
// children. The column buttons do go with their columns, so their list is only cleared. The old
// layout has to be gone before a build can install a new one.
void CFxMatrixToolbar::ClearLayout() {
    m_wasVisible.clear();
    for (CFxMatrixToolbarEntry* entry : m_entries) {
        m_wasVisible.append(WasVisible(entry->GetWidget()));
        for (CFxMatrixToolbarWidget* widget : {entry->GetWidget(), entry->GetContinuationWidget()}) {
            widget->setParent(nullptr);
            widget->setSmallView(m_smallView);
        }
    }
    m_toggleButton->setParent(nullptr);
    m_bottomLine->setParent(nullptr);
    qDeleteAll(m_columns);
    m_columns.clear();
    m_columnButtons.clear();
    delete layout();
    delete m_scrollArea;
    m_scrollArea = nullptr;
}

void CFxMatrixToolbar::Relayout(QWidget* changed) {
    if (m_suspended) {
        m_rebuildPending = true;
        return;
    }
    HideDropIndicator();
    // The flag also blocks re-entry: a Relayout call caused by the rebuild itself only marks a
    // pending rebuild, and that mark is dropped at the end.
    m_suspended = true;
    m_rebuildPending = false;
    ClearLayout();
    if (m_smallView)
        BuildColumns(changed);
    else
        BuildExtended();
    m_bottomLine->setVisible(!m_tabified);
    m_toggleButton->setVisible(!m_tabified);
    UpdateHostSize();
    m_suspended = false;
    m_rebuildPending = false;
}

void CFxMatrixToolbar::BuildExtended() {
    QVBoxLayout* main = NewVBox(this);
    main->addWidget(m_bottomLine);
    main->addWidget(m_toggleButton);
    m_scrollArea = new QScrollArea;
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameStyle(0);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    QVBoxLayout* list = NewVBox(content);
    for (int i = 0; i < m_entries.size(); ++i) {
        // Adding comes before setVisible, since showing a widget that has no parent would open it
        // as a window. Layout positions equal entry indices, which DropToolbar relies on when it
        // inserts in place.
        list->addWidget(m_entries.at(i)->GetWidget());
        m_entries.at(i)->GetWidget()->setVisible(m_wasVisible.at(i));
    }
    list->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_scrollArea->setWidget(content);
    // The toggle button is at index 1 here, so the scroll area goes in at 0, giving list, line,
    // button from top to bottom.
    main->insertWidget(main->indexOf(m_toggleButton) - 1, m_scrollArea);
}

QToolButton* CFxMatrixToolbar::NewColumnButton(QWidget* column) {
    auto* button = new QToolButton(column);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setIconSize(QSize(60, 15));
    button->setIcon(QIcon(":/images/matrixtoolbar/downArrows.png"));
    button->setAutoRaise(true);
    connect(button, &QToolButton::clicked, this, &CFxMatrixToolbar::toggleColumn);
    return button;
}

QWidget* CFxMatrixToolbar::NewOverflowColumn(QVBoxLayout** inner) {
    QWidget* column;
    if (IsFloating()) {
        column = new QWidget;
    } else {
        // A docked palette's overflow columns lie over the main window as its children, outside
        // the palette's layout, so they need a background of their own to cover what is beneath.
        column = new QWidget(MainWindow(), Qt::FramelessWindowHint);
        column->setAutoFillBackground(true);
    }
    auto* row = new QHBoxLayout(column);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Raised);
    line->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
    auto* body = new QWidget;
    *inner = NewVBox(body);
    // The line belongs on the side facing the palette: columns open to the left of a right-docked
    // palette, so there it comes last.
    const bool lineLast = !IsFloating() && DockArea() == Qt::RightDockWidgetArea;
    row->addWidget(lineLast ? body : line);
    row->addWidget(lineLast ? line : body);
    return column;
}

// Fills the columns in entry order, with L as the current column's layout and U as its used
// height. A toolbar that fits is placed whole. One that does not is split if its first row fits,
// and otherwise goes whole into a new column. It is not tested again there, so a toolbar opens at
// most one column.
void CFxMatrixToolbar::BuildColumns(QWidget* changed) {
    const bool docked = !IsFloating();
    QVBoxLayout* main = NewVBox(this, 1);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    main->addLayout(row);
    main->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum));
    main->addWidget(m_bottomLine);
    main->addWidget(m_toggleButton);
    auto* column0 = new QWidget;
    QVBoxLayout* L = NewVBox(column0);
    m_columns.append(column0);
    row->addWidget(column0);

    const int W = BaseColumnWidth();
    const int H = height();
    const int rowMargin = row->contentsMargins().top();
    const int R = m_toggleButton->sizeHint().height() + m_bottomLine->sizeHint().height() + 2 * rowMargin +
                  row->spacing();
    int U = R;
    int lastVisible = -1;
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_wasVisible.at(i))
            lastVisible = i;

    // In a docked overflow column the last item is the filler spacer added when the column was
    // made, so toolbars are inserted ahead of it to stay at the top. Other columns are simply
    // appended to.
    auto place = [&](QWidget* widget) {
        if (docked && m_columns.size() >= 2 && L->count() > 0)
            L->insertWidget(L->count() - 1, widget);
        else
            L->addWidget(widget);
    };
    auto placeItem = [&](QLayoutItem* item) {
        if (docked && m_columns.size() >= 2 && L->count() > 0)
            L->insertItem(L->count() - 1, item);
        else
            L->addItem(item);
    };

    for (int i = 0; i < m_entries.size(); ++i) {
        CFxMatrixToolbarEntry* entry = m_entries.at(i);
        CFxMatrixToolbarWidget* C = entry->GetWidget();
        CFxMatrixToolbarWidget* K = entry->GetContinuationWidget();
        int h = 0;
        if (m_wasVisible.at(i)) {
            entry->SetAllButtonsVisible(true);
            h = changed && C != changed ? C->geometry().height() : C->heightForWidth(W);
        }
        U += h;
        // U starts at R, the room for toggle button and bottom line. Toolbars before the last
        // visible one must leave a further R free for a column button; the last needs none after
        // it. With H 300 and R 23, the limit is 277 for the others and 300 for the last.
        const bool fits = i == lastVisible ? U <= H - 2 * rowMargin : U <= H - R;
        const bool split = !fits && entry->SplitToFit(h, U, H, R);
        if (split) {
            place(C);
            C->setVisible(m_wasVisible.at(i));
            entry->SyncContinuation();
            // From here h stands for the part that moves on, so that the new column's U counts the
            // continuation and not the whole toolbar. SyncContinuation must run first, as it
            // decides which buttons are measured.
            h = K->heightForWidth(W);
        }
        if (!fits) {
            if (IsFloating() || m_columns.size() == 1)
                L->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
            QToolButton* button = NewColumnButton(m_columns.last());
            if (docked && m_columns.size() >= 2 && L->count() > 0 &&
                L->itemAt(L->count() - 1)->spacerItem()) {
                // The filler gives up the button's height so that the column keeps its total: a
                // filler of 30 with a button of 20 becomes 10. The addWidget call that follows
                // invalidates the layout, which changeSize does not do.
                QSpacerItem* spacer = L->itemAt(L->count() - 1)->spacerItem();
                spacer->changeSize(0, spacer->sizeHint().height() - button->sizeHint().height(),
                                   QSizePolicy::Minimum, QSizePolicy::Fixed);
            }
            L->addWidget(button);
            m_columnButtons.append(button);
            QVBoxLayout* inner = nullptr;
            QWidget* column = NewOverflowColumn(&inner);
            m_columns.append(column);
            if (IsFloating())
                row->addWidget(column);
            L = inner;
            int S = 0;
            if (docked) {
                column0->layout()->invalidate();
                // S is the space column 0 left unused, not counting its button, so a docked
                // overflow column has no more room for toolbars than column 0 used. With H - R at
                // 300, a size hint of 290 and a button of 20, S is 30. The hint is cached, hence
                // the invalidate before it.
                S = (H - R) - column0->layout()->sizeHint().height() + button->sizeHint().height();
                L->addItem(new QSpacerItem(0, S, QSizePolicy::Minimum, QSizePolicy::Fixed));
            }
            U = S + h + R;
        }
        if (split) {
            placeItem(new QSpacerItem(0, C->SeparatorHeight(), QSizePolicy::Minimum, QSizePolicy::Fixed));
            U += C->SeparatorHeight();
            place(K);
            K->show();
        } else {
            place(C);
            C->setVisible(m_wasVisible.at(i));
        }
    }
    if (docked)
        PositionOverflowColumns();
    // The last column has no button to open another; the null keeps this list as long as
    // m_columns, with equal indices.
    m_columnButtons.append(nullptr);
    L->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_columnCount = qMin(qMax(m_columnCount, 1), static_cast<int>(m_columns.size()));
}

void CFxMatrixToolbar::PositionOverflowColumns() {
    if (m_columns.size() < 2)
        return;
    const int w = BaseColumnWidth() + kColumnGap;
    int m = 0;
    for (int i = 1; i < m_columns.size(); ++i)
        m = qMax(m, m_columns.at(i)->heightForWidth(w));
    // Every overflow column but the last takes the tallest one's height; the last keeps its own,
    // so it may be shorter.
    for (int i = 1; i < m_columns.size(); ++i)
        m_columns.at(i)->resize(w, i + 1 < m_columns.size() ? m : m_columns.at(i)->heightForWidth(w));
    QWidget* host = Host();
    if (!host)
        return;
    const int area = DockArea();
    const QRect hostFrame = host->frameGeometry();
    const int bottom = hostFrame.bottom() - ((layout() ? layout()->spacing() : 0) + m_bottomLine->height() +
                                             m_toggleButton->sizeHint().height());
    // Columns are aligned at the bottom, just above the toggle button, and chained outwards from
    // the palette. The order must rise, because each position is read from the previous column's
    // final geometry. Docked left with the host at 0 and w 99, column 1 covers x 101 to 199 and
    // column 2 starts at 199, sharing one pixel. In other dock areas the position is left
    // unchanged.
    for (int i = 1; i < m_columns.size(); ++i) {
        QRect r = m_columns.at(i)->frameGeometry();
        const QRect previous = i > 1 ? m_columns.at(i - 1)->frameGeometry() : QRect();
        if (area == Qt::LeftDockWidgetArea)
            r.moveBottomLeft(i == 1 ? QPoint(hostFrame.left() + w + 2, bottom) : previous.bottomRight());
        else if (area == Qt::RightDockWidgetArea)
            r.moveBottomRight(i == 1 ? QPoint(hostFrame.left() - 2, bottom) : previous.bottomLeft());
        m_columns.at(i)->setGeometry(r);
    }
}
