/*
 * Computes with lines and circular arcs as pieces of a curve: evaluation, closest points, extents,
 * transformation and intersection. Each segment is addressed by a local parameter u, 0 at its
 * start and 1 at its end, which the intersection code returns in pairs. For whole chains, project
 * lays the segments on an optional plane, meetingPairs picks the pieces whose boxes overlap,
 * intersect solves each pair, and the result is mapped back to the original segment.
 * OdGeUniquePoints then drops points that repeat one already found. Tolerances grow with the
 * coordinates, so one eps is worked out per call and handed down.
 */
#include "OdGeCurveSegment.h"

#include "OdGeAngles.h"
#include "OdGeBoxTree.h"
#include "OdGePlane.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace {
const double kPi = 3.14159265358979323846;
const double kTwoPi = 2.0 * kPi;

// Distances below this count as zero, relative to the size of the geometry.
double distTol(double size) {
    // At a size of 999 this gives 1e-6; the added 1 keeps it from falling below 1e-9 near the
    // origin.
    return 1e-9 * (1.0 + size);
}

double segmentSize(const OdGeCurveSegment& s) {
    if (s.kind == OdGeCurveSegment::kLine)
        return std::max({std::fabs(s.p0.x), std::fabs(s.p0.y), std::fabs(s.p0.z), std::fabs(s.p1.x),
                         std::fabs(s.p1.y), std::fabs(s.p1.z)});
    return s.radius + std::max({std::fabs(s.center.x), std::fabs(s.center.y), std::fabs(s.center.z)});
}

double normalizeAngle(double a) {
    return OdGeAngles::normalized(a);
}

// Whether a line's local parameter lies on it (or beyond an end that may extend).
bool lineAccepts(const OdGeCurveSegment& s, double u, bool extend, double eps) {
    double len = s.length();
    double ut = len > 0.0 ? eps / len : 0.0;
    if (u < -ut && !(extend && s.extendsBefore))
        return false;
    if (u > 1.0 + ut && !(extend && s.extendsAfter))
        return false;
    return true;
}

bool arcExtends(const OdGeCurveSegment& s, bool extend) {
    return extend && (s.extendsBefore || s.extendsAfter);
}

// The local parameter of a point already known to lie on the segment's line or circle; a
// negative value when it lies outside the part the segment may use.
double uOnSegment(const OdGeCurveSegment& s, const OdGePoint3d& p, bool extend, double eps, bool& ok) {
    ok = true;
    if (s.kind == OdGeCurveSegment::kLine) {
        OdGeVector3d d = s.p1 - s.p0;
        // Projects the point on the line's direction; a line of zero length would divide by zero,
        // which intersect prevents by turning degenerate segments away.
        double u = d.dotProduct(p - s.p0) / d.lengthSqrd();
        ok = lineAccepts(s, u, extend, eps);
        return u;
    }
    // An arc that may extend at either end accepts its whole circle. For a quarter arc from 0
    // degrees, a point at 270 degrees then gets u = 3, not a negative value.
    double u = s.uAtAngle(s.angleOf(p), arcExtends(s, extend));
    ok = u >= 0.0;
    return u;
}

// Points where an (unbounded) line meets a circle, both in the circle's plane.
void lineCirclePoints(const OdGePoint3d& origin, const OdGeVector3d& dir, const OdGePoint3d& center,
                      double radius, double eps, std::vector<OdGePoint3d>& out) {
    OdGeVector3d u = dir.normal();
    // The foot of the perpendicular from the centre is the middle of the chord. With radius 5 and
    // a foot 3 from the centre, the two points lie 4 to either side of it.
    OdGePoint3d foot = origin + u * u.dotProduct(center - origin);
    double h = foot.distanceTo(center);
    if (h > radius + eps)
        return;
    // A line that touches within eps gives one point instead of two nearly equal ones.
    if (std::fabs(h - radius) <= eps) {
        out.push_back(foot);
        return;
    }
    double half = std::sqrt(std::max(0.0, radius * radius - h * h));
    out.push_back(foot - u * half);
    out.push_back(foot + u * half);
}

