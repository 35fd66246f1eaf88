/*
 * Gives ellipses, NURBS curves and single segments one parametric form, and builds midpoints,
 * perpendicular and tangent points, nearest points and crossings on it. The factories fill a Data
 * block that copies and placements share; a placement only adds a matrix, which evaluate applies
 * to each point and derivative. The searches look for sign changes over parameter intervals, which
 * wholeIntervals can supply for the whole curve, while refineCrossing improves a starting guess by
 * Newton's method. The middle parameter is cached in the shared block.
 */
#include "OdGeSmoothCurve.h"

#include "OdGeAngles.h"

#include <algorithm>
#include <cmath>

namespace {
const double kHalfPi = 1.57079632679489661923;

// Nodes and weights of the eight-point Gauss-Legendre rule on [-1, 1]: lengths of the short
// intervals a curve is searched over come out exact to rounding.
const int kGaussPoints = 8;
const double kGaussNodes[kGaussPoints] = {-0.9602898564975363, -0.7966664774136267, -0.5255324099163290,
                                          -0.1834346424956498, 0.1834346424956498,  0.5255324099163290,
                                          0.7966664774136267,  0.9602898564975363};
// Each weight belongs to the node at the same index. They add up to 2, the length of [-1, 1], so a
// sum over them is scaled by half the interval's length.
const double kGaussWeights[kGaussPoints] = {0.1012285362903763, 0.2223810344533745, 0.3137066458778873,
                                            0.3626837833783620, 0.3626837833783620, 0.3137066458778873,
                                            0.2223810344533745, 0.1012285362903763};

// The root of f between a and b, where f(a) and f(b) have opposite signs, to the last bit.
template <class F> double narrow(const F& f, double a, double fa, double b, double fb) {
    // Halving needs no tolerance: it ends when the midpoint is no longer strictly between a and b,
    // which must be given in ascending order. The end with the smaller residual is then the
    // answer.
    while (true) {
        const double m = 0.5 * (a + b);
        if (!(m > a && m < b))
            return std::fabs(fa) <= std::fabs(fb) ? a : b;
        const double fm = f(m);
        if (fm == 0.0)
            return m;
        // Replacing the end whose sign matches keeps opposite signs at a and b, so a root stays
        // between them.
        if ((fm < 0.0) == (fa < 0.0)) {
            a = m;
            fa = fm;
        } else {
            b = m;
            fb = fm;
        }
    }
}

// The roots of f in the intervals: where f is zero at an end or changes its sign between them.
// An end two intervals share is looked at once.
template <class F>
void rootsIn(const F& f, const OdGeSmoothCurve::Intervals& intervals, std::vector<double>& roots) {
    // The value at the last end is kept because evaluating f may be costly. Inside an interval at
    // most one root is found, and two that leave the end signs equal go unseen, so the intervals
    // must be fine enough to separate them.
    bool known = false;
    double lastT = 0.0, lastF = 0.0;
    for (const auto& interval : intervals) {
        const double a = interval.first, b = interval.second;
        const double fa = known && lastT == a ? lastF : f(a);
        const double fb = f(b);
        known = true;
        lastT = b;
        lastF = fb;
        if (fa == 0.0)
            roots.push_back(a);
        if (fb == 0.0)
            roots.push_back(b);
        else if (fa != 0.0 && (fa < 0.0) != (fb < 0.0))
            roots.push_back(narrow(f, a, fa, b, fb));
    }
}

// Two unit directions spanning the plane the points lie in; zero vectors when they lie in none.
void planeOf(const std::vector<OdGePoint3d>& points, OdGeVector3d& x, OdGeVector3d& y) {
    x = y = OdGeVector3d();
    if (points.empty())
        return;
    const OdGePoint3d& o = points.front();
    double size = 0.0;
    for (const OdGePoint3d& p : points)
        size = std::max(size, p.distanceTo(o));
    if (!(size > 0.0))
        return;
    // The longest offset and the largest cross product with it are taken, as these directions
    // suffer least from rounding when points lie close together.
    OdGeVector3d a, n;
    for (const OdGePoint3d& p : points)
        if ((p - o).length() > a.length())
            a = p - o;
    for (const OdGePoint3d& p : points) {
        const OdGeVector3d c = a.crossProduct(p - o);
        if (c.length() > n.length())
            n = c;
    }
    x = a.normal();
    // The length of n is that of a times a point's distance from the line along a, so this asks
    // whether the points stay within 1e-12 of the size from that line.
    if (n.length() <= 1e-12 * a.length() * size) {
        y = x.perpVector(); // a straight curve lies in every plane through it
        return;
    }
    n.normalize();
    for (const OdGePoint3d& p : points)
        if (std::fabs(n.dotProduct(p - o)) > 1e-10 * size) {
            // One point off the plane is enough to reject it; y is still zero here, so both
            // directions come back as zero.
            x = OdGeVector3d();
            return;
        }
    y = n.crossProduct(x);
}
} // namespace

