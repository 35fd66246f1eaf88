// Dragging a main-window toolbar into the Tool Matrix: the hit test, the nearest toolbar widget as
// drop target, the line that marks the insertion point, the autoscroll of the extended view and the
// drop itself. The dragged toolbar asks these on every mouse move and on release.
#include "CFxMatrixToolbar.h"
#include "CFxMatrixToolbarEntry.h"
#include "CFxMatrixToolbarWidget.h"
#include "CFxToolBarImpl.h"
#include "CFxUI.h"

#include <QBoxLayout>
#include <QDockWidget>
#include <QFrame>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <limits>

namespace {

// Height of the bands at the top and bottom of the extended view that scroll it during a drag.
const int kScrollZone = 16;

QBoxLayout* BoxLayoutOf(QWidget* widget) {
    return widget ? qobject_cast<QBoxLayout*>(widget->layout()) : nullptr;
}

} // namespace

bool CFxMatrixToolbar::IsPointInside(const QPoint& global) const {
    QWidget* host = Host();
    if (!host)
        return false;
    QRect frame = frameGeometry();
    // The edge shared with the main window's central area belongs to the dock's splitter.
    if (!IsFloating() && qobject_cast<QDockWidget*>(host)) {
        if (DockArea() == Qt::RightDockWidgetArea)
            frame.setRight(frame.right() - 1);
        else
            frame.setLeft(frame.left() + 1);
    }
    if (frame.contains(host->mapFromGlobal(global)))
        return true;
    if (!m_smallView)
        return false;
    // Overflow columns count whether open or not: the cursor may rest where one opens.
    for (int i = 1; i < m_columns.size(); ++i) {
        QWidget* column = m_columns.at(i);
        QWidget* parent = column->parentWidget();
        if (column->frameGeometry().contains(parent ? parent->mapFromGlobal(global) : global))
            return true;
    }
    return false;
}

CFxMatrixToolbar::DropTarget CFxMatrixToolbar::FindDropTarget(const QPoint& global) const {
    DropTarget target;
    if (!IsPointInside(global))
        return target;
    target.found = true;
    int best = std::numeric_limits<int>::max();
    // Each widget offers two anchors, a quarter of its height above and below its centre: the
    // nearer one says whether the toolbar goes before or after it. Ties keep the earlier anchor.
    auto consider = [&](CFxMatrixToolbarWidget* widget) {
        const QPoint p = widget->mapFromGlobal(global);
        const QRect r = widget->rect();
        const int cx = (r.left() + r.right()) / 2;
        const int cy = (r.top() + r.bottom()) / 2;
        const int q = (r.bottom() - r.top() + 1) / 4;
        for (const bool before : {true, false}) {
            const int distance = (p - QPoint(cx, before ? cy - q : cy + q)).manhattanLength();
            if (distance < best) {
                best = distance;
                target.widget = widget;
                target.before = before;
            }
        }
    };
    for (CFxMatrixToolbarEntry* entry : m_entries) {
        if (!entry->GetWidget()->isVisible())
            continue;
        consider(entry->GetWidget());
        if (entry->GetContinuationWidget()->isVisible())
            consider(entry->GetContinuationWidget());
    }
    // A split toolbar stays in one piece: nothing goes between its column widget and its
    // continuation.
    if (CFxMatrixToolbarWidget* widget = target.widget) {
        if (widget->IsContinuation())
            target.before = false;
        else if (widget->GetEntry() && widget->GetEntry()->GetContinuationWidget()->isVisible())
            target.before = true;
    }
    return target;
}

void CFxMatrixToolbar::HideDropIndicator() {
    m_dropIndicator->hide();
    m_dropIndicator->setParent(nullptr);
}

bool CFxMatrixToolbar::ShowDropIndicator(const QPoint& global) {
    HideDropIndicator();
    const DropTarget target = FindDropTarget(global);
    if (!target.found)
        return false;
    QBoxLayout* box = nullptr;
    int at = 0;
    if (target.widget) {
        box = BoxLayoutOf(target.widget->parentWidget());
        if (!box)
            return false;
        at = box->indexOf(target.widget) + (target.before ? 0 : 1);
    } else {
        // No toolbar shows: the line goes at the end of the list, before its closing spacer.
        box = BoxLayoutOf(m_smallView ? m_columns.value(0) : m_scrollArea ? m_scrollArea->widget() : nullptr);
        if (!box)
            return false;
        at = box->count() > 0 ? box->count() - 1 : 0;
    }
    box->insertWidget(at, m_dropIndicator);
    m_dropIndicator->show();
    return true;
}

void CFxMatrixToolbar::AutoScroll(const QPoint& global) {
    QWidget* host = Host();
    QScrollBar* bar = m_scrollArea ? m_scrollArea->verticalScrollBar() : nullptr;
    if (m_smallView || !host || !bar)
        return;
    const QPoint p = host->mapFromGlobal(global);
    const QRect frame = frameGeometry();
    if (p.x() < frame.left() || p.x() > frame.right())
        return;
    // The toggle button sits below the list, so the bottom band starts above it.
    const int toggle = m_toggleButton->isVisible() ? m_toggleButton->height() : 0;
    if (p.y() >= frame.bottom() - kScrollZone - toggle && p.y() <= frame.bottom())
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    else if (p.y() >= frame.top() && p.y() <= frame.top() + kScrollZone)
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
}

bool CFxMatrixToolbar::DragOver(const QPoint& global, CFxToolBarImpl*) {
    AutoScroll(global);
    return ShowDropIndicator(global);
}

CFxMatrixToolbarEntry* CFxMatrixToolbar::TakeOrCreateEntry(CFxUIToolbarItem* item) {
    const int index = FindToolbarIndex(item->GetUID());
    if (index < 0)
        return NewEntry(item);
    // One entry per toolbar: a toolbar already in the matrix moves its entry.
    CFxMatrixToolbarEntry* entry = m_entries.takeAt(index);
    entry->GetWidget()->setParent(nullptr);
    entry->GetContinuationWidget()->setParent(nullptr);
    return entry;
}

bool CFxMatrixToolbar::DropToolbar(const QPoint& global, CFxToolBarImpl* toolbar) {
    HideDropIndicator();
    CFxUIToolbarItem* item = toolbar ? toolbar->GetItem() : nullptr;
    if (!item)
        return false;
    CFxMatrixToolbarEntry* entry = TakeOrCreateEntry(item);
    // A point off the palette finds no target either; the toolbar then goes first like in an
    // empty matrix rather than being lost.
    const DropTarget target = FindDropTarget(global);
    CFxMatrixToolbarEntry* targetEntry = target.widget ? target.widget->GetEntry() : nullptr;
    const int targetIndex = targetEntry ? m_entries.indexOf(targetEntry) : -1;
    const int at = targetIndex < 0 ? 0 : targetIndex + (target.before ? 0 : 1);
    QBoxLayout* box = target.widget ? BoxLayoutOf(target.widget->parentWidget()) : nullptr;
    if (m_smallView) {
        m_entries.insert(at, entry);
        Relayout();
    } else if (box) {
        // The extended list holds every column widget in list order: insert in place.
        box->insertWidget(at, entry->GetWidget());
        m_entries.insert(at, entry);
    } else {
        m_entries.append(entry);
        Relayout();
    }
    toolbar->setVisible(false);
    item->SetInMatrix(true);
    item->SetVisible(true);
    if (!m_smallView && m_scrollArea) {
        m_scrollArea->setWidgetResizable(true);
        m_scrollArea->ensureWidgetVisible(entry->GetWidget(), 50, 50);
    }
    return true;
}
