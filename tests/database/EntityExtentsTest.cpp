// The database extension's entity boxes: per kind, with thickness, through the kept record and
// the graphics node, and block references through their parts.

#include "CFxDbExtensionImpl.h"
#include "CFxDetailedSubentPath.h"
#include "CFxObjectManager.h"
#include "CFxView.h"
#include "DatabaseVariablesFixture.h"

#include "OdDbArc.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbEllipse.h"
#include "OdDbLine.h"
#include "OdDbPolyline.h"
#include "OdDbRay.h"
#include "OdDbSpline.h"
#include "OdDbSymbolTable.h"
#include "OdDbText.h"
#include "OdDbXline.h"
#include "OdRxObjectImpl.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Counts the part collections and can add a path of its own to what the kernel collects.
class ProbingExtension : public CFxDbExtensionImpl {
public:
    // Goes up by one for each call of collectParts and is never reset. A test that sees the number
    // unchanged after a request knows that the request did not look at the parts.
    int collections = 0;
    // While this id is null the kernel's list is passed on as it came.
    OdDbObjectId extraPart;

protected:
    // The base class fills the list first and the extra path goes behind it. The returned count
    // has to grow with the list, since the caller gets both.
    int collectParts(const CFxDetailedSubentPath& path, CFxSubentPaths& parts) override {
        ++collections;
        int n = CFxDbExtensionImpl::collectParts(path, parts);
        if (!extraPart.isNull()) {
            CFxSubentPathPtr extra = OdRxObjectImpl<CFxSubentPath>::createObject();
            // The null subentity type with index 0 makes the path stand for the entity as a whole,
            // not for one of its edges or faces.
            extra->set(OdDbFullSubentPath(extraPart, OdDb::kNullSubentType, 0), nullptr, nullptr, 0);
            parts.append(extra);
            ++n;
        }
        return n;
    }
};

// Puts a probing extension and an object manager of its own in the global places for the length of
// one test. Google Test builds a new fixture for each test, so the collection count starts at zero
// and no registration is carried over from the test before.
class EntityExtentsTest : public DatabaseVariablesTest {
protected:
    void SetUp() override {
        DatabaseVariablesTest::SetUp();
        // The installed extension has to be read before it is replaced, or TearDown could not put
        // it back.
        m_previous = GetFxDbExtension();
        SetFxDbExtension(&extension);
        CFxObjectManager::SetObjectManager(&manager);
    }
    // The globals point at members of this fixture, so they must let go of them before the fixture
    // is destroyed. The base fixture is torn down last, in reverse order of SetUp.
    void TearDown() override {
        CFxObjectManager::SetObjectManager(nullptr);
        SetFxDbExtension(m_previous);
        DatabaseVariablesTest::TearDown();
    }

    // Appends the entity to the given block, or to model space when the id is null. The block is
    // open for write only until the return statement ends. A caller that holds its own smart
    // pointer to the entity releases it afterwards, so that the entity is closed before it is
    // opened again through its id.
    OdDbObjectId add(OdDbEntity* entity, const OdDbObjectId& space = OdDbObjectId()) {
        OdDbObjectId into = space.isNull() ? db->getModelSpaceId() : space;
        return OdDbBlockTableRecord::cast(into.safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(entity);
    }
    // The smart pointer keeps the object open for as long as it lives. In a call such as
    // GetEntityExtents(open(id).get(), ...) that is until the end of the full expression, so the
    // entity is closed again by the next statement.
    OdDbEntityPtr open(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) {
        return OdDbEntity::cast(id.safeOpenObject(mode));
    }
    // Null stands for two cases: the object is not registered at all, or it is registered without
    // a kept box. The flag is tested before the record is fetched.
    CFxExtentsCacheRecord* record(const OdDbObjectId& id) {
        CFxObjectCtx* context = manager.FindObj(nullptr, id);
        return context && (context->GetFlags() & CFxObjectCtx::kHasExtentsCache) ? context->GetExtentsCache()
                                                                                 : nullptr;
    }

    ProbingExtension extension;
    CFxObjectManager manager;

private:
    CFxDbExtension* m_previous = nullptr;
};

// Corners are compared with a tolerance because several expected values come from sines and
// cosines. The name tells which case failed when the check runs inside a loop.
void expectBox(const OdGeExtents3d& box, const OdGePoint3d& lo, const OdGePoint3d& hi, const char* name) {
    EXPECT_TRUE(box.minPoint().isEqualTo(lo, OdGeTol(1e-9))) << name;
    EXPECT_TRUE(box.maxPoint().isEqualTo(hi, OdGeTol(1e-9))) << name;
}

// An empty box is inside out, with its minimum at 1e20 and its maximum at -1e20, so the first
// point added becomes both corners. The values are compared exactly because they are set, not
// computed.
bool isEmptyBox(const OdGeExtents3d& box) {
    return box.minPoint() == OdGePoint3d(1e20, 1e20, 1e20) &&
           box.maxPoint() == OdGePoint3d(-1e20, -1e20, -1e20);
}

// Runs one unit along x from the origin. Thickness sweeps it along z, so 5 gives a box from z = 0
// to 5 and -5 one from z = -5 to 0.
OdDbLinePtr line(double thickness) {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(OdGePoint3d(0, 0, 0));
    l->setEndPoint(OdGePoint3d(1, 0, 0));
    l->setThickness(thickness);
    return l;
}

OdDbCirclePtr circle(const OdGePoint3d& center, double radius) {
    OdDbCirclePtr c = OdDbCircle::createObject();
    c->setCenter(center);
    c->setRadius(radius);
    return c;
}

} // namespace

