// Extents, transforms, grips, snap points, intersections and curve parameters of the entity
// kinds, from the pieces each is made of.

#include "SdkDbFixture.h"

#include "OdDb2dPolyline.h"
#include "OdDb3dPolyline.h"
#include "OdDbArc.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDimension.h"
#include "OdDbEllipse.h"
#include "OdGeEllipArc3d.h"
#include "OdDbLine.h"
#include "OdDbPoint.h"
#include "OdDbPolyline.h"
#include "OdDbRay.h"
#include "OdDbSpline.h"
#include "OdDbSymbolTable.h"
#include "OdDbText.h"
#include "OdDbXline.h"
#include "OdGeExtents3d.h"
#include "OdGePlane.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {
const double kPi = 3.14159265358979323846;
// Factor from degrees to radians. arc() below takes degrees and multiplies by it, while insert()
// and the entity setters take radians, so a caller of those multiplies by it itself.
const double kDeg = kPi / 180.0;

// Each coordinate is checked on its own with a non-fatal expectation, so one bad point reports all
// of its wrong coordinates and the test goes on.
void expectPoint(const OdGePoint3d& a, const OdGePoint3d& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-9) << what;
    EXPECT_NEAR(a.y, b.y, 1e-9) << what;
    EXPECT_NEAR(a.z, b.z, 1e-9) << what;
}

// The points, in any order, against the expected ones.
void expectPoints(const OdGePoint3dArray& got, std::vector<OdGePoint3d> want, const std::string& what) {
    // A fatal assertion inside a helper leaves the helper, not the calling test, so the cases
    // after a wrong count still run. Equal counts are also what makes the one-way search below
    // sufficient.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (unsigned i = 0; i < got.size(); ++i) {
        bool found = false;
        // A matched point is taken out of the expected list, so a result given twice cannot match
        // the same point twice: got {A, A} against {A, B} passes the count, and the second A then
        // finds nothing.
        for (auto it = want.begin(); it != want.end(); ++it)
            if (got[i].distanceTo(*it) < 1e-9) {
                // Erasing invalidates the iterator, so the loop has to be left straight after it.
                want.erase(it);
                found = true;
                break;
            }
        // With equal counts and each match used up, a result for every expected point means
        // nothing expected is left over, so no second pass over the list is needed.
        EXPECT_TRUE(found) << what << ": unexpected (" << got[i].x << ", " << got[i].y << ", " << got[i].z
                           << ")";
    }
}

// The line belongs to no database when it is returned. A test either queries it as it is or hands
// it to addTo().
OdDbLinePtr line(const OdGePoint3d& a, const OdGePoint3d& b) {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(a);
    l->setEndPoint(b);
    return l;
}

// Angles are in degrees and the arc runs counterclockwise from the first to the second, so 350 to
// 10 is a 20 degree arc across zero and 270 to 90 is the right half of the circle.
OdDbArcPtr arc(const OdGePoint3d& c, double r, double startDeg, double endDeg) {
    OdDbArcPtr a = OdDbArc::createObject();
    a->setCenter(c);
    a->setRadius(r);
    a->setStartAngle(startDeg * kDeg);
    a->setEndAngle(endDeg * kDeg);
    return a;
}

OdDbCirclePtr circle(const OdGePoint3d& c, double r) {
    OdDbCirclePtr ci = OdDbCircle::createObject();
    ci->setCenter(c);
    ci->setRadius(r);
    return ci;
}

// Bulge i shapes the segment that leaves vertex i, and a list shorter than the points leaves the
// remaining segments straight. A bulge is the tangent of a quarter of the arc's angle, so 1 is a
// half circle.
OdDbPolylinePtr polyline(std::vector<OdGePoint2d> points, std::vector<double> bulges = {},
                         bool closed = false) {
    OdDbPolylinePtr p = OdDbPolyline::createObject();
    for (unsigned i = 0; i < points.size(); ++i)
        p->addVertexAt(i, points[i], i < bulges.size() ? bulges[i] : 0.0);
    p->setClosed(closed);
    return p;
}
} // namespace

// Adds block building to the database fixture: block() defines a block, addTo() fills it or model
// space, and insert() makes a reference to it. Model space and block() definitions are reached by
// id, which is why the helpers pass ids rather than open objects.
class EntityGeometryTest : public SdkDbTest {
protected:
    // The owning block is opened for writing inside the return expression, so no variable here
    // keeps it open when the next call opens the same block or another one.
    OdDbObjectId addTo(const OdDbObjectId& blockId, OdDbEntity* e) {
        return open<OdDbBlockTableRecord>(blockId, OdDb::kForWrite)->appendOdDbEntity(e);
    }
    // The origin is the point of the block's own coordinates that lands on a reference's position.
    // With origin (1, 1, 0) and a reference at (10, 10, 0), the block's point (1, 1, 0) is seen at
    // (10, 10, 0).
    OdDbObjectId block(const char* name, const OdGePoint3d& origin = OdGePoint3d()) {
        OdDbBlockTableRecordPtr b = OdDbBlockTableRecord::createObject();
        b->setName(OdString(name));
        b->setOrigin(origin);
        return open<OdDbSymbolTable>(db->getBlockTableId(), OdDb::kForWrite)->add(b);
    }
    // One scale goes to all three axes and the rotation is in radians. The reference is in no
    // database until addTo() takes it; a test that needs uneven scales sets them again afterwards.
    OdDbBlockReferencePtr insert(const OdDbObjectId& blockId, const OdGePoint3d& at, double scale,
                                 double rotation) {
        OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
        ref->setBlockTableRecord(blockId);
        ref->setPosition(at);
        ref->setXScale(scale);
        ref->setYScale(scale);
        ref->setZScale(scale);
        ref->setRotation(rotation);
        return ref;
    }
};

TEST_F(EntityGeometryTest, ExtentsOfEachShape) {
    // A block with a line, inserted rotated and scaled into a second block, itself inserted
    // scaled into model space.
    OdDbObjectId inner = block("INNER"), outer = block("OUTER", OdGePoint3d(1, 1, 0));
    addTo(inner, line(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0)));
    // This places the unit line in OUTER from (2, 1) to (2, 3): scaled by 2, turned to point up,
    // then moved.
    addTo(outer, insert(inner, OdGePoint3d(2, 1, 0), 2.0, 90 * kDeg));
    // Taking off OUTER's origin (1, 1) leaves (1, 0) to (1, 2), times 3 gives (3, 0) to (3, 6),
    // and the position moves it to (13, 10) to (13, 16). Leaving out the origin, or applying the
    // steps in another order, gives a different box.
    OdDbObjectId nested = addTo(db->getModelSpaceId(), insert(outer, OdGePoint3d(10, 10, 0), 3.0, 0.0));

    // Entities are made by a function so that the nested insert, which is already in the drawing,
    // can be opened by its id when its case runs. The arc's box must reach x = 2, a point between
    // its ends, and not just the ends at 2 cos 10.
    const struct {
        const char* name;
        std::function<OdDbEntityPtr()> make;
        OdGePoint3d min, max;
    } cases[] = {
        {"arc across 0 degrees", [] { return arc(OdGePoint3d(), 2, 350, 10); },
         OdGePoint3d(2 * std::cos(10 * kDeg), -2 * std::sin(10 * kDeg), 0),
         OdGePoint3d(2, 2 * std::sin(10 * kDeg), 0)},
        {"bulged polyline",
         [] {
             // A bulge of 1 over a chord of 10 is a half circle of radius 5 about (5, 0). A
             // positive bulge runs counterclockwise, so going right it dips below the chord to y =
             // -5.
             return polyline({{0, 0}, {10, 0}}, {1.0});
         },
         OdGePoint3d(0, -5, 0), OdGePoint3d(10, 0, 0)},
        {"circle", [] { return circle(OdGePoint3d(1, 1, 1), 1); }, OdGePoint3d(0, 0, 1),
         OdGePoint3d(2, 2, 1)},
        {"rotated and scaled nested insert", [&] { return OdDbEntity::cast(nested.safeOpenObject()); },
         OdGePoint3d(13, 10, 0), OdGePoint3d(13, 16, 0)},
    };
    for (const auto& c : cases) {
        OdGeExtents3d box;
        // Fatal, because the box means nothing after a failed call and comparing it would only add
        // misleading failures.
        ASSERT_EQ(c.make()->getGeomExtents(box), eOk) << c.name;
        expectPoint(box.minPoint(), c.min, c.name);
        expectPoint(box.maxPoint(), c.max, c.name);
    }
}

