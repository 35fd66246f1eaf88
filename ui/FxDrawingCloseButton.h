// Where the close button of a drawing window lies: on the title bar of its frame, or, while the
// drawing is maximized, among the window buttons the frame puts at the right end of the menu bar.
// The poll for Escape lets a press on it through while work runs, and the test aid clicks it.
#pragma once

#include <QRect>

class QMdiSubWindow;
class QWidget;

// The close button of the frame's title bar, in the frame's pixels.
QRect FxTitleBarCloseButton(const QMdiSubWindow& frame);
// Whether the widget is the row of window buttons of a maximized drawing in the menu bar.
bool FxIsMenuBarWindowButtons(const QWidget& widget);
// The close button among those buttons, in the widget's pixels.
QRect FxMenuBarCloseButton(const QWidget& buttons);