// The curve in its own coordinates, before any placement. The kind decides which of the geometry
// members evaluate reads.
struct OdGeSmoothCurve::Data {
    enum Kind { kEllipse, kNurbs, kSegment } kind = kEllipse;
    // An ellipse: its centre and the vectors to its points at the parameters 0 and pi / 2.
    OdGePoint3d center;
    OdGeVector3d u, v;
    double start = 0.0, end = 0.0;
    OdGeNurbCurve3d nurbs;
    // Search intervals for each non-empty knot span, used by wholeIntervals.
    int perSpan = 1;
    OdGeCurveSegment piece;
    // Two directions spanning its plane; zero vectors for a curve in no plane.
    OdGeVector3d planeX, planeY;
    bool closed = false; // a transform keeps it so
    // The parameter of the middle, kept: a long spline is measured once for every placement that
    // keeps its lengths in proportion (none, a turn, a uniform scale), and once for the other
    // placement asked last.
    struct Middle {
        bool known = false, found = false;
        double param = 0.0;
    };
    // Mutable because midPoint is const yet fills them; every copy sharing this block then finds
    // the result.
    mutable Middle similarMiddle, stretchedMiddle;
    // The matrix stretchedMiddle was measured under; a different one makes midPoint measure again.
    mutable OdGeMatrix3d stretchedXform;
};

OdGeSmoothCurve OdGeSmoothCurve::ellipse(const OdGeEllipArc3d& arc) {
    auto data = std::make_shared<Data>();
    data->kind = Data::kEllipse;
    data->center = arc.center();
    // With the radii multiplied in, a point is simply center + u cos t + v sin t.
    data->u = arc.majorAxis() * arc.majorRadius();
    data->v = arc.minorAxis() * arc.minorRadius();
    data->start = arc.startAng();
    data->end = arc.endAng();
    data->planeX = arc.majorAxis().normal();
    data->planeY = arc.minorAxis().normal();
    data->closed = data->end - data->start >= OdGeAngles::kTwoPi - OdGeAngles::kWholeTurnTolerance;
    OdGeSmoothCurve curve;
    curve.m_data = data;
    return curve;
}

// Needs a valid curve, since the parameter range is read straight from its knots.
OdGeSmoothCurve OdGeSmoothCurve::nurbs(const OdGeNurbCurve3d& nurbs, int perSpan) {
    auto data = std::make_shared<Data>();
    data->kind = Data::kNurbs;
    data->nurbs = nurbs;
    data->perSpan = std::max(perSpan, 1);
    data->start = nurbs.startParam();
    data->end = nurbs.endParam();
    // Positive weights keep the curve within the hull of its control points, so a plane holding
    // them all holds the curve too.
    planeOf(nurbs.controlPoints(), data->planeX, data->planeY);
    const OdGePoint3d first = nurbs.evalPoint(data->start), last = nurbs.evalPoint(data->end);
    double size = 0.0;
    for (const OdGePoint3d& c : nurbs.controlPoints())
        size = std::max(size, c.distanceTo(first));
    // Closed means that the ends meet, whatever their tangents do. The tolerance follows the
    // farthest control point, so it suits tiny and huge curves alike.
    data->closed = first.distanceTo(last) <= 1e-10 * size;
    OdGeSmoothCurve curve;
    curve.m_data = data;
    return curve;
}

