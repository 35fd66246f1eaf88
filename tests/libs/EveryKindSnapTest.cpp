// Every kind of entity the class registry knows, snapped to as a person snaps: each object snap
// mode that applies to what the kind draws, running (OSMODE) and typed (a one-shot override),
// with the pointer resting on the object, against the point worked out here from the kind's
// geometry, to a billionth of the drawing's size. The kinds come from the registry: a kind added
// later without a row fails until it has one, and a row says why a kind that draws nothing of its
// own is passed by.

#include "CFxInputPointManagerImpl.h"
#include "CFxView.h"

#include "FxAddEntity.h"
#include "OdDb2dPolyline.h"
#include "OdDb2dVertex.h"
#include "OdDb3dPolyline.h"
#include "OdDb3dPolylineVertex.h"
#include "OdDbArc.h"
#include "OdDbAttribute.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDatabase.h"
#include "OdDbDimension.h"
#include "OdDbEllipse.h"
#include "OdDbHostAppServices.h"
#include "OdDbLine.h"
#include "OdDbMInsertBlock.h"
#include "OdDbMText.h"
#include "OdDbOle2Frame.h"
#include "OdDbPoint.h"
#include "OdDbPolyFaceMesh.h"
#include "OdDbPolyFaceMeshVertex.h"
#include "OdDbPolygonMesh.h"
#include "OdDbPolygonMeshVertex.h"
#include "OdDbPolyline.h"
#include "OdDbRay.h"
#include "OdDbSpline.h"
#include "OdDbSymbolTable.h"
#include "OdDbText.h"
#include "OdDbViewport.h"
#include "OdDbXline.h"
#include "OdFlatMemStream.h"
#include "OdGeFitCurve.h"
#include "OdGiGeometrySink.h"
#include "OdGiSinkWorldDraw.h"
#include "OdRxClass.h"
#include "OdRxDictionary.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace {

typedef OdGePoint3d P;
typedef OdGeVector3d V;
const double kPi = 3.14159265358979323846;
// The samples lie within a hundred units of the origin: a snap point is exact to a billionth of that.
const double kTolerance = 1e-9 * 100;

// A point on a curve given by its parameter.
typedef std::function<P(double)> Curve;

P onEllipse(const P& centre, const V& u, const V& v, double t) {
    return centre + u * std::cos(t) + v * std::sin(t);
}
P onBezier(const std::vector<P>& c, double t) {
    const double r = 1 - t;
    return OdGePoint3d::kOrigin + c[0].asVector() * (r * r * r) + c[1].asVector() * (3 * r * r * t) +
           c[2].asVector() * (3 * r * t * t) + c[3].asVector() * (t * t * t);
}
// The curve through fit points, piece after piece, over 0 to the number of pieces.
Curve fitCurve(const std::vector<P>& fit, const V& startTangent, const V& endTangent) {
    const std::vector<P> c = odGeFitCurveBezier(fit, startTangent, endTangent);
    return [c](double t) {
        const size_t pieces = (c.size() - 1) / 3, i = std::min(size_t(std::max(t, 0.0)), pieces - 1);
        return onBezier({c[3 * i], c[3 * i + 1], c[3 * i + 2], c[3 * i + 3]}, t - double(i));
    };
}

// The parameters in [a, b] where f is zero, found by stepping finely along and halving.
std::vector<double> zeros(const std::function<double(double)>& f, double a, double b) {
    std::vector<double> found;
    const int steps = 20000;
    double t0 = a, f0 = f(a);
    for (int i = 1; i <= steps; ++i) {
        double t1 = a + (b - a) * i / steps, f1 = f(t1);
        if (f0 == 0)
            found.push_back(t0);
        else if ((f0 < 0) != (f1 < 0) && f1 != 0) {
            double lo = t0, hi = t1, flo = f0;
            for (int k = 0; k < 200 && lo < hi; ++k) {
                const double mid = 0.5 * (lo + hi);
                if (mid <= lo || mid >= hi)
                    break;
                const double fm = f(mid);
                if ((fm < 0) == (flo < 0)) {
                    lo = mid;
                    flo = fm;
                } else {
                    hi = mid;
                }
            }
            found.push_back(0.5 * (lo + hi));
        }
        t0 = t1;
        f0 = f1;
    }
    return found;
}
V slope(const Curve& c, double t) {
    const double h = 1e-6;
    return (c(t + h) - c(t - h)) / (2 * h);
}
// Of the points of the curve at those parameters, the one nearest to the pointer.
P nearestTo(const Curve& c, const std::vector<double>& params, const P& pointer) {
    P best(NAN, NAN, NAN);
    for (double t : params)
        if (!(best.distanceTo(pointer) <= c(t).distanceTo(pointer)))
            best = c(t);
    return best;
}
// The foot of the perpendicular from the point nearest to the pointer.
P foot(const Curve& c, double a, double b, const P& from, const P& pointer) {
    return nearestTo(c, zeros([&](double t) { return (c(t) - from).dotProduct(slope(c, t)); }, a, b),
                     pointer);
}
// The point where the line from the point touches the curve (seen from above) nearest to the pointer.
P touch(const Curve& c, double a, double b, const P& from, const P& pointer) {
    return nearestTo(c, zeros([&](double t) { return (c(t) - from).crossProduct(slope(c, t)).z; }, a, b),
                     pointer);
}
// The point of the curve nearest to the given one.
P closest(const Curve& c, double a, double b, const P& to) {
    std::vector<double> params = zeros([&](double t) { return (c(t) - to).dotProduct(slope(c, t)); }, a, b);
    params.push_back(a);
    params.push_back(b);
    return nearestTo(c, params, to);
}
// Where the curve crosses the vertical line x = at.
P crossing(const Curve& c, double a, double b, double at, const P& pointer) {
    return nearestTo(c, zeros([&](double t) { return c(t).x - at; }, a, b), pointer);
}
// Halfway along the curve by its length.
P halfway(const Curve& c, double a, double b) {
    const int steps = 200000;
    std::vector<double> along(steps + 1, 0.0);
    for (int i = 1; i <= steps; ++i)
        along[i] = along[i - 1] + c(a + (b - a) * i / steps).distanceTo(c(a + (b - a) * (i - 1) / steps));
    int i = 0;
    while (along[i + 1] < along[steps] / 2)
        ++i;
    // Chords this short stray from the curve by far less than the tolerance.
    const double f = (along[steps] / 2 - along[i]) / (along[i + 1] - along[i]);
    return c(a + (b - a) * (i + f) / steps);
}
// The foot of the perpendicular from the point on the line through a and b.
P footOnLine(const P& a, const P& b, const P& from) {
    const V d = b - a;
    return a + d * ((from - a).dotProduct(d) / d.lengthSqrd());
}

// One snap tried: the mode, where the pointer rests, the point before (for perpendicular and
// tangent snaps) and the point the geometry gives, or none where the mode must find nothing.
struct Probe {
    std::string what;
    OdDb::OsnapMode mode;
    P pointer;
    std::optional<P> from;
    std::optional<P> want;
    // Whether hatches give snap points (OSOPTIONS 0), as they do not by default.
    bool hatches = false;
};

// A drawing being made for a row: entities added by code, or read from DXF text.
class Scene {
public:
    explicit Scene(OdDbHostAppServices& services) : m_services(services), db(services.createDatabase()) {}
    // The drawing of these sections (BLOCKS, ENTITIES ...), in place of the one made so far.
    void Read(const std::string& sections) {
        const std::string dxf = sections + "0\nEOF\n";
        OdFlatMemStreamPtr in = OdFlatMemStream::createNew(const_cast<char*>(dxf.data()), dxf.size());
        db = m_services.readFile(in.get());
    }
    OdDbObjectId Add(OdDbEntity* entity, const OdDbObjectId& into = OdDbObjectId()) {
        return FxAddEntity(db.get(), entity, into);
    }
    OdDbObjectId Line(const P& a, const P& b, const OdDbObjectId& into = OdDbObjectId()) {
        return FxAddLine(db.get(), a, b, into);
    }
    OdDbObjectId Block(const char* name) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(OdString(name));
        return OdDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(block);
    }
    OdDbHostAppServices& m_services;
    OdDbDatabasePtr db;
    bool paper = false; // the sample lies on a sheet
};

// A row: the kind, why it has no snap points of its own (null when it has), and what makes its
// sample and the snaps to try on it.
struct Row {
    const char* kind;
    const char* passedBy;
    std::function<std::vector<Probe>(Scene&)> sample;
    // For a kind that draws arcs: a sample of it in a block inserted stretched along one axis,
    // where its arcs are the ellipses the stretch makes of them.
    std::function<std::vector<Probe>(Scene&)> stretched = nullptr;
};

std::string entitiesSection(const std::string& entities) {
    return "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n";
}

// The snaps on the ellipse about (44, 3), its major axis 4 along x and half as wide, from the
// point (38, 9), with a line at x = 45 across it, whatever it is made of.
std::vector<Probe> issueEllipse(const Curve& e) {
    const P c(44, 3, 0), from(38, 9, 0), outline = e(2.0), left = e(2.9), top = e(1.55);
    return {
        {"centre from the outline", OdDb::kOsModeCen, outline, {}, c},
        {"quadrant at the top", OdDb::kOsModeQuad, top, {}, P(44, 5, 0)},
        {"quadrant at the left", OdDb::kOsModeQuad, left, {}, P(40, 3, 0)},
        {"nearest",
         OdDb::kOsModeNear,
         outline + V(0.2, 0.3, 0),
         {},
         closest(e, 0, 2 * kPi, outline + V(0.2, 0.3, 0))},
        {"perpendicular", OdDb::kOsModePerp, outline, from, foot(e, 0, 2 * kPi, from, outline)},
        {"tangent", OdDb::kOsModeTan, left, from, touch(e, 0, 2 * kPi, from, left)},
        {"tangent on the other side", OdDb::kOsModeTan, top, from, touch(e, 0, 2 * kPi, from, top)},
        {"crossing a line", OdDb::kOsModeIntersec, P(45.1, 4.8, 0), {}, crossing(e, 0, kPi, 45, P(45, 5, 0))},
    };
}

