#pragma once
// A modal box or dialog waits in an event loop of its own, in which other work goes on: an
// automation client's call is served there, and it may close the drawing whose window is the
// dialog's parent. That window would delete the dialog, often a local of the caller, under its own
// loop. Before it waits, the dialog moves to that window's top-level window, which outlives every
// drawing; it still shows over it.

#include <QWidget>

inline void FxParentOutlivingTheWait(QWidget* dialog) {
    QWidget* parent = dialog ? dialog->parentWidget() : nullptr;
    if (parent && !parent->isWindow())
        dialog->setParent(parent->window(), dialog->windowFlags());
}
