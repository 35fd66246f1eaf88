#include "FxViewCursor.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

void FxDrawViewCursor(QPainter& painter, const QRect& area, const FxViewCursor& cursor,
                      const QColor& colour) {
    if (!area.contains(cursor.at.toPoint()))
        return;
    painter.save();
    painter.setClipRect(area);
    QPen pen(colour, 0);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The nearest pixel's centre, so that the lines cover whole rows and columns: the cursor point
    // comes back from the drawing a hair off the pointer's pixel (449.9999 for 450), and the
    // crosshairs are to cross at the pointer, not a row above it.
    const double x = std::round(cursor.at.x()) + 0.5, y = std::round(cursor.at.y()) + 0.5;
    if (cursor.sizePercent > 0) {
        const double half = cursor.sizePercent >= 100
                                ? double(std::max(area.width(), area.height()))
                                : cursor.sizePercent / 200.0 * std::max(area.width(), area.height());
        painter.drawLine(QPointF(x - half, y), QPointF(x + half, y));
        painter.drawLine(QPointF(x, y - half), QPointF(x, y + half));
    }
    if (cursor.pickboxHalfSize >= 0) {
        const double h = cursor.pickboxHalfSize;
        painter.drawRect(QRectF(x - h, y - h, 2 * h, 2 * h));
    }
    painter.restore();
}
