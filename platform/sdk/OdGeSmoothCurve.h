#pragma once
// A smooth curve that is drawn as chords but snapped to as itself: an elliptical arc or a NURBS
// curve (a spline, also one given by fit points) in its entity's coordinates, with the transform
// that places it in the world (a block reference's, which may stretch it). A line or an arc piece
// may stand in as one too, for the crossings of a curve with it. Snap points and crossings are
// found on the curve, so that they lie where its geometry says, not on a chord.
//
// The curve is searched over intervals of its parameter as short as the chords it is drawn with
// (a sixty-fourth of an ellipse's turn, a part of a spline's span): a sign change of what is
// looked for between an interval's ends is narrowed down to the root by halving, to the last bit.
// Copies share the curve's data: placing a long spline in a block costs no copy of it.

#include "OdGeCurveSegment.h"
#include "OdGeEllipArc3d.h"
#include "OdGeNurbCurve3d.h"

#include <memory>
#include <utility>
#include <vector>

class OdGeSmoothCurve {
public:
    // Intervals of the parameter, each from its first to its second value.
    typedef std::vector<std::pair<double, double>> Intervals;

    OdGeSmoothCurve() = default;
    static OdGeSmoothCurve ellipse(const OdGeEllipArc3d& arc);
    // A valid curve, searched over `perSpan` intervals of each of its spans.
    static OdGeSmoothCurve nurbs(const OdGeNurbCurve3d& curve, int perSpan);
    // A line or an arc piece, over the piece's local parameter from 0 to 1.
    static OdGeSmoothCurve segment(const OdGeCurveSegment& piece);

    bool isNull() const { return !m_data; }
    // The curve moved by the transform, after the one it has.
    OdGeSmoothCurve placedBy(const OdGeMatrix3d& xform) const;
    // Memory its data takes (shared by its copies).
    size_t memoryUse() const;

    double startParam() const;
    double endParam() const;
    bool isClosed() const;
    void evaluate(double param, OdGePoint3d& point, OdGeVector3d& derivative) const;
    OdGePoint3d pointAt(double param) const;
    // The normal of the plane the curve lies in; the zero vector for one in no plane.
    OdGeVector3d normal() const;
    // Its own intervals over the whole curve; false, giving none, when it has more than `most`.
    bool wholeIntervals(size_t most, Intervals& intervals) const;
    // What evaluating it at one parameter costs, in steps of a few arithmetic operations: a spline's
    // grows with the square of its degree.
    double evaluationWork() const;

    // Snap points. An ellipse's centre; the ends of its axes that lie on the arc; the point
    // halfway along an open curve.
    bool center(OdGePoint3d& point) const;
    void quadrants(std::vector<OdGePoint3d>& points) const;
    bool midPoint(OdGePoint3d& point) const;
    // The parameters within the intervals where the line from the point meets the curve at a right
    // angle; where it touches the curve as seen along the normal (lines from a point on the curve
    // left out); and the parameter of the point nearest to it.
    void perpendicularParams(const OdGePoint3d& from, const Intervals& intervals,
                             std::vector<double>& params) const;
    void tangentParams(const OdGePoint3d& from, const OdGeVector3d& normal, const Intervals& intervals,
                       std::vector<double>& params) const;
    bool closestParam(const OdGePoint3d& to, const Intervals& intervals, double& param) const;

    // Moves a crossing of two curves found near the parameters s on a and t on b onto both curves,
    // seen along the direction (an apparent crossing) or, without one, in space. False when the
    // curves do not meet there: their chords crossed where the curves pass each other.
    static bool refineCrossing(const OdGeSmoothCurve& a, double& s, const OdGeSmoothCurve& b, double& t,
                               const OdGeVector3d* direction);

private:
    // The parameter brought into the range: clamped, or round a closed curve.
    double keepInRange(double param) const;
    // The parameter halfway along the curve as placed, measured over its whole length.
    bool middleParam(double& param) const;

    struct Data;
    std::shared_ptr<const Data> m_data;
    OdGeMatrix3d m_xform;
    bool m_placed = false;
};