OdGeSmoothCurve OdGeSmoothCurve::segment(const OdGeCurveSegment& piece) {
    auto data = std::make_shared<Data>();
    data->kind = Data::kSegment;
    data->piece = piece;
    data->start = 0.0;
    data->end = 1.0;
    if (piece.kind == OdGeCurveSegment::kArc) {
        data->planeX = piece.xAxis;
        data->planeY = piece.yAxis();
    } else {
        data->planeX = (piece.p1 - piece.p0).normal();
        // Any perpendicular will do here, so the normal of a straight piece is just one of many.
        data->planeY = data->planeX.perpVector();
    }
    data->closed = piece.isFullCircle();
    OdGeSmoothCurve curve;
    curve.m_data = data;
    return curve;
}

OdGeSmoothCurve OdGeSmoothCurve::placedBy(const OdGeMatrix3d& xform) const {
    OdGeSmoothCurve placed = *this;
    // The new matrix goes on the left, so it acts after the placements already made. The shared
    // data is not touched.
    placed.m_xform = xform * m_xform;
    placed.m_placed = true;
    return placed;
}

size_t OdGeSmoothCurve::memoryUse() const {
    if (!m_data)
        return 0;
    const OdGeNurbCurve3d& n = m_data->nurbs;
    // Counts capacity, not size, as that is what the vectors hold. Copies share the block, and
    // each reports it in full.
    return sizeof(Data) + n.controlPoints().capacity() * sizeof(OdGePoint3d) +
           (n.knots().capacity() + n.weights().capacity()) * sizeof(double);
}

double OdGeSmoothCurve::startParam() const {
    return m_data ? m_data->start : 0.0;
}

double OdGeSmoothCurve::endParam() const {
    return m_data ? m_data->end : 0.0;
}

bool OdGeSmoothCurve::isClosed() const {
    return m_data && m_data->closed;
}

// Needs a curve with data: m_data is read without a check, so callers test for a null curve first.
void OdGeSmoothCurve::evaluate(double t, OdGePoint3d& point, OdGeVector3d& derivative) const {
    const Data& d = *m_data;
    switch (d.kind) {
    case Data::kEllipse: {
        const double c = std::cos(t), s = std::sin(t);
        point = d.center + d.u * c + d.v * s;
        derivative = d.v * c - d.u * s;
        break;
    }
    case Data::kNurbs:
        d.nurbs.evalPoint(t, point, derivative);
        break;
    case Data::kSegment:
        point = d.piece.pointAt(t);
        derivative = d.piece.tangentAt(t);
        break;
    }
    // Both are transformed, so lengths and tangents found from the derivative are those of the
    // placed curve.
    if (m_placed) {
        point.transformBy(m_xform);
        derivative.transformBy(m_xform);
    }
}

OdGePoint3d OdGeSmoothCurve::pointAt(double t) const {
    OdGePoint3d point;
    OdGeVector3d derivative;
    evaluate(t, point, derivative);
    return point;
}

OdGeVector3d OdGeSmoothCurve::normal() const {
    if (!m_data || m_data->planeX.isZeroLength())
        return OdGeVector3d();
    // The two directions are transformed, not the normal, because a stretch would tilt it.
    // Doubling x turns the normal (1, 1, 0) into (2, 1, 0), while the in-plane (1, -1, 0) becomes
    // (2, -1, 0), no longer at right angles to it.
    OdGeVector3d x = m_data->planeX, y = m_data->planeY;
    if (m_placed) {
        x.transformBy(m_xform);
        y.transformBy(m_xform);
    }
    return x.crossProduct(y).normal();
}