// Each kind measured from its own geometry, with the results the callers rely on.
TEST_F(EntityExtentsTest, EachKindGivesItsExactBox) {
    // The entity is built by a function, when its turn in the loop comes. The flag extended is
    // handed on to GetEntityExtents, and lo and hi are the corners expected for that choice.
    struct Case {
        const char* name;
        std::function<OdDbEntityPtr()> make;
        bool extended;
        OdResult result;
        OdGePoint3d lo, hi;
    };
    const Case cases[] = {
        {"line, thickness 5", [] { return OdDbEntityPtr(line(5)); }, false, eOk, {0, 0, 0}, {1, 0, 5}},
        {"line, thickness -5", [] { return OdDbEntityPtr(line(-5)); }, false, eOk, {0, 0, -5}, {1, 0, 0}},
        {"line, thickness within tolerance",
         [] { return OdDbEntityPtr(line(1e-12)); },
         false,
         eOk,
         {0, 0, 0},
         {1, 0, 0}},
        {"ray, extended",
         [] {
             // An extended ray counts as its base point and the point one unit direction further:
             // (1,2,3) and (1,2,3) + (0,1,0) = (1,3,3).
             OdDbRayPtr r = OdDbRay::createObject();
             r->setBasePoint(OdGePoint3d(1, 2, 3));
             r->setUnitDir(OdGeVector3d(0, 1, 0));
             return OdDbEntityPtr(r);
         },
         true,
         eOk,
         {1, 2, 3},
         {1, 3, 3}},
        {"xline, extended",
         [] {
             // The base point stays at the origin. The direction points down, so the second point
             // (0,0,-1) has to end up as the minimum corner and the base as the maximum.
             OdDbXlinePtr x = OdDbXline::createObject();
             x->setUnitDir(OdGeVector3d(0, 0, -1));
             return OdDbEntityPtr(x);
         },
         true,
         eOk,
         {0, 0, -1},
         {0, 0, 0}},
        {"circle with thickness",
         [] {
             OdDbCirclePtr c = circle(OdGePoint3d(5, 5, 0), 2);
             c->setThickness(3);
             return OdDbEntityPtr(c);
         },
         false,
         eOk,
         {3, 3, 0},
         {7, 7, 3}},
        {"quarter arc",
         [] {
             // The arc passes its top at pi/2, so the largest y is the radius 2 and not the y of
             // an end point, about 1.94. The other three sides come from the ends: the start gives
             // the largest x, about 1.94, and the smallest y, about 0.49, and the end gives the
             // smallest x, about -0.49.
             OdDbArcPtr a = OdDbArc::createObject();
             a->setRadius(2);
             a->setStartAngle(0.25);
             a->setEndAngle(M_PI / 2 + 0.25);
             return OdDbEntityPtr(a);
         },
         false,
         eOk,
         {2 * -std::sin(0.25), 2 * std::sin(0.25), 0},
         {2 * std::cos(0.25), 2, 0}},
        {"half ellipse",
         [] {
             // The ratio 0.5 makes the minor radius 4 * 0.5 = 2. Parameters from 0 to pi cover the
             // upper half, so y starts at 0 and not at -2.
             OdDbEllipsePtr e = OdDbEllipse::createObject();
             e->setMajorAxis(OdGeVector3d(4, 0, 0));
             e->setRadiusRatio(0.5);
             e->setEndParam(M_PI);
             return OdDbEntityPtr(e);
         },
         false,
         eOk,
         {-4, 0, 0},
         {4, 2, 0}},
        {"spline hugs its curve, not its control points",
         [] {
             // A quadratic Bezier from (0,0) over (1,2) to (2,0) reaches y = 1.
             OdDbSplinePtr s = OdDbSpline::createObject();
             // Six knots belong to three control points of degree 2 (3 + 2 + 1). The threefold end
             // knots make the curve start and end on the outer control points, and at parameter
             // 0.5 its y is 2 * 0.5 * 0.5 * 2 = 1.
             s->setNurbsData(2, {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}, {0, 0, 0, 1, 1, 1});
             return OdDbEntityPtr(s);
         },
         false,
         eOk,
         {0, 0, 0},
         {2, 1, 0}},
        {"spline, extended: its control points",
         [] {
             // The same curve as in the case before. The middle control point lifts the top from y
             // = 1 to y = 2, a looser box that still holds the whole curve.
             OdDbSplinePtr s = OdDbSpline::createObject();
             s->setNurbsData(2, {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}, {0, 0, 0, 1, 1, 1});
             return OdDbEntityPtr(s);
         },
         true,
         eOk,
         {0, 0, 0},
         {2, 2, 0}},
        {"polyline with a bulge and thickness",
         [] {
             // A half circle of radius 1 above the chord from (0,0) to (2,0).
             OdDbPolylinePtr p = OdDbPolyline::createObject();
             // A bulge is the tangent of a quarter of the arc's angle, so 1.0 is a half circle.
             // Positive runs counterclockwise, which is why the vertices go from right to left:
             // the arc then passes through (1,1) and not (1,-1).
             p->addVertexAt(0, OdGePoint2d(2, 0), 1.0);
             p->addVertexAt(1, OdGePoint2d(0, 0));
             p->setThickness(2);
             return OdDbEntityPtr(p);
         },
         false,
         eOk,
         {0, 0, 0},
         {2, 1, 2}},
    };
    for (const Case& c : cases) {
        OdDbEntityPtr entity = c.make();
        OdGeExtents3d box;
        // None of these entities is in a database, and the cache is not allowed. The assertion
        // ends the test at the first wrong result, since the box would mean nothing then.
        ASSERT_EQ(extension.GetEntityExtents(entity.get(), box, c.extended, false), c.result) << c.name;
        expectBox(box, c.lo, c.hi, c.name);
    }
}

