// Smooth curves as snaps see them: the derivative of a NURBS curve, the cubic pieces of a curve
// through fit points, and the points an ellipse or a spline gives (perpendicular feet, tangent
// points, axis ends, the middle, the nearest point, crossings), each checked against the curve's
// own geometry worked out another way.

#include "OdGeFitCurve.h"
#include "OdGeSmoothCurve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
const double kPi = 3.14159265358979323846;
typedef OdGePoint3d P;

void expectNear(const OdGePoint3d& a, const OdGePoint3d& b, double tolerance, const std::string& what) {
    EXPECT_LE(a.distanceTo(b), tolerance) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") for ("
                                          << b.x << ", " << b.y << ", " << b.z << ")";
}

// An ellipse about (44, 3) with a major radius of 4 along a direction turned by 20 degrees and a
// minor radius of 2, from the parameter `start` to `end`.
OdGeSmoothCurve tiltedEllipse(double start = 0.0, double end = 2 * kPi) {
    const OdGeVector3d major(std::cos(20 * kPi / 180), std::sin(20 * kPi / 180), 0);
    return OdGeSmoothCurve::ellipse(
        OdGeEllipArc3d(P(44, 3, 0), major, OdGeVector3d::kZAxis.crossProduct(major), 4, 2, start, end));
}

// A cubic of four spans with a weighted control point.
OdGeNurbCurve3d wavyCurve() {
    return OdGeNurbCurve3d(
        3, {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4},
        {P(0, 0, 0), P(2, 5, 0), P(4, -3, 0), P(7, 4, 0), P(9, -2, 0), P(11, 3, 0), P(13, 0, 0)},
        {1, 1, 2, 1, 0.5, 1, 1});
}

// Whether one of the parameters gives the point, to 1e-12.
bool anyAt(const OdGeSmoothCurve& curve, const std::vector<double>& params, const OdGePoint3d& point) {
    for (double t : params)
        if (curve.pointAt(t).distanceTo(point) <= 1e-12 * (1 + point.asVector().length()))
            return true;
    return false;
}

OdGeSmoothCurve::Intervals whole(const OdGeSmoothCurve& curve) {
    OdGeSmoothCurve::Intervals intervals;
    EXPECT_TRUE(curve.wholeIntervals(100000, intervals));
    return intervals;
}
} // namespace

// The derivative de Boor's last levels give is the slope of the points around it, for a rational
// curve and at the knots; a quarter circle made as a rational quadratic keeps its radius.
TEST(OdGeSmoothCurveTest, NurbsDerivativeIsTheSlopeOfItsPoints) {
    const OdGeNurbCurve3d curve = wavyCurve();
    for (double t : {0.0, 0.3, 1.0, 1.7, 2.0, 3.999, 4.0}) {
        OdGePoint3d p;
        OdGeVector3d d;
        curve.evalPoint(t, p, d);
        expectNear(p, curve.evalPoint(t), 0.0, "the same point");
        const double h = 1e-6, a = std::max(0.0, t - h), b = std::min(4.0, t + h);
        const OdGeVector3d slope = (curve.evalPoint(b) - curve.evalPoint(a)) / (b - a);
        EXPECT_LE((d - slope).length(), 1e-4 * (1 + d.length())) << "at " << t;
    }
    const double w = std::sqrt(0.5);
    const OdGeNurbCurve3d quarter(2, {0, 0, 0, 1, 1, 1}, {P(1, 0, 0), P(1, 1, 0), P(0, 1, 0)}, {1, w, 1});
    for (double t : {0.0, 0.25, 0.5, 1.0}) {
        OdGePoint3d p;
        OdGeVector3d d;
        quarter.evalPoint(t, p, d);
        EXPECT_NEAR(p.asVector().length(), 1.0, 1e-15);
        EXPECT_NEAR(d.dotProduct(p.asVector()), 0.0, 1e-14) << "tangent to the circle at " << t;
    }
}