// An ellipse about (44, 3), its major axis 4 along x and half as wide, from the point (38, 9): the
// one the issue tells of; and an elliptical arc of it from the parameters 0.3 to 4.
std::vector<Probe> ellipses(Scene& scene) {
    const P c(44, 3, 0);
    const V u(4, 0, 0), v(0, 2, 0);
    OdDbEllipsePtr whole = OdDbEllipse::createObject();
    whole->setCenter(c);
    whole->setMajorAxis(u);
    whole->setRadiusRatio(0.5);
    scene.Add(whole);
    const P arcCentre(44, 30, 0);
    OdDbEllipsePtr arc = OdDbEllipse::createObject();
    arc->setCenter(arcCentre);
    arc->setMajorAxis(u);
    arc->setRadiusRatio(0.5);
    arc->setStartParam(0.3);
    arc->setEndParam(4.0);
    scene.Add(arc);
    scene.Line(P(45, -5, 0), P(45, 12, 0));
    scene.Line(P(41, 20, 0), P(41, 40, 0));
    scene.Line(P(46.5, -5, 3), P(46.5, 12, 3)); // above the ellipse's plane
    const Curve e = [&](double t) { return onEllipse(c, u, v, t); };
    const Curve a = [&](double t) { return onEllipse(arcCentre, u, v, t); };
    const P outline = e(2.0);
    const P arcFrom(38, 36, 0);
    std::vector<Probe> probes = issueEllipse(e);
    probes.insert(
        probes.end(),
        {
            {"crossing a line above it as seen",
             OdDb::kOsModeApint,
             P(46.6, 4.5, 0),
             {},
             crossing(e, 0, kPi, 46.5, P(46.5, 4.5, 0))},
            {"no crossing in space with a line above it", OdDb::kOsModeIntersec, P(46.6, 4.5, 0), {}, {}},
            {"no end on a whole ellipse", OdDb::kOsModeEnd, outline, {}, {}},
            {"no middle on a whole ellipse", OdDb::kOsModeMid, outline, {}, {}},
            {"arc: start", OdDb::kOsModeEnd, a(0.3) + V(0.2, 0.1, 0), {}, a(0.3)},
            {"arc: end", OdDb::kOsModeEnd, a(4.0) + V(0.1, -0.2, 0), {}, a(4.0)},
            {"arc: middle",
             OdDb::kOsModeMid,
             halfway(a, 0.3, 4.0) + V(0.1, 0.1, 0),
             {},
             halfway(a, 0.3, 4.0)},
            {"arc: centre", OdDb::kOsModeCen, a(1.0), {}, arcCentre},
            {"arc: nearest",
             OdDb::kOsModeNear,
             a(2.0) + V(0.1, 0.2, 0),
             {},
             closest(a, 0.3, 4.0, a(2.0) + V(0.1, 0.2, 0))},
            {"arc: quadrant", OdDb::kOsModeQuad, a(3.1), {}, arcCentre - u},
            {"arc: perpendicular", OdDb::kOsModePerp, a(2.5), arcFrom, foot(a, 0.3, 4.0, arcFrom, a(2.5))},
            {"arc: tangent", OdDb::kOsModeTan, a(3.0), arcFrom, touch(a, 0.3, 4.0, arcFrom, a(3.0))},
            {"arc: crossing a line",
             OdDb::kOsModeIntersec,
             P(41.1, 31.3, 0),
             {},
             crossing(a, 0.3, 4.0, 41, P(41, 31.3, 0))},
        });
    return probes;
}

// A cubic spline of one span, a spline through fit points alone (twenty units higher) and a
// long wavy one of 2,000 spans (forty units lower), too long to search whole: its points are
// found along the chords near the pointer.
std::vector<Probe> splines(Scene& scene) {
    const std::vector<P> c = {P(40, 0, 0), P(42, 8, 0), P(48, -4, 0), P(50, 4, 0)};
    OdDbSplinePtr spline = OdDbSpline::createObject();
    spline->setNurbsData(3, c, {0, 0, 0, 0, 1, 1, 1, 1});
    scene.Add(spline);
    const std::vector<P> fit = {P(40, 20, 0), P(43, 26, 0), P(47, 18, 0), P(50, 24, 0)};
    OdDbSplinePtr fitted = OdDbSpline::createObject();
    fitted->setFitPoints(fit);
    scene.Add(fitted);
    scene.Line(P(45, -5, 0), P(45, 12, 0));
    std::vector<P> waves;
    std::vector<double> knots = {0, 0, 0, 0};
    for (int i = 0; i <= 2002; ++i)
        waves.push_back(P(i * 0.05, -40 + (i % 2) * 0.8, 0));
    for (int k = 1; k < 2000; ++k)
        knots.push_back(k);
    knots.insert(knots.end(), {2000, 2000, 2000, 2000});
    OdDbSplinePtr wavy = OdDbSpline::createObject();
    wavy->setNurbsData(3, waves, knots);
    scene.Add(wavy);
    const Curve s = [&](double t) { return onBezier(c, t); };
    const Curve f = fitCurve(fit, V(), V());
    const Curve w = [wavy](double t) { return wavy->evaluate(t); };
    const P wavyRest = w(1000.3), wavyFrom = w(1000.3) + V(0.3, 2, 0);
    const P from(44, 9, 0), fitFrom(44, 30, 0);
    const P rest = s(0.3), fitRest = f(0.6);
    return {
        {"start", OdDb::kOsModeEnd, s(0) + V(0.2, 0.2, 0), {}, c[0]},
        {"end", OdDb::kOsModeEnd, s(1) + V(-0.2, 0.1, 0), {}, c[3]},
        {"middle", OdDb::kOsModeMid, halfway(s, 0, 1) + V(0.1, 0.2, 0), {}, halfway(s, 0, 1)},
        {"nearest", OdDb::kOsModeNear, rest + V(0.1, 0.3, 0), {}, closest(s, 0, 1, rest + V(0.1, 0.3, 0))},
        {"perpendicular", OdDb::kOsModePerp, rest, from, foot(s, 0, 1, from, rest)},
        {"tangent", OdDb::kOsModeTan, rest, from, touch(s, 0, 1, from, rest)},
        {"crossing a line", OdDb::kOsModeIntersec, P(45.2, 2.3, 0), {}, crossing(s, 0, 1, 45, P(45, 2, 0))},
        {"fit points: perpendicular", OdDb::kOsModePerp, fitRest, fitFrom, foot(f, 0, 3, fitFrom, fitRest)},
        {"fit points: tangent", OdDb::kOsModeTan, fitRest, fitFrom, touch(f, 0, 3, fitFrom, fitRest)},
        {"fit points: nearest",
         OdDb::kOsModeNear,
         f(1.4) + V(0.2, 0.2, 0),
         {},
         closest(f, 0, 3, f(1.4) + V(0.2, 0.2, 0))},
        {"fit points: end", OdDb::kOsModeEnd, fit[3] + V(0.2, 0.2, 0), {}, fit[3]},
        {"long: perpendicular", OdDb::kOsModePerp, wavyRest, wavyFrom,
         foot(w, 998, 1003, wavyFrom, wavyRest)},
        {"long: nearest",
         OdDb::kOsModeNear,
         wavyRest + V(0, 0.1, 0),
         {},
         closest(w, 999, 1002, wavyRest + V(0, 0.1, 0))},
        {"long: tangent", OdDb::kOsModeTan, wavyRest, wavyFrom + V(0, 3, 0),
         touch(w, 985, 1015, wavyFrom + V(0, 3, 0), wavyRest)},
    };
}