double OdGeSmoothCurve::evaluationWork() const {
    if (!m_data || m_data->kind != Data::kNurbs)
        return 16.0; // sines and cosines
    // The square of the order, as de Boor's algorithm costs: 16 for degree 3, 36 for degree 5.
    const double order = double(m_data->nurbs.degree()) + 1.0;
    return std::max(16.0, order * order);
}

// Appends to the list without clearing it, and adds nothing when it returns false because more
// than `most` intervals would be needed.
bool OdGeSmoothCurve::wholeIntervals(size_t most, Intervals& intervals) const {
    if (!m_data)
        return false;
    const Data& d = *m_data;
    // The last piece ends on b itself, and inner ends are computed by the same expression on both
    // sides. Neighbours thus share the very same double, which rootsIn relies on to reuse a value.
    auto split = [&](double a, double b, size_t pieces) {
        for (size_t i = 0; i < pieces; ++i)
            intervals.emplace_back(a + (b - a) * double(i) / double(pieces),
                                   i + 1 == pieces ? b : a + (b - a) * double(i + 1) / double(pieces));
    };
    if (d.kind == Data::kNurbs) {
        const std::vector<double>& knots = d.nurbs.knots();
        const size_t p = size_t(d.nurbs.degree()), n = d.nurbs.controlPoints().size();
        if (d.nurbs.spanCount() * size_t(d.perSpan) > most)
            return false;
        // The parameter range runs from knots[p] to knots[n]; repeated knots make empty spans,
        // which are skipped.
        for (size_t k = p; k < n; ++k)
            if (knots[k + 1] > knots[k])
                split(knots[k], knots[k + 1], size_t(d.perSpan));
        return true;
    }
    const double sweep = d.kind == Data::kEllipse ? d.end - d.start : d.piece.sweep;
    const int pieces = d.kind == Data::kSegment && d.piece.kind == OdGeCurveSegment::kLine
                           ? 1
                           : OdGeAngles::pieces(sweep, 64, d.kind == Data::kEllipse ? 8 : 1, 64);
    if (size_t(pieces) > most)
        return false;
    split(d.start, d.end, size_t(pieces));
    return true;
}

double OdGeSmoothCurve::keepInRange(double t) const {
    const double start = startParam(), end = endParam();
    if (!isClosed() || !(end > start))
        return std::clamp(t, start, end);
    // Round a closed curve: a step past its end goes on from its start.
    const double period = end - start;
    // With a range of 1 to 5, t = 6 gives 6 - 4 * 1 = 2 and t = 0 gives 0 + 4 = 4. The end itself
    // maps to the start.
    return start + (t - start) - period * std::floor((t - start) / period);
}

bool OdGeSmoothCurve::center(OdGePoint3d& point) const {
    if (!m_data || m_data->kind != Data::kEllipse)
        return false;
    point = m_data->center;
    if (m_placed)
        point.transformBy(m_xform);
    return true;
}

void OdGeSmoothCurve::quadrants(std::vector<OdGePoint3d>& points) const {
    if (!m_data || m_data->kind != Data::kEllipse)
        return;
    // The axes of the ellipse as placed, which a stretch may turn away from the vectors it is
    // given by: where the distance from the centre is greatest and least.
    OdGeVector3d u = m_data->u, v = m_data->v;
    if (m_placed) {
        u.transformBy(m_xform);
        v.transformBy(m_xform);
    }
    // The squared distance from the centre is extreme where tan 2t = 2 u.v / (u.u - v.v). For
    // perpendicular u and v of lengths 1 and 2, atan2(0, -3) is pi, so first is pi / 2, the tip of
    // v.
    const double first = 0.5 * std::atan2(2.0 * u.dotProduct(v), u.lengthSqrd() - v.lengthSqrd());
    const bool closed = isClosed();
    const double sweep = m_data->end - m_data->start;
    for (int k = 0; k < 4; ++k) {
        const double along = OdGeAngles::normalized(first + k * kHalfPi - m_data->start);
        // The small slack keeps a quadrant that falls on the arc's end despite rounding.
        if (closed || along <= sweep * (1.0 + 1e-12))
            points.push_back(pointAt(m_data->start + along));
    }
}

