/*
 * Answers geometry questions about a curve, draws it and breaks it into entities, all from the
 * chain of line and arc segments that a derived class makes in buildSegments. The queries fetch a
 * fresh chain through getCurveSegments, find the piece concerned by parameter, distance or
 * nearness, and work in its local parameter, which runs from 0 to 1 over the piece. Drawing and
 * the drawn box go through visitSegments instead, which a derived class may replace to avoid
 * holding the whole chain. No chain is cached, so an edit of the entity needs no refresh here.
 */
#include "OdDbCurve.h"

#include "OdWorkAnswer.h"

#include "OdDbArc.h"
#include "OdDbLine.h"
#include "OdGiWorldDraw.h"

#include <algorithm>
#include <cmath>
#include <vector>

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdDbCurve, OdDbEntity)

namespace {
// Builds the whole chain on each call, so a method should fetch it once and pass it on.
OdGeCurveSegments segmentsOf(const OdDbCurve* curve) {
    OdGeCurveSegments segs;
    curve->getCurveSegments(segs);
    return segs;
}

// Hands one end's value of the curve's segment chain to out; eNotApplicable without segments.
template <class T, class Pick> OdResult fromChainEnd(const OdDbCurve* curve, T& out, Pick pick) {
    // On failure out keeps its old value; callers must look at the result first.
    OdGeCurveSegments segs = segmentsOf(curve);
    if (segs.empty())
        return eNotApplicable;
    out = pick(segs);
    return eOk;
}

// The segment holding the parameter: eNotApplicable for a curve without segments,
// eInvalidInput for a parameter off the curve.
OdResult segmentIndexAt(const OdGeCurveSegments& segs, double param, size_t& index) {
    if (segs.empty())
        return eNotApplicable;
    int i = OdGeCurveSegmentOps::segmentAtParam(segs, param);
    if (i < 0)
        return eInvalidInput;
    index = static_cast<size_t>(i);
    return eOk;
}

// Runs use(segs, index) on the curve's segment chain and the segment holding the parameter; the
// look-up's error where there is none.
template <class Use> OdResult atParam(const OdDbCurve* curve, double param, Use use) {
    OdGeCurveSegments segs = segmentsOf(curve);
    size_t i = 0;
    OdResult res = segmentIndexAt(segs, param, i);
    return res == eOk ? use(segs, i) : res;
}

// Runs use(segment, span) on the segment holding the parameter and its parameter span, for the
// derivatives: eNotApplicable where the span is empty.
template <class Use> OdResult atParamSpan(const OdDbCurve* curve, double param, Use use) {
    return atParam(curve, param, [&](const OdGeCurveSegments& segs, size_t i) {
        const OdGeCurveSegment& s = segs[i];
        double span = s.param1 - s.param0;
        return span == 0.0 ? eNotApplicable : use(s, span);
    });
}

// The segment and local parameter of the curve point nearest to p.
bool nearest(const OdGeCurveSegments& segs, const OdGePoint3d& p, size_t& index, double& u, bool extend) {
    // A negative distance stands for no candidate yet, so an empty chain ends with false. The
    // strict comparison below keeps the earlier piece when two are equally near, as at a shared
    // joint.
    double best = -1.0;
    for (size_t i = 0; i < segs.size(); ++i) {
        // Only the first and the last piece may run on past their ends; an inner piece would
        // otherwise offer points that are not on the curve.
        bool ext =
            extend && ((i == 0 && segs[i].extendsBefore) || (i + 1 == segs.size() && segs[i].extendsAfter));
        double t = segs[i].closestU(p, ext);
        double d = segs[i].pointAt(t).distanceTo(p);
        if (best < 0.0 || d < best) {
            best = d;
            index = i;
            u = t;
        }
    }
    return best >= 0.0;
}

// Grows with the size of the curve, since rounding errors do: a box diagonal of 99 gives 1e-8 *
// 100 = 1e-6. The chain must not be empty, or the box has no corners to measure.
double onCurveTolerance(const OdGeCurveSegments& segs) {
    OdGeExtents3d box;
    for (const OdGeCurveSegment& s : segs)
        s.addExtents(box);
    return 1e-8 * (1.0 + (box.maxPoint() - box.minPoint()).length());
}
} // namespace

bool OdDbCurve::isClosed() const {
    OdGeCurveSegments segs = segmentsOf(this);
    if (segs.empty())
        return false;
    // Judged by where the chain starts and ends, so an open curve whose ends happen to meet counts
    // as closed.
    return segs.front().startPoint().isEqualTo(segs.back().endPoint(), OdGeTol(onCurveTolerance(segs)));
}

