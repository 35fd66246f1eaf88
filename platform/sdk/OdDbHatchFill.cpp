#include "OdDbHatchFill.h"

#include "OdDbDrawnCount.h"
#include "OdDbGroupCursor.h"
#include "OdDbOcs.h"
#include "OdGeAngles.h"
#include "OdGeEdgeChain.h"
#include "OdGeFitCurve.h"
#include "OdGeNurbCurve3d.h"
#include "OdGeSamplingBudget.h"
#include "OdGiWorldDraw.h"
#include "OdWorkAnswer.h"

#include <algorithm>
#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;
// Files may claim any count; no more than this many paths, edges or vertices are read of one.
const int kMaxCount = 1000000;
// Chords of a full turn of an arc or ellipse in a boundary.
const int kChordsPerTurn = 96;
// Points the boundary of one hatch is flattened into, about: past it, arcs get two chords each and
// no more paths are read, and the hatch says it is drawn in a simpler form.
const size_t kMaxBoundaryPoints = size_t(1) << 22;

// How finely curved edges are cut: within a distance of their curve where a view asks for it
// (tolerance above 0), else into a fixed number of chords. `before` counts the points of the
// boundary made so far; `curved` notes that some edge was cut. Where `boundary` is given, the
// edges go there as they are too, in the hatch's plane.
struct Flattening {
    double tolerance = 0.0;
    size_t before = 0;
    bool curved = false;
    OdDbHatchBoundary* boundary = nullptr;
};

OdGePoint3d inPlane(const OdGePoint2d& p) {
    return OdGePoint3d(p.x, p.y, 0.0);
}

// Whether the boundary takes another edge of that many pieces: it keeps at most kMaxPieces.
bool takes(const Flattening& flat, size_t pieces) {
    return flat.boundary && flat.boundary->pieces.size() + pieces <= OdDbHatchFill::kMaxPieces;
}

// The chords between the points of a smooth edge, each point at its parameter on the curve, which
// the boundary takes as a curve of its own.
void addSmoothEdge(const Flattening& flat, const OdGeSmoothCurve& curve,
                   const std::vector<OdGePoint2d>& points, const std::vector<double>& params) {
    if (points.size() < 2 || !takes(flat, points.size() - 1))
        return;
    OdDbHatchBoundary& boundary = *flat.boundary;
    const int32_t number = int32_t(boundary.curves.size());
    boundary.curves.push_back(curve);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        OdGeCurveSegment chord =
            OdGeCurveSegment::line(inPlane(points[i]), inPlane(points[i + 1]), params[i], params[i + 1]);
        chord.extendsBefore = chord.extendsAfter = false;
        chord.curve = number;
        boundary.pieces.push_back(chord);
    }
}

// An edge of the boundary that is a line or an arc of its own.
void addEdge(const Flattening& flat, OdGeCurveSegment edge) {
    if (!takes(flat, 1) || edge.isDegenerate())
        return;
    edge.extendsBefore = edge.extendsAfter = false;
    flat.boundary->pieces.push_back(edge);
}

// An edge of the boundary drawn as the lines through its points (a line, a spline's control
// polygon where that stands for it).
void addPolygon(const Flattening& flat, const std::vector<OdGePoint2d>& points) {
    for (size_t i = 0; i + 1 < points.size() && flat.boundary; ++i)
        addEdge(flat, OdGeCurveSegment::line(inPlane(points[i]), inPlane(points[i + 1])));
}

// Chords for an arc of that sweep and (largest) radius.
int chordsFor(double sweep, double radius, Flattening& flat) {
    flat.curved = true;
    if (flat.before > kMaxBoundaryPoints)
        return 2;
    if (flat.tolerance > 0.0 && radius > 0.0 && std::isfinite(radius)) {
        // A chord strays radius (1 - cos(step / 2)) from its arc.
        const double step = 2.0 * std::acos(std::max(-1.0, 1.0 - flat.tolerance / radius));
        return OdGeAngles::pieces(sweep, 2 * kPi / std::max(step, 1e-9), 2,
                                  int(OdGeSamplingBudget::kMaxPoints));
    }
    return OdGeAngles::pieces(sweep, kChordsPerTurn, 2, kChordsPerTurn);
}
// Boundary flags of a path.
const int kExternalPath = 1, kPolylinePath = 2, kOutermostPath = 16;
// Ends of a path's edges this close, as a part of the path's size, meet.
const double kJoinTolerance = 1e-4;