std::vector<std::pair<double, double>> lineLine(const OdGeCurveSegment& a, const OdGeCurveSegment& b, bool ea,
                                                bool eb, double eps) {
    std::vector<std::pair<double, double>> out;
    OdGeVector3d d1 = a.p1 - a.p0, d2 = b.p1 - b.p0, r = a.p0 - b.p0;
    double A = d1.dotProduct(d1), B = d1.dotProduct(d2), C = d2.dotProduct(d2);
    double D = d1.dotProduct(r), E = d2.dotProduct(r);
    // Solves for the parameters at which the two lines come closest. For (0,0)-(10,0) and
    // (5,-5)-(5,5), A and C are 100, B is 0, D is -50 and E is 50, so s and t are both 0.5.
    double denom = A * C - B * B;
    // denom / (A * C) is the squared sine of the angle between the lines, so the limit treats
    // lines within about a millionth of a radian as parallel. It also keeps the division below
    // from blowing up.
    if (A == 0.0 || C == 0.0 || denom <= 1e-12 * A * C)
        return out; // parallel or coincident
    double s = (B * E - C * D) / denom, t = (A * E - B * D) / denom;
    // In space the closest points of two lines need not coincide; both are computed so that lines
    // passing each other at a distance are told from lines that meet.
    OdGePoint3d p = a.p0 + d1 * s, q = b.p0 + d2 * t;
    if (p.distanceTo(q) > eps)
        return out; // skew
    if (lineAccepts(a, s, ea, eps) && lineAccepts(b, t, eb, eps))
        out.emplace_back(s, t);
    return out;
}

std::vector<std::pair<double, double>> lineArc(const OdGeCurveSegment& line, const OdGeCurveSegment& arc,
                                               bool el, bool ea, double eps) {
    std::vector<std::pair<double, double>> out;
    OdGeVector3d d = line.p1 - line.p0;
    OdGeVector3d n = arc.normal;
    std::vector<OdGePoint3d> candidates;
    double denom = n.dotProduct(d);
    // A line that cuts the arc's plane has one point to test against the radius. A line parallel
    // to the plane counts only when it lies in it, and may then meet the circle twice.
    if (std::fabs(denom) > 1e-12 * d.length()) {
        double s = n.dotProduct(arc.center - line.p0) / denom;
        OdGePoint3d x = line.p0 + d * s;
        if (std::fabs(x.distanceTo(arc.center) - arc.radius) <= eps)
            candidates.push_back(x);
    } else if (std::fabs(n.dotProduct(line.p0 - arc.center)) <= eps) {
        lineCirclePoints(line.p0, d, arc.center, arc.radius, eps, candidates);
    }
    // The candidates lie on the unbounded line and the full circle; this step keeps those within
    // the parts both segments may use.
    for (const OdGePoint3d& x : candidates) {
        bool okLine, okArc;
        double s = uOnSegment(line, x, el, eps, okLine);
        double u = uOnSegment(arc, x, ea, eps, okArc);
        if (okLine && okArc)
            out.emplace_back(s, u);
    }
    return out;
}

std::vector<std::pair<double, double>> arcArc(const OdGeCurveSegment& a, const OdGeCurveSegment& b, bool ea,
                                              bool eb, double eps) {
    std::vector<std::pair<double, double>> out;
    std::vector<OdGePoint3d> candidates;
    OdGeVector3d n1 = a.normal.normal(), n2 = b.normal.normal();
    if (n1.crossProduct(n2).length() <= 1e-12) {
        if (std::fabs(n1.dotProduct(b.center - a.center)) > eps)
            return out; // parallel planes
        OdGeVector3d cc = b.center - a.center;
        double d = cc.length();
        if (d <= eps)
            return out; // concentric: none, or the same circle
        // Too far apart to touch, or one circle lies inside the other without reaching it.
        if (d > a.radius + b.radius + eps || d < std::fabs(a.radius - b.radius) - eps)
            return out;
        // Distance from a's centre to the chord both circles share, and h is half that chord. Two
        // circles of radius 5 with centres 8 apart give along = 4 and h = 3.
        double along = (d * d + a.radius * a.radius - b.radius * b.radius) / (2.0 * d);
        double h = std::sqrt(std::max(0.0, a.radius * a.radius - along * along));
        OdGeVector3d u = cc / d;
        OdGePoint3d p = a.center + u * along;
        // Circles that just touch have a single point on the line of centres.
        if (h <= eps) {
            candidates.push_back(p);
        } else {
            OdGeVector3d side = n1.crossProduct(u).normal();
            candidates.push_back(p + side * h);
            candidates.push_back(p - side * h);
        }
    } else {
        // The line where the two planes meet, then its points on the first circle that are also
        // on the second.
        OdGeVector3d dir = n1.crossProduct(n2);
        double h1 = n1.dotProduct(a.center.asVector()), h2 = n2.dotProduct(b.center.asVector());
        double k = n1.dotProduct(n2);
        // The one combination of the two normals that satisfies both plane equations: its dot
        // product with n1 is h1 and with n2 is h2. The divisor is not zero, because parallel
        // planes took the other branch.
        OdGeVector3d pv = (n1 * (h1 - h2 * k) + n2 * (h2 - h1 * k)) / (1.0 - k * k);
        std::vector<OdGePoint3d> onA;
        lineCirclePoints(OdGePoint3d::kOrigin + pv, dir, a.center, a.radius, eps, onA);
        for (const OdGePoint3d& x : onA)
            if (std::fabs(x.distanceTo(b.center) - b.radius) <= eps)
                candidates.push_back(x);
    }
    for (const OdGePoint3d& x : candidates) {
        bool okA, okB;
        double ua = uOnSegment(a, x, ea, eps, okA);
        double ub = uOnSegment(b, x, eb, eps, okB);
        if (okA && okB)
            out.emplace_back(ua, ub);
    }
    return out;
}