TEST_F(EntityExtentsTest, UnmeasurableEntitiesSayWhy) {
    OdDbRayPtr ray = OdDbRay::createObject();
    // The box starts with valid corners, so the check for an empty box shows that the failed call
    // cleared it and did not just leave it alone.
    OdGeExtents3d box(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 1));
    EXPECT_EQ(extension.GetEntityExtents(ray.get(), box, false, true), eInvalidExtents);
    EXPECT_TRUE(isEmptyBox(box));

    // An elevation that is not a number puts no vertex anywhere.
    OdDbPolylinePtr broken = OdDbPolyline::createObject();
    broken->addVertexAt(0, OdGePoint2d(0, 0), 1.0);
    broken->addVertexAt(1, OdGePoint2d(1, 0));
    broken->setElevation(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(extension.GetEntityExtents(broken.get(), box, false, false), eNotApplicable);

    // Both vertices are real points but lie on each other, so the polyline has no length. That is
    // reported differently from the polyline above, whose vertices have no position.
    OdDbPolylinePtr points = OdDbPolyline::createObject();
    points->addVertexAt(0, OdGePoint2d(3, 3));
    points->addVertexAt(1, OdGePoint2d(3, 3));
    EXPECT_EQ(extension.GetEntityExtents(points.get(), box, false, false), eInvalidExtents);
}

