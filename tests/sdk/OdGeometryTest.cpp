// Matrices, planes, boxes and the curve pieces every curve entity is measured with.

#include "OdGeCurveSegment.h"
#include "OdGeExtents3d.h"
#include "OdGeMatrix3d.h"
#include "OdGePlane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {
const double kPi = 3.14159265358979323846;

// The tolerance is an absolute 1e-9 on each coordinate, which suits points of ordinary size; the
// inverse test with coordinates up to 10^14 scales its own tolerance instead.
void expectNear(const OdGePoint3d& a, const OdGePoint3d& b, const char* what = "") {
    EXPECT_NEAR(a.x, b.x, 1e-9) << what;
    EXPECT_NEAR(a.y, b.y, 1e-9) << what;
    EXPECT_NEAR(a.z, b.z, 1e-9) << what;
}
} // namespace

TEST(OdGeMatrix3dTest, BuildersProductsAndInverse) {
    OdGeMatrix3d move = OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3));
    // The fixed point of the turn is (1, 0, 0). The point (2, 0, 0) lies at offset (1, 0, 0) from
    // it, a quarter turn makes that (0, 1, 0), and the image is (1, 1, 0). A turn about the origin
    // would give (0, 2, 0).
    OdGeMatrix3d turn = OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kZAxis, OdGePoint3d(1, 0, 0));
    OdGeMatrix3d grow = OdGeMatrix3d::scaling(2.0, OdGePoint3d(1, 1, 1));
    expectNear(move * OdGePoint3d(1, 1, 1), OdGePoint3d(2, 3, 4), "translation");
    expectNear(turn * OdGePoint3d(2, 0, 0), OdGePoint3d(1, 1, 0), "rotation about a centre");
    expectNear(grow * OdGePoint3d(2, 1, 1), OdGePoint3d(3, 1, 1), "scaling about a centre");
    // Vectors ignore the translation.
    OdGeVector3d v = move * OdGeVector3d(1, 0, 0);
    EXPECT_TRUE(v.isEqualTo(OdGeVector3d(1, 0, 0)));
    // (A B) p = A (B p), and the inverse undoes the product.
    OdGeMatrix3d all = move * turn * grow;
    OdGePoint3d p(0.3, -2, 5);
    expectNear(all * p, move * (turn * (grow * p)), "product order");
    expectNear(all.inverse() * (all * p), p, "inverse");
    EXPECT_TRUE((all * all.inverse()).isIdentity(OdGeTol(1e-9)));
    EXPECT_TRUE(turn.isUniScaledOrtho());
    EXPECT_FALSE(OdGeMatrix3d::scaling(OdGeVector3d(1, 2, 1)).isUniScaledOrtho());
    // A uniform scale of 2 multiplies volume by 2^3 = 8; the translation that keeps (1, 1, 1)
    // fixed adds nothing to the determinant.
    EXPECT_NEAR(grow.det(), 8.0, 1e-12);
}

TEST(OdGeMatrix3dTest, SingularMatrixRaisesAndStaysWhole) {
    // A y scale of 0 sends all points to the plane y = 0, so points that differ in y alone share
    // an image and no inverse can tell them apart.
    OdGeMatrix3d flat = OdGeMatrix3d::scaling(OdGeVector3d(1, 0, 1));
    EXPECT_TRUE(flat.isSingular());
    try {
        flat.invert();
        FAIL() << "a singular matrix has no inverse";
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eInvalidInput);
    }
    // invert() works in place, so a raise must not leave a half-reduced matrix behind; both
    // entries still have the values that the scaling gave them.
    EXPECT_EQ(flat.entry[1][1], 0.0);
    EXPECT_EQ(flat.entry[0][0], 1.0);
}