// A segment as it appears on the plane, with the local parameters of the original segment
// that its ends stand for.
struct Projected {
    OdGeCurveSegment seg;
    size_t index;
    double u0, u1;
};

// Lays a chain on the plane, or copies it when there is none. An arc parallel to the plane stays
// an arc with its centre moved; other arcs become straight pieces. The output follows the order of
// the segments, which selfIntersections relies on.
std::vector<Projected> project(const OdGeCurveSegments& chain, const OdGePlane* plane) {
    std::vector<Projected> out;
    for (size_t i = 0; i < chain.size(); ++i) {
        const OdGeCurveSegment& s = chain[i];
        if (!plane) {
            out.push_back(Projected{s, i, 0.0, 1.0});
            continue;
        }
        OdGeVector3d n = plane->normal();
        if (s.kind == OdGeCurveSegment::kArc && s.normal.isParallelTo(n)) {
            OdGeCurveSegment p = s;
            p.center = plane->closestPointTo(s.center);
            out.push_back(Projected{p, i, 0.0, 1.0});
            continue;
        }
        std::vector<OdGeCurveSegment> pieces = s.tessellate();
        for (size_t k = 0; k < pieces.size(); ++k) {
            OdGeCurveSegment p = pieces[k];
            p.p0 = plane->closestPointTo(p.p0);
            p.p1 = plane->closestPointTo(p.p1);
            // A line along the plane's normal, for example, shrinks to a point there and can meet
            // nothing.
            if (p.isDegenerate())
                continue;
            // The share of the original segment this piece covers: piece 3 of 16 runs from 0.1875
            // to 0.25. A line is its own single piece and keeps 0 to 1.
            double n0 = static_cast<double>(k) / pieces.size(),
                   n1 = static_cast<double>(k + 1) / pieces.size();
            // Only lines get their extension flags back. Pieces of a slanted arc must not run on
            // along their chords.
            if (s.kind == OdGeCurveSegment::kLine) {
                p.extendsBefore = s.extendsBefore;
                p.extendsAfter = s.extendsAfter;
            }
            out.push_back(Projected{p, i, n0, n1});
        }
    }
    return out;
}

// Arcs seen at a slant are intersected as straight pieces; Newton steps on the two original
// pieces, as seen on the plane, bring the parameters onto the true crossing.
void refineOnPlane(const OdGeCurveSegment& a, const OdGeCurveSegment& b, const OdGePlane& plane, double& u,
                   double& v, double eps) {
    OdGePoint3d origin;
    OdGeVector3d e1, e2;
    plane.getCoordSystem(origin, e1, e2);
    // The axes are made of unit length and square to each other, so that f1 and f2 are true
    // distances on the plane and comparable with eps.
    e1.normalize();
    e2 = plane.normal().crossProduct(e1);
    for (int step = 0; step < 8; ++step) {
        OdGeVector3d f = a.pointAt(u) - b.pointAt(v);
        double f1 = f.dotProduct(e1), f2 = f.dotProduct(e2);
        if (std::hypot(f1, f2) <= eps)
            return;
        // The tangents are derivatives by u and v, not unit vectors, which is what Newton's method
        // needs for its Jacobian.
        OdGeVector3d ta = a.tangentAt(u), tb = b.tangentAt(v);
        double j11 = ta.dotProduct(e1), j12 = -tb.dotProduct(e1), j21 = ta.dotProduct(e2),
               j22 = -tb.dotProduct(e2);
        double det = j11 * j22 - j12 * j21;
        // Parallel tangents give no usable step, so u and v stay as they are.
        if (std::fabs(det) < 1e-300)
            return;
        u -= (f1 * j22 - f2 * j12) / det;
        v -= (j11 * f2 - j21 * f1) / det;
    }
}