// A block of a line and an ellipse about its origin, inserted turned and scaled (an INSERT), or
// stretched along one axis (an MINSERT of one copy).
std::vector<Probe> insertedEllipse(Scene& scene, bool stretched) {
    const OdDbObjectId block = scene.Block("E");
    scene.Line(P(0, 0, 0), P(0, 3, 0), block);
    OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
    ellipse->setCenter(P(0, 0, 0));
    ellipse->setMajorAxis(V(4, 0, 0));
    ellipse->setRadiusRatio(0.5);
    scene.Add(ellipse, block);
    const P at(44, 3, 0);
    const double turn = 30 * kPi / 180;
    OdDbBlockReferencePtr insert = stretched ? OdDbBlockReferencePtr(OdDbMInsertBlock::createObject())
                                             : OdDbBlockReference::createObject();
    insert->setBlockTableRecord(block);
    insert->setPosition(at);
    insert->setRotation(turn);
    insert->setXScale(stretched ? 1 : 2);
    insert->setYScale(stretched ? 3 : 2);
    insert->setZScale(stretched ? 1 : 2);
    scene.Add(insert);
    const OdGeMatrix3d place = OdGeMatrix3d::translation(at.asVector()) *
                               OdGeMatrix3d::rotation(turn, OdGeVector3d::kZAxis) *
                               OdGeMatrix3d::scaling(stretched ? V(1, 3, 1) : V(2, 2, 2));
    const V u = place * V(4, 0, 0), v = place * V(0, 2, 0);
    const Curve e = [&](double t) { return onEllipse(at, u, v, t); };
    // The axes as placed: where the distance from the centre is greatest and least.
    const std::vector<double> axes =
        zeros([&](double t) { return (e(t) - at).dotProduct(slope(e, t)); }, 0, 2 * kPi);
    const P outline = e(2.2), from(30, 12, 0);
    const P axisEnd = nearestTo(e, axes, e(0.2));
    return {
        {"insertion point", OdDb::kOsModeIns, at + V(0.3, 0.2, 0), {}, at},
        {"end of the nested line",
         OdDb::kOsModeEnd,
         place * P(0, 3, 0) + V(0.2, 0.1, 0),
         {},
         place * P(0, 3, 0)},
        {"centre of the nested ellipse", OdDb::kOsModeCen, outline, {}, at},
        {"quadrant of the nested ellipse", OdDb::kOsModeQuad, axisEnd + V(0.2, -0.1, 0), {}, axisEnd},
        {"perpendicular to the nested ellipse", OdDb::kOsModePerp, outline, from,
         foot(e, 0, 2 * kPi, from, outline)},
        {"tangent to the nested ellipse", OdDb::kOsModeTan, outline, from,
         touch(e, 0, 2 * kPi, from, outline)},
        {"nearest on the nested ellipse",
         OdDb::kOsModeNear,
         outline + V(0.2, 0.2, 0),
         {},
         closest(e, 0, 2 * kPi, outline + V(0.2, 0.2, 0))},
    };
}

// A polyline of a line, a half circle bulging to the right and a line back: a perpendicular from
// inside the half circle, the pointer on the arc near its top, has its foot on the arc low down,
// farther from the pointer than the foot on the top line, on which the pointer does not rest.
std::vector<Probe> bulgedPolyline(Scene& scene) {
    OdDbPolylinePtr p = OdDbPolyline::createObject();
    p->addVertexAt(0, OdGePoint2d(40, 0));
    p->addVertexAt(1, OdGePoint2d(50, 0), 1.0);
    p->addVertexAt(2, OdGePoint2d(50, 10));
    p->addVertexAt(3, OdGePoint2d(40, 10));
    scene.Add(p);
    scene.Line(P(53, -2, 0), P(53, 12, 0));
    const P centre(50, 5, 0),
        onArc = centre + V(5 * std::cos(70 * kPi / 180), 5 * std::sin(70 * kPi / 180), 0);
    const P outside(60, 12, 0);
    const V toOutside = outside - centre;
    const double spread = std::acos(5 / toOutside.length()), at = std::atan2(toOutside.y, toOutside.x);
    return {
        {"end", OdDb::kOsModeEnd, P(50.2, 10.2, 0), {}, P(50, 10, 0)},
        {"middle of a line", OdDb::kOsModeMid, P(45.2, 0.2, 0), {}, P(45, 0, 0)},
        {"middle of the arc", OdDb::kOsModeMid, P(55.2, 5.2, 0), {}, P(55, 5, 0)},
        {"centre of the arc", OdDb::kOsModeCen, onArc, {}, centre},
        {"quadrant of the arc", OdDb::kOsModeQuad, P(54.8, 5.3, 0), {}, P(55, 5, 0)},
        {"nearest", OdDb::kOsModeNear, P(43, 0.4, 0), {}, P(43, 0, 0)},
        {"crossing a line", OdDb::kOsModeIntersec, P(53.1, 9.1, 0), {}, P(53, 5 + std::sqrt(16.0), 0)},
        {"perpendicular on the arc under the pointer", OdDb::kOsModePerp, onArc, P(46, 8, 0), P(54, 2, 0)},
        {"perpendicular on a line", OdDb::kOsModePerp, P(47, 0.3, 0), P(44, 6, 0), P(44, 0, 0)},
        {"tangent to the arc", OdDb::kOsModeTan, onArc, outside,
         centre + V(5 * std::cos(at - spread), 5 * std::sin(at - spread), 0)},
    };
}

// A block of what `fill` puts in it, inserted at `at` twice as wide as the block (X scale 2, Y scale
// 1) and turned by `turn` after that: the placement from the block's coordinates to the world.
OdGeMatrix3d stretchedInsert(Scene& scene, const char* name, const P& at, double turn,
                             const std::function<void(const OdDbObjectId& block)>& fill) {
    const OdDbObjectId block = scene.Block(name);
    fill(block);
    OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
    insert->setBlockTableRecord(block);
    insert->setPosition(at);
    insert->setRotation(turn);
    insert->setXScale(2);
    scene.Add(insert);
    return OdGeMatrix3d::translation(at.asVector()) * OdGeMatrix3d::rotation(turn, OdGeVector3d::kZAxis) *
           OdGeMatrix3d::scaling(V(2, 1, 1));
}

// The ends of the axes of a curve about the centre: where the distance from it is greatest and least.
std::vector<double> axisParams(const Curve& c, const P& centre, double a, double b) {
    return zeros([&](double t) { return (c(t) - centre).dotProduct(slope(c, t)); }, a, b);
}

// A circle of radius 2 in a block inserted stretched at (44, 3), which makes it the ellipse the
// issue's ellipse is (its major axis 4, half as wide), and the same circle through a block turned
// a twelfth of a turn inside another stretched at (44, 30): an ellipse whose axes the stretch
// turns away from the circle's.
std::vector<Probe> stretchedCircles(Scene& scene) {
    OdDbObjectId circleBlock;
    const OdGeMatrix3d place = stretchedInsert(scene, "C", P(44, 3, 0), 0, [&](const OdDbObjectId& block) {
        circleBlock = block;
        OdDbCirclePtr circle = OdDbCircle::createObject();
        circle->setRadius(2);
        scene.Add(circle, block);
    });
    const double twelfth = kPi / 6;
    const OdGeMatrix3d turned = stretchedInsert(scene, "T", P(44, 30, 0), 0,
                                                [&](const OdDbObjectId& block) {
                                                    OdDbBlockReferencePtr inner =
                                                        OdDbBlockReference::createObject();
                                                    inner->setBlockTableRecord(circleBlock);
                                                    inner->setRotation(twelfth);
                                                    scene.Add(inner, block);
                                                }) *
                                OdGeMatrix3d::rotation(twelfth, OdGeVector3d::kZAxis);
    scene.Line(P(45, -5, 0), P(45, 12, 0));
    const Curve e = [&](double t) { return place * P(2 * std::cos(t), 2 * std::sin(t), 0); };
    const Curve f = [&](double t) { return turned * P(2 * std::cos(t), 2 * std::sin(t), 0); };
    const P outline = e(2.0);
    const P d(44, 30, 0), fromTurned(36, 38, 0), rest = f(2.2);
    const P axisEnd = nearestTo(f, axisParams(f, d, 0, 2 * kPi), f(0.3));
    std::vector<Probe> probes = issueEllipse(e);
    probes.insert(
        probes.end(),
        {
            {"no end on a whole circle", OdDb::kOsModeEnd, outline, {}, {}},
            {"no middle on a whole circle", OdDb::kOsModeMid, outline, {}, {}},
            {"turned: centre", OdDb::kOsModeCen, rest, {}, d},
            {"turned: quadrant", OdDb::kOsModeQuad, axisEnd + V(0.1, -0.2, 0), {}, axisEnd},
            {"turned: perpendicular", OdDb::kOsModePerp, rest, fromTurned,
             foot(f, 0, 2 * kPi, fromTurned, rest)},
            {"turned: tangent", OdDb::kOsModeTan, rest, fromTurned, touch(f, 0, 2 * kPi, fromTurned, rest)},
            {"turned: nearest",
             OdDb::kOsModeNear,
             rest + V(-0.2, 0.1, 0),
             {},
             closest(f, 0, 2 * kPi, rest + V(-0.2, 0.1, 0))},
        });
    return probes;
}

// An arc of radius 4 from 30 to 200 degrees in a block inserted stretched at (44, 3).
std::vector<Probe> stretchedArc(Scene& scene) {
    const OdGeMatrix3d place = stretchedInsert(scene, "A", P(44, 3, 0), 0, [&](const OdDbObjectId& block) {
        OdDbArcPtr arc = OdDbArc::createObject();
        arc->setRadius(4);
        arc->setStartAngle(30 * kPi / 180);
        arc->setEndAngle(200 * kPi / 180);
        scene.Add(arc, block);
    });
    scene.Line(P(42, -2, 0), P(42, 12, 0));
    const double a = 30 * kPi / 180, b = 200 * kPi / 180;
    const Curve e = [&](double t) { return place * P(4 * std::cos(t), 4 * std::sin(t), 0); };
    const P from(38, 12, 0), rest = e(2.4);
    return {
        {"start", OdDb::kOsModeEnd, e(a) + V(0.2, 0, 0), {}, e(a)},
        {"end", OdDb::kOsModeEnd, e(b) + V(0, 0.2, 0), {}, e(b)},
        {"middle", OdDb::kOsModeMid, halfway(e, a, b) + V(0, 0.2, 0), {}, halfway(e, a, b)},
        {"centre", OdDb::kOsModeCen, rest, {}, P(44, 3, 0)},
        {"quadrant at the top", OdDb::kOsModeQuad, e(1.6), {}, P(44, 7, 0)},
        {"quadrant at the left", OdDb::kOsModeQuad, e(3.1), {}, P(36, 3, 0)},
        {"nearest", OdDb::kOsModeNear, rest + V(-0.2, 0.2, 0), {}, closest(e, a, b, rest + V(-0.2, 0.2, 0))},
        {"perpendicular", OdDb::kOsModePerp, rest, from, foot(e, a, b, from, rest)},
        {"tangent", OdDb::kOsModeTan, e(3.0), from, touch(e, a, b, from, e(3.0))},
        {"crossing a line", OdDb::kOsModeIntersec, P(42.1, 6.8, 0), {}, crossing(e, a, b, 42, P(42, 7, 0))},
    };
}