TEST_F(EntityGeometryTest, EmptyShapesHaveNoExtentsAndABlockInItselfEnds) {
    OdGeExtents3d box;
    // A zero radius or a missing vertex is reported as an error rather than as a box of zero size,
    // so a caller joining boxes can leave such entities out.
    EXPECT_EQ(circle(OdGePoint3d(), 0)->getGeomExtents(box), eInvalidExtents);
    EXPECT_EQ(polyline({})->getGeomExtents(box), eInvalidExtents);
    OdDbObjectId self = block("SELF");
    addTo(self, circle(OdGePoint3d(), 1));
    // The block inserts itself at half size about its own origin, giving circles of radius 1, 0.5,
    // 0.25 and so on about one centre. The outermost contains the rest, so the expected box does
    // not depend on how deep the nesting is followed.
    addTo(self, insert(self, OdGePoint3d(), 0.5, 0.0));
    OdDbBlockReferencePtr ref = insert(self, OdGePoint3d(5, 5, 0), 1.0, 0.0);
    ASSERT_EQ(ref->getGeomExtents(box), eOk);
    expectPoint(box.minPoint(), OdGePoint3d(4, 4, 0), "drawn to the nesting limit");
    OdGePoint3dArray points;
    EXPECT_EQ(ref->getOsnapPoints(OdDb::kOsModeCen, 0, OdGePoint3d(), OdGePoint3d(), OdGeMatrix3d(), points),
              eOk);
    // Every nesting level yields the same centre (5, 5, 0), so this also checks that equal snap
    // points are merged into one.
    EXPECT_EQ(points.size(), 1u) << "all the nested circles share one centre";
}

// Nine levels of ten inserts each (10^9 lines) are measured by each block's box, worked out once
// for its definition; a change inside the innermost block reaches the top insert's extents.
TEST_F(EntityGeometryTest, ExtentsOfDeeplyNestedInsertsFollowTheirBlocks) {
    const OdDbObjectId first = block("L0");
    const OdDbObjectId innermost = addTo(first, line(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0)));
    OdDbObjectId below = first;
    // Width and height of the block built last, indexed by axis: 0 is x and 1 is y.
    double size[2] = {1.0, 1.0};
    for (int level = 1; level <= 9; ++level) {
        const OdDbObjectId here = block(("L" + std::to_string(level)).c_str());
        // Odd levels stack their copies along y and even ones along x, so y grows five times and x
        // four times over the nine levels.
        const int axis = level % 2;
        // Copies stand a quarter of their size apart. Ten of them span nine steps plus one copy:
        // at level 1 the step is 1.25 and the height becomes 1 + 9 * 1.25 = 12.25.
        const double step = size[axis] * 1.25;
        for (int i = 0; i < 10; ++i)
            addTo(here, insert(below, OdGePoint3d(axis == 0 ? i * step : 0, axis == 1 ? i * step : 0, 0), 1.0,
                               0.0));
        // Changed after the inserts are placed, since the step must come from the size of the
        // block below and not from the one being built.
        size[axis] += 9 * step;
        below = here;
    }
    const OdDbObjectId top = addTo(db->getModelSpaceId(), insert(below, OdGePoint3d(5, 0, 0), 1.0, 0.0));
    OdGeExtents3d box;
    ASSERT_EQ(open<OdDbEntity>(top)->getGeomExtents(box), eOk);
    expectPoint(box.minPoint(), OdGePoint3d(5, 0, 0), "nested");
    expectPoint(box.maxPoint(), OdGePoint3d(5 + size[0], size[1], 0), "nested");

    // The line now runs down from (0, 0) to (1, -2) instead of up to (1, 1). Its width is
    // unchanged, its bottom drops by 2 and its top by 1. The copies keep their places, so the
    // whole box moves by the same amounts.
    open<OdDbLine>(innermost, OdDb::kForWrite)->setEndPoint(OdGePoint3d(1, -2, 0));
    ASSERT_EQ(open<OdDbEntity>(top)->getGeomExtents(box), eOk);
    // A box still remembered from before the change in any of the ten blocks L0 to L9 would give
    // the old bottom of 0 here.
    expectPoint(box.minPoint(), OdGePoint3d(5, -2, 0), "after the innermost line changed");
    expectPoint(box.maxPoint(), OdGePoint3d(5 + size[0], size[1] - 1, 0), "after the innermost line changed");
}