// The box a projected piece may meet another in: its own box grown by the tolerance, or, where
// it may extend, the whole reach of its line (far beyond any drawing) or of its circle.
OdGeExtents3d reachBox(const OdGeCurveSegment& s, bool extend, double eps) {
    const double kFar = 1e300;
    OdGeExtents3d box;
    if (s.kind == OdGeCurveSegment::kArc && arcExtends(s, extend)) {
        const OdGeVector3d r(s.radius, s.radius, s.radius);
        // The cube round the full circle, because an extending arc may be met anywhere on it.
        box.addPoint(s.center - r).addPoint(s.center + r);
    } else if (s.kind == OdGeCurveSegment::kLine && extend && (s.extendsBefore || s.extendsAfter)) {
        box.addPoint(OdGePoint3d(-kFar, -kFar, -kFar)).addPoint(OdGePoint3d(kFar, kFar, kFar));
        return box;
    } else {
        s.addExtents(box);
    }
    // The two calls carry the tolerance to both sides of the box, so pieces that miss each other
    // by less than eps still become a pair.
    return box.expandBy(OdGeVector3d(eps, eps, eps)).expandBy(OdGeVector3d(-eps, -eps, -eps));
}

// The pairs of pieces whose reach boxes overlap (of pa and pb, or of pa with itself, each pair
// once), in the order of the pieces: a tree over each chain's boxes finds them without trying
// every pair, and the order is the one a loop over every pair would give.
std::vector<std::pair<uint32_t, uint32_t>> meetingPairs(const std::vector<Projected>& pa, bool extendA,
                                                        const std::vector<Projected>* pb, bool extendB,
                                                        double eps) {
    std::vector<OdGeExtents3d> boxesA, boxesB;
    for (const Projected& x : pa)
        boxesA.push_back(reachBox(x.seg, extendA, eps));
    for (const Projected& y : pb ? *pb : std::vector<Projected>())
        boxesB.push_back(reachBox(y.seg, extendB, eps));
    const std::vector<OdGeExtents3d>& other = pb ? boxesB : boxesA;
    OdGeBoxTree ta, tb;
    ta.build(uint32_t(boxesA.size()), [&](uint32_t i) { return boxesA[i]; });
    if (pb)
        tb.build(uint32_t(boxesB.size()), [&](uint32_t i) { return boxesB[i]; });
    std::vector<std::pair<uint32_t, uint32_t>> found;
    // The default budget is the largest size_t, so the search is not cut short and the result of
    // pairs needs no check.
    OdGeBoxTree::Work work;
    ta.pairs(
        pb ? tb : ta, OdGeBoxTree::overlap,
        [&](uint32_t i, uint32_t j) {
            // The tree compares the boxes of whole leaves, so the pair's own boxes are tested
            // here. Within one chain the tree may deliver a pair in either order; putting the
            // smaller number first gives it one form.
            if (OdGeBoxTree::overlap(boxesA[i], other[j]))
                found.emplace_back(pb ? i : std::min(i, j), pb ? j : std::max(i, j));
            return true;
        },
        work);
    // The order decides which of several nearly equal points is kept, since the first one added
    // wins.
    std::sort(found.begin(), found.end());
    return found;
}

double chainSize(const OdGeCurveSegments& chain) {
    double size = 0.0;
    for (const OdGeCurveSegment& s : chain)
        size = std::max(size, segmentSize(s));
    return size;
}
} // namespace

OdGeCurveSegment OdGeCurveSegment::line(const OdGePoint3d& a, const OdGePoint3d& b, double param0,
                                        double param1) {
    OdGeCurveSegment s;
    s.kind = kLine;
    s.p0 = a;
    s.p1 = b;
    s.param0 = param0;
    s.param1 = param1;
    return s;
}

OdGeCurveSegment OdGeCurveSegment::arc(const OdGePoint3d& center, const OdGeVector3d& normal, double radius,
                                       double startAngle, double sweep, double param0, double param1) {
    OdGeCurveSegment s;
    s.kind = kArc;
    s.center = center;
    s.normal = normal.normal();
    // Angles count from an axis derived from the normal alone, so startAngle must be given
    // relative to that axis.
    s.xAxis = OdGeMatrix3d::arbitraryXAxis(s.normal);
    s.radius = radius;
    s.startAngle = startAngle;
    s.sweep = sweep;
    s.param0 = param0;
    s.param1 = param1;
    return s;
}

