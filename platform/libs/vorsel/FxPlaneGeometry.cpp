/*
 * Brings points and boxes from space into a plane, then answers distance, crossing and containment
 * questions there. Cross tells on which side of a line a point lies, and the segment and polygon
 * tests build on its sign; BoxInside joins the corner test of InPolygon to the edge test of
 * CrossesBorder. Comparisons with zero are exact, without a tolerance.
 */
#include "FxPlaneGeometry.h"

#include <algorithm>
#include <cmath>

namespace FxPlaneGeometry {

void Box::Add(const OdGePoint2d& p) {
    low.set(std::min(low.x, p.x), std::min(low.y, p.y));
    high.set(std::max(high.x, p.x), std::max(high.y, p.y));
}

double Box::DistanceTo(const OdGePoint2d& p) const {
    // The gap along this axis, 0 between the sides: for a box from 2 to 5, x = 9 gives max(-7, 0,
    // 4) = 4. An empty box is infinitely far away.
    const double dx = std::max({low.x - p.x, 0.0, p.x - high.x});
    const double dy = std::max({low.y - p.y, 0.0, p.y - high.y});
    return std::sqrt(dx * dx + dy * dy);
}

OdGePoint2d Flatten(const OdGeMatrix3d& toPlane, const OdGePoint3d& point) {
    const OdGePoint3d p = toPlane * point;
    return OdGePoint2d(p.x, p.y);
}

Box BoxOf(const OdGeMatrix3d& toPlane, const OdGeExtents3d& box) {
    Box flat;
    if (!box.isValidExtents())
        return flat;
    const OdGePoint3d& a = box.minPoint();
    const OdGePoint3d& b = box.maxPoint();
    // The bits of the counter pick the sides, 5 (binary 101) taking b.x, a.y and b.z. A turned
    // view can make any corner the outermost.
    for (int corner = 0; corner < 8; ++corner)
        flat.Add(Flatten(
            toPlane, OdGePoint3d(corner & 1 ? b.x : a.x, corner & 2 ? b.y : a.y, corner & 4 ? b.z : a.z)));
    return flat;
}

Box BoxOf(const std::vector<OdGePoint2d>& points) {
    Box box;
    for (const OdGePoint2d& p : points)
        box.Add(p);
    return box;
}

// Positive when b lies left of the line from o to a, zero on it: (0,0), (2,0), (0,3) gives 2 * 3 -
// 0 = 6.
double Cross(const OdGePoint2d& o, const OdGePoint2d& a, const OdGePoint2d& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

namespace {
// Only a range check: callers first make sure that p is on the line through a and b.
bool onSegment(const OdGePoint2d& p, const OdGePoint2d& a, const OdGePoint2d& b) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}
bool opposite(double u, double v) {
    return (u > 0 && v < 0) || (u < 0 && v > 0);
}
} // namespace

bool SegmentsCross(const OdGePoint2d& a, const OdGePoint2d& b, const OdGePoint2d& c, const OdGePoint2d& d) {
    return opposite(Cross(c, d, a), Cross(c, d, b)) && opposite(Cross(a, b, c), Cross(a, b, d));
}

bool SegmentsMeet(const OdGePoint2d& a, const OdGePoint2d& b, const OdGePoint2d& c, const OdGePoint2d& d) {
    const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    if (opposite(d1, d2) && opposite(d3, d4))
        return true;
    return (d1 == 0 && onSegment(a, c, d)) || (d2 == 0 && onSegment(b, c, d)) ||
           (d3 == 0 && onSegment(c, a, b)) || (d4 == 0 && onSegment(d, a, b));
}

double DistanceToSegment(const OdGePoint2d& p, const OdGePoint2d& a, const OdGePoint2d& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double lengthSq = dx * dx + dy * dy;
    // A segment of no length keeps t at 0 and measures to a.
    double t = lengthSq > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSq : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = p.x - (a.x + t * dx), ey = p.y - (a.y + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

bool CrossesRay(const OdGePoint2d& p, const OdGePoint2d& a, const OdGePoint2d& b) {
    // An end level with p counts as not above it, so a border passing upwards or downwards through
    // a vertex is counted once. Differing sides also rule out b.y == a.y in the division.
    return (a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x;
}

bool InPolygon(const OdGePoint2d& p, const std::vector<OdGePoint2d>& polygon) {
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const OdGePoint2d& a = polygon[i];
        const OdGePoint2d& b = polygon[j];
        if (Cross(a, b, p) == 0 && onSegment(p, a, b))
            return true;
        if (CrossesRay(p, a, b))
            inside = !inside;
    }
    return inside;
}

bool CrossesBorder(const OdGePoint2d& a, const OdGePoint2d& b, const std::vector<OdGePoint2d>& polygon) {
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
        if (SegmentsMeet(a, b, polygon[j], polygon[i]))
            return true;
    return false;
}

std::vector<OdGePoint2d> Window(const OdGePoint2d& a, const OdGePoint2d& b) {
    const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const double y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    return {OdGePoint2d(x0, y0), OdGePoint2d(x1, y0), OdGePoint2d(x1, y1), OdGePoint2d(x0, y1)};
}

bool BoxInside(const Box& box, const std::vector<OdGePoint2d>& polygon) {
    if (polygon.size() < 3 || box.IsEmpty())
        return false;
    const std::vector<OdGePoint2d> corners = Window(box.low, box.high);
    // Corners alone are not enough, since a notch of the polygon can cut an edge between two
    // inside corners. An edge that merely touches the border fails too.
    for (size_t i = 0; i < corners.size(); ++i)
        if (!InPolygon(corners[i], polygon) ||
            CrossesBorder(corners[i], corners[(i + 1) % corners.size()], polygon))
            return false;
    return true;
}

} // namespace FxPlaneGeometry