TEST_F(EntityGeometryTest, IntersectionsOfLinesArcsAndPolylineSegments) {
    // The plane the apparent intersections are projected on. The table keeps a pointer to it, so
    // it has to live as long as the table does.
    OdGePlane plan;
    // In each case a is the entity asked and b the argument, so kExtendThis lengthens a and
    // kExtendArg lengthens b. The pair of short lines shows the difference: lengthening a reaches
    // (5, 0), but b stops at y = -1, so they meet only when both are extended.
    const struct {
        const char* name;
        OdDbEntityPtr a, b;
        OdDb::Intersect type;
        // Null asks for true intersections in space; a plane asks for apparent ones seen along its
        // normal. The two skew lines, 3 apart in z, have none of the first kind and one of the
        // second.
        const OdGePlane* projection;
        std::vector<OdGePoint3d> want;
    } cases[] = {
        {"parallel lines",
         line({0, 0, 0}, {10, 0, 0}),
         line({0, 1, 0}, {10, 1, 0}),
         OdDb::kExtendBoth,
         nullptr,
         {}},
        {"coincident lines",
         line({0, 0, 0}, {10, 0, 0}),
         line({2, 0, 0}, {5, 0, 0}),
         OdDb::kExtendBoth,
         nullptr,
         {}},
        {"line and arc",
         line({-5, 0, 0}, {5, 0, 0}),
         circle({0, 0, 0}, 3),
         OdDb::kOnBothOperands,
         nullptr,
         {{-3, 0, 0}, {3, 0, 0}}},
        {"line and half arc",
         line({-5, 0, 0}, {5, 0, 0}),
         arc({0, 0, 0}, 3, 270, 90),
         OdDb::kOnBothOperands,
         nullptr,
         {{3, 0, 0}}},
        {"half arc extended",
         line({-5, 0, 0}, {5, 0, 0}),
         arc({0, 0, 0}, 3, 270, 90),
         OdDb::kExtendArg,
         nullptr,
         {{-3, 0, 0}, {3, 0, 0}}},
        {"short lines apart",
         line({0, 0, 0}, {1, 0, 0}),
         line({5, -1, 0}, {5, -2, 0}),
         OdDb::kOnBothOperands,
         nullptr,
         {}},
        {"extend this only",
         line({0, 0, 0}, {1, 0, 0}),
         line({5, -1, 0}, {5, -2, 0}),
         OdDb::kExtendThis,
         nullptr,
         {}},
        {"extend both",
         line({0, 0, 0}, {1, 0, 0}),
         line({5, -1, 0}, {5, -2, 0}),
         OdDb::kExtendBoth,
         nullptr,
         {{5, 0, 0}}},
        {"skew lines in space",
         line({0, 0, 0}, {10, 0, 0}),
         line({5, -5, 3}, {5, 5, 3}),
         OdDb::kOnBothOperands,
         nullptr,
         {}},
        {"skew lines seen from above",
         line({0, 0, 0}, {10, 0, 0}),
         line({5, -5, 3}, {5, 5, 3}),
         OdDb::kOnBothOperands,
         &plan,
         {{5, 0, 0}}},
        {"square polyline and line",
         polyline({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {}, true),
         line({-1, 2, 0}, {5, 2, 0}),
         OdDb::kOnBothOperands,
         nullptr,
         {{0, 2, 0}, {4, 2, 0}}},
        {"bulged segment",
         polyline({{0, 0}, {10, 0}}, {1.0}),
         line({5, -10, 0}, {5, 10, 0}),
         OdDb::kOnBothOperands,
         nullptr,
         {{5, -5, 0}}},
        {"zero-length line",
         line({1, 1, 0}, {1, 1, 0}),
         line({0, 0, 0}, {2, 2, 0}),
         OdDb::kExtendBoth,
         nullptr,
         {}},
        {"same circle", circle({0, 0, 0}, 2), circle({0, 0, 0}, 2), OdDb::kExtendBoth, nullptr, {}},
        {"zero radius", circle({0, 0, 0}, 0), line({-1, 0, 0}, {1, 0, 0}), OdDb::kExtendBoth, nullptr, {}},
        {"one vertex", polyline({{0, 0}}), line({-1, 0, 0}, {1, 0, 0}), OdDb::kExtendBoth, nullptr, {}},
        {"circles crossing",
         circle({0, 0, 0}, 5),
         circle({8, 0, 0}, 5),
         OdDb::kOnBothOperands,
         nullptr,
         {{4, 3, 0}, {4, -3, 0}}},
    };
    // The circles of radius 5 with centres 8 apart meet halfway at x = 4, where y is the root of
    // 25 - 16, so plus and minus 3.
    for (const auto& c : cases) {
        OdGePoint3dArray points;
        OdResult res = c.projection ? c.a->intersectWith(c.b, c.type, *c.projection, points)
                                    : c.a->intersectWith(c.b, c.type, points);
        // Entities that do not meet, overlap along a stretch or have no size still return success;
        // the empty array is the answer.
        EXPECT_EQ(res, eOk) << c.name;
        expectPoints(points, c.want, c.name);
    }
    // A selection marker keeps one segment of a polyline.
    OdGePoint3dArray points;
    // The last argument counts segments from 1, so 2 is the right side from (4, 0) to (4, 4). The
    // line also crosses the left side at (0, 2), and that point must be dropped.
    polyline({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {}, true)
        ->intersectWith(line({-1, 2, 0}, {5, 2, 0}), OdDb::kOnBothOperands, points, 2);
    expectPoints(points, {{4, 2, 0}}, "second segment only");

    // A tilted circle seen from above is an ellipse: its apparent crossings with a line are
    // points of the circle exactly above or below the line.
    OdDbCirclePtr tilted = circle({0, 0, 0}, 5);
    // This normal puts the circle in the plane y + z = 0. At x = 3 the other two coordinates
    // satisfy y * y + z * z = 25 - 9 = 16, so y is about plus or minus 2.83 and z the opposite.
    tilted->setNormal(OdGeVector3d(0, 1, 1));
    OdGePoint3dArray seen;
    tilted->intersectWith(line({3, -10, 7}, {3, 10, 7}), OdDb::kOnBothOperands, plan, seen);
    // Fatal, because the loop below would pass without checking anything if no points came back.
    ASSERT_EQ(seen.size(), 2u);
    for (unsigned i = 0; i < seen.size(); ++i) {
        // The three checks together place a point: over the line, at the circle's radius from its
        // centre, and in its plane. A point left on the line at z = 7, or dropped to z = 0, fails
        // them.
        EXPECT_NEAR(seen[i].x, 3.0, 1e-9);
        EXPECT_NEAR(seen[i].distanceTo(OdGePoint3d()), 5.0, 1e-9);
        EXPECT_NEAR(seen[i].y + seen[i].z, 0.0, 1e-9) << "in the circle's plane";
    }
}

TEST_F(EntityGeometryTest, SnapPointsOfEachMode) {
    OdDbTextPtr text = OdDbText::createObject();
    text->setPosition(OdGePoint3d(7, 8, 0));
    // The nearest snap works from pick, and the perpendicular and tangent snaps from last, the
    // point drawn from. The other cases leave both at the origin. From (10, 0) to a circle of
    // radius 5 the tangent points lie at the angle whose cosine is 5 / 10, so at plus and minus 60
    // degrees.
    const struct {
        const char* name;
        OdDbEntityPtr entity;
        OdDb::OsnapMode mode;
        OdGePoint3d pick, last;
        std::vector<OdGePoint3d> want;
    } cases[] = {
        {"END", line({0, 0, 0}, {10, 0, 0}), OdDb::kOsModeEnd, {}, {}, {{0, 0, 0}, {10, 0, 0}}},
        {"MID", line({0, 0, 0}, {10, 0, 0}), OdDb::kOsModeMid, {}, {}, {{5, 0, 0}}},
        {"CEN", arc({1, 2, 0}, 5, 0, 90), OdDb::kOsModeCen, {}, {}, {{1, 2, 0}}},
        {"QUA", arc({0, 0, 0}, 5, 0, 90), OdDb::kOsModeQuad, {}, {}, {{5, 0, 0}, {0, 5, 0}}},
        {"INT", polyline({{0, 0}, {10, 10}, {10, 0}, {0, 10}}), OdDb::kOsModeIntersec, {}, {}, {{5, 5, 0}}},
        {"INS", text, OdDb::kOsModeIns, {}, {}, {{7, 8, 0}}},
        {"PER", line({0, 0, 0}, {10, 0, 0}), OdDb::kOsModePerp, {}, {3, 4, 0}, {{3, 0, 0}}},
        {"TAN",
         circle({0, 0, 0}, 5),
         OdDb::kOsModeTan,
         {},
         {10, 0, 0},
         {{2.5, 5 * std::sin(60 * kDeg), 0}, {2.5, -5 * std::sin(60 * kDeg), 0}}},
        {"TAN from inside", circle({0, 0, 0}, 5), OdDb::kOsModeTan, {}, {1, 0, 0}, {}},
        {"NEA", polyline({{0, 0}, {10, 0}, {10, 10}}), OdDb::kOsModeNear, {9, 4, 0}, {}, {{10, 4, 0}}},
        {"END of a polyline",
         polyline({{0, 0}, {10, 0}, {10, 10}}),
         OdDb::kOsModeEnd,
         {},
         {},
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}},
        {"END of a circle", circle({0, 0, 0}, 5), OdDb::kOsModeEnd, {}, {}, {}},
        {"PAR", line({0, 0, 0}, {10, 0, 0}), OdDb::kOsModePar, {}, {}, {}},
        {"MID of one vertex", polyline({{3, 3}}), OdDb::kOsModeMid, {}, {}, {}},
    };
    // A mode that has nothing to offer, such as an end on a circle or a tangent from inside one,
    // succeeds with an empty result, so callers need not ask first which modes a kind supports.
    for (const auto& c : cases) {
        OdGePoint3dArray points;
        EXPECT_EQ(c.entity->getOsnapPoints(c.mode, 0, c.pick, c.last, OdGeMatrix3d(), points), eOk) << c.name;
        expectPoints(points, c.want, c.name);
    }
    // A 3D polyline whose first and last segments cross only as seen from above: no INT, one
    // APP along the view direction.
    OdDb3dPolylinePtr p3 = OdDb3dPolyline::createObject();
    // From above the first and last segments cross at (5, 5), but there one is at z = 0 and the
    // other at z = 5.
    for (const OdGePoint3d& v :
         {OdGePoint3d(0, 0, 0), OdGePoint3d(10, 10, 0), OdGePoint3d(10, 0, 5), OdGePoint3d(0, 10, 5)}) {
        OdDb3dPolylineVertexPtr vertex = OdDb3dPolylineVertex::createObject();
        vertex->setPosition(v);
        p3->appendVertex(vertex);
    }
    OdGePoint3dArray inSpace, seen;
    p3->getOsnapPoints(OdDb::kOsModeIntersec, 0, OdGePoint3d(), OdGePoint3d(), OdGeMatrix3d(), inSpace);
    // The identity matrix stands for a view straight down z. The apparent point is given on the
    // first of the two segments, hence z = 0 in the expected point and not 5.
    p3->getOsnapPoints(OdDb::kOsModeApint, 0, OdGePoint3d(), OdGePoint3d(), OdGeMatrix3d(), seen);
    EXPECT_TRUE(inSpace.isEmpty());
    expectPoints(seen, {{5, 5, 0}}, "APP");
}

// An ellipse and a spline snap on themselves, not on the chords they are drawn with: an ellipse's
// centre, axis ends and tangent points are those of its geometry, an arc of it has ends and a
// middle, and a spline's perpendicular and tangent points meet it at a right angle or touch it.
TEST_F(EntityGeometryTest, SmoothCurvesSnapOnTheCurveItself) {
    // Half axes of 4 along x and 2 along y about (44, 3); the expected points below follow from
    // these.
    OdDbEllipsePtr e = OdDbEllipse::createObject();
    e->setCenter(OdGePoint3d(44, 3, 0));
    e->setMajorAxis(OdGeVector3d(4, 0, 0));
    e->setRadiusRatio(0.5);
    // Returns the points, so it can use only a non-fatal expectation: a fatal one needs a function
    // that returns nothing.
    auto snaps = [](const OdDbEntity* entity, OdDb::OsnapMode mode, const OdGePoint3d& pick,
                    const OdGePoint3d& last) {
        OdGePoint3dArray points;
        EXPECT_EQ(entity->getOsnapPoints(mode, 0, pick, last, OdGeMatrix3d(), points), eOk);
        return points;
    };
    expectPoints(snaps(e, OdDb::kOsModeCen, {}, {}), {{44, 3, 0}}, "CEN");
    expectPoints(snaps(e, OdDb::kOsModeQuad, {}, {}), {{48, 3, 0}, {40, 3, 0}, {44, 5, 0}, {44, 1, 0}},
                 "QUA");
    expectPoints(snaps(e, OdDb::kOsModeEnd, {}, {}), {}, "a whole ellipse has no ends");
    // Tangents from (38, 9): in the frame where the ellipse is the unit circle the point is (-1.5, 3).
    const double at = std::atan2(3.0, -1.5), spread = std::acos(1 / std::hypot(1.5, 3.0));
    expectPoints(snaps(e, OdDb::kOsModeTan, {}, {38, 9, 0}),
                 {{44 + 4 * std::cos(at + spread), 3 + 2 * std::sin(at + spread), 0},
                  {44 + 4 * std::cos(at - spread), 3 + 2 * std::sin(at - spread), 0}},
                 "TAN");
    // From a point on the major axis beyond the ellipse the feet are the axis ends.
    expectPoints(snaps(e, OdDb::kOsModePerp, {}, {30, 3, 0}), {{40, 3, 0}, {48, 3, 0}}, "PER");
    // From here the ellipse is its first quarter, from parameter 0 at (48, 3) to a quarter turn at
    // (44, 5). The two quadrants at its ends still count as lying on it.
    e->setStartParam(0.0);
    e->setEndParam(kPi / 2);
    expectPoints(snaps(e, OdDb::kOsModeEnd, {}, {}), {{48, 3, 0}, {44, 5, 0}}, "ends of a quarter");
    expectPoints(snaps(e, OdDb::kOsModeQuad, {}, {}), {{48, 3, 0}, {44, 5, 0}}, "quadrants on the quarter");

    // Crossings with a line lie on the ellipse: in space, with the line extended to reach it, and
    // seen from above with the line raised off its plane.
    e->setEndParam(2 * kPi);
    // At x = 45 the offset from the centre is a quarter of the major half axis, so y is 3 + 2 *
    // sqrt(1 - 0.0625), about 4.94. The lower crossing mirrors it about y = 3, which gives 6 - y,
    // about 1.06.
    const double y = 3 + 2 * std::sqrt(1 - 0.25 * 0.25);
    OdGePoint3dArray crossings;
    // The line starts at y = 4, between the two crossings, so only the upper one lies on it.
    e->intersectWith(line({45, 4, 0}, {45, 12, 0}), OdDb::kOnBothOperands, crossings);
    expectPoints(crossings, {{45, y, 0}}, "crossing a line");
    crossings.clear();
    // This line begins above the ellipse and misses it as drawn. Extending the argument lets it
    // run through both crossings.
    e->intersectWith(line({45, 10, 0}, {45, 12, 0}), OdDb::kExtendArg, crossings);
    expectPoints(crossings, {{45, y, 0}, {45, 6 - y, 0}}, "crossing a line extended");
    crossings.clear();
    // The line is 5 above the ellipse. The expected points have z = 0, so they are on the ellipse
    // and not on the line.
    e->intersectWith(line({45, -10, 5}, {45, 12, 5}), OdDb::kOnBothOperands,
                     OdGePlane(OdGePoint3d(), OdGeVector3d::kZAxis), crossings);
    expectPoints(crossings, {{45, y, 0}, {45, 6 - y, 0}}, "crossing a raised line as seen from above");

    // An elliptical arc stretched along x, sheared and mirrored is the ellipse its image is: every
    // point of the arc goes where the transform takes it, its axes perpendicular, the minor one no
    // longer than the major; one flattened to a line stays as it was.
    for (const OdGeMatrix3d& stretch :
         {OdGeMatrix3d::scaling(OdGeVector3d(2, 1, 1)), OdGeMatrix3d::scaling(OdGeVector3d(-1, 3, 1)),
          OdGeMatrix3d::scaling(OdGeVector3d(2, 1, 1)) * OdGeMatrix3d::rotation(0.4, OdGeVector3d::kZAxis) *
              OdGeMatrix3d::scaling(OdGeVector3d(1, 0.3, 1))}) {
        // Inside this loop the name hides the arc() helper. The major axis is slanted by 0.5
        // radians on purpose: with axes along x and y, plain scaling would leave them
        // perpendicular and the harder case would go untested.
        OdDbEllipsePtr arc = OdDbEllipse::createObject();
        arc->setCenter({1, 2, 0});
        arc->setMajorAxis(OdGeVector3d(3 * std::cos(0.5), 3 * std::sin(0.5), 0));
        arc->setRadiusRatio(0.5);
        arc->setStartParam(0.3);
        arc->setEndParam(4.0);
        OdGeEllipArc3d before, after;
        ASSERT_TRUE(arc->getGeEllipse(before));
        ASSERT_EQ(arc->transformBy(stretch), eOk);
        ASSERT_TRUE(arc->getGeEllipse(after));
        // Mapping the two old axes by the matrix is not enough, because an uneven scaling takes a
        // slanted perpendicular pair to one that is not perpendicular. New axes have to be worked
        // out for the image.
        EXPECT_NEAR(after.majorAxis().dotProduct(after.minorAxis()), 0, 1e-12);
        EXPECT_LE(after.minorRadius(), after.majorRadius());
        for (int i = 0; i <= 8; ++i) {
            const double along = (4.0 - 0.3) * i / 8;
            // An image of an ellipse is still a centre plus one vector times cos t plus another
            // times sin t, and choosing perpendicular axes for it only shifts t. So equal steps
            // from the two starts must give matching points, also under the mirroring matrix.
            expectPoint(after.evalPoint(after.startAng() + along), stretch * before.evalPoint(0.3 + along),
                        "a point of the stretched arc");
        }
    }
    OdDbEllipsePtr flat = OdDbEllipse::createObject();
    flat->setMajorAxis(OdGeVector3d(2, 0, 0));
    // Scaling y by zero leaves no area, so the transform is refused, and the next line checks that
    // the ellipse was not half changed.
    EXPECT_EQ(flat->transformBy(OdGeMatrix3d::scaling(OdGeVector3d(1, 0, 1))), eNotApplicable);
    EXPECT_TRUE(flat->majorAxis().isEqualTo(OdGeVector3d(2, 0, 0)));

    // A symmetric cubic: its top, where it runs level, is the foot from above and the tangent point
    // from a point level with it.
    OdDbSplinePtr s = OdDbSpline::createObject();
    // With four poles and knots of only 0 and 1 this is one Bezier piece. At its middle x is (40 +
    // 3 * 43 + 3 * 47 + 50) / 8 = 45 and y is (3 * 6 + 3 * 6) / 8 = 4.5, the top used below.
    s->setNurbsData(3, {{40, 0, 0}, {43, 6, 0}, {47, 6, 0}, {50, 0, 0}}, {0, 0, 0, 0, 1, 1, 1, 1});
    expectPoints(snaps(s, OdDb::kOsModePerp, {}, {45, 10, 0}), {{45, 4.5, 0}}, "PER to a spline");
    expectPoints(snaps(s, OdDb::kOsModeEnd, {}, {}), {{40, 0, 0}, {50, 0, 0}}, "ends of a spline");
    expectPoints(snaps(s, OdDb::kOsModeMid, {}, {}), {{45, 4.5, 0}}, "middle of a symmetric spline");
    OdGePoint3dArray touching = snaps(s, OdDb::kOsModeTan, {}, {30, 4.5, 0});
    // Looks for the top among the tangent points without asking how many there are, so further
    // ones do not fail the test.
    bool top = false;
    for (unsigned i = 0; i < touching.size(); ++i)
        top = top || touching[i].distanceTo(OdGePoint3d(45, 4.5, 0)) < 1e-9;
    EXPECT_TRUE(top) << "TAN to a spline from level with its top";
}

// Points and dimensions give their node points; a ray's end is its base point and a construction
// line's middle its root; both are met by nearest and perpendicular snaps anywhere along them.
TEST_F(EntityGeometryTest, NodesAndLinesWithoutEnd) {
    OdDbPointPtr point = OdDbPoint::createObject();
    point->setPosition(OdGePoint3d(3, 4, 5));
    OdGePoint3dArray nodes;
    point->getOsnapPoints(OdDb::kOsModeNode, 0, {}, {}, OdGeMatrix3d(), nodes);
    expectPoints(nodes, {{3, 4, 5}}, "NOD of a point");
    auto dimension = OdDbRotatedDimension::createObject();
    // The nodes are the two measured points and the point that places the dimension line, all as
    // they were set.
    dimension->setXLine1Point(OdGePoint3d(0, 0, 0));
    dimension->setXLine2Point(OdGePoint3d(8, 0, 0));
    dimension->setDimLinePoint(OdGePoint3d(0, 5, 0));
    nodes.clear();
    dimension->getOsnapPoints(OdDb::kOsModeNode, 0, {}, {}, OdGeMatrix3d(), nodes);
    expectPoints(nodes, {{0, 0, 0}, {8, 0, 0}, {0, 5, 0}}, "NOD of a dimension");

    // The ray and the construction line get the same base point and direction, so a difference in
    // their results comes from the kind alone.
    OdDbRayPtr ray = OdDbRay::createObject();
    ray->setBasePoint(OdGePoint3d(1, 1, 0));
    ray->setUnitDir(OdGeVector3d(1, 0, 0));
    OdDbXlinePtr xline = OdDbXline::createObject();
    xline->setBasePoint(OdGePoint3d(1, 1, 0));
    xline->setUnitDir(OdGeVector3d(1, 0, 0));
    // Behind the base point the snaps differ: nearest on the ray stops at the base, while
    // perpendicular gives nothing because the foot (-5, 1) is off the ray. The construction line
    // has that foot. The pick at 1e6 checks that a ray is not cut at some drawn length.
    const struct {
        const char* name;
        OdDbEntity* line;
        OdDb::OsnapMode mode;
        OdGePoint3d pick, last;
        std::vector<OdGePoint3d> want;
    } cases[] = {
        {"ray END", ray, OdDb::kOsModeEnd, {}, {}, {{1, 1, 0}}},
        {"ray MID", ray, OdDb::kOsModeMid, {}, {}, {}},
        {"ray NEA far along", ray, OdDb::kOsModeNear, {1e6, 3, 0}, {}, {{1e6, 1, 0}}},
        {"ray NEA behind", ray, OdDb::kOsModeNear, {-5, 3, 0}, {}, {{1, 1, 0}}},
        {"ray PER behind", ray, OdDb::kOsModePerp, {}, {-5, 3, 0}, {}},
        {"xline END", xline, OdDb::kOsModeEnd, {}, {}, {}},
        {"xline MID", xline, OdDb::kOsModeMid, {}, {}, {{1, 1, 0}}},
        {"xline PER behind", xline, OdDb::kOsModePerp, {}, {-5, 3, 0}, {{-5, 1, 0}}},
    };
    for (const auto& c : cases) {
        OdGePoint3dArray points;
        EXPECT_EQ(c.line->getOsnapPoints(c.mode, 0, c.pick, c.last, OdGeMatrix3d(), points), eOk) << c.name;
        expectPoints(points, c.want, c.name);
    }
}

TEST_F(EntityGeometryTest, TransformsGripsAndCurveParameters) {
    // A quarter turn about the origin turns the arc's angles with it.
    OdDbArcPtr a = arc(OdGePoint3d(1, 0, 0), 2, 0, 90);
    ASSERT_EQ(a->transformBy(OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kZAxis)), eOk);
    expectPoint(a->center(), OdGePoint3d(0, 1, 0), "arc centre");
    EXPECT_NEAR(a->startAngle(), kPi / 2, 1e-12);
    EXPECT_NEAR(a->endAngle(), kPi, 1e-12);
    // A mirrored arc keeps its points.
    OdGePoint3d start, end;
    // Taken before the mirroring, which changes the arc in place. After the quarter turn above the
    // ends are (0, 3) and (-2, 1).
    a->getStartPoint(start);
    a->getEndPoint(end);
    ASSERT_EQ(a->transformBy(OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d(), OdGeVector3d::kXAxis))), eOk);
    OdGePoint3d s2, e2;
    a->getStartPoint(s2);
    a->getEndPoint(e2);
    // Either order of the ends is accepted. An arc runs counterclockwise about its normal, so a
    // mirrored one must either swap its ends or turn its normal over, and both describe the same
    // curve.
    EXPECT_TRUE((s2.isEqualTo(OdGePoint3d(-start.x, start.y, 0), OdGeTol(1e-9)) &&
                 e2.isEqualTo(OdGePoint3d(-end.x, end.y, 0), OdGeTol(1e-9))) ||
                (s2.isEqualTo(OdGePoint3d(-end.x, end.y, 0), OdGeTol(1e-9)) &&
                 e2.isEqualTo(OdGePoint3d(-start.x, start.y, 0), OdGeTol(1e-9))));
    // A circle cannot be stretched into an ellipse and stays as it was.
    OdDbCirclePtr c = circle(OdGePoint3d(1, 1, 0), 2);
    EXPECT_EQ(c->transformBy(OdGeMatrix3d::scaling(OdGeVector3d(2, 1, 1))), eNotApplicable);
    // Compared exactly, since a refused transform must not touch the radius. The grip moves
    // further down start from this value too.
    EXPECT_EQ(c->radius(), 2.0);
    // A block reference takes the whole matrix: afterwards its transform is the product.
    OdDbObjectId b = block("B", OdGePoint3d(1, 2, 0));
    OdDbBlockReferencePtr ref = insert(b, OdGePoint3d(5, 5, 0), 2.0, 30 * kDeg);
    OdGeMatrix3d m = OdGeMatrix3d::rotation(kPi / 3, OdGeVector3d::kZAxis, OdGePoint3d(1, 1, 0)) *
                     OdGeMatrix3d::scaling(1.5);
    // Worked out before transformBy(), which changes what blockTransform() returns. The matrix
    // goes on the left because it acts after the reference's own placement.
    OdGeMatrix3d want = m * ref->blockTransform();
    ASSERT_EQ(ref->transformBy(m), eOk);
    EXPECT_TRUE(ref->blockTransform().isEqualTo(want, OdGeTol(1e-9)));
    // The scale is 2 * 1.5 and the rotation 30 + 60 degrees.
    EXPECT_NEAR(ref->xScale(), 3.0, 1e-12);
    EXPECT_NEAR(ref->rotation(), 90 * kDeg, 1e-12);

    // Grips: the middle of a line moves the whole line; a circle's quadrant sets its radius.
    OdDbLinePtr l = line({0, 0, 0}, {10, 0, 0});
    // Grip 1 of a line is its middle. The end is checked because it moves only if the whole line
    // does.
    ASSERT_EQ(l->moveGripPointsAt(OdIntArray{1}, OdGeVector3d(0, 1, 0)), eOk);
    expectPoint(l->endPoint(), OdGePoint3d(10, 1, 0), "moved by its middle");
    // Grip 1 is the quadrant on the positive x side, at (3, 1). Moved to (4, 1) it is 3 from the
    // centre (1, 1), and that distance is the new radius.
    ASSERT_EQ(c->moveGripPointsAt(OdIntArray{1}, OdGeVector3d(1, 0, 0)), eOk);
    EXPECT_NEAR(c->radius(), 3.0, 1e-12);
    EXPECT_EQ(c->moveGripPointsAt(OdIntArray{9}, OdGeVector3d(1, 0, 0)), eInvalidIndex);
    OdDbPolylinePtr p = polyline({{0, 0}, {10, 0}, {10, 10}});
    OdGePoint3dArray grips;
    p->getGripPoints(grips);
    EXPECT_EQ(grips.size(), 3u);
    // Grip indices match vertex indices, so this moves the third vertex from (10, 10) to (10, 5).
    p->moveGripPointsAt(OdIntArray{2}, OdGeVector3d(0, -5, 0));
    OdGePoint3d moved;
    p->getPointAt(2, moved);
    expectPoint(moved, OdGePoint3d(10, 5, 0), "polyline vertex grip");

    // Parameters: a polyline's segment n runs from n to n + 1; lines measure from their start.
    OdDbPolylinePtr bent = polyline({{0, 0}, {10, 0}, {10, 10}}, {0.0, 0.0});
    OdGePoint3d at;
    // Parameter 1.5 is halfway along the second segment, from (10, 0) to (10, 10).
    ASSERT_EQ(bent->getPointAtParam(1.5, at), eOk);
    expectPoint(at, OdGePoint3d(10, 5, 0), "point at 1.5");
    double param = 0, dist = 0;
    ASSERT_EQ(bent->getParamAtPoint(OdGePoint3d(5, 0, 0), param), eOk);
    EXPECT_NEAR(param, 0.5, 1e-12);
    // A point has to be on the curve to have a parameter; for one beside it, getClosestPointTo()
    // below is the call that answers.
    EXPECT_EQ(bent->getParamAtPoint(OdGePoint3d(5, 5, 0), param), eInvalidInput) << "off the curve";
    // The whole first segment, 10, plus half of the second, 5.
    ASSERT_EQ(bent->getDistAtParam(1.5, dist), eOk);
    EXPECT_NEAR(dist, 15.0, 1e-12);
    // Two segments give parameters from 0 to 2. A value outside that is refused and not clamped to
    // the end.
    EXPECT_EQ(bent->getPointAtParam(7.0, at), eInvalidInput);
    ASSERT_EQ(bent->getClosestPointTo(OdGePoint3d(12, 3, 0), at), eOk);
    expectPoint(at, OdGePoint3d(10, 3, 0), "closest");
    // The line is 5 long, so 2.5 along it is the middle.
    ASSERT_EQ(line({0, 0, 0}, {3, 4, 0})->getPointAtDist(2.5, at), eOk);
    expectPoint(at, OdGePoint3d(1.5, 2, 0), "line by distance");
    EXPECT_EQ(polyline({{1, 1}})->getStartParam(param), eNotApplicable) << "one vertex has no extent";
    EXPECT_EQ(polyline({})->getEndPoint(at), eNotApplicable);
}