// The polyline of bulgedPolyline, half as wide, in a block inserted stretched at (40, 0): its half
// circle becomes half an ellipse about (50, 5), 10 wide and 5 high. `make` puts a polyline through
// the points with the bulges into the block.
typedef std::function<void(Scene&, const OdDbObjectId& block, const std::vector<P>& points,
                           const std::vector<double>& bulges)>
    PolylineMaker;
std::vector<Probe> stretchedPolyline(Scene& scene, const PolylineMaker& make) {
    const OdGeMatrix3d place = stretchedInsert(scene, "P", P(40, 0, 0), 0, [&](const OdDbObjectId& block) {
        make(scene, block, {P(0, 0, 0), P(5, 0, 0), P(5, 10, 0), P(0, 10, 0)}, {0, 1, 0, 0});
    });
    scene.Line(P(58, -2, 0), P(58, 12, 0));
    const Curve e = [&](double t) { return place * P(5 + 5 * std::cos(t), 5 + 5 * std::sin(t), 0); };
    const double a = -kPi / 2, b = kPi / 2, seventy = 70 * kPi / 180;
    const P inside(46, 8, 0), outside(70, 12, 0);
    return {
        {"end", OdDb::kOsModeEnd, P(50.2, 10.2, 0), {}, P(50, 10, 0)},
        {"middle of a line", OdDb::kOsModeMid, P(45.2, 0.2, 0), {}, P(45, 0, 0)},
        {"middle of the arc", OdDb::kOsModeMid, P(60.2, 5.2, 0), {}, P(60, 5, 0)},
        {"centre of the arc", OdDb::kOsModeCen, e(seventy), {}, P(50, 5, 0)},
        {"quadrant of the arc", OdDb::kOsModeQuad, e(0.15), {}, P(60, 5, 0)},
        {"nearest on the arc",
         OdDb::kOsModeNear,
         e(0.9) + V(0.2, 0.2, 0),
         {},
         closest(e, a, b, e(0.9) + V(0.2, 0.2, 0))},
        {"crossing a line", OdDb::kOsModeIntersec, P(58.1, 8.1, 0), {}, crossing(e, 0, b, 58, P(58, 8, 0))},
        {"perpendicular on the arc under the pointer", OdDb::kOsModePerp, e(seventy), inside,
         foot(e, a, b, inside, e(seventy))},
        {"tangent to the arc", OdDb::kOsModeTan, e(seventy), outside, touch(e, a, b, outside, e(seventy))},
    };
}

void addLightweightPolyline(Scene& scene, const OdDbObjectId& block, const std::vector<P>& points,
                            const std::vector<double>& bulges) {
    OdDbPolylinePtr p = OdDbPolyline::createObject();
    for (unsigned i = 0; i < points.size(); ++i)
        p->addVertexAt(i, OdGePoint2d(points[i].x, points[i].y), bulges[i]);
    scene.Add(p, block);
}

void addOldPolyline(Scene& scene, const OdDbObjectId& block, const std::vector<P>& points,
                    const std::vector<double>& bulges) {
    OdDb2dPolylinePtr p = OdDb2dPolyline::createObject();
    for (unsigned i = 0; i < points.size(); ++i) {
        OdDb2dVertexPtr vertex = OdDb2dVertex::createObject();
        vertex->setPosition(points[i]);
        vertex->setBulge(bulges[i]);
        p->appendVertex(vertex);
    }
    scene.Add(p, block);
}

// Records the arcs an entity draws itself (not those of the blocks it draws through), each as a
// curve over its sweep.
class ArcRecorder : public OdGiGeometrySink {
public:
    struct Arc {
        Curve at;
        double sweep;
        P centre;
    };
    std::vector<Arc> arcs;
    void polyline(const OdGePoint3d*, OdUInt32, const Traits&) override {}
    void arc(const OdGePoint3d& centre, double radius, const OdGeVector3d& normal, const OdGeVector3d& start,
             double sweep, const Traits&) override {
        const V up = sweep < 0 ? -normal.normal() : normal.normal(), x = start.normal(),
                y = up.crossProduct(x);
        arcs.push_back({[=](double t) { return centre + (x * std::cos(t) + y * std::sin(t)) * radius; },
                        std::fabs(sweep), centre});
    }
    void text(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, double, double, double,
              const OdString&, const Traits&) override {}
    void fill(const OdGePoint3d*, const OdUInt32*, OdUInt32, const Traits&) override {}
    bool reference(OdDbStub*, const OdGeExtents3d&, OdUInt64, const OdGeMatrix3d&, const Traits&) override {
        return true;
    }
    void Record(const OdDbEntity* entity) {
        OdGiSinkWorldDraw draw(this);
        draw.drawAll(entity);
    }
};

// The kind's sample moved into a block inserted stretched at the origin: each arc an entity draws
// there is an ellipse, whose centre and nearest point are tried with the pointer halfway along it.
std::function<std::vector<Probe>(Scene&)> arcsStretched(std::function<std::vector<Probe>(Scene&)> sample) {
    return [sample](Scene& scene) {
        sample(scene);
        std::vector<OdDbEntityPtr> entities;
        OdDbBlockTableRecordPtr model =
            OdDbBlockTableRecord::cast(scene.db->getModelSpaceId().safeOpenObject());
        for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step())
            entities.push_back(OdDbEntity::cast(it->objectId().safeOpenObject(OdDb::kForWrite)));
        std::vector<Probe> probes;
        const OdGeMatrix3d place = stretchedInsert(scene, "S", P(0, 0, 0), 0, [&](const OdDbObjectId& block) {
            OdDbBlockTableRecordPtr into = OdDbBlockTableRecord::cast(block.safeOpenObject(OdDb::kForWrite));
            for (const OdDbEntityPtr& entity : entities) {
                OdDbEntityPtr copy = OdDbEntity::cast(entity->clone());
                into->appendOdDbEntity(copy);
                entity->erase();
            }
        });
        OdDbBlockTableRecordPtr block =
            OdDbBlockTableRecord::cast(OdDbSymbolTable::cast(scene.db->getBlockTableId().safeOpenObject())
                                           ->getAt(OdString("S"))
                                           .safeOpenObject());
        for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
            ArcRecorder recorder;
            recorder.Record(it->entity().get());
            for (const ArcRecorder::Arc& arc : recorder.arcs) {
                const Curve e = [&place, at = arc.at](double t) { return place * at(t); };
                const P middle = e(arc.sweep / 2), beside = middle + V(0.1, 0.15, 0);
                probes.push_back({"centre of a drawn arc", OdDb::kOsModeCen, middle, {}, place * arc.centre});
                probes.push_back({"nearest on a drawn arc",
                                  OdDb::kOsModeNear,
                                  beside,
                                  {},
                                  closest(e, 0, arc.sweep, beside)});
            }
        }
        EXPECT_FALSE(probes.empty()) << "the stretched sample draws no arcs";
        return probes;
    };
}

// A hatch of lines 45 degrees steep a unit apart inside the outline of the polyline path (or the
// edge path) given as its groups.
std::string hatchGroups(const std::string& path) {
    return "0\nHATCH\n8\n0\n100\nAcDbEntity\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n"
           "2\nANSI31\n70\n0\n71\n0\n91\n1\n" +
           path +
           "97\n0\n75\n0\n76\n1\n52\n0\n41\n1\n77\n0\n78\n1\n53\n45\n43\n0\n44\n0\n45\n-0.7071067811865476\n"
           "46\n0.7071067811865476\n79\n0\n98\n0\n";
}
// A polyline path through the points, each with the bulge of the edge it begins.
std::string polylinePath(const std::vector<std::pair<P, double>>& vertices) {
    std::string path = "92\n2\n72\n1\n73\n1\n93\n" + std::to_string(vertices.size()) + "\n";
    for (const auto& v : vertices)
        path += "10\n" + std::to_string(v.first.x) + "\n20\n" + std::to_string(v.first.y) + "\n42\n" +
                std::to_string(v.second) + "\n";
    return path;
}