int bounded(int count) {
    return std::clamp(count, 0, kMaxCount);
}

// The counts a hatch's groups set, each taken as many as were read.
const OdDbDrawnCount kPaths("HATCH", "boundary paths");
const OdDbDrawnCount kEdges("HATCH", "edges of a boundary path");
const OdDbDrawnCount kPathVertices("HATCH", "vertices of a polyline boundary path");
const OdDbDrawnCount kSplineControls("HATCH", "control points of a spline edge");
const OdDbDrawnCount kSplineFits("HATCH", "fit points of a spline edge");
const OdDbDrawnCount kPatternLines("HATCH", "pattern lines");
const OdDbDrawnCount kDashItems("HATCH", "items of a pattern line's dash list");

OdGePoint2d flat2d(const OdGePoint3d& p) {
    return OdGePoint2d(p.x, p.y);
}

// Points of an elliptic arc (a circle where the axes are equal) from one angle to the other,
// counter-clockwise or clockwise; the end comes last.
void addArc(std::vector<OdGePoint2d>& loop, Flattening flat, const OdGePoint2d& center,
            const OdGeVector2d& major, const OdGeVector2d& minor, double start, double end, bool ccw) {
    double sweep = ccw ? OdGeAngles::sweep(start, end) : OdGeAngles::sweep(end, start);
    if (!ccw)
        sweep = -sweep;
    flat.before += loop.size();
    const int chords = chordsFor(sweep, std::max(major.length(), minor.length()), flat);
    const size_t first = loop.size();
    for (int i = 0; i <= chords; ++i) {
        const double a = start + sweep * i / chords;
        loop.push_back(center + major * std::cos(a) + minor * std::sin(a));
    }
    if (!flat.boundary)
        return;
    // A circle's arc is an arc of the boundary; an ellipse's, its chords with the ellipse. Both run
    // counter-clockwise, from the end of one turning the other way.
    const double from = sweep < 0.0 ? start + sweep : start, along = std::fabs(sweep);
    const double radius = major.length();
    if (std::fabs(minor.length() - radius) <= 1e-12 * radius) {
        addEdge(flat, OdGeCurveSegment::arc(inPlane(center), OdGeVector3d::kZAxis, radius,
                                            from + std::atan2(major.y, major.x), along, 0.0, 1.0));
        return;
    }
    std::vector<double> params;
    std::vector<OdGePoint2d> points(loop.begin() + std::ptrdiff_t(first), loop.end());
    for (int i = 0; i <= chords; ++i)
        params.push_back(start + sweep * i / chords);
    if (sweep < 0.0) {
        std::reverse(points.begin(), points.end());
        std::reverse(params.begin(), params.end());
    }
    const OdGeVector3d majorAxis(major.x, major.y, 0.0), minorAxis(minor.x, minor.y, 0.0);
    addSmoothEdge(
        flat,
        OdGeSmoothCurve::ellipse(OdGeEllipArc3d(inPlane(center), majorAxis.normal(), minorAxis.normal(),
                                                radius, minor.length(), from, from + along)),
        points, params);
}

// The arc a polyline's bulge puts between two vertices (the tangent of a quarter of its angle,
// positive counter-clockwise); its end point excluded.
void addBulge(std::vector<OdGePoint2d>& loop, const OdGePoint2d& a, const OdGePoint2d& b, double bulge,
              Flattening& flat) {
    loop.push_back(a);
    const double chord = a.distanceTo(b);
    if (std::fabs(bulge) < 1e-9 || !(chord > 0.0) || !std::isfinite(bulge))
        return;
    const double angle = 4.0 * std::atan(bulge);
    const double radius = chord / (2.0 * std::sin(std::fabs(angle) / 2.0));
    const OdGeVector2d along = (b - a) * (1.0 / chord);
    const OdGeVector2d left(-along.y, along.x);
    // The centre lies to the left of the chord for a counter-clockwise arc under a half turn.
    const double toCenter = radius * std::cos(std::fabs(angle) / 2.0) * (std::fabs(angle) > kPi ? -1.0 : 1.0);
    const OdGePoint2d middle = a + (b - a) * 0.5;
    const OdGePoint2d center = middle + left * (bulge > 0 ? toCenter : -toCenter);
    const double start = std::atan2(a.y - center.y, a.x - center.x);
    flat.before = loop.size();
    const int chords = chordsFor(angle, radius, flat);
    for (int i = 1; i < chords; ++i) {
        const double t = start + angle * i / chords;
        loop.push_back(OdGePoint2d(center.x + radius * std::cos(t), center.y + radius * std::sin(t)));
    }
}