// A clone of a polyline in the drawing carries copies of its vertices; moving it leaves the
// original where it was.
TEST_F(EntityGeometryTest, ClonedPolylineTakesItsVerticesAlong) {
    OdDb2dPolylinePtr p = OdDb2dPolyline::createObject();
    // The polyline goes into model space before it gets vertices, so what is cloned below is a
    // polyline in the drawing whose vertices are objects of their own.
    OdDbObjectId id = addTo(db->getModelSpaceId(), p);
    for (double x : {0.0, 2.0}) {
        OdDb2dVertexPtr v = OdDb2dVertex::createObject();
        v->setPosition(OdGePoint3d(x, 0, 0));
        p->appendVertex(v);
    }
    // Lets go of the object just built before it is opened again through its id.
    p.release();
    OdDbEntityPtr copy;
    ASSERT_EQ(
        open<OdDb2dPolyline>(id)->getTransformedCopy(OdGeMatrix3d::translation(OdGeVector3d(0, 3, 0)), copy),
        eOk);
    OdGePoint3dArray moved, original;
    copy->getGripPoints(moved);
    // Read again through the id after the copy was moved. If the copy shared vertices with the
    // original, these points would show y = 3.
    open<OdDb2dPolyline>(id)->getGripPoints(original);
    expectPoints(moved, {{0, 3, 0}, {2, 3, 0}}, "the copy");
    expectPoints(original, {{0, 0, 0}, {2, 0, 0}}, "the original");
}