// Hatches snap on their boundary, never on their pattern lines, once OSOPTIONS asks for them: a
// hatch of a polyline path from (40, 0) to (48, 6) whose right side is a half circle about (48, 3),
// one of an edge path of a line and half an ellipse about (64, 0), 8 wide and 2 high, and one of a
// line and a cubic spline from (80, 0) to (90, 0).
std::vector<Probe> hatches(Scene& scene) {
    const std::vector<P> c = {P(80, 0, 0), P(82, 6, 0), P(88, 6, 0), P(90, 0, 0)};
    scene.Read(entitiesSection(
        hatchGroups(polylinePath({{P(40, 0, 0), 0}, {P(48, 0, 0), 1}, {P(48, 6, 0), 0}, {P(40, 6, 0), 0}})) +
        hatchGroups("92\n1\n93\n2\n72\n1\n10\n60\n20\n0\n11\n68\n21\n0\n"
                    "72\n3\n10\n64\n20\n0\n11\n4\n21\n0\n40\n0.5\n50\n0\n51\n180\n73\n1\n") +
        hatchGroups("92\n1\n93\n2\n72\n4\n94\n3\n73\n0\n74\n0\n95\n8\n96\n4\n40\n0\n40\n0\n40\n0\n40\n0\n"
                    "40\n1\n40\n1\n40\n1\n40\n1\n10\n80\n20\n0\n10\n82\n20\n6\n10\n88\n20\n6\n10\n90\n20\n0\n"
                    "72\n1\n10\n90\n20\n0\n11\n80\n21\n0\n")));
    const P centre(48, 3, 0), onArc = centre + V(3 * std::cos(kPi / 6), 3 * std::sin(kPi / 6), 0);
    const Curve e = [](double t) { return P(64 + 4 * std::cos(t), 2 * std::sin(t), 0); };
    const Curve s = [&](double t) { return onBezier(c, t); };
    const P from(58, 5, 0), splineFrom(85, 9, 0);
    std::vector<Probe> probes = {
        {"a corner", OdDb::kOsModeEnd, P(40.2, 5.9, 0), {}, P(40, 6, 0)},
        {"the corner along an edge", OdDb::kOsModeEnd, P(47.5, 0.1, 0), {}, P(48, 0, 0)},
        {"the middle of an edge", OdDb::kOsModeMid, P(44.1, 0.2, 0), {}, P(44, 0, 0)},
        {"nearest on an edge", OdDb::kOsModeNear, P(43.3, 0.2, 0), {}, P(43.3, 0, 0)},
        {"no crossing along an edge", OdDb::kOsModeIntersec, P(44.3, 0.1, 0), {}, {}},
        {"centre of the half circle", OdDb::kOsModeCen, onArc, {}, centre},
        {"quadrant of the half circle", OdDb::kOsModeQuad, P(50.9, 3.3, 0), {}, P(51, 3, 0)},
        {"ellipse: centre", OdDb::kOsModeCen, e(2.0), {}, P(64, 0, 0)},
        {"ellipse: quadrant", OdDb::kOsModeQuad, e(1.5), {}, P(64, 2, 0)},
        {"ellipse: nearest",
         OdDb::kOsModeNear,
         e(1.0) + V(0.1, 0.2, 0),
         {},
         closest(e, 0, kPi, e(1.0) + V(0.1, 0.2, 0))},
        {"ellipse: perpendicular", OdDb::kOsModePerp, e(2.3), from, foot(e, 0, kPi, from, e(2.3))},
        {"ellipse: tangent", OdDb::kOsModeTan, e(2.8), from, touch(e, 0, kPi, from, e(2.8))},
        {"ellipse: its end", OdDb::kOsModeEnd, e(0.12), {}, P(68, 0, 0)},
        {"spline: nearest",
         OdDb::kOsModeNear,
         s(0.3) + V(0.1, 0.2, 0),
         {},
         closest(s, 0, 1, s(0.3) + V(0.1, 0.2, 0))},
        {"spline: perpendicular", OdDb::kOsModePerp, s(0.6), splineFrom, foot(s, 0, 1, splineFrom, s(0.6))},
        {"spline: its end", OdDb::kOsModeEnd, P(89.8, 0.2, 0), {}, P(90, 0, 0)},
    };
    for (Probe& probe : probes)
        probe.hatches = true;
    // As OSOPTIONS is by default, hatches give no points.
    probes.push_back({"no corner unless asked for", OdDb::kOsModeEnd, P(40.2, 5.9, 0), {}, {}});
    return probes;
}

// The polyline hatch of `hatches`, half as wide, in a block inserted stretched at (40, 0): its half
// circle is half an ellipse about (48, 3), 6 wide and 3 high.
std::vector<Probe> stretchedHatch(Scene& scene) {
    scene.Read(
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nH\n70\n0\n10\n0\n20\n0\n30\n0\n" +
        hatchGroups(polylinePath({{P(0, 0, 0), 0}, {P(4, 0, 0), 1}, {P(4, 6, 0), 0}, {P(0, 6, 0), 0}})) +
        "0\nENDBLK\n8\n0\n0\nENDSEC\n" +
        entitiesSection("0\nINSERT\n8\n0\n2\nH\n10\n40\n20\n0\n30\n0\n41\n2\n42\n1\n43\n1\n"));
    const Curve e = [](double t) { return P(48 + 6 * std::cos(t), 3 + 3 * std::sin(t), 0); };
    std::vector<Probe> probes = {
        {"a corner", OdDb::kOsModeEnd, P(40.2, 5.9, 0), {}, P(40, 6, 0)},
        {"centre of the half ellipse", OdDb::kOsModeCen, e(0.6), {}, P(48, 3, 0)},
        {"quadrant of the half ellipse", OdDb::kOsModeQuad, e(0.1), {}, P(54, 3, 0)},
        {"nearest on the half ellipse",
         OdDb::kOsModeNear,
         e(0.8) + V(0.2, 0.1, 0),
         {},
         closest(e, -kPi / 2, kPi / 2, e(0.8) + V(0.2, 0.1, 0))},
    };
    for (Probe& probe : probes)
        probe.hatches = true;
    return probes;
}

// The row of a kind that draws arcs of its own but has no curve of its own: its sample, and the
// sample stretched with the arcs it draws tried as ellipses.
Row drawsArcs(const char* kind, const std::function<std::vector<Probe>(Scene&)>& sample) {
    return {kind, nullptr, sample, arcsStretched(sample)};
}

// A definition point of a dimension read from a file, for the node snap.
std::string dimensionGroups(const char* kind, int type, const std::string& points) {
    return std::string("0\n") + kind + "\n8\n0\n100\nAcDbEntity\n100\nAcDbDimension\n70\n" +
           std::to_string(type) + "\n" + points;
}

std::string pointsGroups(const std::vector<std::pair<int, P>>& points) {
    std::string text;
    for (const auto& p : points)
        text += std::to_string(p.first) + "\n" + std::to_string(p.second.x) + "\n" +
                std::to_string(p.first + 10) + "\n" + std::to_string(p.second.y) + "\n" +
                std::to_string(p.first + 20) + "\n" + std::to_string(p.second.z) + "\n";
    return text;
}

// A kind read from a file whose line work snaps: a corner, the middle of an edge and a point on it.
std::function<std::vector<Probe>(Scene&)> lineWork(const std::string& entities, const P& corner,
                                                   const P& edgeA, const P& edgeB) {
    return [=](Scene& scene) -> std::vector<Probe> {
        scene.Read(entitiesSection(entities));
        const P middle = edgeA + (edgeB - edgeA) * 0.5, near = edgeA + (edgeB - edgeA) * 0.3 + V(0.1, 0.3, 0);
        return {
            {"corner", OdDb::kOsModeEnd, corner + V(0.2, 0.2, 0), {}, corner},
            {"middle of an edge", OdDb::kOsModeMid, middle + V(0.1, 0.2, 0), {}, middle},
            {"nearest on an edge", OdDb::kOsModeNear, near, {}, footOnLine(edgeA, edgeB, near)},
        };
    };
}

// The groups of a kind given by four corners (groups 10 to 13), from (40, 0) to (48, 6).
std::string fourCorners(const char* kind, const char* marker, bool crosswise) {
    const P third = crosswise ? P(40, 6, 0) : P(48, 6, 0), fourth = crosswise ? P(48, 6, 0) : P(40, 6, 0);
    return std::string("0\n") + kind + "\n8\n0\n100\nAcDbEntity\n100\n" + marker + "\n" +
           pointsGroups({{10, P(40, 0, 0)}, {11, P(48, 0, 0)}, {12, third}, {13, fourth}});
}

// A dimension made by `set`, whose definition point `at` the node snap finds with the pointer near it.
template <class Kind, class Set>
std::function<std::vector<Probe>(Scene&)> dimension(Set set, const P& at = P(48, 0, 0)) {
    return [set, at](Scene& scene) -> std::vector<Probe> {
        auto made = Kind::createObject();
        set(*made);
        scene.Add(made);
        return {{"definition point", OdDb::kOsModeNode, at + V(0.2, 0.1, 0), {}, at}};
    };
}

