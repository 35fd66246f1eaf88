#pragma once
// One piece of a curve entity's geometry: a straight segment or a circular arc in space. Curve
// entities describe themselves as a chain of these, and parameters, distances, closest points,
// intersections, snap points and extents are worked out once, here, for every kind.
//
// A segment runs over the local parameter u in [0, 1]: a line from p0 (u = 0) to p1 (u = 1), an
// arc from angle startAngle (u = 0) counter-clockwise about its normal by sweep (u = 1), angles
// measured from xAxis. The curve parameters at the two ends are param0 and param1.

#include "OdGeExtents3d.h"
#include "OdGeMatrix3d.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

struct OdGeCurveSegment {
    enum Kind { kLine, kArc };
    Kind kind = kLine;
    OdGePoint3d p0, p1;
    OdGePoint3d center;
    OdGeVector3d normal = OdGeVector3d::kZAxis;
    OdGeVector3d xAxis = OdGeVector3d::kXAxis;
    double radius = 0.0;
    double startAngle = 0.0;
    double sweep = 0.0;
    double param0 = 0.0;
    double param1 = 1.0;
    // Whether intersections may lie beyond each end when the curve is extended.
    bool extendsBefore = true;
    bool extendsAfter = true;
    // For a chord of one of the smooth curves of an entity that has several (a hatch's boundary,
    // OdDbEntity::getSmoothCurves), the number of that curve, the chord's parameters being on it;
    // -1 for a piece of its own.
    int32_t curve = -1;

    static OdGeCurveSegment line(const OdGePoint3d& a, const OdGePoint3d& b, double param0 = 0.0,
                                 double param1 = 1.0);
    // An arc; the x axis is the arbitrary-axis x axis of the normal.
    static OdGeCurveSegment arc(const OdGePoint3d& center, const OdGeVector3d& normal, double radius,
                                double startAngle, double sweep, double param0, double param1);
    // The piece of a polyline from a to b with that bulge (the tangent of a quarter of the
    // included angle; positive counter-clockwise about the normal): a line when the bulge is 0.
    static OdGeCurveSegment fromBulge(const OdGePoint3d& a, const OdGePoint3d& b, double bulge,
                                      const OdGeVector3d& normal, double param0, double param1);

    bool isFullCircle() const;
    bool isDegenerate() const;
    OdGeVector3d yAxis() const { return normal.crossProduct(xAxis); }
    OdGePoint3d pointAtAngle(double angle) const;
    // The arc's angle of a point (projected into its plane), in [0, 2 pi).
    double angleOf(const OdGePoint3d& p) const;
    OdGePoint3d pointAt(double u) const;
    OdGeVector3d tangentAt(double u) const;
    OdGePoint3d startPoint() const { return pointAt(0.0); }
    OdGePoint3d endPoint() const { return pointAt(1.0); }
    OdGePoint3d midPoint() const { return pointAt(0.5); }
    double length() const;
    double paramAt(double u) const { return param0 + u * (param1 - param0); }
    double uAtParam(double param) const;
    // The local parameter of the point of the segment nearest to p; with extend, a line is
    // unbounded and an arc a full circle.
    double closestU(const OdGePoint3d& p, bool extend = false) const;
    // For an arc: the local parameter of an angle, or a negative value outside the sweep.
    double uAtAngle(double angle, bool extend = false) const;
    void addExtents(OdGeExtents3d& box) const;
    // The segment under a transform; false when it cannot stay a line or an arc (a non-uniform
    // scaling of an arc), in which case pieces gets lines that follow the arc.
    bool transformBy(const OdGeMatrix3d& m, std::vector<OdGeCurveSegment>& pieces) const;
    // Straight pieces along the arc (at most 64 per full turn); a line is its own single piece.
    std::vector<OdGeCurveSegment> tessellate() const;
};

typedef std::vector<OdGeCurveSegment> OdGeCurveSegments;

// Appends points to an array once each: a point within the tolerance of one the array holds is
// left out. The points already there are found through a grid of cells of the tolerance's size,
// so that adding n points costs about n, not n squared.
class OdGeUniquePoints {
public:
    OdGeUniquePoints(OdGePoint3dArray& points, double tolerance);
    // True when the point was new and appended.
    bool add(const OdGePoint3d& p);

private:
    static constexpr unsigned kNone = ~0u;
    static uint64_t key(int64_t x, int64_t y, int64_t z);
    void enter(unsigned index);
    OdGePoint3dArray& m_points;
    double m_tolerance;
    double m_cell;
    // The last point entered into each cell, and for each point the one entered into its cell
    // before it: the points of a cell, newest first, without a list per cell.
    std::unordered_map<uint64_t, unsigned> m_newest;
    std::vector<unsigned> m_before;
};

namespace OdGeCurveSegmentOps {
// The pairs of local parameters (on a, on b) where the segments meet; extendA and extendB let a
// line run beyond its ends that allow it and an arc round its full circle. Parallel or
// coincident pieces give no points.
std::vector<std::pair<double, double>> intersect(const OdGeCurveSegment& a, const OdGeCurveSegment& b,
                                                 bool extendA, bool extendB);

// The intersection points of two chains, as points of a. With a projection plane the chains
// are intersected as they appear projected along its normal, and the points are those of a.
void intersectChains(const OdGeCurveSegments& a, const OdGeCurveSegments& b, bool extendA, bool extendB,
                     const class OdGePlane* projection, OdGePoint3dArray& points);

// Points where a chain crosses itself (segments that do not follow each other).
void selfIntersections(const OdGeCurveSegments& chain, const class OdGePlane* projection,
                       OdGePoint3dArray& points);

// The chain transformed: arcs that cannot stay arcs become lines.
OdGeCurveSegments transformed(const OdGeCurveSegments& chain, const OdGeMatrix3d& m);

// Appends the chain of a polyline through the points: piece i runs from point i to the next one
// over the curve parameters i to i + 1 with bulges[i] (no bulges: all straight), and a closed
// chain ends with the piece back to the first point. Only an open chain extends beyond its ends.
void appendPolyline(const std::vector<OdGePoint3d>& points, const std::vector<double>& bulges,
                    const OdGeVector3d& normal, bool closed, OdGeCurveSegments& segments);

// Index of the segment holding the curve parameter, or -1.
int segmentAtParam(const OdGeCurveSegments& chain, double param);
} // namespace OdGeCurveSegmentOps