TEST_F(EntityGeometryTest, SubentitiesAndNestedPaths) {
    OdDbPolylinePtr p = polyline({{0, 0}, {10, 0}, {10, 10}}, {0.0, 1.0});
    // Edges are counted from 1: 1 is the straight segment and 2 the bulged one, a half circle over
    // a chord of 10 and so of radius 5. Each comes back as an entity of its own kind.
    OdDbEntityPtr first = p->subentPtr(OdDbFullSubentPath(OdDbObjectId(), OdDb::kEdgeSubentType, 1));
    OdDbEntityPtr second = p->subentPtr(OdDbFullSubentPath(OdDbObjectId(), OdDb::kEdgeSubentType, 2));
    ASSERT_TRUE(OdDbLine::cast(first));
    ASSERT_TRUE(OdDbArc::cast(second));
    EXPECT_NEAR(OdDbArc::cast(second)->radius(), 5.0, 1e-12);
    // An open polyline of three vertices has two edges, so index 3 gives a null pointer, as the
    // empty path on the next line does.
    EXPECT_FALSE(p->subentPtr(OdDbFullSubentPath(OdDbObjectId(), OdDb::kEdgeSubentType, 3)));
    EXPECT_FALSE(p->subentPtr(OdDbFullSubentPath()));

    // A line inside a reference: the path's transform takes it to where it is seen.
    OdDbObjectId b = block("P");
    OdDbObjectId inner = addTo(b, line({0, 0, 0}, {1, 0, 0}));
    OdDbObjectId ref = addTo(db->getModelSpaceId(), insert(b, OdGePoint3d(3, 0, 0), 2.0, kPi / 2));
    OdDbObjectIdArray ids;
    // The path runs from the outermost reference down to the entity itself.
    ids.append(ref);
    ids.append(inner);
    OdDbFullSubentPath path(ids, OdDbSubentId());
    OdDbEntityPtr copy;
    // The line's end (1, 0) is doubled to (2, 0), turned to (0, 2) and moved by 3 to (3, 2). The
    // transform goes to a copy, so the line in the block keeps its own coordinates for all
    // references to it.
    ASSERT_EQ(OdDbEntity::cast(inner.safeOpenObject())->getTransformedCopy(path.blockTransform(), copy), eOk);
    expectPoint(OdDbLine::cast(copy)->endPoint(), OdGePoint3d(3, 2, 0), "the line as placed");
    EXPECT_FALSE(copy->isDBRO()) << "a copy is in no database";
}