bool OdGeSmoothCurve::midPoint(OdGePoint3d& point) const {
    if (!m_data || isClosed())
        return false;
    const Data& d = *m_data;
    // A uniform scale multiplies all lengths alike, so the parameter at half the length stays; a
    // stretch moves it.
    const bool similar = !m_placed || m_xform.isUniScaledOrtho();
    Data::Middle& middle = similar ? d.similarMiddle : d.stretchedMiddle;
    if (!middle.known || (!similar && !(d.stretchedXform == m_xform))) {
        middle.found = middleParam(middle.param);
        // Set even when no middle was found, so that a failed search isn't repeated.
        middle.known = true;
        if (!similar)
            d.stretchedXform = m_xform;
    }
    if (middle.found)
        point = pointAt(middle.param);
    return middle.found;
}

bool OdGeSmoothCurve::middleParam(double& param) const {
    Intervals intervals;
    // The largest size_t means no limit, so this call isn't refused for its number of intervals.
    wholeIntervals(size_t(-1), intervals);
    auto lengthOf = [&](double a, double b) {
        double sum = 0.0;
        for (int i = 0; i < kGaussPoints; ++i) {
            OdGePoint3d p;
            OdGeVector3d derivative;
            evaluate(0.5 * (a + b) + 0.5 * (b - a) * kGaussNodes[i], p, derivative);
            sum += kGaussWeights[i] * derivative.length();
        }
        return 0.5 * (b - a) * sum;
    };
    std::vector<double> lengths;
    lengths.reserve(intervals.size());
    double total = 0.0;
    for (const auto& interval : intervals) {
        lengths.push_back(lengthOf(interval.first, interval.second));
        total += lengths.back();
    }
    // Written as a negation so that NaN is refused along with zero length.
    if (!(total > 0.0) || !std::isfinite(total))
        return false;
    double before = 0.0;
    size_t i = 0;
    // For lengths 4, 3 and 3 half is 5: the first is passed, before is 4, and the middle lies 1
    // into the second. The bound on i stops at the last interval if rounding leaves the sum short.
    while (i + 1 < intervals.size() && before + lengths[i] < 0.5 * total)
        before += lengths[i++];
    const double a = intervals[i].first, b = intervals[i].second;
    const double wanted = 0.5 * total - before;
    // The length from a to a is 0 and that up to b is known, so both end values are given without
    // integrating again.
    param = narrow([&](double x) { return lengthOf(a, x) - wanted; }, a, -wanted, b, lengths[i] - wanted);
    return true;
}

void OdGeSmoothCurve::perpendicularParams(const OdGePoint3d& from, const Intervals& intervals,
                                          std::vector<double>& params) const {
    if (!m_data)
        return;
    rootsIn(
        [&](double t) {
            OdGePoint3d p;
            OdGeVector3d derivative;
            evaluate(t, p, derivative);
            // This is half the derivative of the squared distance, so its roots include farthest
            // points as well as nearest ones.
            return (p - from).dotProduct(derivative);
        },
        intervals, params);
}

