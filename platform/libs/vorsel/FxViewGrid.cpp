#include "FxViewGrid.h"

#include "CFxView.h"

#include "OdGeMatrix3d.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Lines of one family at most: many more than pixels across any screen at the thinnest spacing.
constexpr double kMaxLines = 4096;

QColor Blend(const QColor& from, const QColor& to, double share) {
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * share,
                            from.greenF() + (to.greenF() - from.greenF()) * share,
                            from.blueF() + (to.blueF() - from.blueF()) * share);
}

// The grid's plane as the screen shows it: a grid point (s, t) lies at origin + s * u + t * v.
struct ScreenPlane {
    QPointF origin, u, v;
    double det = 0.0;
    QPointF At(double s, double t) const { return origin + u * s + v * t; }
    // The grid coordinates of a screen point.
    QPointF Inverse(const QPointF& p) const {
        const QPointF d = p - origin;
        return QPointF((d.x() * v.y() - d.y() * v.x()) / det, (u.x() * d.y() - u.y() * d.x()) / det);
    }
};

// The grid coordinates' range over the corners of a screen polygon.
void Range(const ScreenPlane& plane, const QPolygonF& polygon, double low[2], double high[2]) {
    low[0] = low[1] = HUGE_VAL;
    high[0] = high[1] = -HUGE_VAL;
    for (const QPointF& corner : polygon) {
        const QPointF st = plane.Inverse(corner);
        low[0] = std::min(low[0], st.x());
        high[0] = std::max(high[0], st.x());
        low[1] = std::min(low[1], st.y());
        high[1] = std::max(high[1], st.y());
    }
}

double Length(const QPointF& p) {
    return std::hypot(p.x(), p.y());
}

} // namespace

std::size_t FxPaintViewGrid(QPainter& painter, const CFxView& view, const FxDrawingGrid& grid,
                            const QColor& background) {
    if (!grid.on)
        return 0;
    const OdGeMatrix3d toScreen = view.worldToScreen();
    const OdGePoint3d base(grid.base.x, grid.base.y, 0.0);
    const OdGeVector3d u(std::cos(grid.angle), std::sin(grid.angle), 0.0);
    const OdGeVector3d v(-u.y, u.x, 0.0);
    auto screen = [&toScreen](const OdGePoint3d& p) {
        const OdGePoint3d s = OdGePoint3d(p).transformBy(toScreen);
        return QPointF(s.x, s.y);
    };
    // The spacings on the screen come from the transform's linear part, not from the difference
    // of two transformed points: a spacing of a billionth of a pixel (a view 10^8 units wide, a
    // spacing of 10^-9) is lost in the difference.
    auto onScreen = [&toScreen](const OdGeVector3d& along) {
        const OdGeVector3d s = toScreen * along;
        return QPointF(s.x, s.y);
    };
    ScreenPlane plane;
    plane.origin = screen(base);
    plane.u = onScreen(u * grid.spacing.x);
    plane.v = onScreen(v * grid.spacing.y);
    plane.det = plane.u.x() * plane.v.y() - plane.u.y() * plane.v.x();
    // A plane seen edge on shows no grid: one whose spacings on the screen are (all but) parallel,
    // however short they are.
    if (!(std::fabs(plane.det) > 1e-9 * Length(plane.u) * Length(plane.v)) || !std::isfinite(plane.det))
        return 0;
    // The pixels between two neighbouring lines of each family, and how many spacings apart the
    // lines shown lie.
    const double multiple[2] = {grid.ShownMultiple(std::fabs(plane.det) / Length(plane.v)),
                                grid.ShownMultiple(std::fabs(plane.det) / Length(plane.u))};
    if (multiple[0] == 0.0 || multiple[1] == 0.0)
        return 0;

    const QRectF shown = painter.clipBoundingRect().isEmpty()
                             ? QRectF(view.GetScreenRect())
                             : painter.clipBoundingRect().intersected(QRectF(view.GetScreenRect()));
    if (shown.isEmpty())
        return 0;
    double low[2], high[2];
    Range(plane, QPolygonF(shown), low, high);
    painter.save();
    if (!(grid.display & FxDrawingGrid::kBeyondLimits)) {
        // Within the limits only; limits that enclose nothing show no grid.
        if (!(grid.limitsMax.x > grid.limitsMin.x) || !(grid.limitsMax.y > grid.limitsMin.y)) {
            painter.restore();
            return 0;
        }
        // A pixel wider all round, so that the lines on the limits show.
        const double pixel = view.GetPixelSize();
        const OdGePoint2d low2d(grid.limitsMin.x - pixel, grid.limitsMin.y - pixel);
        const OdGePoint2d high2d(grid.limitsMax.x + pixel, grid.limitsMax.y + pixel);
        QPolygonF limits;
        for (const OdGePoint2d& corner :
             {low2d, OdGePoint2d(high2d.x, low2d.y), high2d, OdGePoint2d(low2d.x, high2d.y)})
            limits << screen(OdGePoint3d(corner.x, corner.y, 0.0));
        QPainterPath clip;
        clip.addPolygon(limits);
        painter.setClipPath(clip, Qt::IntersectClip);
        double limitsLow[2], limitsHigh[2];
        Range(plane, limits, limitsLow, limitsHigh);
        for (int k = 0; k < 2; ++k) {
            low[k] = std::max(low[k], limitsLow[k]);
            high[k] = std::min(high[k], limitsHigh[k]);
        }
    }
    // The lines of each family: s = i * multiple for the first, t = j * multiple for the second.
    std::vector<QLineF> minor, major;
    const int majorEvery = std::max(grid.major, 1);
    for (int k = 0; k < 2; ++k) {
        // A line on an edge of what is shown (a limit) is drawn.
        const double first = std::ceil(low[k] / multiple[k] - 1e-9);
        const double last = std::floor(high[k] / multiple[k] + 1e-9);
        if (!(last >= first) || last - first > kMaxLines || !std::isfinite(last - first))
            continue;
        const double from = low[1 - k], to = high[1 - k];
        for (double i = first; i <= last; ++i) {
            const double at = i * multiple[k];
            const QLineF line = k == 0 ? QLineF(plane.At(at, from), plane.At(at, to))
                                       : QLineF(plane.At(from, at), plane.At(to, at));
            (std::fmod(std::fabs(i), majorEvery) == 0.0 ? major : minor).push_back(line);
        }
    }
    const QColor foreground = background.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Blend(background, foreground, 0.16), 0));
    painter.drawLines(minor.data(), int(minor.size()));
    painter.setPen(QPen(Blend(background, foreground, 0.3), 0));
    painter.drawLines(major.data(), int(major.size()));
    painter.restore();
    return minor.size() + major.size();
}