// A flat block reference scaled (2, 2, 1) scales its plane evenly: its circles and arcs explode
// into circles and arcs of twice the radius. Only a plane scaled unevenly stays refused.
TEST_F(EntityGeometryTest, EvenlyScaledPlaneExplodesCirclesAndArcs) {
    OdDbObjectId b = block("RINGS");
    addTo(b, circle(OdGePoint3d(1, 1, 0), 1));
    addTo(b, arc(OdGePoint3d(0, 0, 0), 1, 0, 90));
    struct Case {
        const char* name;
        OdGeVector3d scale;
        OdResult result;
    };
    for (const Case& c :
         {Case{"(2,2,1)", OdGeVector3d(2, 2, 1), eOk}, Case{"(2,2,7)", OdGeVector3d(2, 2, 7), eOk},
          Case{"(-2,2,1)", OdGeVector3d(-2, 2, 1), eOk},
          Case{"(2,1,1)", OdGeVector3d(2, 1, 1), eNotApplicable}}) {
        SCOPED_TRACE(c.name);
        OdDbBlockReferencePtr ref = insert(b, OdGePoint3d(10, 0, 0), 1, 0);
        // insert() can set only an even scale, so the three factors are replaced here.
        ref->setXScale(c.scale.x);
        ref->setYScale(c.scale.y);
        ref->setZScale(c.scale.z);
        OdRxObjectPtrArray parts;
        ASSERT_EQ(ref->explode(parts), c.result);
        if (c.result != eOk) {
            // A refused explode gives back nothing, even though the block holds two entities.
            EXPECT_TRUE(parts.isEmpty());
            continue;
        }
        // The parts are read in the order the block was filled, circle first and arc second.
        ASSERT_EQ(parts.size(), 2u);
        OdDbCirclePtr ring = OdDbCircle::cast(parts[0].get());
        OdDbArcPtr bow = OdDbArc::cast(parts[1].get());
        // The casts give null for another kind, so this is where a circle exploded into an ellipse
        // would show.
        ASSERT_TRUE(ring && bow);
        EXPECT_NEAR(ring->radius(), 2.0, 1e-12);
        // The block's centre (1, 1) becomes 10 plus the x scale, and 2: (12, 2) for a factor of 2
        // and (8, 2) for the mirrored one.
        EXPECT_TRUE(ring->center().isEqualTo(OdGePoint3d(10 + c.scale.x, 2, 0)));
        EXPECT_NEAR(bow->radius(), 2.0, 1e-12);
        EXPECT_TRUE(bow->center().isEqualTo(OdGePoint3d(10, 0, 0)));
        OdGePoint3d start, end;
        bow->getStartPoint(start);
        bow->getEndPoint(end);
        // The ends of the quarter arc go where the reference puts them, a mirror included.
        OdGePoint3d ends[2] = {start, end};
        // Sorting by x makes the check independent of which end is the start, since a mirror can
        // swap them.
        std::sort(std::begin(ends), std::end(ends),
                  [](const OdGePoint3d& a, const OdGePoint3d& b) { return a.x < b.x; });
        // The end from (1, 0) lands at (12, 0), right of the other end at (10, 2), or at (8, 0),
        // left of it, when x is mirrored. That decides its index after sorting.
        EXPECT_TRUE(ends[c.scale.x < 0 ? 0 : 1].isEqualTo(OdGePoint3d(10 + c.scale.x, 0, 0))) << ends[1].x;
        EXPECT_TRUE(ends[c.scale.x < 0 ? 1 : 0].isEqualTo(OdGePoint3d(10, 2, 0)));
    }
}