const Row kRows[] = {
    {"OdDbLine", nullptr,
     [](Scene& scene) -> std::vector<Probe> {
         scene.Line(P(40, 0, 0), P(50, 4, 0));
         scene.Line(P(44, -2, 0), P(44, 8, 0));
         return {
             {"end", OdDb::kOsModeEnd, P(50.3, 4.2, 0), {}, P(50, 4, 0)},
             {"middle", OdDb::kOsModeMid, P(45.2, 2.1, 0), {}, P(45, 2, 0)},
             {"nearest",
              OdDb::kOsModeNear,
              P(42, 1.2, 0),
              {},
              footOnLine(P(40, 0, 0), P(50, 4, 0), P(42, 1.2, 0))},
             {"perpendicular", OdDb::kOsModePerp, P(48, 3.2, 0), P(40, 8, 0),
              footOnLine(P(40, 0, 0), P(50, 4, 0), P(40, 8, 0))},
             {"crossing", OdDb::kOsModeIntersec, P(44.2, 1.7, 0), {}, P(44, 1.6, 0)},
         };
     }},
    {"OdDbArc", nullptr,
     [](Scene& scene) -> std::vector<Probe> {
         OdDbArcPtr arc = OdDbArc::createObject();
         arc->setCenter(P(44, 3, 0));
         arc->setRadius(4);
         arc->setStartAngle(30 * kPi / 180);
         arc->setEndAngle(200 * kPi / 180);
         scene.Add(arc);
         scene.Line(P(44, -2, 0), P(44, 12, 0));
         const P c(44, 3, 0), from(38, 9, 0);
         auto at = [&](double degrees) {
             return c + V(4 * std::cos(degrees * kPi / 180), 4 * std::sin(degrees * kPi / 180), 0);
         };
         const double spread = std::acos(4 / from.distanceTo(c)) * 180 / kPi;
         return {
             {"start", OdDb::kOsModeEnd, at(30) + V(0.2, 0, 0), {}, at(30)},
             {"middle", OdDb::kOsModeMid, at(115) + V(0, 0.2, 0), {}, at(115)},
             {"centre", OdDb::kOsModeCen, at(150), {}, c},
             {"quadrant", OdDb::kOsModeQuad, at(92), {}, at(90)},
             {"nearest", OdDb::kOsModeNear, c + (at(60) - c) * 1.05, {}, at(60)},
             {"perpendicular", OdDb::kOsModePerp, at(150), from, at(135)},
             {"tangent", OdDb::kOsModeTan, at(190), from, at(135 + spread)},
             {"crossing", OdDb::kOsModeIntersec, P(44.1, 6.8, 0), {}, at(90)},
         };
     },
     stretchedArc},
    {"OdDbCircle", nullptr,
     [](Scene& scene) -> std::vector<Probe> {
         OdDbCirclePtr circle = OdDbCircle::createObject();
         circle->setCenter(P(44, 3, 0));
         circle->setRadius(2);
         scene.Add(circle);
         scene.Line(P(45, -2, 0), P(45, 8, 0));
         const P c(44, 3, 0), from(38, 9, 0);
         auto at = [&](double degrees) {
             return c + V(2 * std::cos(degrees * kPi / 180), 2 * std::sin(degrees * kPi / 180), 0);
         };
         const double spread = std::acos(2 / from.distanceTo(c)) * 180 / kPi;
         return {
             {"centre", OdDb::kOsModeCen, at(300), {}, c},
             {"quadrant", OdDb::kOsModeQuad, at(184), {}, at(180)},
             {"nearest", OdDb::kOsModeNear, c + (at(20) - c) * 1.1, {}, at(20)},
             {"perpendicular", OdDb::kOsModePerp, at(100), from, at(135)},
             {"tangent", OdDb::kOsModeTan, at(230), from, at(135 + spread)},
             {"crossing", OdDb::kOsModeIntersec, P(45.1, 4.6, 0), {}, at(60)},
         };
     },
     stretchedCircles},
    {"OdDbEllipse", nullptr, ellipses},
    {"OdDbSpline", nullptr, splines},
    {"OdDbPolyline", nullptr, bulgedPolyline,
     [](Scene& scene) { return stretchedPolyline(scene, addLightweightPolyline); }},
    {"OdDb2dPolyline", nullptr,
     [](Scene& scene) -> std::vector<Probe> {
         OdDb2dPolylinePtr p = OdDb2dPolyline::createObject();
         for (const P& v : {P(40, 0, 0), P(45, 5, 0), P(50, 0, 0)}) {
             OdDb2dVertexPtr vertex = OdDb2dVertex::createObject();
             vertex->setPosition(v);
             p->appendVertex(vertex);
         }
         scene.Add(p);
         return {
             {"vertex", OdDb::kOsModeEnd, P(45.1, 4.8, 0), {}, P(45, 5, 0)},
             {"middle", OdDb::kOsModeMid, P(47.6, 2.3, 0), {}, P(47.5, 2.5, 0)},
             {"nearest", OdDb::kOsModeNear, P(43, 3.4, 0), {}, P(43.2, 3.2, 0)},
             {"perpendicular", OdDb::kOsModePerp, P(42, 2.2, 0), P(40, 4, 0), P(42, 2, 0)},
         };
     },
     [](Scene& scene) { return stretchedPolyline(scene, addOldPolyline); }},
    {"OdDb3dPolyline", nullptr,
     [](Scene& scene) -> std::vector<Probe> {
         OdDb3dPolylinePtr p = OdDb3dPolyline::createObject();
         for (const P& v : {P(40, 0, 0), P(45, 5, 2), P(50, 0, 0)}) {
             OdDb3dPolylineVertexPtr vertex = OdDb3dPolylineVertex::createObject();
             vertex->setPosition(v);
             p->appendVertex(vertex);
         }
         scene.Add(p);
         return {
             {"vertex", OdDb::kOsModeEnd, P(45.1, 4.8, 0), {}, P(45, 5, 2)},
             {"middle", OdDb::kOsModeMid, P(47.6, 2.3, 0), {}, P(47.5, 2.5, 1)},
         };
     }},
    {"OdDbRay", nullptr,
     [](Scene& scene) -> std::vector<Probe> {
         OdDbRayPtr ray = OdDbRay::createObject();
         ray->setBasePoint(P(40, 0, 0));
         ray->setUnitDir(V(1, 1, 0).normal());
         scene.Add(ray);
         scene.Line(P(44, -2, 0), P(44, 8, 0));
         return {
             {"start", OdDb::kOsModeEnd, P(40.2, 0.1, 0), {}, P(40, 0, 0)},
             {"nearest", OdDb::kOsModeNear, P(46, 6.4, 0), {}, P(46.2, 6.2, 0)},
             {"perpendicular", OdDb::kOsModePerp, P(47, 7.1, 0), P(40, 10, 0), P(45, 5, 0)},
             {"crossing", OdDb::kOsModeIntersec, P(44.2, 4.1, 0), {}, P(44, 4, 0)},
         };
     }},
    {"OdDbXline", nullptr,
     [](Scene& scene) -> std::vector<Probe> {
         OdDbXlinePtr line = OdDbXline::createObject();
         line->setBasePoint(P(40, 0, 0));
         line->setUnitDir(V(1, 1, 0).normal());
         scene.Add(line);
         scene.Line(P(38, -8, 0), P(38, 8, 0));
         return {
             {"nearest",
              OdDb::kOsModeNear,
              P(36, -3.6, 0),
              {},
              footOnLine(P(40, 0, 0), P(41, 1, 0), P(36, -3.6, 0))},
             {"perpendicular", OdDb::kOsModePerp, P(47, 7.1, 0), P(40, 10, 0), P(45, 5, 0)},
             {"root as its middle", OdDb::kOsModeMid, P(40.2, 0.1, 0), {}, P(40, 0, 0)},
             {"crossing", OdDb::kOsModeIntersec, P(38.1, -1.8, 0), {}, P(38, -2, 0)},
         };
     }},
    {"OdDbText", nullptr,
     [](Scene& scene) -> std::vector<Probe> {
         OdDbTextPtr text = OdDbText::createObject();
         text->setPosition(P(44, 3, 0));
         text->setHeight(1);
         text->setTextString(OdString("Snap"));
         scene.Add(text);
         return {{"insertion", OdDb::kOsModeIns, P(44.3, 3.4, 0), {}, P(44, 3, 0)}};
     }},
    {"OdDbAttributeDefinition", nullptr,
     [](Scene& scene) -> std::vector<Probe> {
         OdDbAttributeDefinitionPtr text = OdDbAttributeDefinition::createObject();
         text->setPosition(P(44, 3, 0));
         text->setHeight(1);
         text->setTag(OdString("TAG"));
         scene.Add(text);
         return {{"insertion", OdDb::kOsModeIns, P(44.3, 3.4, 0), {}, P(44, 3, 0)}};
     }},
    {"OdDbAttribute", nullptr,
     [](Scene& scene) -> std::vector<Probe> {
         const OdDbObjectId block = scene.Block("A");
         scene.Line(P(0, 0, 0), P(1, 0, 0), block);
         OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
         insert->setBlockTableRecord(block);
         insert->setPosition(P(30, 3, 0));
         const OdDbObjectId id = scene.Add(insert);
         OdDbBlockReferencePtr open = OdDbBlockReference::cast(id.safeOpenObject(OdDb::kForWrite));
         OdDbAttributePtr attribute = OdDbAttribute::createObject();
         attribute->setPosition(P(44, 3, 0));
         attribute->setHeight(1);
         attribute->setTag(OdString("TAG"));
         attribute->setTextString(OdString("value"));
         open->appendAttribute(attribute);
         return {{"insertion", OdDb::kOsModeIns, P(44.3, 3.4, 0), {}, P(44, 3, 0)}};
     }},
    {"OdDbMText", nullptr,
     [](Scene& scene) -> std::vector<Probe> {
         OdDbMTextPtr text = OdDbMText::createObject();
         text->setLocation(P(44, 3, 0));
         text->setTextHeight(1);
         text->setContents(OdString("Snap"));
         scene.Add(text);
         return {{"insertion", OdDb::kOsModeIns, P(44.3, 2.6, 0), {}, P(44, 3, 0)}};
     }},
    {"OdDbBlockReference", nullptr, [](Scene& scene) { return insertedEllipse(scene, false); }},
    {"OdDbMInsertBlock", nullptr, [](Scene& scene) { return insertedEllipse(scene, true); }},
    {"OdDbPoint", nullptr,
     [](Scene& scene) -> std::vector<Probe> {
         OdDbPointPtr point = OdDbPoint::createObject();
         point->setPosition(P(44, 3, 0));
         scene.Add(point);
         return {{"node", OdDb::kOsModeNode, P(44.3, 3.2, 0), {}, P(44, 3, 0)}};
     }},
    {"OdDbKeptPoint", nullptr,
     [](Scene& scene) -> std::vector<Probe> {
         scene.Read(
             entitiesSection("0\nPOINT\n8\n0\n100\nAcDbEntity\n100\nAcDbPoint\n10\n44\n20\n3\n30\n0\n"));
         return {{"node", OdDb::kOsModeNode, P(44.3, 3.2, 0), {}, P(44, 3, 0)}};
     }},
    {"OdDbViewport", nullptr,
     [](Scene& scene) -> std::vector<Probe> {
         scene.db->setTILEMODE(false);
         scene.paper = true;
         OdDbViewportPtr viewport = OdDbViewport::createObject();
         viewport->setCenterPoint(P(44, 3, 0));
         viewport->setWidth(8);
         viewport->setHeight(6);
         viewport->setNumber(OdInt16(2));
         scene.Add(viewport, scene.db->getPaperSpaceId());
         return {
             {"corner", OdDb::kOsModeEnd, P(48.2, 6.1, 0), {}, P(48, 6, 0)},
             {"middle of an edge", OdDb::kOsModeMid, P(44.2, 5.8, 0), {}, P(44, 6, 0)},
         };
     }},
    {"OdDbPolyFaceMesh", nullptr,
     [](Scene& scene) -> std::vector<Probe> {
         OdDbPolyFaceMeshPtr mesh = OdDbPolyFaceMesh::createObject();
         const OdDbObjectId id = scene.Add(mesh);
         OdDbPolyFaceMeshPtr open = OdDbPolyFaceMesh::cast(id.safeOpenObject(OdDb::kForWrite));
         for (const P& v : {P(40, 0, 0), P(48, 0, 0), P(48, 6, 0)}) {
             OdDbPolyFaceMeshVertexPtr vertex = OdDbPolyFaceMeshVertex::createObject();
             vertex->setPosition(v);
             open->appendVertex(vertex);
         }
         OdDbFaceRecordPtr face = OdDbFaceRecord::createObject();
         face->setVertexAt(0, 1);
         face->setVertexAt(1, 2);
         face->setVertexAt(2, 3);
         open->appendFaceRecord(face);
         return {
             {"corner", OdDb::kOsModeEnd, P(48.2, 6.1, 0), {}, P(48, 6, 0)},
             {"middle of an edge", OdDb::kOsModeMid, P(44.1, 0.2, 0), {}, P(44, 0, 0)},
         };
     }},
    {"OdDbPolygonMesh", nullptr,
     [](Scene& scene) -> std::vector<Probe> {
         OdDbPolygonMeshPtr mesh = OdDbPolygonMesh::createObject();
         mesh->setMSize(2);
         mesh->setNSize(2);
         const OdDbObjectId id = scene.Add(mesh);
         OdDbPolygonMeshPtr open = OdDbPolygonMesh::cast(id.safeOpenObject(OdDb::kForWrite));
         for (const P& v : {P(40, 0, 0), P(40, 6, 0), P(48, 0, 0), P(48, 6, 0)}) {
             OdDbPolygonMeshVertexPtr vertex = OdDbPolygonMeshVertex::createObject();
             vertex->setPosition(v);
             open->appendVertex(vertex);
         }
         return {
             {"corner", OdDb::kOsModeEnd, P(48.2, 6.1, 0), {}, P(48, 6, 0)},
             {"middle of an edge", OdDb::kOsModeMid, P(44.1, 0.2, 0), {}, P(44, 0, 0)},
         };
     }},
    {"OdDbKeptSolid", nullptr,
     lineWork(fourCorners("SOLID", "AcDbTrace", true), P(48, 6, 0), P(40, 0, 0), P(48, 0, 0))},
    {"OdDbKeptTrace", nullptr,
     lineWork(fourCorners("TRACE", "AcDbTrace", true), P(48, 6, 0), P(40, 0, 0), P(48, 0, 0))},
    {"OdDbKeptFace", nullptr,
     lineWork(fourCorners("3DFACE", "AcDbFace", false), P(48, 6, 0), P(40, 0, 0), P(48, 0, 0))},
    {"OdDbKeptLeader", nullptr,
     lineWork("0\nLEADER\n8\n0\n100\nAcDbEntity\n100\nAcDbLeader\n71\n0\n76\n3\n10\n40\n20\n0\n30\n0\n"
              "10\n44\n20\n4\n30\n0\n10\n50\n20\n4\n30\n0\n",
              P(50, 4, 0), P(44, 4, 0), P(50, 4, 0))},
    {"OdDbKeptMline", nullptr,
     lineWork("0\nMLINE\n8\n0\n100\nAcDbEntity\n100\nAcDbMline\n71\n1\n72\n2\n73\n1\n"
              "11\n40\n21\n0\n31\n0\n12\n1\n22\n0\n32\n0\n13\n0\n23\n1\n33\n0\n74\n1\n41\n0\n75\n0\n"
              "11\n48\n21\n0\n31\n0\n12\n1\n22\n0\n32\n0\n13\n0\n23\n1\n33\n0\n74\n1\n41\n0\n75\n0\n",
              P(48, 0, 0), P(40, 0, 0), P(48, 0, 0))},
    {"OdDbKeptWipeout", nullptr,
     lineWork("0\nWIPEOUT\n8\n0\n100\nAcDbEntity\n100\nAcDbWipeout\n10\n39.5\n20\n-0.5\n30\n0\n"
              "11\n1\n21\n0\n31\n0\n12\n0\n22\n1\n32\n0\n13\n8\n23\n6\n33\n0\n",
              P(47.5, 5.5, 0), P(39.5, -0.5, 0), P(47.5, -0.5, 0))},
    {"OdDbKeptMLeader", nullptr,
     lineWork("0\nMULTILEADER\n8\n0\n100\nAcDbEntity\n100\nAcDbMLeader\n300\nCONTEXT_DATA{\n"
              "302\nLEADER{\n290\n1\n10\n50\n20\n4\n30\n0\n304\nLEADER_LINE{\n10\n40\n20\n0\n30\n0\n"
              "10\n44\n20\n4\n30\n0\n305\n}\n303\n}\n301\n}\n",
              P(50, 4, 0), P(44, 4, 0), P(50, 4, 0))},
    {"OdDbKeptMesh", nullptr,
     lineWork("0\nMESH\n8\n0\n100\nAcDbEntity\n100\nAcDbSubDMesh\n92\n3\n10\n40\n20\n0\n30\n0\n"
              "10\n48\n20\n0\n30\n0\n10\n48\n20\n6\n30\n0\n93\n4\n90\n3\n90\n0\n90\n1\n90\n2\n",
              P(48, 6, 0), P(40, 0, 0), P(48, 0, 0))},
    {"OdDbKeptTable", nullptr,
     [](Scene& scene) -> std::vector<Probe> {
         scene.Read(
             "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\n*T1\n70\n1\n10\n0\n20\n0\n30\n0\n"
             "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n8\n21\n0\n31\n0\n"
             "0\nLINE\n8\n0\n10\n0\n20\n-6\n30\n0\n11\n8\n21\n-6\n31\n0\n0\nENDBLK\n8\n0\n0\nENDSEC\n" +
             entitiesSection("0\nACAD_TABLE\n8\n0\n100\nAcDbEntity\n100\nAcDbBlockReference\n2\n*T1\n"
                             "10\n40\n20\n6\n30\n0\n100\nAcDbTable\n"));
         return {
             {"end of a grid line", OdDb::kOsModeEnd, P(48.2, 6.1, 0), {}, P(48, 6, 0)},
             {"middle of a grid line", OdDb::kOsModeMid, P(44.1, 0.2, 0), {}, P(44, 0, 0)},
         };
     }},
    {"OdDbKeptHatch", nullptr, hatches, stretchedHatch},
    // A polygon's paths are its outline: they snap as lines do, whatever OSOPTIONS says of hatches.
    {"OdDbKeptMPolygon", nullptr,
     lineWork("0\nMPOLYGON\n8\n0\n100\nAcDbEntity\n100\nAcDbMPolygon\n70\n1\n10\n0\n20\n0\n30\n0\n"
              "210\n0\n220\n0\n230\n1\n2\nSOLID\n71\n1\n91\n1\n92\n3\n73\n1\n72\n0\n93\n4\n"
              "10\n40\n20\n0\n10\n48\n20\n0\n10\n48\n20\n6\n10\n40\n20\n6\n76\n1\n63\n5\n11\n0\n21\n0\n"
              "99\n0\n",
              P(48, 6, 0), P(40, 0, 0), P(48, 0, 0))},
    {"OdDbKeptDimension", nullptr,
     [](Scene& scene) -> std::vector<Probe> {
         scene.Read(entitiesSection(dimensionGroups("DIMENSION", 1, pointsGroups({{10, P(40, 8, 0)}})) +
                                    "100\nAcDbAlignedDimension\n" +
                                    pointsGroups({{13, P(40, 0, 0)}, {14, P(48, 0, 0)}})));
         return {{"definition point", OdDb::kOsModeNode, P(48.2, 0.2, 0), {}, P(48, 0, 0)}};
     }},
    drawsArcs("OdDbKeptArcDimension",
              [](Scene& scene) -> std::vector<Probe> {
                  scene.Read(entitiesSection(
                      dimensionGroups("ARC_DIMENSION", 5, pointsGroups({{10, P(44, 9, 0)}})) +
                      "100\nAcDbArcDimension\n" +
                      pointsGroups({{13, P(48, 3, 0)}, {14, P(40, 3, 0)}, {15, P(44, 3, 0)}})));
                  return {{"definition point", OdDb::kOsModeNode, P(48.2, 3.2, 0), {}, P(48, 3, 0)}};
              }),
    {"OdDbKeptLargeRadialDimension", nullptr,
     [](Scene& scene) -> std::vector<Probe> {
         scene.Read(
             entitiesSection(dimensionGroups("LARGE_RADIAL_DIMENSION", 9, pointsGroups({{10, P(40, 0, 0)}})) +
                             "100\nAcDbRadialDimensionLarge\n" +
                             pointsGroups({{13, P(48, 0, 0)}, {14, P(44, 6, 0)}, {15, P(44, 3, 0)}})));
         return {{"chord point", OdDb::kOsModeNode, P(48.2, 0.2, 0), {}, P(48, 0, 0)}};
     }},
    {"OdDbRotatedDimension", nullptr, dimension<OdDbRotatedDimension>([](auto& d) {
         d.setXLine1Point(P(40, 0, 0));
         d.setXLine2Point(P(48, 0, 0));
         d.setDimLinePoint(P(40, 8, 0));
     })},
    {"OdDbAlignedDimension", nullptr, dimension<OdDbAlignedDimension>([](auto& d) {
         d.setXLine1Point(P(40, 0, 0));
         d.setXLine2Point(P(48, 0, 0));
         d.setDimLinePoint(P(40, 8, 0));
     })},
    // The angular ones are drawn as arcs through the point looked for.
    drawsArcs("OdDb2LineAngularDimension", dimension<OdDb2LineAngularDimension>(
                                               [](auto& d) {
                                                   d.setXLine1Start(P(40, 0, 0));
                                                   d.setXLine1End(P(48, 0, 0));
                                                   d.setXLine2Start(P(40, 0, 0));
                                                   d.setDimLinePoint(P(46, 6, 0));
                                                   d.setArcPoint(P(45, 3, 0));
                                               },
                                               P(45, 3, 0))),
    drawsArcs("OdDb3PointAngularDimension", dimension<OdDb3PointAngularDimension>(
                                                [](auto& d) {
                                                    d.setCenterPoint(P(40, 0, 0));
                                                    d.setXLine1Point(P(48, 0, 0));
                                                    d.setXLine2Point(P(40, 8, 0));
                                                    d.setDimLinePoint(P(45, 4, 0));
                                                },
                                                P(45, 4, 0))),
    {"OdDbDiametricDimension", nullptr, dimension<OdDbDiametricDimension>([](auto& d) {
         d.setChordPoint(P(48, 0, 0));
         d.setDimLinePoint(P(40, 0, 0));
     })},
    {"OdDbRadialDimension", nullptr, dimension<OdDbRadialDimension>([](auto& d) {
         d.setChordPoint(P(48, 0, 0));
         d.setDimLinePoint(P(40, 0, 0));
     })},
    {"OdDbOrdinateDimension", nullptr, dimension<OdDbOrdinateDimension>([](auto& d) {
         d.setDefiningPoint(P(48, 0, 0));
         d.setLeaderEndPoint(P(48, 6, 0));
     })},
    {"OdDbOle2Frame", nullptr,
     [](Scene& scene)
         -> std::
             vector<Probe> {
                 OdDbOle2FramePtr frame = OdDbOle2Frame::createObject();
                 frame->setUpperLeft(P(40, 6, 0));
                 frame->setLowerRight(P(48, 0, 0));
                 scene.Add(frame);
                 return {{"corner of its frame", OdDb::kOsModeEnd, P(48.2, 6.1, 0), {}, P(48, 6, 0)}};
             }},
    {"OdDbRasterImage", "draws no lines of its own to snap to", nullptr},
    {"OdDbProxyEntity", "a kind this program does not know: it draws nothing of its own", nullptr},
    {"OdDb2dVertex", "drawn by its polyline", nullptr},
    {"OdDb3dPolylineVertex", "drawn by its polyline", nullptr},
    {"OdDbPolyFaceMeshVertex", "drawn by its mesh", nullptr},
    {"OdDbPolygonMeshVertex", "drawn by its mesh", nullptr},
    {"OdDbFaceRecord", "drawn by its mesh", nullptr},
    {"OdDbSequenceEnd", "ends the vertices of a polyline, drawing nothing", nullptr},
    {"OdDbBlockBegin", "begins a block, drawing nothing", nullptr},
    {"OdDbBlockEnd", "ends a block, drawing nothing", nullptr},
};