void readPolylinePath(OdDbGroupCursor& in, std::vector<OdGePoint2d>& loop, Flattening& flat) {
    const bool hasBulge = in.takeInteger(72, 0) != 0;
    in.takeInteger(73, 1);
    const int count = bounded(in.takeInteger(93, 0));
    std::vector<std::pair<OdGePoint2d, double>> vertices;
    for (int i = 0; i < count && in.code() == 10; ++i) {
        const OdGePoint2d p = flat2d(in.point());
        in.next();
        const double bulge = hasBulge ? in.takeReal(42, 0.0) : 0.0;
        vertices.emplace_back(p, bulge);
    }
    kPathVertices.take(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const OdGePoint2d& a = vertices[i].first;
        const OdGePoint2d& b = vertices[(i + 1) % vertices.size()].first;
        addBulge(loop, a, b, vertices[i].second, flat);
        if (flat.boundary && std::isfinite(vertices[i].second))
            addEdge(flat, OdGeCurveSegment::fromBulge(inPlane(a), inPlane(b), vertices[i].second,
                                                      OdGeVector3d::kZAxis, double(i), double(i + 1)));
    }
}

// How many samples each span of a spline needs for its chords to keep within the tolerance: its
// spans cut into four chords, the chord that strays furthest from the curve tells (a chord's
// distance falls with the square of the samples).
int samplesForTolerance(const OdGeNurbCurve3d& curve, const std::vector<double>& spans, double tolerance) {
    double worst = 0.0;
    for (size_t k = 0; k + 1 < spans.size(); ++k) {
        const double t0 = spans[k], dt = (spans[k + 1] - spans[k]) / 4;
        OdGePoint3d a = curve.evalPoint(t0);
        for (int i = 1; i <= 4; ++i) {
            const OdGePoint3d b = curve.evalPoint(t0 + dt * i);
            const OdGePoint3d middle = curve.evalPoint(t0 + dt * (i - 0.5));
            worst = std::max(worst, middle.distanceTo(a + (b - a) * 0.5));
            a = b;
        }
    }
    const double needed = 4.0 * std::sqrt(worst / tolerance);
    return int(std::clamp(std::ceil(needed), 2.0, 1e6));
}