// The bulge is the tangent of a quarter of the sweep. From (0,0) to (8,0) a bulge of 0.5 gives a
// sweep of about 106 degrees, radius 5 and offset 3, hence the centre (4,3).
OdGeCurveSegment OdGeCurveSegment::fromBulge(const OdGePoint3d& a, const OdGePoint3d& b, double bulge,
                                             const OdGeVector3d& normal, double param0, double param1) {
    double chord = a.distanceTo(b);
    // A flat bulge would need an almost endless radius, and a tiny chord has no direction to
    // divide by; both become a line.
    if (std::fabs(bulge) < 1e-12 || chord <= distTol(chord))
        return line(a, b, param0, param1);
    OdGeVector3d n = normal.isZeroLength() ? OdGeVector3d::kZAxis : normal.normal();
    double sweep = 4.0 * std::atan(std::fabs(bulge));
    double radius = chord / (2.0 * std::sin(sweep / 2.0));
    // The centre lies off the chord's midpoint, to the left of a -> b for a positive bulge.
    OdGeVector3d along = (b - a) / chord;
    OdGeVector3d left = n.crossProduct(along).normal();
    // Past a half circle (a bulge above 1) the cosine turns negative and puts the centre on the
    // other side of the chord by itself. A bulge of 1 puts it on the chord.
    double offset = radius * std::cos(sweep / 2.0);
    OdGePoint3d mid = a + (b - a) * 0.5;
    OdGePoint3d c = bulge > 0.0 ? mid + left * offset : mid - left * offset;
    // A negative bulge turns the normal over instead of the sweep, so sweep stays positive as
    // uAtAngle requires.
    OdGeCurveSegment s = arc(c, bulge > 0.0 ? n : -n, radius, 0.0, sweep, param0, param1);
    s.xAxis = OdGeMatrix3d::arbitraryXAxis(n);
    // Set last, because angleOf measures with the centre, normal and xAxis put in place above.
    s.startAngle = s.angleOf(a);
    return s;
}

bool OdGeCurveSegment::isFullCircle() const {
    return kind == kArc && sweep >= kTwoPi - 1e-12;
}

bool OdGeCurveSegment::isDegenerate() const {
    if (kind == kLine)
        return p0.distanceTo(p1) <= distTol(segmentSize(*this));
    // A negative sweep counts as degenerate too, so intersect gives nothing for it.
    return radius <= distTol(segmentSize(*this)) || sweep <= 1e-12;
}

OdGePoint3d OdGeCurveSegment::pointAtAngle(double angle) const {
    return center + xAxis * (radius * std::cos(angle)) + yAxis() * (radius * std::sin(angle));
}

// The angle of the point's projection on the arc's plane, in [0, 2 pi). Height above the plane and
// distance from the centre have no effect.
double OdGeCurveSegment::angleOf(const OdGePoint3d& p) const {
    OdGeVector3d v = p - center;
    return normalizeAngle(std::atan2(v.dotProduct(yAxis()), v.dotProduct(xAxis)));
}

// u is not limited to 0 to 1: other values continue the line or go on round the circle.
OdGePoint3d OdGeCurveSegment::pointAt(double u) const {
    if (kind == kLine)
        return p0 + (p1 - p0) * u;
    return pointAtAngle(startAngle + u * sweep);
}

OdGeVector3d OdGeCurveSegment::tangentAt(double u) const {
    if (kind == kLine)
        return p1 - p0;
    double a = startAngle + u * sweep;
    // The derivative of pointAt by u, so its length is that of the whole segment; callers that
    // want a direction must normalize it.
    return (xAxis * -std::sin(a) + yAxis() * std::cos(a)) * (radius * sweep);
}

double OdGeCurveSegment::length() const {
    return kind == kLine ? p0.distanceTo(p1) : radius * std::fabs(sweep);
}

double OdGeCurveSegment::uAtParam(double param) const {
    // A segment with no parameter span would divide by zero and answers with its start. Parameters
    // outside the span give u outside 0 to 1.
    return param1 == param0 ? 0.0 : (param - param0) / (param1 - param0);
}

double OdGeCurveSegment::uAtAngle(double angle, bool extend) const {
    if (sweep <= 0.0)
        return -1.0;
    // Counting from the start angle handles arcs across zero: one from 350 degrees with a sweep of
    // 20 gives 10 for the angle 0, so u = 0.5.
    double d = normalizeAngle(angle - startAngle);
    // Divides the distance tolerance by the radius to get the angle that spans it on the circle.
    double angTol = radius > 0.0 ? distTol(segmentSize(*this)) / radius : 1e-12;
    if (isFullCircle() || extend)
        return d / sweep;
    // An angle just past the end is snapped to 1. One just before the start wraps round to almost
    // a full turn and is snapped to 0 below; whatever lies between is off the arc.
    if (d <= sweep + angTol)
        return std::min(1.0, d / sweep);
    if (d >= kTwoPi - angTol)
        return 0.0;
    return -1.0;
}

