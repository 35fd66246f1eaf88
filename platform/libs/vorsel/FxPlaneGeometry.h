#pragma once
// Geometry in the plane a view shows: what looks near the pointer and selections test once they
// have brought points into the view's plane (x and y of its eye coordinates). Points on a
// border count as inside.

#include "OdGeExtents3d.h"
#include "OdGeMatrix3d.h"
#include "OdGePoint2d.h"

#include <cmath>
#include <vector>

namespace FxPlaneGeometry {

// A box in the plane; empty (low above high) until something is added.
struct Box {
    OdGePoint2d low{HUGE_VAL, HUGE_VAL}, high{-HUGE_VAL, -HUGE_VAL};
    bool IsEmpty() const { return low.x > high.x || low.y > high.y; }
    void Add(const OdGePoint2d& p);
    bool Overlaps(const Box& other) const {
        return low.x <= other.high.x && other.low.x <= high.x && low.y <= other.high.y &&
               other.low.y <= high.y;
    }
    bool Contains(const Box& other) const {
        return low.x <= other.low.x && low.y <= other.low.y && other.high.x <= high.x &&
               other.high.y <= high.y;
    }
    // How far the point lies from the box (0 inside).
    double DistanceTo(const OdGePoint2d& p) const;
};

OdGePoint2d Flatten(const OdGeMatrix3d& toPlane, const OdGePoint3d& point);
// The box in the plane of a box in space seen through the matrix (its eight corners).
Box BoxOf(const OdGeMatrix3d& toPlane, const OdGeExtents3d& box);
Box BoxOf(const std::vector<OdGePoint2d>& points);

double Cross(const OdGePoint2d& o, const OdGePoint2d& a, const OdGePoint2d& b);
// Whether the closed segments ab and cd share a point.
bool SegmentsMeet(const OdGePoint2d& a, const OdGePoint2d& b, const OdGePoint2d& c, const OdGePoint2d& d);
// Whether the segments ab and cd cross properly (each passes from one side of the other to the
// other side).
bool SegmentsCross(const OdGePoint2d& a, const OdGePoint2d& b, const OdGePoint2d& c, const OdGePoint2d& d);
double DistanceToSegment(const OdGePoint2d& p, const OdGePoint2d& a, const OdGePoint2d& b);
// Even-odd rule; points on the border count as inside.
bool InPolygon(const OdGePoint2d& p, const std::vector<OdGePoint2d>& polygon);
// Whether some edge of the closed polygon meets the segment ab.
bool CrossesBorder(const OdGePoint2d& a, const OdGePoint2d& b, const std::vector<OdGePoint2d>& polygon);
// Whether the segment ab crosses the ray from p towards +x: the even-odd count of a point in a
// polygon adds these up.
bool CrossesRay(const OdGePoint2d& p, const OdGePoint2d& a, const OdGePoint2d& b);

// The four corners of a window in the plane, in order.
std::vector<OdGePoint2d> Window(const OdGePoint2d& a, const OdGePoint2d& b);
// Whether the box lies inside the polygon, edges and all.
bool BoxInside(const Box& box, const std::vector<OdGePoint2d>& polygon);

} // namespace FxPlaneGeometry