void readSplineEdge(OdDbGroupCursor& in, std::vector<OdGePoint2d>& loop, bool& simplified, Flattening& flat) {
    flat.curved = true;
    const int degree = in.takeInteger(94, 3);
    in.takeInteger(73, 0);
    in.takeInteger(74, 0);
    const int knotCount = bounded(in.takeInteger(95, 0));
    const int controlCount = bounded(in.takeInteger(96, 0));
    std::vector<double> knots;
    for (int i = 0; i < knotCount && in.code() == 40; ++i, in.next())
        knots.push_back(in.real());
    std::vector<OdGePoint3d> controls;
    std::vector<double> weights;
    for (int i = 0; i < controlCount && in.code() == 10; ++i) {
        const OdGePoint3d p = in.point();
        controls.emplace_back(p.x, p.y, 0.0);
        in.next();
        if (in.code() == 42) {
            weights.push_back(in.real());
            in.next();
        }
    }
    kSplineControls.take(controls.size());
    if (weights.size() != controls.size())
        weights.clear();
    // Fit data follows in newer files: its count, then the points and end tangents. A count
    // followed by anything else is the path's own count of source objects.
    std::vector<OdGePoint3d> fit;
    OdGeVector3d startTangent, endTangent;
    if (in.code() == 97 && (in.nextCode() == 11 || in.nextCode() == 97 || in.nextCode() == 12)) {
        const int fitCount = bounded(in.integer());
        in.next();
        for (int i = 0; i < fitCount && in.code() == 11; ++i, in.next())
            fit.push_back(in.point());
        kSplineFits.take(fit.size());
        if (in.code() == 12) {
            startTangent = in.point().asVector();
            in.next();
        }
        if (in.code() == 13) {
            endTangent = in.point().asVector();
            in.next();
        }
    }
    const OdGeNurbCurve3d curve(degree, knots, controls, weights);
    if (curve.isValid()) {
        // The spans of the curve, each sampled alike: finely enough for the tolerance, or eight
        // samples a span and sixteen in all, as far as the work a curve may cost allows; past
        // it, the edge is its control polygon.
        std::vector<double> spans = {curve.startParam()};
        for (size_t k = size_t(degree) + 1; k <= controls.size(); ++k)
            if (knots[k] > spans.back())
                spans.push_back(knots[k]);
        const size_t count = spans.size() - 1;
        const bool measurable =
            flat.tolerance > 0.0 && OdGeSamplingBudget::splineSamplesPerSpan(count, degree, 9) > 0;
        const int wanted = measurable ? samplesForTolerance(curve, spans, flat.tolerance)
                                      : std::max(8, int((16 + count - 1) / count));
        const int perSpan = OdGeSamplingBudget::splineSamplesPerSpan(count, degree, wanted);
        if (perSpan == 0 || flat.before > kMaxBoundaryPoints) {
            simplified = simplified || perSpan == 0;
            for (const OdGePoint3d& c : controls)
                loop.push_back(flat2d(c));
            addPolygon(flat, loop);
            return;
        }
        std::vector<double> params;
        for (size_t k = 0; k < count; ++k)
            for (int i = 0; i < perSpan; ++i)
                params.push_back(spans[k] + (spans[k + 1] - spans[k]) * i / perSpan);
        params.push_back(spans[count]);
        const size_t first = loop.size();
        for (const double t : params)
            loop.push_back(flat2d(curve.evalPoint(t)));
        if (flat.boundary)
            addSmoothEdge(flat, OdGeSmoothCurve::nurbs(curve, perSpan),
                          std::vector<OdGePoint2d>(loop.begin() + std::ptrdiff_t(first), loop.end()), params);
        return;
    }
    int perSpan = OdGeSamplingBudget::samplesPerSpan(fit.empty() ? 0 : fit.size() - 1);
    std::vector<OdGePoint3d> points = odGeFitCurvePoints(fit, startTangent, endTangent, perSpan);
    if (flat.tolerance > 0.0 && points.size() > 2) {
        // Finer where the chords stray further than the tolerance from the turn of the points.
        double worst = 0.0;
        for (size_t i = 1; i + 1 < points.size(); ++i)
            worst =
                std::max(worst, points[i].distanceTo(points[i - 1] + (points[i + 1] - points[i - 1]) * 0.5));
        const int finer = OdGeSamplingBudget::samplesPerSpan(
            fit.size() - 1, int(std::min(1e6, std::ceil(perSpan * std::sqrt(worst / 4 / flat.tolerance)))));
        if (finer > perSpan) {
            perSpan = finer;
            points = odGeFitCurvePoints(fit, startTangent, endTangent, perSpan);
        }
    }
    simplified = simplified || (perSpan == 1 && fit.size() > 2);
    const size_t first = loop.size();
    for (const OdGePoint3d& p : points)
        loop.push_back(flat2d(p));
    if (!flat.boundary)
        return;
    // The points lie at the parameters 0, 1, 2 ... of the curve through the fit points.
    const std::vector<OdGePoint2d> edge(loop.begin() + std::ptrdiff_t(first), loop.end());
    const OdGeNurbCurve3d fitted = odGeFitCurveNurbs(fit, startTangent, endTangent, perSpan);
    if (perSpan <= 1 || !fitted.isValid() || fitted.endParam() != double(edge.size() - 1)) {
        addPolygon(flat, edge);
        return;
    }
    std::vector<double> params(edge.size());
    for (size_t i = 0; i < params.size(); ++i)
        params[i] = double(i);
    addSmoothEdge(flat, OdGeSmoothCurve::nurbs(fitted, perSpan), edge, params);
}

