// A picture of a widget that holds a drawing view, the drawing painted whole, as the test aid's
// "grab" paints it. A paint on the screen draws for a slice of time and goes on from the event
// loop; on a busy machine a picture taken at once might hold only its first part.
#pragma once

#include "CFxOverallWindow.h"

#include <QImage>
#include <QWidget>

inline QImage FxGrabWhole(QWidget* widget) {
    const CFxOverallWindow::WholePaintScope whole;
    return widget->grab().toImage();
}
