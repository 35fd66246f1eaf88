/*
 * Computes bounding boxes of arcs, lines and splines, breaks polylines into line and arc segments,
 * and maps runtime classes to type numbers. Circles and ellipses share one trigonometric form
 * whose turning points are solved directly, while a spline is sampled and then searched between
 * samples. The spline path has an order: a curve object is created from the database spline,
 * measured, and freed by the caller. The box functions add to the box they are given and do not
 * reset it, so several shapes can be gathered in one.
 */
#include "PrenleyHelper.h"

#include "OdDb2dPolyline.h"
#include "OdDb3dPolyline.h"
#include "OdDbPolyline.h"
#include "OdDbSpline.h"
#include "OdGeEllipArc3d.h"
#include "OdGeSamplingBudget.h"
#include "OdRxClass.h"
#include "OdWorkAnswer.h"

#include <algorithm>
#include <cmath>

namespace PrenleyHelper {

namespace {
const double kPi = 3.14159265358979323846;
const double kTwoPi = 2 * kPi;

bool finite(const OdGePoint3d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
bool finite(const OdGeVector3d& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
double coord(const OdGeVector3d& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// The box of centre + a cos t + b sin t for t from t0 to t1 (t1 - t0 at most a full turn): the
// ends, and on each axis the angles where the coordinate turns, when they lie within the range.
void addTrigCurve(const OdGePoint3d& c, const OdGeVector3d& a, const OdGeVector3d& b, double t0, double t1,
                  OdGeExtents3d& box) {
    auto at = [&](double t) { return c + a * std::cos(t) + b * std::sin(t); };
    box.addPoint(at(t0));
    box.addPoint(at(t1));
    for (int axis = 0; axis < 3; ++axis) {
        const double ak = coord(a, axis), bk = coord(b, axis);
        // The coordinate is constant on this axis, so the two ends already cover it.
        if (ak == 0.0 && bk == 0.0)
            continue;
        // On one axis the curve is ak cos t + bk sin t, a single cosine shifted by atan2(bk, ak);
        // its maximum lies at that angle and its minimum half a turn later.
        const double turn = std::atan2(bk, ak);
        for (double t : {turn, turn + kPi}) {
            // Measures the angle forward from t0, within one turn. fmod keeps the sign of its
            // first operand, hence the correction: with t0 = 3π/2 and a turn at 0, u is -3π/2,
            // becomes π/2, and the angle tested against t1 is 2π.
            double u = std::fmod(t - t0, kTwoPi);
            if (u < 0.0)
                u += kTwoPi;
            if (t0 + u <= t1)
                box.addPoint(at(t0 + u));
        }
    }
}

// Golden-section search for the extreme of one coordinate of the curve within [lo, hi].
double refineExtreme(const OdGeNurbCurve3d& curve, int axis, double sign, double lo, double hi) {
    // The golden ratio's inverse, about 0.618: the inner point kept from one step falls where the
    // next step needs it, so a step costs one evaluation. Forty steps shrink the interval to about
    // 4e-9 of its width.
    const double g = (std::sqrt(5.0) - 1) / 2;
    auto f = [&](double t) {
        const OdGePoint3d p = curve.evalPoint(t);
        return sign * (axis == 0 ? p.x : axis == 1 ? p.y : p.z);
    };
    double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo), f1 = f(x1), f2 = f(x2);
    for (int i = 0; i < 40; ++i) {
        // The sign makes a minimum look like a maximum, so the larger value wins in both cases and
        // the side beyond the smaller one is dropped.
        if (f1 > f2) {
            hi = x2, x2 = x1, f2 = f1, x1 = hi - g * (hi - lo), f1 = f(x1);
        } else {
            lo = x1, x1 = x2, f1 = f2, x2 = lo + g * (hi - lo), f2 = f(x2);
        }
    }
    return (lo + hi) / 2;
}

void addSegment(const OdGeCurveSegment& s, CFxGeSegmentArray& out) {
    CFxGeSegment seg;
    if (s.kind == OdGeCurveSegment::kArc) {
        seg.type = CFxGeSegment::kCircularArc;
        seg.arc = OdGeCircArc3d(s.center, s.normal, s.xAxis, s.radius, s.startAngle, s.startAngle + s.sweep);
    } else {
        // A piece whose ends coincide is marked as a point but still carries its line, with both
        // ends filled in.
        seg.type = s.p0.isEqualTo(s.p1) ? CFxGeSegment::kPoint : CFxGeSegment::kLinear;
        seg.line = OdGeLineSeg3d(s.p0, s.p1);
    }
    out.push_back(seg);
}

bool explodeCurve(const OdDbCurve* polyline, CFxGeSegmentArray& segments, bool isPlanar, bool* planar) {
    OdGeCurveSegments pieces;
    polyline->getCurveSegments(pieces);
    // All pieces are checked before the first is appended, so a refusal over a NaN or infinite
    // value leaves segments and planar as they were.
    for (const OdGeCurveSegment& s : pieces) {
        odWorkStep();
        const bool ok = s.kind == OdGeCurveSegment::kArc
                            ? finite(s.center) && finite(s.normal) && finite(s.xAxis) &&
                                  std::isfinite(s.radius) && std::isfinite(s.startAngle) &&
                                  std::isfinite(s.sweep)
                            : finite(s.p0) && finite(s.p1);
        if (!ok)
            return false;
    }
    segments.reserve(segments.size() + pieces.size());
    for (const OdGeCurveSegment& s : pieces) {
        odWorkStep();
        addSegment(s, segments);
    }
    if (planar)
        *planar = isPlanar;
    return true;
}
} // namespace

// Walks from the class up through its parents and stops at the first type that is not 0, so the
// nearest registered ancestor wins. The answer is remembered under the starting class, and a 0 is
// remembered too, which spares the walk for unknown classes.
int OdRxClassMapToObjectType::FindInherited(const OdRxClass* cls) const {
    const auto known = m_inherited.find(cls);
    if (known != m_inherited.end())
        return known->second;
    int type = 0;
    for (const OdRxClass* c = cls; c && !type; c = c->myParent())
        type = Find(c);
    m_inherited.emplace(cls, type);
    return type;
}

int GetDbObjectType(const OdDbObject* object, int typeGroup, const OdRxClassMapToObjectType& types,
                    bool exactClass) {
    if (!object || typeGroup != kDbObjectTypeGroup)
        return 0;
    return exactClass ? types.Find(object->isA()) : types.FindInherited(object->isA());
}

bool GetGeObjectExtents(const OdGeCircArc3d& arc, OdGeExtents3d& extents, bool extended) {
    if (!finite(arc.center()) || !finite(arc.normal()) || !finite(arc.refVec()) ||
        !std::isfinite(arc.radius()) || !std::isfinite(arc.startAng()) || !std::isfinite(arc.endAng()))
        return false;
    const OdGeVector3d x = arc.refVec() * arc.radius();
    const OdGeVector3d y = arc.normal().crossProduct(arc.refVec()) * arc.radius();
    // addTrigCurve expects one turn at most, so a longer range is cut: from 0 to 3π becomes 0 to
    // 2π. An extended arc is measured as the full circle.
    const double end = extended ? arc.startAng() + kTwoPi : std::min(arc.endAng(), arc.startAng() + kTwoPi);
    addTrigCurve(arc.center(), x, y, arc.startAng(), end, extents);
    return true;
}

bool GetGeObjectExtents(const OdGeEllipArc3d& arc, OdGeExtents3d& extents, bool extended) {
    if (!finite(arc.center()) || !finite(arc.majorAxis()) || !finite(arc.minorAxis()) ||
        !std::isfinite(arc.majorRadius()) || !std::isfinite(arc.minorRadius()) ||
        !std::isfinite(arc.startAng()) || !std::isfinite(arc.endAng()))
        return false;
    const double end = extended ? arc.startAng() + kTwoPi : std::min(arc.endAng(), arc.startAng() + kTwoPi);
    // The angles serve as the parameter of the cosine and sine along the two axes, each axis
    // scaled by its own radius.
    addTrigCurve(arc.center(), arc.majorAxis() * arc.majorRadius(), arc.minorAxis() * arc.minorRadius(),
                 arc.startAng(), end, extents);
    return true;
}

// The extended switch has no effect here: the box is that of the segment between its two points.
bool GetGeObjectExtents(const OdGeLineSeg3d& line, OdGeExtents3d& extents, bool) {
    if (!finite(line.startPoint()) || !finite(line.endPoint()))
        return false;
    extents.addPoint(line.startPoint());
    extents.addPoint(line.endPoint());
    return true;
}

// Answers null for a null object, for one that is not a spline and for an invalid curve. Otherwise
// the caller owns the result and gives it back through FreeSislCurve.
CFxSislCurve* CreateSislObjectFromDbObject(const OdDbObject* object, bool) {
    const OdDbSpline* spline = dynamic_cast<const OdDbSpline*>(object);
    if (!spline)
        return nullptr;
    OdGeNurbCurve3d curve = spline->getNurbCurve();
    if (!curve.isValid())
        return nullptr;
    return new CFxSislCurve{std::move(curve)};
}

bool GetSislObjectExtents(const CFxSislCurve* sisl, OdGeExtents3d& extents, bool extended) {
    if (!sisl)
        return false;
    const OdGeNurbCurve3d& curve = sisl->curve;
    // The curve lies within the box of its control points: the extended box, and the box of a
    // curve too costly to sample.
    const auto controlBox = [&] {
        for (const OdGePoint3d& c : curve.controlPoints())
            extents.addPoint(c);
        return true;
    };
    if (extended)
        return controlBox();
    // Samples along each knot span; where a coordinate turns between samples, the turning point
    // is searched for, so the box touches the curve. Both are bounded by what evaluating the
    // curve costs (the square of its degree a point).
    const std::vector<double>& knots = curve.knots();
    const size_t p = static_cast<size_t>(curve.degree()), n = curve.controlPoints().size();
    const size_t spans = curve.spanCount();
    const int perSpan = OdGeSamplingBudget::splineSamplesPerSpan(spans, curve.degree());
    if (perSpan == 0 || !OdGeSamplingBudget::measuresOnCurve(spans, curve.degree()))
        return controlBox();
    const double perPoint = (double(p) + 1.0) * (double(p) + 1.0);
    // What is left to spend, counted in curve evaluations: a cubic costs 16 units of work a point,
    // so it gets a sixteenth of the limit. The samples are charged first, the searches after them.
    double evaluations = OdGeSamplingBudget::kMaxWork / perPoint;
    std::vector<double> params;
    // The curve's range runs from knots[p] to knots[n]; repeated knots make empty spans, which are
    // skipped. For a cubic with knots 0 0 0 0 1 1 1 1 only k = 3 counts.
    for (size_t k = p; k < n; ++k)
        if (knots[k + 1] > knots[k])
            for (int i = 0; i < perSpan; ++i)
                params.push_back(knots[k] + (knots[k + 1] - knots[k]) * i / perSpan);
    // Each span leaves out its own end, which is the next one's start, so the end of the curve is
    // added here.
    params.push_back(knots[n]);
    std::vector<OdGePoint3d> points;
    points.reserve(params.size());
    for (double t : params) {
        points.push_back(curve.evalPoint(t));
        extents.addPoint(points.back());
    }
    evaluations -= double(params.size());
    // The cost of one search: two evaluations to begin, forty in the loop, and one for the point
    // that goes into the box.
    const double perRefinement = 43.0;
    for (size_t i = 1; i + 1 < points.size(); ++i)
        for (int axis = 0; axis < 3; ++axis) {
            const double a = coord(points[i - 1].asVector(), axis), b = coord(points[i].asVector(), axis),
                         c = coord(points[i + 1].asVector(), axis);
            // A turn, not a flat run (a plane curve's z): the extreme between the samples is
            // searched for.
            const bool turns =
                (b >= a && b >= c && (b > a || b > c)) || (b <= a && b <= c && (b < a || b < c));
            // Samples 1, 3, 2 turn, and so do 1, 2, 2, since a peak may lie between the equal
            // ones; 2, 2, 2 does not. The search covers both neighbouring intervals because the
            // extreme can lie on either side of the middle sample.
            if (turns) {
                if (evaluations < perRefinement)
                    return controlBox(); // too many turns to search each: the outer box
                evaluations -= perRefinement;
                const double sign = (b >= a && b >= c) ? 1.0 : -1.0; // a maximum, or a minimum
                extents.addPoint(
                    curve.evalPoint(refineExtreme(curve, axis, sign, params[i - 1], params[i + 1])));
            }
        }
    return true;
}

bool ExplodePolylineToGeCurves(const OdDbPolyline* polyline, CFxGeSegmentArray& segments, const OdGeTol&,
                               void*, int, const OdGePlane*, bool* planar) {
    return explodeCurve(polyline, segments, true, planar);
}

bool ExplodePolylineToGeCurves(const OdDb2dPolyline* polyline, CFxGeSegmentArray& segments, const OdGeTol&,
                               void*, int, const OdGePlane*, bool* planar) {
    return explodeCurve(polyline, segments, true, planar);
}

bool ExplodePolylineToGeCurves(const OdDb3dPolyline* polyline, CFxGeSegmentArray& segments, const OdGeTol&,
                               void*, int, const OdGePlane*, bool* planar) {
    // A 3D polyline may leave its plane, so the entity itself is asked; the two overloads above
    // report planar without asking.
    return explodeCurve(polyline, segments, polyline->isPlanar(), planar);
}

// Scales the point tolerance by the largest absolute coordinate of the box, never by less than 1;
// the vector tolerance concerns directions and stays. A box from (-500, 0, 0) to (200, 100, 0)
// turns 1e-10 into 5e-8, and invalid extents leave the tolerance unchanged.
OdGeTol NormalizeGeometricTolerance(const OdGeTol& tol, const OdGeExtents3d& extents) {
    double size = 1.0;
    if (extents.isValidExtents())
        for (const OdGePoint3d& p : {extents.minPoint(), extents.maxPoint()})
            size = std::max({size, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    return OdGeTol(tol.equalPoint() * size, tol.equalVector());
}

} // namespace PrenleyHelper

// Ends the ownership that CreateSislObjectFromDbObject handed out; null is accepted and does
// nothing.
void FreeSislCurve(CFxSislCurve* curve) {
    delete curve;
}