bool OdDbCurve::isPlanar() const {
    OdGeCurveSegments segs = segmentsOf(this);
    std::vector<OdGePoint3d> pts;
    OdGeVector3d normal;
    // The first arc settles the plane by its own normal. Without arcs, the loop after this one
    // takes the first two successive points that span a plane with the starting point.
    for (const OdGeCurveSegment& s : segs) {
        if (s.kind == OdGeCurveSegment::kArc && normal.isZeroLength())
            normal = s.normal;
        pts.push_back(s.startPoint());
        pts.push_back(s.endPoint());
    }
    for (size_t i = 1; i + 1 < pts.size() && normal.isZeroLength(); ++i)
        normal = (pts[i] - pts[0]).crossProduct(pts[i + 1] - pts[0]);
    // A straight chain gives no normal and lies in many planes at once, so it counts as planar.
    if (normal.isZeroLength())
        return true;
    normal.normalize();
    double tol = onCurveTolerance(segs);
    for (const OdGePoint3d& p : pts)
        if (std::fabs(normal.dotProduct(p - pts[0])) > tol)
            return false;
    // Ends within the plane are not enough for an arc: one that stands upright on the plane
    // touches it with both ends, so its normal is compared as well.
    for (const OdGeCurveSegment& s : segs)
        if (s.kind == OdGeCurveSegment::kArc && !s.normal.isParallelTo(normal, OdGeTol(1e-9)))
            return false;
    return true;
}

OdResult OdDbCurve::getStartParam(double& param) const {
    return fromChainEnd(this, param, [](const OdGeCurveSegments& segs) { return segs.front().param0; });
}

OdResult OdDbCurve::getEndParam(double& param) const {
    return fromChainEnd(this, param, [](const OdGeCurveSegments& segs) { return segs.back().param1; });
}

OdResult OdDbCurve::getStartPoint(OdGePoint3d& point) const {
    return fromChainEnd(this, point, [](const OdGeCurveSegments& segs) { return segs.front().startPoint(); });
}

OdResult OdDbCurve::getEndPoint(OdGePoint3d& point) const {
    return fromChainEnd(this, point, [](const OdGeCurveSegments& segs) { return segs.back().endPoint(); });
}

OdResult OdDbCurve::getPointAtParam(double param, OdGePoint3d& point) const {
    return atParam(this, param, [&](const OdGeCurveSegments& segs, size_t i) {
        point = segs[i].pointAt(segs[i].uAtParam(param));
        return eOk;
    });
}

OdResult OdDbCurve::getParamAtPoint(const OdGePoint3d& point, double& param) const {
    OdGeCurveSegments segs = segmentsOf(this);
    size_t i = 0;
    double u = 0.0;
    if (!nearest(segs, point, i, u, false))
        return eNotApplicable;
    // The nearest point always exists on a chain with pieces; only its distance tells whether the
    // given point is on the curve.
    if (segs[i].pointAt(u).distanceTo(point) > onCurveTolerance(segs))
        return eInvalidInput;
    param = segs[i].paramAt(u);
    return eOk;
}

OdResult OdDbCurve::getDistAtParam(double param, double& dist) const {
    // Length grows evenly with the local parameter on lines and arcs alike. With pieces 3 and 4
    // long, the middle of the second is at 3 + 0.5 * 4 = 5.
    return atParam(this, param, [&](const OdGeCurveSegments& segs, size_t i) {
        dist = 0.0;
        for (size_t k = 0; k < i; ++k)
            dist += segs[k].length();
        dist += segs[i].uAtParam(param) * segs[i].length();
        return eOk;
    });
}

OdResult OdDbCurve::getParamAtDist(double dist, double& param) const {
    OdGeCurveSegments segs = segmentsOf(this);
    if (segs.empty())
        return eNotApplicable;
    double tol = onCurveTolerance(segs);
    if (dist < -tol)
        return eInvalidInput;
    // Walks the chain and takes each passed length off: with pieces 3 and 4 long, a distance of 5
    // leaves 2 for the second piece, which is 2 / 4 = 0.5 of it. The tolerance admits a distance
    // just outside the curve, and the clamp then puts it on the end. A piece of no length answers
    // with its start and avoids the division.
    for (const OdGeCurveSegment& s : segs) {
        double len = s.length();
        if (dist <= len + tol) {
            param = s.paramAt(len > 0.0 ? std::min(1.0, std::max(0.0, dist / len)) : 0.0);
            return eOk;
        }
        dist -= len;
    }
    return eInvalidInput;
}