// The edges of a path, each a run of points in the order the file gives them; `points` counts the
// points of the hatch's boundary so far, this path's too.
void readEdgePath(OdDbGroupCursor& in, std::vector<std::vector<OdGePoint2d>>& edges, Flattening& flat,
                  bool& simplified) {
    const int count = bounded(in.takeInteger(93, 0));
    for (int e = 0; e < count && in.code() == 72; ++e) {
        if (!edges.empty())
            flat.before += edges.back().size();
        const int type = in.integer();
        in.next();
        edges.emplace_back();
        std::vector<OdGePoint2d>& loop = edges.back();
        switch (type) {
        case 1: {
            loop.push_back(flat2d(in.takePoint(10, OdGePoint3d())));
            loop.push_back(flat2d(in.takePoint(11, OdGePoint3d())));
            addPolygon(flat, loop);
            break;
        }
        case 2: {
            const OdGePoint2d center = flat2d(in.takePoint(10, OdGePoint3d()));
            const double radius = in.takeReal(40, 0.0);
            const double start = in.takeReal(50, 0.0) * kPi / 180.0;
            const double end = in.takeReal(51, 360.0) * kPi / 180.0;
            const bool ccw = in.takeInteger(73, 1) != 0;
            // A clockwise arc's angles are given mirrored.
            addArc(loop, flat, center, OdGeVector2d(radius, 0.0), OdGeVector2d(0.0, radius),
                   ccw ? start : -start, ccw ? end : -end, ccw);
            break;
        }
        case 3: {
            const OdGePoint2d center = flat2d(in.takePoint(10, OdGePoint3d()));
            const OdGePoint3d axis = in.takePoint(11, OdGePoint3d(1.0, 0.0, 0.0));
            const double ratio = in.takeReal(40, 1.0);
            const double start = in.takeReal(50, 0.0) * kPi / 180.0;
            const double end = in.takeReal(51, 360.0) * kPi / 180.0;
            const bool ccw = in.takeInteger(73, 1) != 0;
            const OdGeVector2d major(axis.x, axis.y);
            const OdGeVector2d minor(-axis.y * ratio, axis.x * ratio);
            addArc(loop, flat, center, major, minor, ccw ? start : -start, ccw ? end : -end, ccw);
            break;
        }
        case 4:
            readSplineEdge(in, loop, simplified, flat);
            break;
        default:
            return;
        }
    }
}

// The larger side of the box of the edges' points.
double extentOf(const std::vector<std::vector<OdGePoint2d>>& edges) {
    double low[2] = {HUGE_VAL, HUGE_VAL}, high[2] = {-HUGE_VAL, -HUGE_VAL};
    for (const auto& edge : edges)
        for (const OdGePoint2d& p : edge) {
            low[0] = std::min(low[0], p.x), high[0] = std::max(high[0], p.x);
            low[1] = std::min(low[1], p.y), high[1] = std::max(high[1], p.y);
        }
    const double extent = std::max(high[0] - low[0], high[1] - low[1]);
    return std::isfinite(extent) ? extent : 0.0;
}

} // namespace

void OdDbHatchFill::boundaryOf(const OdResBuf* groups, OdDbHatchBoundary& boundary) {
    boundary = OdDbHatchBoundary();
    const OdDbHatchFill read(groups, 0.0, &boundary);
    // From the hatch's plane into the world.
    const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(read.m_normal) *
                                 OdGeMatrix3d::translation(OdGeVector3d(0.0, 0.0, read.m_elevation));
    if (toWorld == OdGeMatrix3d())
        return;
    OdGeCurveSegments placed;
    placed.reserve(boundary.pieces.size());
    for (const OdGeCurveSegment& piece : boundary.pieces)
        piece.transformBy(toWorld, placed);
    boundary.pieces.swap(placed);
    for (OdGeSmoothCurve& curve : boundary.curves)
        curve = curve.placedBy(toWorld);
}