// The Bezier pieces of a curve through fit points pass through the points the curve is sampled with.
TEST(OdGeSmoothCurveTest, FitCurvePiecesRunThroughItsSamples) {
    const std::vector<OdGePoint3d> fit = {P(0, 0, 0), P(3, 4, 0), P(3, 4, 0), P(7, -1, 0), P(12, 2, 1)};
    for (const OdGeVector3d& tangent : {OdGeVector3d(), OdGeVector3d(0, 1, 0)}) {
        const std::vector<OdGePoint3d> samples = odGeFitCurvePoints(fit, tangent, tangent, 8);
        const std::vector<OdGePoint3d> bezier = odGeFitCurveBezier(fit, tangent, tangent);
        ASSERT_EQ(bezier.size(), 10u) << "three spans between four distinct points";
        ASSERT_EQ(samples.size(), 25u);
        for (size_t i = 0; i < samples.size(); ++i) {
            const size_t span = std::min<size_t>(i / 8, 2);
            const double s = double(i - 8 * span) / 8, r = 1 - s;
            const OdGePoint3d* c = &bezier[3 * span];
            const OdGePoint3d on = OdGePoint3d::kOrigin + c[0].asVector() * (r * r * r) +
                                   c[1].asVector() * (3 * r * r * s) + c[2].asVector() * (3 * r * s * s) +
                                   c[3].asVector() * (s * s * s);
            expectNear(on, samples[i], 1e-12, "sample " + std::to_string(i));
        }
    }
    EXPECT_TRUE(odGeFitCurveBezier({P(1, 1, 0), P(1, 1, 0)}, OdGeVector3d(), OdGeVector3d()).empty());
}

// Feet of perpendiculars and tangent points on an ellipse: in the frame where the ellipse is the unit
// circle, a tangent from a point is the circle's tangent from the point's image.
TEST(OdGeSmoothCurveTest, EllipsePerpendicularAndTangentPoints) {
    const OdGeSmoothCurve ellipse = tiltedEllipse();
    const OdGeVector3d major(std::cos(20 * kPi / 180), std::sin(20 * kPi / 180), 0);
    const OdGeVector3d minor = OdGeVector3d::kZAxis.crossProduct(major);
    for (const P& from : {P(38, 9, 0), P(44.5, 3.2, 0), P(60, -2, 0)}) {
        std::vector<double> feet;
        ellipse.perpendicularParams(from, whole(ellipse), feet);
        EXPECT_EQ(feet.size(), from.distanceTo(P(44, 3, 0)) < 1 ? 4u : 2u);
        for (double t : feet) {
            OdGePoint3d p;
            OdGeVector3d d;
            ellipse.evaluate(t, p, d);
            EXPECT_NEAR((p - from).dotProduct(d.normal()), 0.0, 1e-12) << "a right angle";
        }
    }
    const P from(38, 9, 0);
    // The point in the ellipse's unit-circle frame.
    const OdGeVector3d v = from - P(44, 3, 0);
    const double x = v.dotProduct(major) / 4, y = v.dotProduct(minor) / 2;
    const double at = std::atan2(y, x), spread = std::acos(1 / std::hypot(x, y));
    std::vector<double> tangents;
    ellipse.tangentParams(from, OdGeVector3d::kZAxis, whole(ellipse), tangents);
    ASSERT_EQ(tangents.size(), 2u);
    for (double want : {at - spread, at + spread}) {
        const P exact = P(44, 3, 0) + major * (4 * std::cos(want)) + minor * (2 * std::sin(want));
        EXPECT_TRUE(anyAt(ellipse, tangents, exact)) << "tangent point at parameter " << want;
    }
    std::vector<double> inside;
    ellipse.tangentParams(P(44.5, 3, 0), OdGeVector3d::kZAxis, whole(ellipse), inside);
    EXPECT_TRUE(inside.empty()) << "no tangent from inside";
}

