// Geometry of the extension API: angles and intersections, coordinate-system conversion, snap
// modes and snapping, the text box, curve queries on each kind of curve, the curve fit of
// polylines and erasing the current space.
#include "CFxBagFilerImpl.h"
#include "CFxView.h"
#include "FxApiTestFixture.h"
#include "OdDb2dPolyline.h"
#include "OdDb3dPolyline.h"
#include "OdDb3dPolylineVertex.h"
#include "OdDbArc.h"
#include "OdDbCircle.h"
#include "OdDbPolyline.h"
#include "OdDbText.h"
#include "kvt_resbufW.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using fxapitest::ApiDocumentTest;
using P = OdGePoint3d;

// Starts as two zeros, which the API refuses as an entity name; NameOf fills it from an id. It
// wraps the array so a name can be returned by value.
struct Name {
    int64_t value[2] = {0, 0};
};

Name NameOf(const OdDbObjectId& id) {
    Name name;
    CFxAPI::GetEntityName(id, name.value);
    return name;
}

class GeometryApiTest : public ApiDocumentTest {
protected:
    void SetUp() override {
        ApiDocumentTest::SetUp();
        // Registering happens once per process, so a class that an earlier test registered is left
        // alone.
        if (!odrxFindClass(OdString("CFxBagFilerImpl")))
            CFxBagFilerImpl::rxInit();
        api->AttachDocument(document.get());
        // 0.1 drawing units a pixel: an aperture of 10 pixels reaches one unit.
        view.SetScreenRect(QRect(0, 0, 400, 300));
        view.SetCamera(P(20, 15, 0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, 40, 30);
        view.SetContent(db.get(), db->getModelSpaceId());
        view.SetActive(true);
        document->activeView = &view;
    }
    // The view is a member of this fixture, so the document must forget it before the base
    // tear-down.
    void TearDown() override {
        document->activeView = nullptr;
        ApiDocumentTest::TearDown();
    }
    OdDbObjectId Add(OdDbEntity* entity) {
        OdDbBlockTableRecordPtr space =
            OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
        // The entity takes the database's defaults before it is appended; callers set its geometry
        // beforehand.
        entity->setDatabaseDefaults(db.get());
        return space->appendOdDbEntity(entity);
    }
    OdDbObjectId Line(const P& a, const P& b) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(a);
        line->setEndPoint(b);
        return Add(line);
    }
    OdDbObjectId Light(const std::vector<OdGePoint2d>& points, bool closed = false) {
        OdDbPolylinePtr polyline = OdDbPolyline::createObject();
        for (const OdGePoint2d& p : points)
            polyline->addVertexAt(polyline->numVerts(), p);
        polyline->setClosed(closed);
        return Add(polyline);
    }
    OdDbObjectId TwoD(const std::vector<OdGePoint2d>& points, bool closed = false) {
        OdDb2dPolylinePtr polyline = OdDb2dPolyline::createObject();
        for (const OdGePoint2d& p : points) {
            OdDb2dVertexPtr v = OdDb2dVertex::createObject();
            v->setPosition(P(p.x, p.y, 0));
            polyline->appendVertex(v);
        }
        // Closing sets a flag on the polyline and adds no vertex, so three points stay three
        // vertices.
        if (closed)
            polyline->makeClosed();
        return Add(polyline);
    }
    // Vertex types and positions of a 2D polyline, as "type:x,y" words.
    std::vector<std::string> Vertices(const OdDbObjectId& id) {
        // The tests rely on the type numbers 0 for a plain vertex, 1 for a control vertex and 2
        // for a spline fit vertex. Six decimals hide rounding noise, so two fits can be compared
        // as text.
        std::vector<std::string> out;
        OdDb2dPolylinePtr polyline = OdDb2dPolyline::cast(id.openObject());
        // An id that no longer names a 2D polyline gives an empty list.
        if (!polyline)
            return out;
        for (const OdDb2dVertexPtr& v : polyline->vertices()) {
            char text[96];
            std::snprintf(text, sizeof text, "%d:%.6f,%.6f", int(v->vertexType()), v->position().x,
                          v->position().y);
            out.push_back(text);
        }
        return out;
    }
    // A buffer with a coordinate system code: 0 is the world, 1 the user system and 2 the display.
    kvt_resbufW* Code(short code) {
        kvt_resbufW* rb = api->NewRbW(5003);
        rb->value.shortValue = code;
        return rb;
    }
    // A buffer with an extrusion vector, from which TransW derives an object coordinate system.
    kvt_resbufW* Vector(const OdGeVector3d& v) {
        kvt_resbufW* rb = api->NewRbW(5009);
        rb->value.point[0] = v.x, rb->value.point[1] = v.y, rb->value.point[2] = v.z;
        return rb;
    }
    // A buffer with an entity name; TransW then uses that entity's own coordinate system.
    kvt_resbufW* Entity(const OdDbObjectId& id) {
        kvt_resbufW* rb = api->NewRbW(5006);
        CFxAPI::GetEntityName(id, rb->value.name);
        return rb;
    }
    // TransW with two buffers it releases afterwards.
    int Trans(const P& p, kvt_resbufW* from, kvt_resbufW* to, int displacement, P& out) {
        // Copied before the call and before out is written, so a test may pass the same point as p
        // and out.
        const double in[3] = {p.x, p.y, p.z};
        double result[3] = {0, 0, 0};
        const int status = api->TransW(in, from, to, displacement, result);
        // Read before the buffers are released, so the value is the one TransW left.
        errnoAfter = db->getERRNO();
        // Both buffers are used up here, so each call needs new ones and a test must not keep a
        // pointer to them.
        api->RelRbW(from);
        api->RelRbW(to);
        out = P(result[0], result[1], result[2]);
        return status;
    }
    CFxView view;
    short errnoAfter = 0;
};