OdDbHatchFill::OdDbHatchFill(const OdResBuf* groups, double tolerance, OdDbHatchBoundary* boundary)
    : m_tolerance(tolerance), m_boundary(boundary) {
    OdDbGroupCursor in(groups);
    if (!in.seekMarker("AcDbHatch"))
        return;
    m_elevation = in.takePoint(10, OdGePoint3d()).z;
    const OdGePoint3d normal = in.takePoint(210, OdGePoint3d(0.0, 0.0, 1.0));
    if (!normal.asVector().isZeroLength())
        m_normal = normal.asVector().normal();
    const OdString pattern = in.code() == 2 ? in.string() : OdString();
    if (in.code() == 2)
        in.next();
    m_solid = in.takeInteger(70, 0) == 1 || pattern.iCompare(OdString("SOLID")) == 0;
    in.takeInteger(71, 0);
    if (in.code() != 91)
        return;
    const int paths = bounded(in.integer());
    in.next();
    readPaths(in, paths);
    if (in.seek(78)) {
        const int lines = bounded(in.integer());
        in.next();
        readPattern(in, lines);
    }
}

void OdDbHatchFill::readPaths(OdDbGroupCursor& in, int paths) {
    std::vector<std::pair<int, std::vector<OdGePoint2d>>> read;
    size_t points = 0;
    Flattening flat;
    flat.tolerance = m_tolerance;
    flat.boundary = m_boundary;
    int taken = 0;
    for (; taken < paths && in.code() == 92; ++taken) {
        // A boundary read for its edges ends once it holds all it keeps.
        if (m_boundary && m_boundary->pieces.size() >= kMaxPieces)
            break;
        if (points > kMaxBoundaryPoints) {
            // The rest of the paths are skipped up to the island style.
            m_simplified = true;
            in.seek(75);
            break;
        }
        const int flags = in.integer();
        in.next();
        std::vector<std::vector<OdGePoint2d>> loops(1);
        flat.before = points;
        if (flags & kPolylinePath) {
            readPolylinePath(in, loops.front(), flat);
        } else {
            // Edges need not come head to tail: they are joined by their ends.
            std::vector<std::vector<OdGePoint2d>> edges;
            readEdgePath(in, edges, flat, m_simplified);
            kEdges.take(edges.size());
            loops = odGeChainEdges(edges, kJoinTolerance * extentOf(edges));
        }
        m_curved = m_curved || flat.curved;
        // The objects the path was made from, by handle.
        const int sources = bounded(in.takeInteger(97, 0));
        for (int k = 0; k < sources && in.code() == 330; ++k)
            in.next();
        for (std::vector<OdGePoint2d>& loop : loops) {
            points += loop.size();
            m_simplified = m_simplified || points > kMaxBoundaryPoints;
            if (loop.size() > 2)
                read.emplace_back(flags, std::move(loop));
        }
    }
    kPaths.take(taken);
    // Island style 2 ignores the islands: only the outer paths count.
    const int style = in.takeInteger(75, 0);
    const bool outerOnly = style == 2 && std::any_of(read.begin(), read.end(), [](const auto& path) {
                               return (path.first & (kExternalPath | kOutermostPath)) != 0;
                           });
    for (auto& path : read)
        if (!outerOnly || (path.first & (kExternalPath | kOutermostPath)))
            m_loops.push_back(std::move(path.second));
}

void OdDbHatchFill::readPattern(OdDbGroupCursor& in, int lines) {
    for (int i = 0; i < lines && in.code() == 53; ++i) {
        OdDbHatchPatternLine line;
        line.angle = in.takeReal(53, 0.0) * kPi / 180.0;
        line.base.x = in.takeReal(43, 0.0);
        line.base.y = in.takeReal(44, 0.0);
        line.offset.x = in.takeReal(45, 0.0);
        line.offset.y = in.takeReal(46, 0.0);
        const int dashes = bounded(in.takeInteger(79, 0));
        for (int k = 0; k < dashes && in.code() == 49; ++k, in.next())
            line.dashes.push_back(in.real());
        kDashItems.take(line.dashes.size());
        m_pattern.push_back(std::move(line));
    }
    kPatternLines.take(m_pattern.size());
}

bool OdDbHatchFill::patternPieces(std::vector<std::pair<OdGePoint2d, OdGePoint2d>>& pieces) const {
    pieces = cutPattern();
    return !pieces.empty();
}

bool OdDbHatchFill::cutting() const {
    return !m_solid && !m_pattern.empty() && !m_loops.empty() && !m_cut.over();
}