int osmodeBit(OdDb::OsnapMode mode) {
    return mode == OdDb::kOsModeApint ? 2048 : 1 << (int(mode) - 1);
}

// The point a snap gives with the pointer resting on the probe's point, in a view of 0.1 units a
// pixel whose aperture reaches one unit; running or as a one-shot override.
std::optional<P> snapOf(const Scene& scene, const Probe& probe, bool typed) {
    CFxView view;
    view.SetScreenRect(QRect(0, 0, 400, 300));
    view.SetCamera(probe.pointer, OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, 40, 30);
    view.SetContent(scene.db.get(), scene.paper ? scene.db->getPaperSpaceId() : scene.db->getModelSpaceId());
    CFxInputPointManagerImpl manager;
    manager.SetAperture(10);
    manager.SetSnapsToHatches(probe.hatches);
    manager.SetBasePoint(probe.from ? &*probe.from : nullptr);
    if (typed) {
        manager.SetCurrentOSMODE(0);
        // The modifiers number the apparent intersection 12, after the extension.
        manager.SetInputModifier(1, probe.mode == OdDb::kOsModeApint ? 12 : int(probe.mode));
    } else {
        manager.SetCurrentOSMODE(osmodeBit(probe.mode));
    }
    manager.SetPrimaryPoint(probe.pointer, false);
    manager.UpdateOsnap(view, true);
    OdGePoint3d found;
    if (!manager.GetOsnapPoint(found))
        return std::nullopt;
    return found;
}