// The second request for an unchanged circle is answered from the record the first one kept;
// a change drops the record.
TEST_F(EntityExtentsTest, UnchangedCircleIsMeasuredOnce) {
    const OdDbObjectId id = add(circle(OdGePoint3d(0, 0, 0), 1));
    OdGeExtents3d box;
    ASSERT_EQ(extension.GetEntityExtents(open(id).get(), box, false, true), eOk);
    CFxExtentsCacheRecord* kept = record(id);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->flags, CFxExtentsCacheRecord::kPlainStored);
    // A marker in the record shows where the second answer comes from.
    kept->plain[3] = 42;
    ASSERT_EQ(extension.GetEntityExtents(open(id).get(), box, false, true), eOk);
    EXPECT_EQ(box.maxPoint().x, 42);

    // The temporary smart pointer closes the circle at the end of this statement, so the change is
    // complete before the record is looked up.
    OdDbCircle::cast(open(id, OdDb::kForWrite))->setRadius(2);
    EXPECT_EQ(record(id), nullptr);
    ASSERT_EQ(extension.GetEntityExtents(open(id).get(), box, false, true), eOk);
    expectBox(box, OdGePoint3d(-2, -2, 0), OdGePoint3d(2, 2, 0), "changed circle");
}

TEST_F(EntityExtentsTest, ModifiedEllipseIsMeasuredAndNotKept) {
    OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
    ellipse->setMajorAxis(OdGeVector3d(2, 0, 0));
    const OdDbObjectId id = add(ellipse);
    ellipse.release();
    // The entity stays open for write and modified through the request, unlike in the circle test,
    // where it is reopened for reading each time.
    OdDbEllipsePtr written = OdDbEllipse::cast(id.safeOpenObject(OdDb::kForWrite));
    written->setCenter(OdGePoint3d(10, 0, 0));
    ASSERT_TRUE(written->isModified());
    OdGeExtents3d box;
    ASSERT_EQ(extension.GetEntityExtents(written.get(), box, false, true), eOk);
    expectBox(box, OdGePoint3d(8, -2, 0), OdGePoint3d(12, 2, 0), "moved ellipse");
    // Not even an empty registration may stay behind for the ellipse.
    EXPECT_EQ(manager.FindObj(nullptr, id), nullptr);
}

// Plain and extended boxes of an arc go into one record: the extended one is its whole circle.
TEST_F(EntityExtentsTest, ArcKeepsBothBoxes) {
    OdDbArcPtr arc = OdDbArc::createObject();
    arc->setRadius(1);
    arc->setEndAngle(M_PI / 2);
    const OdDbObjectId id = add(arc);
    arc.release();
    OdGeExtents3d box;
    // The extended box is asked for first, so the plain request that follows finds a record that
    // exists but lacks its box. It has to add to that record without dropping what is there.
    ASSERT_EQ(extension.GetEntityExtents(open(id).get(), box, true, true), eOk);
    expectBox(box, OdGePoint3d(-1, -1, 0), OdGePoint3d(1, 1, 0), "extended");
    ASSERT_EQ(extension.GetEntityExtents(open(id).get(), box, false, true), eOk);
    expectBox(box, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0), "plain");
    ASSERT_NE(record(id), nullptr);
    EXPECT_EQ(record(id)->flags, 3u);
}

// The graphics node answers before the geometry; its answers decide without a record.
TEST_F(EntityExtentsTest, GraphicsNodeAnswersInOrder) {
    // The member node is the result expected from GetGsNodeExtents, and entity the one expected
    // from GetEntityExtents for the same text. They differ only where the node has no extents to
    // give.
    struct Case {
        const char* name;
        std::function<void(OdGsCache&)> prepare;
        OdResult node, entity;
    };
    const Case cases[] = {
        {"no extents kept", [](OdGsCache&) {}, eNotApplicable, eOk},
        {"empty", [](OdGsCache& n) { n.setExtents(OdGeExtents3d()); }, eNullExtents, eNullExtents},
        {"stale",
         [](OdGsCache& n) {
             // The order matters: the box is set first and then marked out of date, so the node
             // still holds corners that must not be used.
             n.setExtents(OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(9, 9, 9)));
             n.invalidate();
         },
         eInvalidExtents, eInvalidExtents},
        {"up to date",
         [](OdGsCache& n) { n.setExtents(OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(9, 9, 9))); }, eOk,
         eOk},
    };
    for (const Case& c : cases) {
        OdDbTextPtr text = OdDbText::createObject();
        text->setTextString(OdString("abc"));
        text->setHeight(1);
        const OdDbObjectId id = add(text);
        text.release();
        OdSmartPtr<OdGsCache> node = OdRxObjectImpl<OdGsCache>::createObject();
        c.prepare(*node);
        OdDbEntityPtr entity = open(id);
        entity->setGsNode(node);
        OdGeExtents3d box;
        EXPECT_EQ(extension.GetGsNodeExtents(entity.get(), box), c.node) << c.name;
        // Kinds outside the type table take the node's answer, unless it has none to give.
        EXPECT_EQ(extension.GetEntityExtents(entity.get(), box, false, true), c.entity) << c.name;
        // The count is zero even in the first case, where the text itself is measured with the
        // cache allowed.
        EXPECT_EQ(manager.Count(), 0u) << c.name;
    }
}

