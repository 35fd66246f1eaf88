#pragma once
// Clipping of screen geometry to a view's rectangle, for trackers that draw straight onto the
// view's painter and must not spill over into the neighbouring views.

#include <QLineF>
#include <QRectF>

class CFxClip {
public:
    // Cuts the line from start to end to the part inside the rectangle (edges included) and
    // returns true, or returns false when no part of it lies inside (the points are then left as
    // they were). An empty rectangle or a non-finite point clips everything away.
    static bool GetClippedLine(const QRectF& rect, QPointF& start, QPointF& end);
    static bool GetClippedLine(const QRectF& rect, QLineF& line);
};