std::string text(const std::optional<P>& p) {
    if (!p)
        return "none";
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "(%.12g, %.12g, %.12g)", p->x, p->y, p->z);
    return buffer;
}

// Whether an entity of the kind in the scene's space has arcs among what it draws or its curve pieces.
bool DrawsArcs(const Scene& scene, OdRxClass* kind) {
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(
        (scene.paper ? scene.db->getPaperSpaceId() : scene.db->getModelSpaceId()).safeOpenObject());
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
        OdDbEntityPtr entity = it->entity();
        if (entity->isA() != kind)
            continue;
        ArcRecorder recorder;
        recorder.Record(entity.get());
        OdGeCurveSegments pieces;
        entity->getCurveSegments(pieces);
        if (!recorder.arcs.empty() ||
            std::any_of(pieces.begin(), pieces.end(),
                        [](const OdGeCurveSegment& piece) { return piece.kind == OdGeCurveSegment::kArc; }))
            return true;
    }
    return false;
}

void ExpectSnaps(const Scene& scene, const std::vector<Probe>& probes, const std::string& name) {
    for (const Probe& probe : probes)
        for (const bool typed : {false, true}) {
            const std::optional<P> got = snapOf(scene, probe, typed);
            const bool right = probe.want ? got && got->distanceTo(*probe.want) <= kTolerance : !got;
            EXPECT_TRUE(right) << name << ", " << probe.what << (typed ? ", typed" : ", running") << ": got "
                               << text(got) << ", want " << text(probe.want);
        }
}

class EveryKindSnapTest : public ::testing::Test {
protected:
    void SetUp() override { odInitialize(nullptr); }
    void TearDown() override { odUninitialize(); }
    OdStaticRxObject<OdDbHostAppServices> services;
};

TEST_F(EveryKindSnapTest, EachModeOnEachKindLandsWhereItsGeometrySays) {
    std::map<std::string, const Row*> rows;
    for (const Row& row : kRows)
        rows[row.kind] = &row;
    OdRxDictionaryIteratorPtr classes = odrxClassDictionary()->newIterator();
    int kinds = 0;
    for (; !classes->done(); classes->next()) {
        OdRxClass* kind = OdRxClass::cast(classes->object()).get();
        if (!kind || !kind->isDerivedFrom(OdDbEntity::desc()) || !kind->constructor())
            continue; // not an entity, or a base no entity is made of
        ++kinds;
        const std::string name = kind->name().toUtf8();
        const auto row = rows.find(name);
        if (row == rows.end()) {
            ADD_FAILURE() << name << " has no row: say which snaps apply to it, or why none do";
            continue;
        }
        if (!row->second->sample)
            continue;
        Scene scene(services);
        const std::vector<Probe> probes = row->second->sample(scene);
        if (DrawsArcs(scene, kind) && !row->second->stretched)
            ADD_FAILURE() << name << " draws arcs: add a sample of it in a stretched block";
        // The sample holds an entity of the row's kind, drawn in its space.
        bool found = false;
        OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(
            (scene.paper ? scene.db->getPaperSpaceId() : scene.db->getModelSpaceId()).safeOpenObject());
        for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
            found = found || it->entity()->isA() == kind;
        if (name == "OdDbAttribute")
            found = true; // it lies in its reference
        EXPECT_TRUE(found) << name << ": the sample holds none of its kind";
        ExpectSnaps(scene, probes, name);
        if (row->second->stretched) {
            Scene stretched(services);
            ExpectSnaps(stretched, row->second->stretched(stretched), name + ", stretched");
        }
    }
    EXPECT_GT(kinds, 40) << "the registry's entity kinds";
}

} // namespace