// A stale box of the node is no start for the measurement.
TEST_F(EntityExtentsTest, StaleNodeBoxIsNotBuiltOn) {
    // For a text the stale node ends the request with an error, but a circle is measured from its
    // geometry instead. If the old box were extended rather than replaced, the maximum corner
    // would stay at (9,9,9).
    OdDbCirclePtr c = circle(OdGePoint3d(0, 0, 0), 1);
    OdSmartPtr<OdGsCache> node = OdRxObjectImpl<OdGsCache>::createObject();
    node->setExtents(OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(9, 9, 9)));
    node->invalidate();
    c->setGsNode(node);
    OdGeExtents3d box;
    ASSERT_EQ(extension.GetEntityExtents(c.get(), box, false, true), eOk);
    expectBox(box, OdGePoint3d(-1, -1, 0), OdGePoint3d(1, 1, 0), "circle");
}

// A registration the operation made itself goes again when nothing was kept, also when an
// error leaves the operation.
TEST_F(EntityExtentsTest, RegistrationIsGivenBackOnEveryExit) {
    const OdDbObjectId id = add(circle(OdGePoint3d(0, 0, 0), 1));
    OdDbEntityPtr entity = open(id);
    // The raw pointer stays valid after the release, because the database owns the circle and the
    // release only closes it. Measuring the closed object then throws.
    OdDbObject* closed = entity.get();
    entity.release();
    OdGeExtents3d box;
    EXPECT_THROW(extension.GetCircleExtents(closed, box, true), OdError);
    EXPECT_EQ(manager.Count(), 0u);

    // A registration that was there before the call stays.
    OdDbEntityPtr reopened = open(id);
    // The node is up to date and gives the answer, so no box is kept by the call. The registration
    // has to survive all the same, because the call did not make it.
    manager.InsertObj(reopened.get(), id, nullptr, nullptr);
    OdSmartPtr<OdGsCache> node = OdRxObjectImpl<OdGsCache>::createObject();
    node->setExtents(OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 1)));
    reopened->setGsNode(node);
    EXPECT_EQ(extension.GetCircleExtents(reopened.get(), box, true), eOk);
    EXPECT_NE(manager.FindObj(nullptr, id), nullptr);
}

// The views' extents come from the extension: unbounded lines add nothing, and the kept box of
// an unchanged object is what counts. Only boxes that cost more to measure than to look up are
// kept: a zoom to a drawing of many circles and short polylines keeps no record for each.
TEST_F(EntityExtentsTest, ViewExtentsTakeTheExtensionsBoxes) {
    const OdDbObjectId circleId = add(circle(OdGePoint3d(0, 0, 0), 1));
    // The vertices alternate between (0,0) and (1,-1): for i = 3, i % 2 is 1 and -i % 2 is -1. Any
    // number of them stays inside the circle's box, so the polylines do not change the expected
    // extents.
    auto polyline = [this](int vertices) {
        OdDbPolylinePtr p = OdDbPolyline::createObject();
        for (int i = 0; i < vertices; ++i)
            p->addVertexAt(unsigned(i), OdGePoint2d(i % 2, -i % 2));
        return add(p);
    };
    const OdDbObjectId shortId = polyline(4), longId = polyline(1000);
    OdDbRayPtr ray = OdDbRay::createObject();
    // The base point lies far outside the circle, so the box would show it at once if the ray were
    // counted.
    ray->setBasePoint(OdGePoint3d(1000, 1000, 0));
    add(ray);
    ray.release();
    CFxView view;
    view.SetCamera(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, 10, 10);
    view.SetContent(db.get(), db->getModelSpaceId());
    OdGeExtents3d box;
    ASSERT_TRUE(view.GetExtents(box));
    expectBox(box, OdGePoint3d(-1, -1, 0), OdGePoint3d(1, 1, 0), "bounded entities only");
    EXPECT_EQ(record(circleId), nullptr) << "a circle is measured again";
    EXPECT_EQ(record(shortId), nullptr) << "a short polyline is measured again";
    ASSERT_NE(record(longId), nullptr) << "a long polyline keeps its box";
    // The marker raises the kept largest x from 1 to 5. The circle reaches only to 1, so a 5 in
    // the next view extents can come only from this record.
    record(longId)->plain[3] = 5;
    ASSERT_TRUE(view.GetExtents(box));
    EXPECT_DOUBLE_EQ(box.maxPoint().x, 5);
}