double OdGeCurveSegment::closestU(const OdGePoint3d& p, bool extend) const {
    if (kind == kLine) {
        OdGeVector3d d = p1 - p0;
        double len2 = d.lengthSqrd();
        if (len2 == 0.0)
            return 0.0;
        double u = d.dotProduct(p - p0) / len2;
        return extend ? u : std::clamp(u, 0.0, 1.0);
    }
    OdGeVector3d v = p - center;
    v -= normal * normal.dotProduct(v);
    // A point on the circle's axis is equally far from all of it, so the start is as good as
    // another.
    if (v.isZeroLength())
        return 0.0;
    double u = uAtAngle(angleOf(p), extend);
    if (u >= 0.0)
        return u;
    // Beside the arc's sweep the nearest point is one of its ends; a tie goes to the start.
    return p.distanceTo(startPoint()) <= p.distanceTo(endPoint()) ? 0.0 : 1.0;
}

void OdGeCurveSegment::addExtents(OdGeExtents3d& box) const {
    box.addPoint(startPoint());
    box.addPoint(endPoint());
    if (kind == kLine)
        return;
    const OdGeVector3d axes[3] = {OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis};
    for (const OdGeVector3d& e : axes) {
        // The circle reaches furthest along a world axis where that axis, laid on the arc's plane,
        // points. An axis along the normal leaves nothing, as the circle has no extent that way.
        OdGeVector3d w = e - normal * normal.dotProduct(e);
        if (w.isZeroLength())
            continue;
        w.normalize();
        for (double sign : {1.0, -1.0}) {
            OdGePoint3d p = center + w * (sign * radius);
            // Only extremes on the arc count. An arc of radius 5 from 0 to 180 degrees about the Z
            // axis adds its top at 90 degrees, while the bottom at 270 is left out.
            if (uAtAngle(angleOf(p)) >= 0.0)
                box.addPoint(p);
        }
    }
}

std::vector<OdGeCurveSegment> OdGeCurveSegment::tessellate() const {
    if (kind == kLine)
        return {*this};
    // 64 pieces for a full turn, so a quarter arc gets 16. At that density a chord strays from its
    // arc by about 0.0012 of the radius.
    const int n = OdGeAngles::pieces(sweep, 64.0, 1, 64);
    std::vector<OdGeCurveSegment> pieces;
    for (int i = 0; i < n; ++i) {
        double u0 = static_cast<double>(i) / n, u1 = static_cast<double>(i + 1) / n;
        OdGeCurveSegment l = line(pointAt(u0), pointAt(u1), paramAt(u0), paramAt(u1));
        l.extendsBefore = l.extendsAfter = false;
        pieces.push_back(l);
    }
    return pieces;
}

// Appends the result to pieces without clearing it. Returns false when an arc had to be broken
// into lines, so one segment may become up to 64.
bool OdGeCurveSegment::transformBy(const OdGeMatrix3d& m, std::vector<OdGeCurveSegment>& pieces) const {
    if (kind == kLine) {
        OdGeCurveSegment s = *this;
        s.p0.transformBy(m);
        s.p1.transformBy(m);
        pieces.push_back(s);
        return true;
    }
    // The arc stays an arc when its plane's axes stay perpendicular and of one length; the
    // scale across the plane does not matter.
    OdGeVector3d x = OdGeVector3d(xAxis).transformBy(m), y = yAxis().transformBy(m);
    double lx = x.length(), ly = y.length();
    // Scaling by 2 along x alone gives lx = 2 and ly = 1 for an arc in the XY plane: an ellipse,
    // which this class cannot hold. Scaling along z leaves both at 1 and the arc survives.
    bool circular =
        lx > 0.0 && std::fabs(lx - ly) <= 1e-9 * lx && std::fabs(x.dotProduct(y)) <= 1e-9 * lx * ly;
    if (!circular || m.isPerspective()) {
        for (OdGeCurveSegment piece : tessellate()) {
            piece.p0.transformBy(m);
            piece.p1.transformBy(m);
            pieces.push_back(piece);
        }
        return false;
    }
    // The frame's axes go through the matrix; a mirroring turns the normal over, so angles
    // keep their meaning in the new frame.
    OdGeCurveSegment s = *this;
    // startAngle and sweep stay as they are because the axes they are measured from have moved
    // along with the arc.
    s.radius = radius * lx;
    s.xAxis = x.normal();
    s.normal = s.xAxis.crossProduct(y.normal()).normal();
    s.center.transformBy(m);
    pieces.push_back(s);
    return true;
}