// Small and large scales are no singularity: the matrices of views of tiny or huge drawings, and of
// a camera far from the origin, invert and the inverse undoes them; a matrix that really flattens
// a direction still raises.
TEST(OdGeMatrix3dTest, InverseJudgesSingularityByTheMatrixScale) {
    struct Case {
        const char* name;
        OdGeMatrix3d matrix;
        OdGePoint3d point;
    };
    // World to screen of a view 2*10^7 units wide on 1000 pixels, centred at (10^7, -10^7).
    const OdGeMatrix3d view =
        OdGeMatrix3d::scaling(1000.0 / 2e7) * OdGeMatrix3d::translation(OdGeVector3d(-1e7, 1e7, 0.0));
    // The determinants here are as small as 1e-24 (a scale of 1e-8, cubed), so a fixed threshold
    // on the determinant would take good matrices for singular. In the view case the point moves
    // to (2e6, 3e6) and, scaled by 5e-5, lands on the screen at (100, 150).
    const Case cases[] = {
        {"scaling 1e-4", OdGeMatrix3d::scaling(1e-4), OdGePoint3d(3, -4, 5)},
        {"scaling 1e-8", OdGeMatrix3d::scaling(1e-8), OdGePoint3d(3e4, -4e4, 5)},
        {"view of 10^7 units", view, OdGePoint3d(1.2e7, -0.7e7, 0)},
        {"camera 10^14 from the origin", OdGeMatrix3d::translation(OdGeVector3d(2.5e14, -1e14, 3)),
         OdGePoint3d(2.5e14, -1e14, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.matrix.isSingular()) << c.name;
        OdGeMatrix3d inverse;
        // A raise is caught inside the loop, so one failing case is reported by name and the
        // remaining cases still run.
        try {
            inverse = c.matrix.inverse();
        } catch (const OdError&) {
            ADD_FAILURE() << c.name << " raised";
            continue;
        }
        const OdGePoint3d back = inverse * (c.matrix * c.point);
        // The tolerance grows with the point, because doubles near 2.5e14 are 1/32 apart and a
        // fixed 1e-9 could not be met there. The floor of 1.0 keeps it from shrinking for small
        // coordinates.
        const double size = std::max({1.0, std::fabs(c.point.x), std::fabs(c.point.y)});
        EXPECT_NEAR(back.x, c.point.x, 1e-9 * size) << c.name;
        EXPECT_NEAR(back.y, c.point.y, 1e-9 * size) << c.name;
        EXPECT_NEAR(back.z, c.point.z, 1e-9 * size) << c.name;
    }
    OdGeMatrix3d zeroRow;
    zeroRow.entry[1][0] = zeroRow.entry[1][1] = zeroRow.entry[1][2] = zeroRow.entry[1][3] = 0.0;
    // Column 1 keeps a non-zero value, so the singularity shows in the row and not as a zero
    // column.
    zeroRow.entry[0][1] = 2.0;
    EXPECT_THROW(zeroRow.inverse(), OdError) << "a zero row";
    EXPECT_TRUE(zeroRow.isSingular()) << "a zero row";
}

// The arbitrary-axis frame of a normal: orthonormal, right-handed, its z axis the normal, and
// world-to-plane its inverse.
TEST(OdGeMatrix3dTest, PlaneToWorldAndBackRoundTrip) {
    // Some normals are not of unit length, which is why the z axis is compared with n.normal() and
    // not with n. (0.001, 0.001, 1) is close enough to the world z axis to take its x axis from
    // world y, while (1, 1, 1) is not.
    const OdGeVector3d normals[] = {OdGeVector3d(0, 0, 1), OdGeVector3d(0, 0, -1),
                                    OdGeVector3d(1, 1, 1), OdGeVector3d(0.001, 0.001, 1),
                                    OdGeVector3d(1, 0, 0), OdGeVector3d(0, -3, 0.5)};
    for (const OdGeVector3d& n : normals) {
        OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(n), toPlane = OdGeMatrix3d::worldToPlane(n);
        OdGePoint3d origin;
        OdGeVector3d x, y, z;
        toWorld.getCoordSystem(origin, x, y, z);
        EXPECT_TRUE(z.isEqualTo(n.normal(), OdGeTol(1e-12)));
        EXPECT_NEAR(x.length(), 1.0, 1e-12);
        EXPECT_NEAR(x.dotProduct(n), 0.0, 1e-12);
        EXPECT_TRUE(x.crossProduct(y).isEqualTo(z, OdGeTol(1e-12)));
        OdGePoint3d p(3, -4, 7);
        expectNear(toWorld * (toPlane * p), p, "round trip");
    }
    // Normals near the world z axis take their x axis from the world y axis.
    OdGeVector3d x = OdGeMatrix3d::arbitraryXAxis(OdGeVector3d::kZAxis);
    EXPECT_TRUE(x.isEqualTo(OdGeVector3d::kXAxis));
    EXPECT_TRUE(OdGeMatrix3d::planeToWorld(OdGeVector3d()).isIdentity()) << "a zero normal";
}

TEST(OdGeMatrix3dTest, AngleToAboutReference) {
    // Angles run counterclockwise as seen against the reference and are not negative: (0, -1, 0)
    // is 3/2 pi about +z and, with the reference reversed, pi/2. Equal directions must give 0 and
    // not 2 pi.
    const struct {
        OdGeVector3d to, reference;
        double angle;
    } cases[] = {
        {OdGeVector3d(0, 1, 0), OdGeVector3d::kZAxis, kPi / 2},
        {OdGeVector3d(0, -1, 0), OdGeVector3d::kZAxis, 3 * kPi / 2},
        {OdGeVector3d(0, -1, 0), -OdGeVector3d::kZAxis, kPi / 2},
        {OdGeVector3d(1, 0, 0), OdGeVector3d::kZAxis, 0.0},
        {OdGeVector3d(-1, 0, 0), OdGeVector3d::kZAxis, kPi},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(OdGeVector3d::kXAxis.angleTo(c.to, c.reference), c.angle, 1e-12);
}

TEST(OdGePlaneTest, CoordSystemProjectionAndMirroring) {
    // The normal has length 2, yet u x v below must equal the unit z axis, so the plane's frame
    // has to be normalized.
    OdGePlane plane(OdGePoint3d(0, 0, 5), OdGeVector3d(0, 0, 2));
    OdGePoint3d origin;
    OdGeVector3d u, v;
    plane.getCoordSystem(origin, u, v);
    expectNear(origin, OdGePoint3d(0, 0, 5));
    EXPECT_TRUE(u.crossProduct(v).isEqualTo(OdGeVector3d::kZAxis));
    expectNear(plane.closestPointTo(OdGePoint3d(1, 2, 3)), OdGePoint3d(1, 2, 5));
    OdGePoint3d hit;
    EXPECT_FALSE(plane.project(OdGePoint3d(), OdGeVector3d::kXAxis, hit)) << "direction in the plane";
    // The point lies 4 below the plane z = 5 and is mirrored to 4 above it: 2 * 5 - 1 = 9.
    expectNear(OdGeMatrix3d::mirroring(plane) * OdGePoint3d(1, 1, 1), OdGePoint3d(1, 1, 9));
}

TEST(OdGeExtents3dTest, InvalidUntilAPointAndTransformedByCorners) {
    OdGeExtents3d box;
    EXPECT_FALSE(box.isValidExtents());
    box.addExt(OdGeExtents3d());
    EXPECT_FALSE(box.isValidExtents()) << "adding an invalid box adds nothing";
    box.addPoint(OdGePoint3d(1, 1, 0)).addPoint(OdGePoint3d(3, 2, 0));
    // The quarter turn maps (x, y) to (-y, x), so the corners (1, 1) and (3, 2) go to (-1, 1) and
    // (-2, 3). Minimum and maximum must be found afresh: the old minimum corner now has the larger
    // x.
    box.transformBy(OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kZAxis));
    expectNear(box.minPoint(), OdGePoint3d(-2, 1, 0));
    expectNear(box.maxPoint(), OdGePoint3d(-1, 3, 0));
}

// Arcs that cross angle 0, lines that miss, degenerate pieces.
TEST(OdGeCurveSegmentTest, ExtentsAndIntersectionEdges) {
    // The arc starts at 270 degrees and sweeps 180, ending at 90. Both end points have x = 0, so
    // the maximum x of 2 is found only if the extents include the point at angle 0.
    OdGeCurveSegment arc =
        OdGeCurveSegment::arc(OdGePoint3d(), OdGeVector3d::kZAxis, 2.0, 1.5 * kPi, kPi, 0, 1);
    OdGeExtents3d box;
    arc.addExtents(box);
    expectNear(box.minPoint(), OdGePoint3d(0, -2, 0), "arc across 0 degrees");
    expectNear(box.maxPoint(), OdGePoint3d(2, 2, 0));

    OdGeCurveSegment zero = OdGeCurveSegment::line(OdGePoint3d(1, 1, 0), OdGePoint3d(1, 1, 0));
    OdGeCurveSegment line = OdGeCurveSegment::line(OdGePoint3d(-5, 0, 0), OdGePoint3d(5, 0, 0));
    OdGeCurveSegment noRadius = OdGeCurveSegment::arc(OdGePoint3d(), OdGeVector3d::kZAxis, 0.0, 0, kPi, 0, 1);
    EXPECT_TRUE(OdGeCurveSegmentOps::intersect(zero, line, true, true).empty());
    // The zero-radius arc sits at the origin, right on the line, and still gives no point.
    EXPECT_TRUE(OdGeCurveSegmentOps::intersect(noRadius, line, true, true).empty());
    // The line y = 0 meets the circle at (-2, 0) and (2, 0), and only the second lies on the arc.
    // Setting the last flag extends the arc to its whole circle, which adds the first.
    EXPECT_EQ(OdGeCurveSegmentOps::intersect(line, arc, false, false).size(), 1u) << "only the right half";
    EXPECT_EQ(OdGeCurveSegmentOps::intersect(line, arc, false, true).size(), 2u) << "the full circle";
    // Coincident arcs share infinitely many points, so there is no finite list to return and the
    // result is empty.
    OdGeCurveSegment same = arc;
    EXPECT_TRUE(OdGeCurveSegmentOps::intersect(arc, same, true, true).empty()) << "coincident arcs";
}