// The tolerance applies to each coordinate by itself, not to the distance between the points.
void ExpectNear(const P& a, const P& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(GeometryApi, AngleDistanceAndPolar) {
    CFxAPIImpl api;
    // Angles run from 0 up to 2 pi, so straight down gives 3 pi / 2 and not a negative value. The
    // second row has a y of 1e-11, whose exact angle would miss pi by about 3e-12, far more than
    // EXPECT_DOUBLE_EQ allows; it must therefore count as zero. Coincident points give 0.
    const struct {
        P from, to;
        double angle;
    } cases[] = {
        {P(0, 0, 0), P(0, 5, 0), 1.5707963267948966},
        {P(0, 0, 0), P(-3, 1e-11, 0), 3.141592653589793},
        {P(1, 1, 0), P(1, 1, 0), 0.0},
        {P(0, 0, 0), P(0, -2, 0), 4.71238898038469},
        {P(0, 0, 0), P(1, -1, 0), 7 * M_PI / 4},
    };
    for (const auto& c : cases) {
        const double a[3] = {c.from.x, c.from.y, c.from.z}, b[3] = {c.to.x, c.to.y, c.to.z};
        EXPECT_DOUBLE_EQ(api.Angle(a, b), c.angle);
    }
    const double a[3] = {1, 2, 3}, b[3] = {4, 6, 15};
    // The differences are 3, 4 and 12, and the root of 9 + 16 + 144 is 13, so z has to take part.
    EXPECT_DOUBLE_EQ(api.Distance(a, b), 13.0);
    double polar[3];
    // Two units at 90 degrees from (1, 2, 3) raise y to 4; z is carried over.
    api.Polar(a, M_PI / 2, 2.0, polar);
    ExpectNear(P(polar[0], polar[1], polar[2]), P(1, 4, 3));
}

TEST(GeometryApi, IntersOfSegmentsLinesAndPoints) {
    CFxAPIImpl api;
    // With segments at 1 the meeting point must lie on both segments; with 0 both are extended
    // without end. The first two rows show the difference: (5, 0, 0) is outside the segment from 0
    // to 1. A segment of zero length is treated as a point, so it meets the other line only if it
    // lies on it. The skew row crosses in plan but at z 0 and z 1, which is no meeting.
    const struct {
        P p1, p2, p3, p4;
        int segments;
        int status;
        P meet;
    } cases[] = {
        // Meeting only on the extensions.
        {P(0, 0, 0), P(1, 0, 0), P(5, -1, 0), P(5, 1, 0), 1, -5001, P()},
        {P(0, 0, 0), P(1, 0, 0), P(5, -1, 0), P(5, 1, 0), 0, 5100, P(5, 0, 0)},
        // The second segment a single point on the first.
        {P(0, 0, 0), P(10, 0, 0), P(4, 0, 0), P(4, 0, 0), 1, 5100, P(4, 0, 0)},
        {P(0, 0, 0), P(10, 0, 0), P(4, 0, 0), P(4, 0, 0), 0, 5100, P(4, 0, 0)},
        {P(0, 0, 0), P(10, 0, 0), P(4, 1, 0), P(4, 1, 0), 0, -5001, P()},
        // Parallel, skew, crossing.
        {P(0, 0, 0), P(1, 0, 0), P(0, 1, 0), P(1, 1, 0), 0, -5001, P()},
        {P(0, 0, 0), P(1, 0, 0), P(0, 1, 1), P(0, -1, 1), 0, -5001, P()},
        {P(0, 0, 0), P(2, 2, 0), P(0, 2, 0), P(2, 0, 0), 1, 5100, P(1, 1, 0)},
        // Both degenerate.
        {P(3, 3, 0), P(3, 3, 0), P(3, 3, 0), P(3, 3, 0), 1, 5100, P(3, 3, 0)},
        {P(3, 3, 0), P(3, 3, 0), P(3, 4, 0), P(3, 4, 0), 1, -5001, P()},
    };
    for (const auto& c : cases) {
        const double p1[3] = {c.p1.x, c.p1.y, c.p1.z}, p2[3] = {c.p2.x, c.p2.y, c.p2.z};
        const double p3[3] = {c.p3.x, c.p3.y, c.p3.z}, p4[3] = {c.p4.x, c.p4.y, c.p4.z};
        // The sevens show that a refused call leaves the output alone.
        double result[3] = {7, 7, 7};
        EXPECT_EQ(api.Inters(p1, p2, p3, p4, c.segments, result), c.status);
        ExpectNear(P(result[0], result[1], result[2]), c.status == 5100 ? c.meet : P(7, 7, 7));
    }
}

TEST_F(GeometryApiTest, TransBetweenCodes) {
    // The user origin moves but its axes stay, so world (1, 2, 3) becomes (1 - 10, 2 - 20, 3) =
    // (-9, -18, 3) for a point and stays the same for a displacement.
    db->setUCSORG(P(10, 20, 0));
    P out;
    // A displacement ignores the user origin; a point does not.
    ASSERT_EQ(Trans(P(1, 2, 3), Code(0), Code(1), 1, out), 5100);
    ExpectNear(out, P(1, 2, 3));
    ASSERT_EQ(Trans(P(1, 2, 3), Code(0), Code(1), 0, out), 5100);
    ExpectNear(out, P(-9, -18, 3));
    ASSERT_EQ(Trans(P(-9, -18, 3), Code(1), Code(0), 0, out), 5100);
    ExpectNear(out, P(1, 2, 3));
    ASSERT_EQ(Trans(P(4, 5, 6), Code(1), Code(1), 0, out), 5100);
    ExpectNear(out, P(4, 5, 6));
    // Code 3 cannot be paired with the world system.
    EXPECT_EQ(Trans(P(4, 5, 6), Code(3), Code(0), 0, out), -5001);
    // Display: the view target maps to the origin.
    const OdGeVector3d target = db->getTARGET().asVector();
    ASSERT_EQ(Trans(P(5, 7, 0), Code(0), Code(2), 0, out), 5100);
    ExpectNear(out, P(5, 7, 0) - target);
    // Goes back from the result just computed; Trans copies its input first, so out can serve as
    // both.
    ASSERT_EQ(Trans(out, Code(2), Code(0), 0, out), 5100);
    ExpectNear(out, P(5, 7, 0));
    // A string buffer is neither a code, a vector nor an entity name, so it names no coordinate
    // system.
    kvt_resbufW* bad = api->NewRbW(5005);
    EXPECT_EQ(Trans(P(1, 1, 1), bad, Code(0), 0, out), -5001);
}

TEST_F(GeometryApiTest, TransThroughEntitiesAndVectors) {
    P out;
    // A line stays in the world system whatever its extrusion.
    OdDbLinePtr line = OdDbLine::createObject();
    // The normal is set to check that it is ignored: for a line the entity name means the world
    // system.
    line->setNormal(OdGeVector3d(0, 1, 0));
    const OdDbObjectId lineId = Add(line);
    ASSERT_EQ(Trans(P(1, 2, 3), Code(0), Entity(lineId), 0, out), 5100);
    ExpectNear(out, P(1, 2, 3));
    // A circle with normal (0,1,0) uses its own system, as the extrusion vector does.
    OdDbCirclePtr circle = OdDbCircle::createObject();
    // By the arbitrary axis rule this normal gives the x axis (-1, 0, 0) and the y axis (0, 0, 1),
    // so world (1, 2, 3) becomes (-1, 3, 2).
    circle->setNormal(OdGeVector3d(0, 1, 0));
    const OdDbObjectId circleId = Add(circle);
    P byVector;
    ASSERT_EQ(Trans(P(1, 2, 3), Code(0), Entity(circleId), 0, out), 5100);
    // The vector is 5 long, yet must give the same as the unit normal, so its length may not scale
    // the result.
    ASSERT_EQ(Trans(P(1, 2, 3), Code(0), Vector(OdGeVector3d(0, 5, 0)), 0, byVector), 5100);
    ExpectNear(out, byVector);
    EXPECT_NEAR(out.z, 2.0, 1e-9);
    P back;
    ASSERT_EQ(Trans(out, Entity(circleId), Code(0), 0, back), 5100);
    ExpectNear(back, P(1, 2, 3));
    // The extrusion (0, 0, 1) gives the world axes, so this has to agree with going to code 0.
    ASSERT_EQ(Trans(out, Entity(circleId), Vector(OdGeVector3d(0, 0, 1)), 0, back), 5100);
    ExpectNear(back, P(1, 2, 3));
    // A zero vector and an erased entity are refused, the latter with ERRNO 2.
    EXPECT_EQ(Trans(P(1, 2, 3), Code(0), Vector(OdGeVector3d()), 0, out), -5001);
    {
        // The inner block closes the object before the next call looks the entity up.
        OdDbObjectPtr erased = circleId.openObject(OdDb::kForWrite);
        erased->erase();
    }
    EXPECT_EQ(Trans(P(1, 2, 3), Code(0), Entity(circleId), 0, out), -5001);
    // Uses the value Trans saved straight after the call.
    EXPECT_EQ(errnoAfter, 2);
}

TEST_F(GeometryApiTest, SnapModeWords) {
    // Bits add up: endpoint 1 and mid 2 make 3, cen 4 and qua 16 make 20. The words from and none
    // replace whatever stands beside them, leaving 2048 and 4096 alone. Blanks may lead the whole
    // text but may not follow a comma or split a word. An empty text is accepted as no modes,
    // while an empty word after a comma is refused, and app is too short for appint.
    const struct {
        const char* modes;
        int status;
        short bits;
    } cases[] = {
        {"endpoint,mid", 5100, 3}, {"_END", 5100, 1},        {"nearest", 5100, 512},
        {"from,end", 5100, 2048},  {"end,none", 5100, 4096}, {"end, none", -5001, 0},
        {"app", -5001, 0},         {"end,", -5001, 0},       {"", 5100, 0},
        {"  cen,qua", 5100, 20},   {"appint", 5100, 1024},   {"e nd", -5001, 0},
    };
    for (const auto& c : cases) {
        // Starts at -1, so the rows that expect 0 also prove that a refused text clears the
        // output.
        short bits = -1;
        EXPECT_EQ(api->OsnapModeFlagsA(c.modes, &bits), c.status) << c.modes;
        EXPECT_EQ(bits, c.bits) << c.modes;
    }
    EXPECT_EQ(api->OsnapModeFlagsW(nullptr, nullptr), -5001);
}

TEST_F(GeometryApiTest, OsnapFindsTheEndOrRefuses) {
    Line(P(0, 0, 0), P(10, 0, 0));
    // About 0.14 units from the end point, so inside the aperture of one unit, but about 5 from
    // the midpoint (5, 0); the same place therefore snaps with end and misses with mid.
    const double near[3] = {10.1, 0.1, 0};
    double result[3] = {0, 0, 0};
    ASSERT_EQ(api->OsnapA(near, "end,mid", result), 5100);
    ExpectNear(P(result[0], result[1], result[2]), P(10, 0, 0));
    ASSERT_EQ(api->OsnapA(near, "mid", result), -5001);
    const double far[3] = {30, 30, 0};
    EXPECT_EQ(api->OsnapA(far, "end", result), -5001);
    // Finding nothing is not an error, so ERRNO stays 0 after the misses; the refused mode texts
    // below set it to 72.
    EXPECT_EQ(db->getERRNO(), 0);
    // OsnapModeFlags accepts from,end, but a snap cannot be made with it, so it is refused here
    // like the malformed texts.
    for (const char* refused : {"from,end", "bad", "end,"}) {
        EXPECT_EQ(api->OsnapA(near, refused, result), -5001) << refused;
        EXPECT_EQ(db->getERRNO(), 72) << refused;
    }
}

TEST_F(GeometryApiTest, TextBoxIgnoresPlacementAndIdentity) {
    // The 0 ends the argument list; the box needs just the text (1) and the height (40).
    kvt_resbufW* plain = api->BuildListW(1, u"AB", 40, 2.0, 0);
    double lo[3], hi[3];
    ASSERT_EQ(api->TextBoxW(plain, lo, hi), 5100);
    EXPECT_GT(hi[0], lo[0]);
    EXPECT_GT(hi[1], lo[1]);
    // The box is measured from the text's own origin, so its lower left corner lies near zero.
    EXPECT_NEAR(lo[0], 0.0, 0.5);
    // Placed, rotated and taken from a drawing object: the same box.
    OdDbTextPtr text = OdDbText::createObject();
    const OdDbObjectId textId = Add(text);
    int64_t name[2];
    CFxAPI::GetEntityName(textId, name);
    const double at[3] = {50, 60, 0};
    // The same text and height, surrounded by the name (-1), handle (5), owner (330), insertion
    // point (10) and rotation (50) that an entity's list carries. None of these may move or turn
    // the box.
    kvt_resbufW* placed =
        api->BuildListW(-1, name, 5, u"2A", 330, name, 10, at, 1, u"AB", 40, 2.0, 50, 0.7, 0);
    // The entity type has group code 0, which BuildListW reads as the end of its arguments, so
    // this buffer is made by hand and linked in behind the first one. Its string is a copy made
    // with StrDupW, because the list owns its strings.
    kvt_resbufW* kind = api->NewRbW(0);
    kind->value.string = api->StrDupW(u"TEXT");
    kind->next = placed->next;
    placed->next = kind;
    double lo2[3], hi2[3];
    ASSERT_EQ(api->TextBoxW(placed, lo2, hi2), 5100);
    ExpectNear(P(lo2[0], lo2[1], lo2[2]), P(lo[0], lo[1], lo[2]));
    ExpectNear(P(hi2[0], hi2[1], hi2[2]), P(hi[0], hi[1], hi[2]));
    api->RelRbW(plain);
    // Releases the whole chain, including the buffer linked in by hand.
    api->RelRbW(placed);
}

// One query of the curve table on one entity: the status and what was written.
struct CurveAnswer {
    int status;
    std::vector<double> out;
};

TEST_F(GeometryApiTest, CurveQueriesOnEachKind) {
    OdDbCirclePtr circle = OdDbCircle::createObject();
    // The centre stays at the origin, so parameter 0 lies at (2, 0, 0) and the length is 4 pi.
    circle->setRadius(2.0);
    OdDbArcPtr arc = OdDbArc::createObject();
    arc->setRadius(1.0);
    arc->setStartAngle(0.0);
    arc->setEndAngle(M_PI);
    OdDb3dPolylinePtr poly3d = OdDb3dPolyline::createObject();
    // The legs of 3 and 4 units give the length 7, as in the two flat polylines of the table.
    for (const P& p : {P(0, 0, 0), P(3, 0, 0), P(3, 4, 0)}) {
        OdDb3dPolylineVertexPtr v = OdDb3dPolylineVertex::createObject();
        v->setPosition(p);
        poly3d->appendVertex(v);
    }
    // Every kind has to answer the same queries. The expected length is checked as the distance at
    // the end parameter, and the circle is the single closed curve.
    const struct {
        const char* kind;
        OdDbObjectId id;
        double length;
        int closed;
    } curves[] = {
        {"line", Line(P(0, 0, 0), P(10, 0, 0)), 10.0, 0},
        {"circle", Add(circle), 4 * M_PI, 1},
        {"arc", Add(arc), M_PI, 0},
        {"lightweight", Light({{0, 0}, {3, 0}, {3, 4}}), 7.0, 0},
        {"2D", TwoD({{0, 0}, {3, 0}, {3, 4}}), 7.0, 0},
        {"3D", Add(poly3d), 7.0, 0},
    };
    for (const auto& c : curves) {
        SCOPED_TRACE(c.kind);
        Name n = NameOf(c.id);
        double end = 0, dist = 0, start = -1;
        ASSERT_EQ(api->CurveGetEndParam(n.value, &end), 5100);
        ASSERT_EQ(api->CurveGetStartParam(n.value, &start), 5100);
        ASSERT_EQ(api->CurveGetDistAtParam(n.value, end, &dist), 5100);
        EXPECT_NEAR(dist, c.length, 1e-9);
        int flag = -1;
        ASSERT_EQ(api->CurveIsClosed(n.value, &flag), 5100);
        EXPECT_EQ(flag, c.closed);
        ASSERT_EQ(api->CurveIsPlanar(n.value, &flag), 5100);
        EXPECT_EQ(flag, 1);
        // Only the status is checked; the kinds may differ in their answer.
        ASSERT_EQ(api->CurveIsPeriodic(n.value, &flag), 5100);
        double p[3], q[3], v[3];
        // Half the length gives a point inside the curve; on the polylines 3.5 units lead past the
        // corner to (3, 0.5). From there the queries by point, parameter and distance must lead
        // back to one another.
        ASSERT_EQ(api->CurveGetPointAtDist(n.value, c.length / 2, p), 5100);
        double param = 0, back = 0;
        ASSERT_EQ(api->CurveGetParamAtPoint(n.value, p, &param), 5100);
        ASSERT_EQ(api->CurveGetDistAtPoint(n.value, p, &back), 5100);
        EXPECT_NEAR(back, c.length / 2, 1e-9);
        ASSERT_EQ(api->CurveGetPointAtParam(n.value, param, q), 5100);
        ExpectNear(P(q[0], q[1], q[2]), P(p[0], p[1], p[2]), 1e-9);
        double atDist = 0;
        ASSERT_EQ(api->CurveGetParamAtDist(n.value, c.length / 2, &atDist), 5100);
        EXPECT_NEAR(atDist, param, 1e-9);
        ASSERT_EQ(api->CurveGetStartPoint(n.value, q), 5100);
        ASSERT_EQ(api->CurveGetEndPoint(n.value, q), 5100);
        ASSERT_EQ(api->CurveGetFirstDeriv(n.value, param, v), 5100);
        ASSERT_EQ(api->CurveGetSecondDeriv(n.value, param, v), 5100);
        // The closest point, extended or seen from above, lies on the curve where p is.
        const double above[3] = {p[0], p[1], p[2] + 5};
        // Looking straight down from 5 units above must land on the point itself, since these
        // curves all lie in the plane z 0.
        const double down[3] = {0, 0, -1};
        ASSERT_EQ(api->CurveGetClosestPointToDir(n.value, above, down, 0, q), 5100);
        ExpectNear(P(q[0], q[1], q[2]), P(p[0], p[1], p[2]), 1e-6);
        double q1[3], q2[3];
        // Any value other than 0 asks for the extended curve, so 1 and 2 must agree.
        ASSERT_EQ(api->CurveGetClosestPointTo(n.value, above, 1, q1), 5100);
        ASSERT_EQ(api->CurveGetClosestPointTo(n.value, above, 2, q2), 5100);
        ExpectNear(P(q1[0], q1[1], q1[2]), P(q2[0], q2[1], q2[2]));
        double area = -1;
        // An open curve answers too; the value is checked further down for the circle alone.
        EXPECT_EQ(api->CurveGetArea(n.value, &area), 5100);
        // Null scalar outputs are refused before the entity is looked at.
        EXPECT_EQ(api->CurveGetArea(n.value, nullptr), -5001);
        EXPECT_EQ(api->CurveIsClosed(n.value, nullptr), -5001);
    }
    // The circle's second derivative points to the centre with the radius' length.
    Name c = NameOf(curves[1].id);
    double v[3];
    ASSERT_EQ(api->CurveGetSecondDeriv(c.value, 0.0, v), 5100);
    // At parameter 0 the point is (2, 0, 0), so the vector back to the centre is (-2, 0, 0).
    ExpectNear(P(v[0], v[1], v[2]), P(-2, 0, 0));
    double area = 0;
    ASSERT_EQ(api->CurveGetArea(c.value, &area), 5100);
    EXPECT_NEAR(area, 4 * M_PI, 1e-9);
}

TEST_F(GeometryApiTest, CurveQueriesOnTextsErasedAndBadNames) {
    OdDbTextPtr text = OdDbText::createObject();
    Name t = NameOf(Add(text));
    // These start values are recognisable, so an output that was written would show. A text is no
    // curve: its queries report 5100 and write nothing, so the status alone does not prove that a
    // value came back.
    double value = 42.0, point[3] = {7, 8, 9};
    int flag = 3;
    EXPECT_EQ(api->CurveGetArea(t.value, &value), 5100);
    EXPECT_EQ(api->CurveGetEndPoint(t.value, point), 5100);
    EXPECT_EQ(api->CurveIsPlanar(t.value, &flag), 5100);
    EXPECT_EQ(value, 42.0);
    EXPECT_EQ(point[0], 7.0);
    EXPECT_EQ(flag, 3);
    // An invalid name with a null output: the output test comes first; both are refused.
    Name none;
    EXPECT_EQ(api->CurveGetArea(none.value, nullptr), -5001);
    EXPECT_EQ(api->CurveGetArea(none.value, &value), -5001);
    // An erased line no longer answers.
    const OdDbObjectId lineId = Line(P(0, 0, 0), P(1, 0, 0));
    Name l = NameOf(lineId);
    // The temporary pointer ends with this statement, so the line is closed again before the
    // query.
    lineId.openObject(OdDb::kForWrite)->erase();
    EXPECT_EQ(api->CurveIsClosed(l.value, &flag), -5001);
    // Still the 3 from the start, so the refused query wrote nothing.
    EXPECT_EQ(flag, 3);
}

TEST_F(GeometryApiTest, CurveFitTable) {
    // A path with two corners, four points and three segments, which the counts below build on.
    const std::vector<OdGePoint2d> points = {{0, 0}, {10, 0}, {10, 10}, {20, 10}};
    // Factors outside 0..1 are refused and change nothing.
    for (double factor : {1.5, -0.1}) {
        const OdDbObjectId id = TwoD(points);
        // Taken before the call, so the comparison covers vertex types as well as positions.
        const std::vector<std::string> before = Vertices(id);
        Name n = NameOf(id);
        EXPECT_EQ(api->PolylineEdit(n.value, 4, factor), -5001);
        EXPECT_EQ(Vertices(id), before);
    }
    // Step codes 3, 7 and -1 give the same fit, at step 0.05: 20 points a segment.
    std::vector<std::vector<std::string>> fits;
    // These codes have no step of their own and fall back to 0.05. Further down code 4 stands for
    // a step of 0.1 and code 6 for 0.5.
    for (int code : {3, 7, -1}) {
        const OdDbObjectId id = TwoD(points);
        Name n = NameOf(id);
        ASSERT_EQ(api->PolylineEdit(n.value, code, 0.5), 5100);
        fits.push_back(Vertices(id));
    }
    EXPECT_EQ(fits[0], fits[1]);
    EXPECT_EQ(fits[0], fits[2]);
    // 4 control vertices, then L[0], 3 segments x 20 points, the end point of F, the last point.
    EXPECT_EQ(fits[0].size(), 4u + 1 + 60 + 1 + 1);
    // The control vertices come first, at 0 to 3, so the fitted curve starts at index 4.
    EXPECT_EQ(fits[0][0], "1:0.000000,0.000000");
    EXPECT_EQ(fits[0][4], "2:0.000000,0.000000");
    EXPECT_EQ(fits[0].back(), "2:20.000000,10.000000");
    // Factor 0: the fit points lie on the straight segments between the control points.
    const OdDbObjectId straight = TwoD(points);
    Name s = NameOf(straight);
    ASSERT_EQ(api->PolylineEdit(s.value, 5, 0.0), 5100);
    for (const std::string& v : Vertices(straight)) {
        double x = 0, y = 0;
        // Skips the one-digit type and its colon to reach the coordinates.
        ASSERT_EQ(std::sscanf(v.c_str() + 2, "%lf,%lf", &x, &y), 2);
        // The three legs of the path: y 0 up to x 10, the vertical at x 10, and y 10 from x 10 on.
        const bool onSegment = (std::fabs(y) < 1e-9 && x <= 10 + 1e-9) || std::fabs(x - 10) < 1e-9 ||
                               (std::fabs(y - 10) < 1e-9 && x >= 10 - 1e-9);
        EXPECT_TRUE(onSegment) << v;
    }
    // A second fit gives what one fit with its arguments gives; decurve leaves plain vertices.
    const OdDbObjectId twice = TwoD(points), once = TwoD(points);
    Name tw = NameOf(twice), on = NameOf(once);
    // The first fit uses a different code and factor, so leftovers of it would show in the
    // comparison. The second must start from the control vertices and not from the points already
    // fitted.
    ASSERT_EQ(api->PolylineEdit(tw.value, 0, 1.0), 5100);
    ASSERT_EQ(api->PolylineEdit(tw.value, 6, 0.3), 5100);
    ASSERT_EQ(api->PolylineEdit(on.value, 6, 0.3), 5100);
    EXPECT_EQ(Vertices(twice), Vertices(once));
    ASSERT_EQ(api->PolylineDecurve(tw.value), 5100);
    EXPECT_EQ(Vertices(twice), (std::vector<std::string>{"0:0.000000,0.000000", "0:10.000000,0.000000",
                                                         "0:10.000000,10.000000", "0:20.000000,10.000000"}));
    // The polyline is plain again by now, so there is no curve left to remove and both calls
    // refuse.
    EXPECT_EQ(api->PolylineDecurve(tw.value), -5001);
    EXPECT_EQ(api->PolylineDecurveStatus(tw.value), -5001);
    // A lightweight polyline keeps its name and becomes a 2D polyline.
    const OdDbObjectId light = Light(points);
    // Opened after the polyline was added, so undoing takes back the conversion and not the
    // polyline itself.
    db->startUndoRecord();
    Name li = NameOf(light);
    // Name and id were taken before the conversion and are used again after it, because callers
    // keep them across the edit.
    ASSERT_EQ(api->PolylineEdit(li.value, 4, 0.5), 5100);
    OdDbObjectPtr now = light.openObject();
    ASSERT_TRUE(now);
    EXPECT_TRUE(now->isKindOf(OdDb2dPolyline::desc()));
    // Closes the object before the undo puts another one under the same id.
    now.release();
    // Step 0.1 added up ten times stays below 1: eleven points a segment.
    EXPECT_EQ(Vertices(light).size(), 4u + 1 + 33 + 1 + 1);
    // Undo puts the lightweight polyline back under its name.
    db->startUndoRecord();
    db->undo();
    OdDbObjectPtr undone = light.openObject();
    ASSERT_TRUE(undone);
    EXPECT_TRUE(undone->isKindOf(OdDbPolyline::desc()));
}

TEST_F(GeometryApiTest, CurveFitEdgesAndSplineFit) {
    // Fewer than two vertices: refused, nothing changed.
    const OdDbObjectId single = TwoD({{5, 5}});
    Name one = NameOf(single);
    EXPECT_EQ(api->PolylineEdit(one.value, 4, 0.5), -5001);
    EXPECT_EQ(Vertices(single), std::vector<std::string>{"0:5.000000,5.000000"});
    // An open path through its first vertex again is fitted to its end.
    const OdDbObjectId loop = TwoD({{0, 0}, {10, 0}, {10, 10}, {0, 0}, {-10, 0}});
    Name lp = NameOf(loop);
    ASSERT_EQ(api->PolylineEdit(lp.value, 6, 0.5), 5100);
    // 5 control vertices, L[0], 4 segments x 2 points, the end point of F, the last point.
    EXPECT_EQ(Vertices(loop).size(), 5u + 1 + 8 + 1 + 1);
    // A closed polyline: each segment once, no end doubles.
    const OdDbObjectId closed = TwoD({{0, 0}, {10, 0}, {10, 10}}, true);
    Name cl = NameOf(closed);
    ASSERT_EQ(api->PolylineEdit(cl.value, 6, 0.5), 5100);
    // Three control vertices and two points for each of the three segments, the closing one
    // included, make 9.
    EXPECT_EQ(Vertices(closed).size(), 3u + 3 * 2);
    // Spline fit with SPLINESEGS segments a span.
    db->setSPLINESEGS(4);
    const OdDbObjectId spline = TwoD({{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    Name sp = NameOf(spline);
    ASSERT_EQ(api->PolylineSplineFit(sp.value, 0), 5100);
    const std::vector<std::string> vertices = Vertices(spline);
    EXPECT_EQ(vertices.front(), "1:0.000000,0.000000");
    // The curve starts at the first control point and ends at the last one, which the check of the
    // last vertex confirms.
    EXPECT_EQ(vertices[4], "2:0.000000,0.000000");
    EXPECT_EQ(vertices.back(), "2:20.000000,10.000000");
    EXPECT_EQ(vertices.size(), 4u + 4 + 1);
    // Unlike on a plain polyline this succeeds, and it removes the curve, leaving the 4 control
    // points.
    ASSERT_EQ(api->PolylineDecurveStatus(sp.value), 5100);
    EXPECT_EQ(Vertices(spline).size(), 4u);
    // A lightweight polyline (what PLINE draws) is spline-fitted as a 2D polyline under its name.
    const OdDbObjectId light = Light({{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    Name li = NameOf(light);
    ASSERT_EQ(api->PolylineSplineFit(li.value, 0), 5100);
    EXPECT_EQ(Vertices(light).size(), 4u + 4 + 1);
    EXPECT_EQ(Vertices(light).back(), "2:20.000000,10.000000");
    // Anything else is refused.
    const OdDbObjectId line = Line(P(0, 0, 0), P(1, 1, 0));
    // A line has no vertices to fit, so the call refuses it.
    EXPECT_EQ(api->PolylineSplineFit(NameOf(line).value, 0), -5001);
}

TEST_F(GeometryApiTest, EraseAllClearsTheSpaceAndUndo) {
    // Erasing an empty space counts as a success.
    EXPECT_EQ(api->EraseAll(), 5100);
    const OdDbObjectId a = Line(P(0, 0, 0), P(1, 0, 0)), b = Line(P(0, 1, 0), P(1, 1, 0));
    // Starts a record and adds a line after it, so there is something to undo before the call.
    // EraseAll must drop that history along with the entities.
    db->startUndoRecord();
    Line(P(0, 2, 0), P(1, 2, 0));
    ASSERT_EQ(api->EraseAll(), 5100);
    // The ids stay usable after the erase, so they can be asked whether their entity is gone.
    EXPECT_TRUE(a.isErased());
    EXPECT_TRUE(b.isErased());
    EXPECT_FALSE(db->hasUndo());
}

} // namespace