// The ends of an ellipse's axes as placed: a block stretching it along one direction and turning
// it makes other axes than those it was given by; on an arc only those within its sweep count.
TEST(OdGeSmoothCurveTest, QuadrantsAreTheAxisEndsAsPlaced) {
    const OdGeSmoothCurve ellipse = OdGeSmoothCurve::ellipse(
        OdGeEllipArc3d(P(1, 1, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 4, 2, 0, 2 * kPi));
    // Stretched three times along y, the ellipse is 4 wide and 6 high, then turned a quarter.
    const OdGeMatrix3d place =
        OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kZAxis) * OdGeMatrix3d::scaling(OdGeVector3d(1, 3, 1));
    std::vector<OdGePoint3d> ends;
    ellipse.placedBy(place).quadrants(ends);
    ASSERT_EQ(ends.size(), 4u);
    const OdGePoint3d c = place * P(1, 1, 0);
    for (const OdGeVector3d& axis :
         {OdGeVector3d(0, 4, 0), OdGeVector3d(0, -4, 0), OdGeVector3d(6, 0, 0), OdGeVector3d(-6, 0, 0)}) {
        bool found = false;
        for (const OdGePoint3d& e : ends)
            found = found || e.distanceTo(c + axis) <= 1e-12;
        EXPECT_TRUE(found) << axis.x << ", " << axis.y;
    }
    OdGePoint3d centre;
    ASSERT_TRUE(ellipse.placedBy(place).center(centre));
    expectNear(centre, c, 1e-15, "centre as placed");

    // A sheared placement turns the axes away from the given ones: the ends are where the distance
    // from the centre is greatest and least.
    OdGeMatrix3d shear;
    shear.entry[0][1] = 0.7;
    const OdGeSmoothCurve sheared = ellipse.placedBy(shear);
    ends.clear();
    sheared.quadrants(ends);
    ASSERT_EQ(ends.size(), 4u);
    const OdGePoint3d sc = shear * P(1, 1, 0);
    for (const OdGePoint3d& e : ends) {
        std::vector<double> feet;
        sheared.perpendicularParams(sc, whole(sheared), feet);
        EXPECT_TRUE(anyAt(sheared, feet, e)) << "an axis end is a foot of the centre";
    }

    std::vector<OdGePoint3d> onArc;
    tiltedEllipse(0.1, kPi).quadrants(onArc);
    EXPECT_EQ(onArc.size(), 2u) << "the ends at a quarter and a half turn";
}

// Halfway along an elliptical arc and a spline by length, measured here by many small steps; also
// as a block places them, turned or stretched (the same curve, whose middle is kept once measured).
TEST(OdGeSmoothCurveTest, MidPointIsHalfwayAlongTheCurve) {
    const OdGeSmoothCurve arc = tiltedEllipse(0.3, 4.0), spline = OdGeSmoothCurve::nurbs(wavyCurve(), 16);
    const OdGeMatrix3d stretch = OdGeMatrix3d::scaling(OdGeVector3d(1, 3, 1)),
                       turn = OdGeMatrix3d::rotation(1.0, OdGeVector3d::kZAxis) * OdGeMatrix3d::scaling(2.0);
    for (const OdGeSmoothCurve& curve : {arc, arc.placedBy(stretch), arc.placedBy(turn), spline,
                                         spline.placedBy(stretch), spline.placedBy(turn)}) {
        const int steps = 200000;
        const double a = curve.startParam(), b = curve.endParam();
        std::vector<double> along(steps + 1, 0.0);
        for (int i = 1; i <= steps; ++i) {
            // Simpson's rule on each step.
            const double t0 = a + (b - a) * (i - 1) / steps, t1 = a + (b - a) * i / steps;
            OdGePoint3d p;
            OdGeVector3d d0, dm, d1;
            curve.evaluate(t0, p, d0);
            curve.evaluate(0.5 * (t0 + t1), p, dm);
            curve.evaluate(t1, p, d1);
            along[i] = along[i - 1] + (t1 - t0) / 6 * (d0.length() + 4 * dm.length() + d1.length());
        }
        int i = 0;
        while (along[i + 1] < along[steps] / 2)
            ++i;
        const double f = (along[steps] / 2 - along[i]) / (along[i + 1] - along[i]);
        const OdGePoint3d want = curve.pointAt(a + (b - a) * (i + f) / steps);
        OdGePoint3d mid;
        ASSERT_TRUE(curve.midPoint(mid));
        expectNear(mid, want, 1e-9, "halfway");
    }
    OdGePoint3d none;
    EXPECT_FALSE(tiltedEllipse().midPoint(none)) << "a closed curve has no middle";
}