std::vector<std::pair<double, double>> OdGeCurveSegmentOps::intersect(const OdGeCurveSegment& a,
                                                                      const OdGeCurveSegment& b, bool extendA,
                                                                      bool extendB) {
    if (a.isDegenerate() || b.isDegenerate())
        return {};
    double eps = distTol(std::max(segmentSize(a), segmentSize(b)));
    if (a.kind == OdGeCurveSegment::kLine && b.kind == OdGeCurveSegment::kLine)
        return lineLine(a, b, extendA, extendB, eps);
    if (a.kind == OdGeCurveSegment::kLine)
        return lineArc(a, b, extendA, extendB, eps);
    if (b.kind == OdGeCurveSegment::kLine) {
        // lineArc wants the line first, so the arguments are exchanged and each pair is turned
        // back to keep a's parameter in front.
        auto swapped = lineArc(b, a, extendB, extendA, eps);
        for (auto& p : swapped)
            std::swap(p.first, p.second);
        return swapped;
    }
    return arcArc(a, b, extendA, extendB, eps);
}

void OdGeCurveSegmentOps::intersectChains(const OdGeCurveSegments& a, const OdGeCurveSegments& b,
                                          bool extendA, bool extendB, const OdGePlane* projection,
                                          OdGePoint3dArray& points) {
    std::vector<Projected> pa = project(a, projection), pb = project(b, projection);
    double eps = distTol(std::max(chainSize(a), chainSize(b)));
    // Points already in the array count as found, so a crossing that an earlier call put there is
    // not added again.
    OdGeUniquePoints unique(points, eps);
    for (const auto& [i, j] : meetingPairs(pa, extendA, &pb, extendB, eps)) {
        const Projected& x = pa[i];
        const Projected& y = pb[j];
        for (const auto& uv : intersect(x.seg, y.seg, extendA, extendB)) {
            // From the piece's parameter to the original segment's: the middle of a piece covering
            // 0.1875 to 0.25 is 0.21875.
            double u = x.u0 + uv.first * (x.u1 - x.u0);
            double v = y.u0 + uv.second * (y.u1 - y.u0);
            // The kind differs only where a slanted arc was replaced by straight pieces; other
            // crossings are already exact.
            bool approximated = x.seg.kind != a[x.index].kind || y.seg.kind != b[y.index].kind;
            if (projection && approximated)
                refineOnPlane(a[x.index], b[y.index], *projection, u, v, eps);
            // The point is taken from chain a itself, not from its image on the plane. With a
            // projection the two chains may pass at different heights, and a's is the one
            // reported.
            unique.add(a[x.index].pointAt(u));
        }
    }
}

void OdGeCurveSegmentOps::selfIntersections(const OdGeCurveSegments& chain, const OdGePlane* projection,
                                            OdGePoint3dArray& points) {
    std::vector<Projected> pc = project(chain, projection);
    double eps = distTol(chainSize(chain));
    size_t n = chain.size();
    // With two segments the pair is already skipped as neighbours, so closing matters from three
    // on.
    bool closed = n > 2 && chain.front().startPoint().distanceTo(chain.back().endPoint()) <= eps;
    OdGeUniquePoints unique(points, eps);
    for (const auto& [i, j] : meetingPairs(pc, false, nullptr, false, eps)) {
        size_t si = pc[i].index, sj = pc[j].index;
        // Pieces of one segment and of neighbouring segments meet at shared ends, which are no
        // crossings. Pairs come with i < j and pieces in segment order, so si is never above sj
        // and one direction is enough.
        if (si == sj || sj == si + 1 || (closed && si == 0 && sj == n - 1))
            continue;
        for (const auto& uv : intersect(pc[i].seg, pc[j].seg, false, false))
            unique.add(chain[si].pointAt(pc[i].u0 + uv.first * (pc[i].u1 - pc[i].u0)));
    }
}

OdGeCurveSegments OdGeCurveSegmentOps::transformed(const OdGeCurveSegments& chain, const OdGeMatrix3d& m) {
    OdGeCurveSegments out;
    for (const OdGeCurveSegment& s : chain)
        s.transformBy(m, out);
    return out;
}

// Appends one segment for each span, with parameters from i to i + 1, so whole numbers fall on the
// vertices. A closed polyline gets one more span, back to the first point. Fewer than two points
// add nothing.
void OdGeCurveSegmentOps::appendPolyline(const std::vector<OdGePoint3d>& points,
                                         const std::vector<double>& bulges, const OdGeVector3d& normal,
                                         bool closed, OdGeCurveSegments& segments) {
    size_t n = points.size();
    if (n < 2)
        return;
    size_t count = closed ? n : n - 1;
    segments.reserve(segments.size() + count);
    for (size_t i = 0; i < count; ++i) {
        // A bulge list that is too short leaves the remaining spans straight.
        double bulge = i < bulges.size() ? bulges[i] : 0.0;
        OdGeCurveSegment s = OdGeCurveSegment::fromBulge(points[i], points[(i + 1) % n], bulge, normal,
                                                         static_cast<double>(i), static_cast<double>(i + 1));
        // Only the free ends of an open polyline may extend; a polyline of one span may do so at
        // both.
        s.extendsBefore = !closed && i == 0;
        s.extendsAfter = !closed && i + 1 == count;
        segments.push_back(s);
    }
}

