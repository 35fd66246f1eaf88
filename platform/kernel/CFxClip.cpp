#include "CFxClip.h"

#include <cmath>

// Liang-Barsky: the line is start + t (end - start) for t in [0, 1]; each edge of the rectangle
// narrows the range of t that lies inside it.
bool CFxClip::GetClippedLine(const QRectF& rect, QPointF& start, QPointF& end) {
    if (rect.isEmpty() || !std::isfinite(start.x()) || !std::isfinite(start.y()) || !std::isfinite(end.x()) ||
        !std::isfinite(end.y()))
        return false;
    const double dx = end.x() - start.x();
    const double dy = end.y() - start.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {start.x() - rect.left(), rect.right() - start.x(), start.y() - rect.top(),
                         rect.bottom() - start.y()};
    double enter = 0.0;
    double leave = 1.0;
    for (int edge = 0; edge < 4; ++edge) {
        if (p[edge] == 0.0) {
            // Parallel to this edge: wholly outside or not limited by it.
            if (q[edge] < 0.0)
                return false;
            continue;
        }
        const double t = q[edge] / p[edge];
        if (p[edge] < 0.0) {
            if (t > leave)
                return false;
            if (t > enter)
                enter = t;
        } else {
            if (t < enter)
                return false;
            if (t < leave)
                leave = t;
        }
    }
    const QPointF origin = start;
    start = QPointF(origin.x() + enter * dx, origin.y() + enter * dy);
    end = QPointF(origin.x() + leave * dx, origin.y() + leave * dy);
    return true;
}

bool CFxClip::GetClippedLine(const QRectF& rect, QLineF& line) {
    QPointF start = line.p1();
    QPointF end = line.p2();
    if (!GetClippedLine(rect, start, end))
        return false;
    line = QLineF(start, end);
    return true;
}
