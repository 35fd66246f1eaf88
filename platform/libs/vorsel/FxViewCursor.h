#pragma once
// The drawing cursor that stands in for the system's pointer over a drawing view (the view's own
// pointer is blank): crosshairs through the cursor and, where a click picks objects, the pickbox
// at their crossing.

#include <QColor>
#include <QPointF>
#include <QRect>

class QPainter;

struct FxViewCursor {
    // The cursor's pixel in the view's widget.
    QPointF at;
    // Length of the crosshairs in percent of the view's larger side; from 100 on they cross the
    // whole view. 0 draws no crosshairs.
    int sizePercent = 5;
    // Pixels from the pickbox's centre to a side; negative draws no pickbox.
    int pickboxHalfSize = -1;
};

// Draws the cursor inside the area (the view's widget) in the colour.
void FxDrawViewCursor(QPainter& painter, const QRect& area, const FxViewCursor& cursor, const QColor& colour);