// Gives the first segment whose parameter span holds the value, or -1. At a shared vertex the
// earlier one wins: with spans 1 to 2 and 2 to 3, the value 2 belongs to the first. Spans that run
// backwards are accepted.
int OdGeCurveSegmentOps::segmentAtParam(const OdGeCurveSegments& chain, double param) {
    for (size_t i = 0; i < chain.size(); ++i) {
        double lo = std::min(chain[i].param0, chain[i].param1),
               hi = std::max(chain[i].param0, chain[i].param1);
        double t = 1e-9 * (1.0 + std::fabs(hi));
        if (param >= lo - t && param <= hi + t)
            return static_cast<int>(i);
    }
    return -1;
}

namespace {
// The cell of a point in a grid of cells of that size, clamped so that a point far beyond any
// drawing stays countable.
int64_t cellOf(double v, double size) {
    // Rounding down rather than toward zero keeps the cells round the origin as wide as the rest:
    // with size 1, -0.5 goes to cell -1 and 0.5 to cell 0.
    const double c = std::floor(v / size);
    // The limit lies inside the range of int64_t, about 9.2e18, and leaves room for the neighbours
    // one cell away.
    return int64_t(std::clamp(c, -4e18, 4e18));
}
} // namespace

// Cells are as wide as the tolerance, so two points within it are at most one cell apart on each
// axis. A tolerance of zero still needs a cell width to divide by, and then only coinciding points
// count as equal.
OdGeUniquePoints::OdGeUniquePoints(OdGePoint3dArray& points, double tolerance)
    : m_points(points), m_tolerance(tolerance), m_cell(tolerance > 0.0 ? tolerance : 1e-12) {
    for (unsigned i = 0; i < points.size(); ++i)
        enter(i);
}

// Mixes the three cell numbers into one hash with unsigned arithmetic, which wraps without error.
// Different cells may share a key, so a match means a candidate and not yet a twin.
uint64_t OdGeUniquePoints::key(int64_t x, int64_t y, int64_t z) {
    uint64_t h = uint64_t(x) * 0x9E3779B97F4A7C15ull;
    h ^= uint64_t(y) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
    h ^= uint64_t(z) + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
    return h;
}

// Links the points of a key into a list from newest to oldest. After points 3 and 7 with one key,
// m_newest holds 7, m_before[7] is 3 and m_before[3] is kNone. Indices must come in rising order,
// because the resize would cut off entries for higher ones.
void OdGeUniquePoints::enter(unsigned index) {
    const OdGePoint3d& p = m_points[index];
    const uint64_t cell = key(cellOf(p.x, m_cell), cellOf(p.y, m_cell), cellOf(p.z, m_cell));
    // emplace leaves an existing entry alone, so the previous newest index can still be read
    // before it is overwritten.
    const auto found = m_newest.emplace(cell, index);
    m_before.resize(index + 1, kNone);
    m_before[index] = found.second ? kNone : found.first->second;
    found.first->second = index;
}

// Appends the point and returns true unless one within the tolerance is present. The first point
// of a cluster stays and later ones are dropped, with no averaging.
bool OdGeUniquePoints::add(const OdGePoint3d& p) {
    // A chain's pieces meet end to start: the point just added is the likeliest twin.
    if (!m_points.isEmpty() && m_points[m_points.size() - 1].distanceTo(p) <= m_tolerance)
        return false;
    const int64_t cx = cellOf(p.x, m_cell), cy = cellOf(p.y, m_cell), cz = cellOf(p.z, m_cell);
    // A point within the tolerance lies in this cell or a neighbour; keys that collide only add
    // points to compare.
    for (int64_t dx = -1; dx <= 1; ++dx)
        for (int64_t dy = -1; dy <= 1; ++dy)
            for (int64_t dz = -1; dz <= 1; ++dz) {
                const auto found = m_newest.find(key(cx + dx, cy + dy, cz + dz));
                if (found == m_newest.end())
                    continue;
                for (unsigned i = found->second; i != kNone; i = m_before[i])
                    if (m_points[i].distanceTo(p) <= m_tolerance)
                        return false;
            }
    m_points.append(p);
    // The new point must be entered right after it is appended, or later calls would not find it
    // through the grid.
    enter(m_points.size() - 1);
    return true;
}