OdResult OdDbCurve::getDistAtPoint(const OdGePoint3d& point, double& dist) const {
    double param;
    // The two look-ups share one parameter, so their errors pass through unchanged and dist is
    // written only when the point is on the curve.
    OdResult res = getParamAtPoint(point, param);
    return res == eOk ? getDistAtParam(param, dist) : res;
}

OdResult OdDbCurve::getPointAtDist(double dist, OdGePoint3d& point) const {
    double param;
    OdResult res = getParamAtDist(dist, param);
    return res == eOk ? getPointAtParam(param, point) : res;
}

OdResult OdDbCurve::getFirstDeriv(double param, OdGeVector3d& deriv) const {
    return atParamSpan(this, param, [&](const OdGeCurveSegment& s, double span) {
        // Dividing by the span turns a rate over the local parameter into one over the curve's own
        // parameter.
        deriv = s.tangentAt(s.uAtParam(param)) / span;
        return eOk;
    });
}

OdResult OdDbCurve::getSecondDeriv(double param, OdGeVector3d& deriv) const {
    return atParamSpan(this, param, [&](const OdGeCurveSegment& s, double span) {
        if (s.kind == OdGeCurveSegment::kLine) {
            deriv = OdGeVector3d();
            return eOk;
        }
        // The angle runs linearly with the parameter, so the point turns about the centre.
        const double rate = s.sweep / span;
        // The vector has the length radius * rate * rate: a full circle of radius 5 whose
        // parameter is its angle has rate 1, so the result is 5 long.
        deriv = (s.center - s.pointAt(s.uAtParam(param))) * (rate * rate);
        return eOk;
    });
}

namespace {
// The squared distance of two points seen along the unit direction.
double projectedDistance2(const OdGePoint3d& a, const OdGePoint3d& b, const OdGeVector3d& dir) {
    // Taking off the part along dir is a projection only when dir has unit length; the callers
    // pass it normalised.
    OdGeVector3d v = a - b;
    v -= dir * dir.dotProduct(v);
    return v.lengthSqrd();
}

// The local parameter of a segment that looks nearest to p along dir: exact for a line, a
// sampled then narrowed search for an arc (its projection is an ellipse).
double closestUAlong(const OdGeCurveSegment& s, const OdGePoint3d& p, const OdGeVector3d& dir, bool extend) {
    if (s.kind == OdGeCurveSegment::kLine) {
        OdGeVector3d d = s.p1 - s.p0;
        d -= dir * dir.dotProduct(d);
        OdGeVector3d w = p - s.p0;
        w -= dir * dir.dotProduct(w);
        const double len2 = d.lengthSqrd();
        // The line is seen end on, so its points all look equally near and the start is taken.
        if (len2 == 0.0)
            return 0.0;
        const double u = d.dotProduct(w) / len2;
        return extend ? u : std::clamp(u, 0.0, 1.0);
    }
    OdGeCurveSegment arc = s;
    // Keeps the start and the sense of turning, so the search covers the whole circle and its
    // result can be scaled back to the original sweep.
    if (extend && !s.isFullCircle())
        arc.sweep = s.sweep < 0.0 ? -2.0 * M_PI : 2.0 * M_PI;
    // The distance to an ellipse can have more than one low point. The samples pick the right
    // neighbourhood first, as narrowing alone could settle in the wrong one.
    const int samples = 128;
    double best = 0.0, bestD = -1.0;
    for (int k = 0; k <= samples; ++k) {
        const double u = double(k) / samples;
        const double d = projectedDistance2(arc.pointAt(u), p, dir);
        if (bestD < 0.0 || d < bestD) {
            bestD = d;
            best = u;
        }
    }
    // The low point lies within one sample step of the best sample; the limits keep the bracket
    // inside the arc.
    double lo = std::max(0.0, best - 1.0 / samples), hi = std::min(1.0, best + 1.0 / samples);
    // Each round cuts off a third of the bracket, so after 80 about 8e-15 of its width is left.
    for (int k = 0; k < 80; ++k) {
        const double a = lo + (hi - lo) / 3.0, b = hi - (hi - lo) / 3.0;
        if (projectedDistance2(arc.pointAt(a), p, dir) <= projectedDistance2(arc.pointAt(b), p, dir))
            hi = b;
        else
            lo = a;
    }
    // For a quarter arc extended to a full turn, 0.5 of the turn becomes 0.5 * 4 = 2 below: twice
    // the quarter sweep, or 180 degrees from the start.
    const double u = (lo + hi) / 2.0;
    // Map back onto the original sweep; beyond it the extended arc's point is meant.
    return arc.sweep == s.sweep || s.sweep == 0.0 ? u : u * arc.sweep / s.sweep;
}
} // namespace

