/*
 * Keeps the two widgets of one toolbar in step, so that a group button hidden in one shows in the
 * other. Buttons are paired by layout index, which works because both widgets are filled from the
 * same item. To split a toolbar, a caller shows all buttons, measures the height, calls SplitToFit
 * and then SyncContinuation, in that order, as the last step mirrors whatever state the split
 * left.
 */
#include "CFxMatrixToolbarEntry.h"

#include "CFxMatrixToolbarWidget.h"

#include <QLayout>

namespace {

QWidget* GroupButton(CFxMatrixToolbarWidget* widget, int i) {
    QLayoutItem* item = widget->GetGroupButtonWidget()->layout()->itemAt(i);
    return item ? item->widget() : nullptr;
}

int GroupCount(CFxMatrixToolbarWidget* widget) {
    return widget->GetGroupButtonWidget()->layout()->count();
}

void Refresh(CFxMatrixToolbarWidget* widget) {
    widget->GetGroupButtonWidget()->updateGeometry();
    widget->layout()->invalidate();
}

} // namespace

CFxMatrixToolbarEntry::CFxMatrixToolbarEntry(CFxUIToolbarItem* item, bool smallView)
    : m_widget(NewWidget(item, false, smallView)), m_continuation(NewWidget(item, true, smallView)) {}

CFxMatrixToolbarWidget* CFxMatrixToolbarEntry::NewWidget(CFxUIToolbarItem* item, bool continuation,
                                                         bool smallView) {
    auto* widget = new CFxMatrixToolbarWidget(continuation);
    widget->SetEntry(this);
    widget->SetToolbarItem(item);
    widget->setSmallView(smallView);
    return widget;
}

CFxMatrixToolbarEntry::~CFxMatrixToolbarEntry() {
    delete m_widget;
    delete m_continuation;
}

void CFxMatrixToolbarEntry::SetAllButtonsVisible(bool visible) {
    for (int i = 0; i < GroupCount(m_widget); ++i) {
        if (QWidget* button = GroupButton(m_widget, i))
            button->setVisible(visible);
        if (QWidget* rest = GroupButton(m_continuation, i))
            rest->setVisible(!visible);
    }
    Refresh(m_widget);
}

void CFxMatrixToolbarEntry::SyncContinuation() {
    QWidget* groups = m_widget->GetGroupButtonWidget();
    for (int i = 0; i < GroupCount(m_widget); ++i) {
        // Visibility is asked relative to the group container, so the answer also holds while the
        // toolbar is detached or the palette itself is hidden.
        QWidget* button = GroupButton(m_widget, i);
        if (QWidget* rest = GroupButton(m_continuation, i))
            rest->setVisible(!(button && button->isVisibleTo(groups)));
    }
    Refresh(m_continuation);
}

// U already includes h and is a copy, so the caller's total stays as it was. Height is freed only
// at even indices, where a row of two begins; indices 0 and 1 are never hidden. With six buttons,
// h 100, U 330, H 350, R 30 and 25 per row, hiding button 5 changes nothing, then hiding button 4
// gives 305, which is within 320.
bool CFxMatrixToolbarEntry::SplitToFit(int h, int U, int H, int R) {
    QWidget* groups = m_widget->GetGroupButtonWidget();
    QLayout* layout = groups->layout();
    bool fits = false;
    int step = h;
    for (int n = layout->count() - 1; n >= 2 && !fits; --n) {
        U -= step;
        QWidget* button = layout->itemAt(n)->widget();
        if (!button || !button->isVisibleTo(groups))
            continue;
        if (n % 2 == 0)
            step -=
                2 * layout->spacing() + layout->itemAt(n)->sizeHint().height() + m_widget->SeparatorHeight();
        button->hide();
        U += step;
        fits = U <= H - R;
    }
    if (!fits) {
        for (int i = 0; i < layout->count(); ++i) {
            if (QWidget* button = layout->itemAt(i)->widget())
                button->show();
        }
    }
    Refresh(m_widget);
    return fits;
}