void OdGeSmoothCurve::tangentParams(const OdGePoint3d& from, const OdGeVector3d& normal,
                                    const Intervals& intervals, std::vector<double>& params) const {
    if (!m_data || normal.isZeroLength())
        return;
    std::vector<double> found;
    rootsIn(
        [&](double t) {
            OdGePoint3d p;
            OdGeVector3d derivative;
            evaluate(t, p, derivative);
            // Zero when, seen along the normal, the line from the point runs along the tangent; it
            // is also zero where the curve passes through the point, hence the filter below.
            return normal.dotProduct((p - from).crossProduct(derivative));
        },
        intervals, found);
    // A line from the point to itself touches nothing.
    for (const double t : found) {
        OdGePoint3d p;
        OdGeVector3d derivative;
        evaluate(t, p, derivative);
        OdGeVector3d away = p - from;
        // Leaves the part across the normal, which holds only for a normal of unit length.
        away -= normal * normal.dotProduct(away);
        if (away.length() > 1e-9 * (1.0 + p.asVector().length()))
            params.push_back(t);
    }
}

bool OdGeSmoothCurve::closestParam(const OdGePoint3d& to, const Intervals& intervals, double& param) const {
    if (!m_data || intervals.empty())
        return false;
    std::vector<double> candidates;
    // The nearest point is either a perpendicular foot or an interval's end, so both are compared.
    perpendicularParams(to, intervals, candidates);
    for (const auto& interval : intervals) {
        candidates.push_back(interval.first);
        candidates.push_back(interval.second);
    }
    double best = HUGE_VAL;
    for (const double t : candidates) {
        const double distance = pointAt(t).distanceTo(to);
        // A NaN distance never wins, and without a winner param keeps its old value.
        if (distance < best) {
            best = distance;
            param = t;
        }
    }
    return best < HUGE_VAL;
}

// s and t come in as guesses and are overwritten while refining, even if the result is false. With
// a direction the curves need only cross as seen along it; without one they must meet in space.
bool OdGeSmoothCurve::refineCrossing(const OdGeSmoothCurve& a, double& s, const OdGeSmoothCurve& b, double& t,
                                     const OdGeVector3d* direction) {
    if (a.isNull() || b.isNull())
        return false;
    OdGePoint3d pa, pb;
    OdGeVector3d da, db;
    a.evaluate(s, pa, da);
    b.evaluate(t, pb, db);
    // Newton's steps in the plane seen along the direction, or in the plane of the two tangents.
    OdGeVector3d n = direction ? *direction : da.crossProduct(db);
    // The tiny tolerance lets short derivatives through; without a direction, exactly parallel
    // tangents stop here.
    if (n.isZeroLength(OdGeTol(1e-300)))
        return false;
    n.normalize(OdGeTol(1e-300));
    const OdGeVector3d e1 = n.perpVector(), e2 = n.crossProduct(e1);
    const double size = 1.0 + std::max(pa.asVector().length(), (da.length() + db.length()));
    for (int step = 0; step < 60; ++step) {
        const OdGeVector3d f = pa - pb;
        const double f1 = f.dotProduct(e1), f2 = f.dotProduct(e2);
        const double j11 = da.dotProduct(e1), j12 = -db.dotProduct(e1), j21 = da.dotProduct(e2),
                     j22 = -db.dotProduct(e2);
        const double det = j11 * j22 - j12 * j21;
        if (!(std::fabs(det) > 0.0))
            return false;
        // Cramer's rule for the step that closes the gap. With da = e1, db = e2 and a gap of (3,
        // -2), det is -1, ds is 3 and dt is 2.
        const double ds = (f1 * j22 - f2 * j12) / det, dt = (j11 * f2 - j21 * f1) / det;
        s = a.keepInRange(s - ds);
        t = b.keepInRange(t - dt);
        a.evaluate(s, pa, da);
        b.evaluate(t, pb, db);
        // Parameter steps times speeds are distances, so the test doesn't depend on how either
        // curve is parametrized.
        if (std::fabs(ds) * da.length() + std::fabs(dt) * db.length() <= 1e-15 * size)
            break;
    }
    OdGeVector3d gap = pa - pb;
    if (direction)
        gap -= n * n.dotProduct(gap);
    // Running out of steps is no failure in itself; the remaining gap decides.
    return gap.length() <= 1e-9 * (1.0 + pa.asVector().length());
}