// A whole turn as writers save it, rounded to twelve digits (6.28318530718 is a sliver past 2 pi),
// to eight decimals (6.28318531) or to eight significant digits (6.2831853, a sliver short of it),
// is a whole turn: the ellipse and the arc (angles in radians, as entmake gives them) are closed,
// as long as their whole outline and measured round; the arc snaps at all four quadrants. A sweep
// beyond the tolerance stays the small arc it is.
TEST_F(EntityGeometryTest, CurvesOfARoundedWholeTurnAreWhole) {
    const double rounded = 6.28318530718;
    // The cases bound the tolerance from both sides. The largest miss that must count as a whole
    // turn is about 7.2e-9, for 6.2831853, and a sweep of 1e-5 must stay an arc. Rows that start
    // elsewhere check the sweep and not the end value alone.
    const struct {
        const char* name;
        double start, end;
        bool whole;
    } cases[] = {
        {"0 to a rounded turn", 0.0, rounded, true},
        {"a sliver short of a turn", 0.0, 2 * kPi - 1e-11, true},
        {"1 to 1 and a rounded turn", 1.0, 1.0 + rounded, true},
        {"a rounded turn to 0", rounded, 0.0, true},
        {"0 to a turn of eight decimals", 0.0, 6.28318531, true},
        {"1 to a turn past it of eight decimals", 1.0, 7.28318531, true},
        {"0.12345679 to a turn past it of eight decimals", 0.12345679, 6.40664210, true},
        {"0 to a turn of eight digits", 0.0, 6.2831853, true},
        {"0 to a thousandth", 0.0, 1e-3, false},
        {"0 to a hundred-thousandth", 0.0, 1e-5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
        ellipse->setMajorAxis(OdGeVector3d(10, 0, 0));
        ellipse->setRadiusRatio(0.5);
        ellipse->setStartParam(c.start);
        ellipse->setEndParam(c.end);
        // The helper takes degrees, so it gets zeros and the angles are set again in radians.
        // Converting there and back could disturb the last digits that this test is about.
        OdDbArcPtr bow = arc(OdGePoint3d(), 10, 0, 0);
        bow->setStartAngle(c.start);
        bow->setEndAngle(c.end);
        const double ring = 2 * kPi * 10;
        // The casts give both pointers one type, which the list in the loop needs.
        for (OdDbCurve* curve :
             {static_cast<OdDbCurve*>(ellipse.get()), static_cast<OdDbCurve*>(bow.get())}) {
            SCOPED_TRACE(curve == bow.get() ? "arc" : "ellipse");
            EXPECT_EQ(curve->isClosed(), c.whole);
            double end = 0, length = 0;
            ASSERT_EQ(curve->getEndParam(end), eOk);
            // The distance at the end parameter is the whole length of the curve.
            ASSERT_EQ(curve->getDistAtParam(end, length), eOk);
            OdGeExtents3d box;
            ASSERT_EQ(curve->getGeomExtents(box), eOk);
            OdGePoint3dArray quadrants;
            curve->getOsnapPoints(OdDb::kOsModeQuad, 0, OdGePoint3d(), OdGePoint3d(), OdGeMatrix3d(),
                                  quadrants);
            if (c.whole) {
                // The circle measures about 62.83 and the ellipse with half axes 10 and 5 about
                // 48.44, so 48 is just under it. A curve mistaken for a sliver would measure
                // almost nothing.
                EXPECT_GT(length, curve == bow.get() ? ring - 1e-6 : 48.0);
                EXPECT_NEAR(box.maxPoint().x - box.minPoint().x, 20.0, 0.01);
                // One bound serves both curves: the ellipse is 10 high and the circle 20.
                EXPECT_GT(box.maxPoint().y - box.minPoint().y, 9.99);
                if (curve == bow.get()) {
                    // Exactly four, so a quadrant where the start and the end meet must not be
                    // given twice.
                    EXPECT_EQ(quadrants.size(), 4u);
                }
            } else {
                // The longer of the two small sweeps, 1e-3 at radius 10, measures 0.01.
                EXPECT_LT(length, 0.02);
                EXPECT_LT(box.maxPoint().y - box.minPoint().y, 0.02);
            }
        }
    }
}

// An elliptical arc mirrored, turned or moved keeps its ends where the matrix takes them: a
// mirror runs its parameters the other way round.
TEST_F(EntityGeometryTest, ATransformedEllipticalArcKeepsItsEnds) {
    const struct {
        const char* name;
        OdGeMatrix3d xform;
    } cases[] = {
        {"mirrored across the y axis",
         OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d(), OdGeVector3d::kXAxis))},
        {"mirrored across the x axis",
         OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d(), OdGeVector3d::kYAxis))},
        {"turned", OdGeMatrix3d::rotation(0.7, OdGeVector3d::kZAxis, OdGePoint3d(1, 2, 0))},
        {"moved", OdGeMatrix3d::translation(OdGeVector3d(5, -3, 0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
        ellipse->setCenter(OdGePoint3d(3, 1, 0));
        ellipse->setMajorAxis(OdGeVector3d(10, 0, 0));
        ellipse->setRadiusRatio(0.5);
        ellipse->setStartParam(0.2);
        ellipse->setEndParam(kPi / 2);
        OdGePoint3d start, end, middle, movedStart, movedEnd, movedMiddle;
        ellipse->getStartPoint(start);
        ellipse->getEndPoint(end);
        // Two ends alone would also fit the arc going the other way round the ellipse; the point
        // halfway in parameter tells the two apart.
        ellipse->getPointAtParam((0.2 + kPi / 2) / 2, middle);
        ASSERT_EQ(ellipse->transformBy(c.xform), eOk);
        ellipse->getStartPoint(movedStart);
        ellipse->getEndPoint(movedEnd);
        double from = 0, to = 0;
        // Read again after the transform, because the parameters may have changed with it. Their
        // mean still marks the same middle point, whichever way the arc now runs.
        ellipse->getStartParam(from);
        ellipse->getEndParam(to);
        ellipse->getPointAtParam((from + to) / 2, movedMiddle);
        const OdGePoint3d ends[2] = {c.xform * start, c.xform * end};
        EXPECT_TRUE(
            (movedStart.isEqualTo(ends[0], OdGeTol(1e-9)) && movedEnd.isEqualTo(ends[1], OdGeTol(1e-9))) ||
            (movedStart.isEqualTo(ends[1], OdGeTol(1e-9)) && movedEnd.isEqualTo(ends[0], OdGeTol(1e-9))))
            << movedStart.x << "," << movedStart.y << " " << movedEnd.x << "," << movedEnd.y;
        EXPECT_NEAR(movedMiddle.distanceTo(c.xform * middle), 0.0, 1e-9) << "on the same side";
    }
}

// Files hold ellipses whose ratio lies outside (0, 1]: the curve their values describe is drawn,
// and what snaps and picks find lies on it. The point at parameter t is the centre, plus the major
// axis times cos t, plus the ratio times the normal across the major axis times sin t.
TEST_F(EntityGeometryTest, AnEllipseOfARatioOutsideTheFormIsTheCurveItsValuesDescribe) {
    const struct {
        const char* name;
        OdGeVector3d major;
        double ratio, start, end;
    } cases[] = {
        {"ratio 2, whole", {-20, -20, 0}, 2.0, 0.0, 2 * kPi},
        {"ratio 3.5, an arc", {30, 0, 0}, 3.5, 0.5, 2.0},
        {"ratio 1.25, an arc across the start", {0, 12, 0}, 1.25, 5.5, 7.0},
        {"ratio -0.5, an arc", {10, 5, 0}, -0.5, 1.0, 4.0},
        {"ratio -2, an arc", {10, 0, 0}, -2.0, 0.3, 5.0},
    };
    const OdGePoint3d centre(7, -3, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OdDbEllipsePtr e = OdDbEllipse::createObject();
        e->setCenter(centre);
        e->setMajorAxis(c.major);
        e->setRadiusRatio(c.ratio);
        e->setStartParam(c.start);
        e->setEndParam(c.end);
        // The cross product turns the major axis a quarter turn to the left at the same length.
        // For a major axis (30, 0) and ratio 3.5 the curve passes 105 above the centre at a
        // quarter turn; a negative ratio makes it run the other way round.
        const auto described = [&](double t) {
            return centre + c.major * std::cos(t) +
                   OdGeVector3d::kZAxis.crossProduct(c.major) * (c.ratio * std::sin(t));
        };
        OdGeEllipArc3d ge;
        ASSERT_TRUE(e->getGeEllipse(ge));
        EXPECT_TRUE(e->shapeFault().isEmpty());
        // The geometry object has its longer axis as the major one, so a ratio above 1 means the
        // axes trade places: 30 and 105 become a major radius of 105 and a minor one of 30.
        EXPECT_GE(ge.majorRadius(), ge.minorRadius());
        // The curve runs between the same ends through the same middle.
        const OdGePoint3d from = described(c.start), to = described(c.end);
        const OdGePoint3d geFrom = ge.evalPoint(ge.startAng()), geTo = ge.evalPoint(ge.endAng());
        // The ends may come in either order, and the middle below confirms that the same part of
        // the ellipse lies between them.
        EXPECT_TRUE((geFrom.isEqualTo(from, OdGeTol(1e-9)) && geTo.isEqualTo(to, OdGeTol(1e-9))) ||
                    (geFrom.isEqualTo(to, OdGeTol(1e-9)) && geTo.isEqualTo(from, OdGeTol(1e-9))))
            << geFrom.x << "," << geFrom.y << " " << geTo.x << "," << geTo.y;
        expectPoint(ge.evalPoint((ge.startAng() + ge.endAng()) / 2), described((c.start + c.end) / 2),
                    "middle");
        // Every point the values describe lies on it.
        for (int k = 0; k <= 16; ++k) {
            const OdGePoint3d p = described(c.start + (c.end - c.start) * k / 16);
            double nearest = HUGE_VAL;
            // A plain search over 20001 points, independent of the closest point code. The widest
            // spacing is in the whole ellipse of ratio 2, whose long half axis is about 56.57:
            // half a step there is at most 0.0089, which is why the limit is 0.01.
            for (int j = 0; j <= 20000; ++j)
                nearest = std::min(nearest, p.distanceTo(ge.evalPoint(
                                                ge.startAng() + (ge.endAng() - ge.startAng()) * j / 20000)));
            EXPECT_LT(nearest, 0.01) << k;
        }
        // Snaps find its centre, and its ends where it has them, on that curve.
        OdGePoint3dArray points;
        e->getOsnapPoints(OdDb::kOsModeCen, 0, {}, {}, OdGeMatrix3d(), points);
        expectPoints(points, {centre}, "CEN");
        points.clear();
        e->getOsnapPoints(OdDb::kOsModeEnd, 0, {}, {}, OdGeMatrix3d(), points);
        // The case that spans a full turn has no ends to compare and is left out of this check.
        if (c.end - c.start < 2 * kPi)
            expectPoints(points, {from, to}, "END");
        points.clear();
        const OdGePoint3d onIt = described((c.start + c.end) / 2);
        // The pick is about 0.014 off a known point of the curve, so the nearest point should be
        // within 0.02 of that one.
        e->getOsnapPoints(OdDb::kOsModeNear, 0, onIt + OdGeVector3d(0.01, 0.01, 0), {}, OdGeMatrix3d(),
                          points);
        // Fatal, since the next line reads the first point.
        ASSERT_FALSE(points.isEmpty());
        EXPECT_LT(points[0].distanceTo(onIt), 0.02) << "NEA";
    }
}

// Values that make no ellipse are named, and nothing is drawn of them.
TEST_F(EntityGeometryTest, AnEllipseWhoseValuesMakeNoneSaysWhy) {
    // Comparisons with this value are false, so a plain test for a zero or too small axis does not
    // catch it; it has to be looked for by itself.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each row spoils one value and leaves the others usable, so the reason given can be traced to
    // it. The last row has a proper length but points along z, the ellipse's normal here, so it
    // has no direction in the plane.
    const struct {
        const char* name;
        OdGeVector3d major;
        double ratio;
        const char* why;
    } cases[] = {
        {"a zero-length major axis", {0, 0, 0}, 0.5, "a major axis of zero length"},
        {"a ratio of 0", {10, 0, 0}, 0.0, "a minor axis of zero length"},
        {"a ratio that is not a number", {10, 0, 0}, nan, "a value that is not a number"},
        {"a major axis along the normal", {0, 0, 10}, 0.5, "a major axis along its normal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OdDbEllipsePtr e = OdDbEllipse::createObject();
        e->setMajorAxis(c.major);
        e->setRadiusRatio(c.ratio);
        OdGeEllipArc3d ge;
        EXPECT_FALSE(e->getGeEllipse(ge));
        // The text is compared word for word, so rewording a reason means changing it here as
        // well. For a usable ellipse it is empty, as the test before this one checks.
        EXPECT_EQ(e->shapeFault(), OdString(c.why));
    }
}