// The nearest point lies where the line to it meets the curve at a right angle, or at an end.
TEST(OdGeSmoothCurveTest, ClosestPointOnASpline) {
    const OdGeSmoothCurve spline = OdGeSmoothCurve::nurbs(wavyCurve(), 16);
    for (const P& to : {P(5, 3, 0), P(-2, -1, 0), P(6, 0.2, 0)}) {
        double t = 0;
        ASSERT_TRUE(spline.closestParam(to, whole(spline), t));
        const OdGePoint3d at = spline.pointAt(t);
        for (double u = 0; u <= 4; u += 1e-4)
            ASSERT_GE(spline.pointAt(u).distanceTo(to), at.distanceTo(to) - 1e-12) << "nearer at " << u;
    }
}

// A crossing found on chords moves onto both curves, in space or seen along a direction; chords
// that cross where the curves pass each other give none.
TEST(OdGeSmoothCurveTest, CrossingsMoveOntoTheCurves) {
    const OdGeSmoothCurve ellipse = tiltedEllipse();
    const OdGeSmoothCurve line = OdGeSmoothCurve::segment(OdGeCurveSegment::line(P(45, -5, 0), P(45, 12, 0)));
    double s = 1.2, t = 0.6;
    ASSERT_TRUE(OdGeSmoothCurve::refineCrossing(ellipse, s, line, t, nullptr));
    const OdGePoint3d at = ellipse.pointAt(s);
    EXPECT_NEAR(at.x, 45, 1e-12);
    EXPECT_NEAR(at.distanceTo(line.pointAt(t)), 0, 1e-12);

    // A line above the plane meets the ellipse only as seen from above.
    const OdGeSmoothCurve high = OdGeSmoothCurve::segment(OdGeCurveSegment::line(P(45, -5, 3), P(45, 12, 3)));
    s = 1.2;
    t = 0.6;
    EXPECT_FALSE(OdGeSmoothCurve::refineCrossing(ellipse, s, high, t, nullptr));
    s = 1.2;
    t = 0.6;
    const OdGeVector3d down = OdGeVector3d::kZAxis;
    ASSERT_TRUE(OdGeSmoothCurve::refineCrossing(ellipse, s, high, t, &down));
    EXPECT_NEAR(ellipse.pointAt(s).x, 45, 1e-12);

    const OdGeSmoothCurve past = OdGeSmoothCurve::segment(OdGeCurveSegment::line(P(49, -5, 0), P(49, 12, 0)));
    s = 0.1;
    t = 0.5;
    EXPECT_FALSE(OdGeSmoothCurve::refineCrossing(ellipse, s, past, t, nullptr)) << "beyond the ellipse";
}

// A long curve is searched whole only up to the number of intervals asked; a closed spline has no
// ends, and a spline in no plane no normal.
TEST(OdGeSmoothCurveTest, IntervalsClosednessAndPlane) {
    const OdGeSmoothCurve spline = OdGeSmoothCurve::nurbs(wavyCurve(), 16);
    OdGeSmoothCurve::Intervals intervals;
    EXPECT_FALSE(spline.wholeIntervals(63, intervals));
    EXPECT_TRUE(intervals.empty());
    ASSERT_TRUE(spline.wholeIntervals(64, intervals));
    EXPECT_EQ(intervals.front().first, 0.0);
    EXPECT_EQ(intervals.back().second, 4.0);
    EXPECT_FALSE(spline.isClosed());
    EXPECT_TRUE(spline.normal().isEqualTo(OdGeVector3d::kZAxis) ||
                spline.normal().isEqualTo(-OdGeVector3d::kZAxis));

    const OdGeSmoothCurve loop = OdGeSmoothCurve::nurbs(
        OdGeNurbCurve3d(2, {0, 0, 0, 1, 2, 3, 3, 3},
                        {P(0, 0, 0), P(4, 0, 0), P(2, 3, 1), P(0, 3, -1), P(0, 0, 0)}, {}),
        8);
    EXPECT_TRUE(loop.isClosed());
    EXPECT_TRUE(loop.normal().isZeroLength()) << "its control points lie in no plane";
    EXPECT_TRUE(tiltedEllipse().isClosed());
    EXPECT_FALSE(tiltedEllipse(0, 3).isClosed());
}