OdResult OdDbCurve::getClosestPointTo(const OdGePoint3d& givenPoint, const OdGeVector3d& direction,
                                      OdGePoint3d& pointOnCurve, bool extend) const {
    if (direction.isZeroLength())
        return eInvalidInput;
    const OdGeVector3d dir = direction.normal();
    OdGeCurveSegments segs = segmentsOf(this);
    double bestD = -1.0;
    for (size_t i = 0; i < segs.size(); ++i) {
        const bool ext =
            extend && ((i == 0 && segs[i].extendsBefore) || (i + 1 == segs.size() && segs[i].extendsAfter));
        const OdGePoint3d on = segs[i].pointAt(closestUAlong(segs[i], givenPoint, dir, ext));
        // Pieces are compared by how near they look, but the point handed out is the one on the
        // curve in space, not its projection.
        const double d = projectedDistance2(on, givenPoint, dir);
        if (bestD < 0.0 || d < bestD) {
            bestD = d;
            pointOnCurve = on;
        }
    }
    return bestD < 0.0 ? eNotApplicable : eOk;
}

OdResult OdDbCurve::getClosestPointTo(const OdGePoint3d& givenPoint, OdGePoint3d& pointOnCurve,
                                      bool extend) const {
    OdGeCurveSegments segs = segmentsOf(this);
    size_t i = 0;
    double u = 0.0;
    if (!nearest(segs, givenPoint, i, u, extend))
        return eNotApplicable;
    pointOnCurve = segs[i].pointAt(u);
    return eOk;
}

OdResult OdDbCurve::getArea(double& area) const {
    OdGeCurveSegments segs = segmentsOf(this);
    if (segs.empty())
        return eNotApplicable;
    // Newell's normal of the polygon through the segment ends, then the arcs' caps on top.
    OdGeVector3d newell;
    // The cross products of successive ends add up to a vector along the polygon's normal, twice
    // its area long.
    for (const OdGeCurveSegment& s : segs) {
        OdGeVector3d a = s.startPoint().asVector(), b = s.endPoint().asVector();
        newell += a.crossProduct(b);
    }
    // The straight edge from the last end back to the first start. On a closed chain the two
    // points coincide and the product is zero.
    OdGeVector3d closing =
        segs.back().endPoint().asVector().crossProduct(segs.front().startPoint().asVector());
    newell += closing;
    OdGeVector3d n = newell.normal();
    // A lone full circle starts and ends at one point, so its polygon is empty and the arc's
    // normal has to serve.
    for (const OdGeCurveSegment& s : segs)
        if (n.isZeroLength() && s.kind == OdGeCurveSegment::kArc)
            n = s.normal;
    // A straight chain without arcs encloses nothing, which is a valid answer and not an error.
    if (n.isZeroLength()) {
        area = 0.0;
        return eOk;
    }
    double a = 0.5 * newell.dotProduct(n);
    for (const OdGeCurveSegment& s : segs)
        if (s.kind == OdGeCurveSegment::kArc) {
            // The area between the arc and its chord: a half circle of radius 2 gives 0.5 * 4 *
            // (pi - 0) = 2 * pi, a full one 4 * pi. A negative sweep gives a negative cap.
            double cap = 0.5 * s.radius * s.radius * (s.sweep - std::sin(s.sweep));
            // An arc whose normal points against the polygon's turns the other way, so its cap
            // changes sign: bulges add area and dents take it off.
            a += s.normal.dotProduct(n) >= 0.0 ? cap : -cap;
        }
    area = std::fabs(a);
    return eOk;
}

void OdDbCurve::getCurveSegments(OdGeCurveSegments& segments, OdGsMarker gsMarker) const {
    assertReadEnabled();
    if (gsMarker <= 0) {
        // Built where they go: a long curve's chain is not held twice.
        buildSegments(segments);
        return;
    }
    OdGeCurveSegments all;
    buildSegments(all);
    // Markers count from 1. One past the end appends nothing, which subentPtr takes as no such
    // edge.
    if (static_cast<size_t>(gsMarker) <= all.size())
        segments.push_back(all[static_cast<size_t>(gsMarker - 1)]);
}