// Adds a block with a circle of radius 1 and a line from (0,0) to (3,0), which together span
// (-1,-1) to (3,1). The reference at (10,20) moves that to (9,19) and (13,21).
class BlockExtentsTest : public EntityExtentsTest {
protected:
    void SetUp() override {
        EntityExtentsTest::SetUp();
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(OdString("PARTS"));
        blockId = OdDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(block);
        // The block has to be closed here, because add opens it for write again to append the
        // parts.
        block.release();
        add(circle(OdGePoint3d(0, 0, 0), 1), blockId);
        OdDbLinePtr l = line(0);
        l->setEndPoint(OdGePoint3d(3, 0, 0));
        add(l, blockId);
        OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
        reference->setBlockTableRecord(blockId);
        reference->setPosition(OdGePoint3d(10, 20, 0));
        referenceId = add(reference);
    }

    OdDbObjectId blockId, referenceId;
};

TEST_F(BlockExtentsTest, ReferenceIsMeasuredThroughItsParts) {
    OdGeExtents3d box;
    ASSERT_EQ(extension.GetEntityExtents(open(referenceId).get(), box, false, false), eOk);
    expectBox(box, OdGePoint3d(9, 19, 0), OdGePoint3d(13, 21, 0), "parts");
    EXPECT_EQ(extension.collections, 1);

    // Plain extents with the cache allowed are the SDK's own, without a look at the parts.
    OdGeExtents3d own;
    // The expected box is taken from the reference itself, so the test does not depend on how the
    // SDK measures a block.
    ASSERT_EQ(open(referenceId)->getGeomExtents(own), eOk);
    ASSERT_EQ(extension.GetEntityExtents(open(referenceId).get(), box, false, true), eOk);
    EXPECT_TRUE(box.isEqualTo(own));
    EXPECT_EQ(extension.collections, 1);
}

TEST_F(BlockExtentsTest, PartThatDoesNotOpenMakesTheWholeInapplicable) {
    OdDbLinePtr gone = line(0);
    // The line gets a valid id first and is erased afterwards. The path is therefore collected
    // like the others and fails only when the part is opened, and the two good parts do not save
    // the result.
    extension.extraPart = add(gone);
    gone->erase();
    gone.release();
    OdGeExtents3d box;
    EXPECT_EQ(extension.GetEntityExtents(open(referenceId).get(), box, false, false), eNotApplicable);
}

TEST_F(BlockExtentsTest, BlockThatHoldsItselfEnds) {
    // The block now contains a reference to itself, so following the parts downwards would never
    // reach an end. The test expects the request to return with a result and not to recurse
    // without limit.
    OdDbBlockReferencePtr inner = OdDbBlockReference::createObject();
    inner->setBlockTableRecord(blockId);
    add(inner, blockId);
    inner.release();
    OdGeExtents3d box;
    EXPECT_EQ(extension.GetEntityExtents(open(referenceId).get(), box, true, false), eNotApplicable);
}

TEST_F(BlockExtentsTest, EmptyBlockHasNoExtents) {
    OdDbBlockTableRecordPtr empty = OdDbBlockTableRecord::createObject();
    empty->setName(OdString("EMPTY"));
    const OdDbObjectId emptyId =
        OdDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(empty);
    empty.release();
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    // The reference is valid and its block opens, but there is no part to add to the box. This
    // gives a result of its own, distinct from the one for parts that cannot be measured.
    reference->setBlockTableRecord(emptyId);
    OdGeExtents3d box;
    EXPECT_EQ(extension.GetEntityExtents(reference.get(), box, true, false), eNullExtents);
}