const std::vector<std::pair<OdGePoint2d, OdGePoint2d>>& OdDbHatchFill::cutPattern() const {
    while (cutting()) {
        m_cut.step(m_loops, m_pattern);
        odWorkLook();
    }
    return m_cut.pieces();
}

bool OdDbHatchFill::cutFor(OdGiWorldDraw* wd) const {
    if (!cutting())
        return true;
    // What earlier parts of the picture counted of the cut comes first again, for the view to
    // pass over; each step is counted before it is taken, so that a part that ends there leaves
    // it to the next.
    if (m_counted > 0)
        wd->addWork(m_counted);
    while (cutting()) {
        wd->addWork(OdDbHatchPatternCut::kStepWork);
        if (wd->regenAbort())
            return false;
        m_counted += OdDbHatchPatternCut::kStepWork;
        m_cut.step(m_loops, m_pattern);
        odWorkLook();
    }
    // The pieces begin here: a part that ends before the first one goes on from here.
    wd->beginPiece(0);
    return true;
}

OdGePoint3d OdDbHatchFill::toWorld(const OdGePoint2d& p) const {
    return odDbOcsToWcs(OdGePoint3d(p.x, p.y, m_elevation), m_normal);
}

bool OdDbHatchFill::fillsWhole() const {
    if (m_loops.size() > kMaxFillLoops)
        return false;
    size_t points = 0;
    for (const auto& loop : m_loops)
        points += loop.size();
    return points <= kMaxFillPoints;
}

void OdDbHatchFill::draw(OdGiWorldDraw* wd) const {
    if (m_loops.empty())
        return;
    // The pattern lies within the boundary: a measure of the box draws the boundary alone, without
    // cutting the pattern (of a hundred thousand pieces) to it.
    const bool filled = m_solid && fillsWhole();
    if (!filled && !wd->measuresOnly() && !cutFor(wd))
        return;
    std::vector<OdGePoint3d> points;
    std::vector<OdUInt32> counts;
    for (const auto& loop : m_loops) {
        for (const OdGePoint2d& p : loop)
            points.push_back(toWorld(p));
        counts.push_back(OdUInt32(loop.size()));
    }
    if (filled) {
        if (m_simplified)
            wd->drewSimplified(kOdGiSimplerFill);
        wd->geometry().fill(points.data(), counts.data(), OdUInt32(counts.size()));
        return;
    }
    static const std::vector<std::pair<OdGePoint2d, OdGePoint2d>> none;
    const std::vector<std::pair<OdGePoint2d, OdGePoint2d>>& pieces =
        wd->measuresOnly() ? none : m_cut.pieces();
    if (!wd->measuresOnly() && (m_simplified || m_cut.tooFine() || m_solid))
        wd->drewSimplified(kOdGiSimplerFill);
    // A view that paints in parts may stop the drawing between pieces or loops and begin it again
    // at the one it stopped at.
    const size_t first = size_t(wd->firstPiece());
    if (!pieces.empty()) {
        // Cutting the pattern took about a unit of work for each edge and piece.
        if (first == 0)
            wd->addWork(OdUInt64(points.size() + pieces.size()));
        for (size_t k = first; k < pieces.size(); ++k) {
            if (k % 64 == 0 && wd->regenAbort())
                return;
            wd->beginPiece(k);
            const auto& piece = pieces[k];
            const OdGePoint3d ends[2] = {toWorld(piece.first), toWorld(piece.second)};
            wd->geometry().polyline(piece.first.isEqualTo(piece.second) ? 1 : 2, ends);
        }
        return;
    }
    // No pattern to draw: the boundary shows where the hatch lies.
    size_t at = 0;
    for (size_t loop = 0; loop < counts.size(); at += counts[loop], ++loop) {
        if (loop < first)
            continue;
        wd->beginPiece(loop);
        const OdUInt32 count = counts[loop];
        std::vector<OdGePoint3d> outline(points.begin() + std::ptrdiff_t(at),
                                         points.begin() + std::ptrdiff_t(at + count));
        outline.push_back(outline.front());
        wd->geometry().polyline(OdUInt32(outline.size()), outline.data());
        if (wd->regenAbort())
            return;
    }
}