OdDbEntityPtr OdDbCurve::subentPtr(const OdDbFullSubentPath& path) const {
    // An index of 0 or below must stop here: getCurveSegments would take it for the whole chain,
    // and the first piece would be returned as the edge.
    if (path.subentId().type() != OdDb::kEdgeSubentType || path.subentId().index() <= 0)
        return OdDbEntityPtr();
    OdGeCurveSegments segs;
    getCurveSegments(segs, path.subentId().index());
    if (segs.empty())
        return OdDbEntityPtr();
    const OdGeCurveSegment& s = segs.front();
    OdDbEntityPtr piece;
    if (s.kind == OdGeCurveSegment::kLine) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(s.p0);
        line->setEndPoint(s.p1);
        piece = line;
    } else {
        piece = OdDbArc::fromSegment(s);
    }
    piece->setPropertiesFrom(this);
    return piece;
}

void OdDbCurve::visitSegments(const std::function<bool(const OdGeCurveSegment&)>& visit, size_t first) const {
    OdGeCurveSegments segs;
    getCurveSegments(segs);
    // A start past the end visits nothing. A replacement must keep the numbering, since worldDraw
    // counts pieces from the same first.
    for (size_t i = first; i < segs.size(); ++i) {
        odWorkStep();
        if (!visit(segs[i]))
            return;
    }
}

namespace {
// The most segments of one straight run a curve draws as one polyline.
const size_t kRunSegments = 1024;
} // namespace

bool OdDbCurve::worldDraw(OdGiWorldDraw* wd) const {
    std::vector<OdGePoint3d> run;
    // A run of fewer than two points has nothing to draw. The run is emptied in either case, so
    // the next piece starts afresh.
    auto flush = [&] {
        if (run.size() > 1)
            wd->geometry().polyline(static_cast<OdUInt32>(run.size()), run.data());
        run.clear();
    };
    // A view that paints in parts, or a look that measures the curve in steps, may stop the
    // drawing at any arc or run and begin it again at the segment a run or an arc began with.
    const size_t first = size_t(wd->firstPiece());
    size_t segment = first;
    visitSegments(
        [&](const OdGeCurveSegment& s) {
            // Counted for each piece, drawn or not, so that the number stays the piece's place in
            // the chain when drawing resumes.
            const size_t piece = segment++;
            if (s.kind == OdGeCurveSegment::kLine) {
                // Straight pieces that join go as one polyline; a long run goes as runs of
                // kRunSegments, so that a draw of a million of them may stop between two.
                if (run.empty() || !run.back().isEqualTo(s.p0) || run.size() > kRunSegments) {
                    // The finished run goes out before the new piece is announced, so it still
                    // belongs to the piece it began with. A full run holds 1025 points for 1024
                    // segments, and the next one starts at the same joint, leaving no gap.
                    flush();
                    wd->beginPiece(piece);
                    if (wd->regenAbort())
                        return false;
                    run.push_back(s.p0);
                }
                run.push_back(s.p1);
                return true;
            }
            flush();
            wd->beginPiece(piece);
            if (!s.isDegenerate())
                wd->geometry().circularArc(s.center, s.radius, s.normal,
                                           s.pointAtAngle(s.startAngle) - s.center, s.sweep);
            return !wd->regenAbort();
        },
        first);
    // Draws the run still open at the chain's end. After a stop the run is already empty, so
    // nothing more goes out.
    flush();
    return true;
}

// A line of no length still adds its point to the box, while a degenerate arc adds nothing, just
// as worldDraw skips it.
OdGeExtents3d OdDbCurve::drawnBox() const {
    OdGeExtents3d box;
    visitSegments(
        [&](const OdGeCurveSegment& s) {
            if (s.kind == OdGeCurveSegment::kLine) {
                box.addPoint(s.p0);
                box.addPoint(s.p1);
            } else if (!s.isDegenerate()) {
                s.addExtents(box);
            }
            return true;
        },
        0);
    return box;
}

OdResult OdDbCurve::explodeToPieces(OdRxObjectPtrArray& entitySet) const {
    // Needed here because buildSegments is called directly, without the check that
    // getCurveSegments makes.
    assertReadEnabled();
    OdGeCurveSegments segments;
    buildSegments(segments);
    for (const OdGeCurveSegment& s : segments) {
        if (s.isDegenerate())
            continue;
        OdDbEntityPtr piece;
        if (s.kind == OdGeCurveSegment::kArc) {
            piece = OdDbArc::fromSegment(s);
        } else {
            OdDbLinePtr line = OdDbLine::createObject();
            line->setStartPoint(s.p0);
            line->setEndPoint(s.p1);
            piece = line;
        }
        piece->setPropertiesFrom(this);
        // Appended after whatever the array already holds; the caller empties it first if only
        // these pieces are wanted.
        entitySet.append(OdRxObjectPtr(piece));
    }
    return eOk;
}
