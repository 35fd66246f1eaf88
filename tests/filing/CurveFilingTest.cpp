// Arcs, circles, both polyline forms and paragraph texts in drawing files: their own kinds in
// every format, from files of other programs and from old files, and back with their groups.

#include "FilingFixture.h"

#include "OdDb2dPolyline.h"
#include "OdDb3dPolyline.h"
#include "OdDbArc.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbEllipse.h"
#include "OdDbMText.h"
#include "OdDbPolyline.h"
#include "OdDbRay.h"
#include "OdDbSpline.h"
#include "OdDbText.h"
#include "OdDbXline.h"

#include <cmath>
#include <map>
#include <sstream>

namespace {
// Radians in one degree. The entities take and return radians, so a test writes 350 * kDeg where
// the file shows 350.0.
const double kDeg = 3.14159265358979323846 / 180.0;

// Counts matches by resuming one character after the last hit, so overlapping ones count too. That
// matters for markers framed by newlines: "\nSEQEND\nSEQEND\n" holds "\nSEQEND\n" twice, the
// middle newline being shared.
size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// A DXF text from groups written one per line pair: "code value" lines.
std::string groupsToDxf(const char* text) {
    std::istringstream in(text);
    std::string out, line;
    while (std::getline(in, line)) {
        // Leading blanks are skipped and lines of nothing but blanks are dropped, so the raw
        // strings may begin with a newline.
        size_t at = line.find_first_not_of(' ');
        if (at == std::string::npos)
            continue;
        // Only the first space after the code separates: "1 First\Psecond" becomes the lines "1"
        // and "First\Psecond", and further spaces stay in the value. A line with a code alone
        // gives an empty value line, which keeps the pairs in step.
        size_t space = line.find(' ', at);
        out += line.substr(at, space - at) + "\n" +
               (space == std::string::npos ? "" : line.substr(space + 1)) + "\n";
    }
    return out;
}

// Entities of another program's file: subclass sections only (the entity base groups are the
// program's own choice), with an MTEXT group this program does not read (90).
const char* const kForeignEntities = R"(
0 SECTION
2 HEADER
9 $ACADVER
1 AC1015
0 ENDSEC
0 SECTION
2 ENTITIES
0 ARC
5 A1
100 AcDbEntity
8 0
100 AcDbCircle
10 1.0
20 2.0
30 0.0
40 3.0
100 AcDbArc
50 350.0
51 10.0
0 CIRCLE
5 A2
100 AcDbEntity
8 0
100 AcDbCircle
39 2.0
10 4.0
20 5.0
30 6.0
40 1.5
210 0.0
220 0.0
230 -1.0
0 LWPOLYLINE
5 A3
100 AcDbEntity
8 0
100 AcDbPolyline
90 3
70 1
43 0.5
10 0.0
20 0.0
10 10.0
20 0.0
42 1.0
10 10.0
20 10.0
0 POLYLINE
5 A4
100 AcDbEntity
8 0
100 AcDb2dPolyline
66 1
10 0.0
20 0.0
30 0.0
70 0
0 VERTEX
5 A5
100 AcDbEntity
8 0
100 AcDbVertex
100 AcDb2dVertex
10 0.0
20 0.0
30 0.0
42 0.5
70 0
0 VERTEX
5 A6
100 AcDbEntity
8 0
100 AcDbVertex
100 AcDb2dVertex
10 5.0
20 0.0
30 0.0
70 0
0 SEQEND
5 A7
100 AcDbEntity
8 0
0 POLYLINE
5 A8
100 AcDbEntity
8 0
100 AcDb3dPolyline
66 1
10 0.0
20 0.0
30 0.0
70 8
0 VERTEX
5 A9
100 AcDbEntity
8 0
100 AcDbVertex
100 AcDb3dPolylineVertex
10 1.0
20 2.0
30 3.0
70 32
0 VERTEX
5 AA
100 AcDbEntity
8 0
100 AcDbVertex
100 AcDb3dPolylineVertex
10 4.0
20 5.0
30 6.0
70 32
0 SEQEND
5 AB
100 AcDbEntity
8 0
0 MTEXT
5 AC
100 AcDbEntity
8 0
100 AcDbMText
10 1.0
20 1.0
30 0.0
40 2.5
41 20.0
71 5
72 1
1 First\Psecond
11 0.0
21 1.0
31 0.0
73 1
44 1.0
90 1
0 ENDSEC
0 EOF
)";

// An old file: no handles, no subclass markers, vertices after their polyline.
const char* const kR12Polyline = R"(
0 SECTION
2 ENTITIES
0 POLYLINE
8 0
66 1
10 0.0
20 0.0
30 0.0
70 1
0 VERTEX
8 0
10 0.0
20 0.0
30 0.0
70 0
0 VERTEX
8 0
10 10.0
20 0.0
30 0.0
42 1.0
70 0
0 VERTEX
8 0
10 10.0
20 10.0
30 0.0
70 0
0 SEQEND
8 0
0 ENDSEC
0 EOF
)";

// One code and value pair. The code is a number, so " 50" and "50" are the same code; the value
// stays text and is left to sameValue to compare.
struct Group {
    int code;
    std::string value;
};

// The groups of each entity of a DXF text from its first subclass marker after AcDbEntity on
// (handles left out), keyed by the entity's handle.
std::map<std::string, std::vector<Group>> subclassGroups(const std::string& dxfText) {
    std::map<std::string, std::vector<Group>> out;
    std::istringstream in(dxfText);
    std::string codeLine, value, handle;
    bool inEntities = false, own = false;
    // Takes two lines a turn, code then value; a last line without a partner ends the loop. The
    // code line must start with a number, as std::stoi throws otherwise.
    while (std::getline(in, codeLine) && std::getline(in, value)) {
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        int code = std::stoi(codeLine);
        if (code == 0) {
            // A group 0 starts the next entity, so both the flag and the handle are reset. Without
            // this an end marker, which has no marker beyond AcDbEntity, would be credited with
            // groups of its own under the handle of the vertex before it.
            own = false;
            handle.clear();
            if (value == "ENDSEC")
                inEntities = false;
            continue;
        }
        if (code == 2 && value == "ENTITIES")
            inEntities = true;
        if (!inEntities)
            continue;
        // The handle has to come before the first subclass marker, because groups are filed under
        // the handle known at that moment. Groups of an entity without one would gather under the
        // empty key.
        if (code == 5)
            handle = value;
        else if (code == 100 && value != "AcDbEntity")
            own = true;
        // The flag is set just above, so the marker itself is the first group kept, and the order
        // of sections is compared along with their contents. Groups 330 are left out together with
        // the handles.
        if (own && code != 5 && code != 330)
            out[handle].push_back(Group{code, value});
    }
    return out;
}

// Compares two values as numbers when both are numbers to their last character, otherwise as text,
// so "350" equals "350.0". The tolerance grows with the first value: near 350 it is about 3.5e-7,
// near zero 1e-9.
bool sameValue(const std::string& a, const std::string& b) {
    char* endA = nullptr;
    char* endB = nullptr;
    double x = std::strtod(a.c_str(), &endA), y = std::strtod(b.c_str(), &endB);
    // An empty string parses without an error but leaves the end pointer at its start; the last
    // two conditions send it to the text comparison, so that it does not pass for 0.
    if (*endA == '\0' && *endB == '\0' && endA != a.c_str() && endB != b.c_str())
        return std::fabs(x - y) <= 1e-9 * (1.0 + std::fabs(x));
    return a == b;
}
} // namespace

// Fixture for drawings of curves. Tests build entities in db and keep their ids; since an id
// belongs to one database, the entity in a copy is found again through the handle, which the file
// carries.
class CurveFilingTest : public FilingTest {
protected:
    // Adds an entity to the model space of the given database and returns its new id. The model
    // space is open for writing only until the return, while the entity stays open as long as the
    // caller's pointer holds it.
    OdDbObjectId append(OdDbDatabase* d, OdDbEntity* e) {
        auto model = open<OdDbBlockTableRecord>(d->getModelSpaceId(), OdDb::kForWrite);
        return model->appendOdDbEntity(e);
    }

    // Fills db with one entity of each new kind and keeps the ids that tests look up later; the
    // circle is checked only through the comparison of whole drawings. Values are mostly away from
    // the defaults, so that a lost group shows.
    void buildCurves() {
        OdDbArcPtr arc = OdDbArc::createObject();
        arc->setCenter(OdGePoint3d(-1, 2, -3));
        // With a downward normal the centre differs between the drawing and its file: (-1, 2, -3)
        // travels as (1, 2, 3).
        arc->setNormal(OdGeVector3d(0, 0, -1));
        arc->setRadius(4);
        // The arc runs across 0 degrees: from 350 to 20 it sweeps 30 degrees, so the end angle is
        // smaller than the start angle.
        arc->setStartAngle(350 * kDeg);
        arc->setEndAngle(20 * kDeg);
        arcId = append(db, arc);

        OdDbCirclePtr circle = OdDbCircle::createObject();
        circle->setCenter(OdGePoint3d(1, 1, 0));
        circle->setRadius(2.5);
        circle->setThickness(1);
        append(db, circle);

        OdDbPolylinePtr lw = OdDbPolyline::createObject();
        // After the point come the bulge and the start and end widths. Only this vertex is given
        // widths, and they differ, so the polyline has no constant width to fall back on.
        lw->addVertexAt(0, OdGePoint2d(0, 0), 0.0, 0.5, 1.0);
        lw->addVertexAt(1, OdGePoint2d(10, 0), -0.5);
        lw->addVertexAt(2, OdGePoint2d(10, 10));
        lw->setClosed(true);
        lw->setElevation(2);
        lwId = append(db, lw);

        OdDb2dPolylinePtr p2 = OdDb2dPolyline::createObject();
        // This polyline joins the database before it gets its vertices, the 3D one below only
        // after, so both orders are covered.
        p2id = append(db, p2);
        for (double x : {0.0, 5.0, 9.0}) {
            OdDb2dVertexPtr v = OdDb2dVertex::createObject();
            v->setPosition(OdGePoint3d(x, x / 2, 0));
            // Only the middle vertex is curved, so a bulge that slips to a neighbouring vertex is
            // noticed. The exact comparison holds because 5.0 comes straight from the list.
            v->setBulge(x == 5.0 ? 0.25 : 0.0);
            p2->appendVertex(v);
        }
        p2.release();

        OdDb3dPolylinePtr p3 = OdDb3dPolyline::createObject();
        for (double z : {0.0, 3.0}) {
            OdDb3dPolylineVertexPtr v = OdDb3dPolylineVertex::createObject();
            v->setPosition(OdGePoint3d(1, 2, z));
            p3->appendVertex(v);
        }
        p3id = append(db, p3); // vertices that waited join the database when it closes
        p3.release();

        OdDbMTextPtr mtext = OdDbMText::createObject();
        mtext->setDatabaseDefaults(db);
        mtext->setLocation(OdGePoint3d(5, 5, 0));
        // The contents are 613 characters: 600 letters, then 5 for \Pend, a space, and 7 for
        // \U+0041. The codes are kept as typed; turning the last one into a single letter would
        // give 607.
        mtext->setContents(OdString(std::string(600, 'x').c_str()) + OdString("\\Pend \\U+0041"));
        mtext->setRotation(30 * kDeg);
        mtext->setAttachment(OdDbMText::kBottomRight);
        mtextId = append(db, mtext);
    }

    OdDbObjectId arcId, lwId, p2id, p3id, mtextId;
};

// Every new kind comes back as itself, with the same groups, in each format.
TEST_F(CurveFilingTest, NewKindsSurviveEachFormat) {
    buildCurves();
    const struct {
        OdDb::SaveType type;
        const char* name;
    } cases[] = {{OdDb::kDxf, "DXF"}, {OdDb::kDxb, "binary DXF"}, {OdDb::kDwg, "DWG"}};
    for (const auto& c : cases) {
        OdDbDatabasePtr copy = read(write(db, c.type));
        expectSameDrawing(db, copy, c.name);
        auto arc = open<OdDbArc>(copy->getOdDbObjectId(arcId.getHandle()));
        // Compared exactly, although the DXF forms hold degrees: turning radians to degrees and
        // back must end at the same double.
        EXPECT_EQ(arc->startAngle(), 350 * kDeg) << c.name;
        EXPECT_EQ(arc->center(), OdGePoint3d(-1, 2, -3)) << c.name;
        auto p2 = open<OdDb2dPolyline>(copy->getOdDbObjectId(p2id.getHandle()));
        ASSERT_EQ(p2->vertices().size(), 3u) << c.name;
        EXPECT_EQ(p2->vertices()[1]->bulge(), 0.25) << c.name;
        EXPECT_EQ(open<OdDb3dPolyline>(copy->getOdDbObjectId(p3id.getHandle()))->vertices().size(), 2u);
        auto mtext = open<OdDbMText>(copy->getOdDbObjectId(mtextId.getHandle()));
        EXPECT_EQ(mtext->contents().getLength(), 613) << c.name << ": long texts travel in pieces";
        EXPECT_NEAR(mtext->rotation(), 30 * kDeg, 1e-12) << c.name;
    }
    // Files keep angles in degrees.
    std::string text = write(db, OdDb::kDxf);
    // Codes are padded to three columns and real numbers keep a decimal point; searches in the
    // written text have to follow that layout, newlines included.
    EXPECT_NE(text.find("\n 50\n350.0\n"), std::string::npos);
    EXPECT_NE(text.find("\nAcDb2dVertex\n"), std::string::npos);
    EXPECT_NE(text.find("\nSEQEND\n"), std::string::npos);
}

// Ellipses, splines, rays and construction lines come back as themselves from each format.
TEST_F(CurveFilingTest, EllipsesSplinesRaysAndXlinesSurviveEachFormat) {
    OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
    ellipse->setCenter(OdGePoint3d(1, 2, 3));
    ellipse->setMajorAxis(OdGeVector3d(0, 5, 0));
    ellipse->setRadiusRatio(0.25);
    ellipse->setStartParam(0.5);
    ellipse->setEndParam(2.5);
    const OdDbObjectId ellipseId = append(db, ellipse);
    OdDbSplinePtr spline = OdDbSpline::createObject();
    // Degree 2 with four control points takes 4 + 2 + 1 = 7 knots, and there is one weight for
    // each control point. The weights differ, which makes the spline rational.
    spline->setNurbsData(2, {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}}, {0, 0, 0, 0.5, 1, 1, 1},
                         {1, 0.5, 2, 1});
    spline->setFitPoints({{0, 0, 0}, {4, 0, 0}});
    const OdDbObjectId splineId = append(db, spline);
    OdDbRayPtr ray = OdDbRay::createObject();
    ray->setBasePoint(OdGePoint3d(-1, 0, 0));
    ray->setUnitDir(OdGeVector3d(0, -1, 0));
    const OdDbObjectId rayId = append(db, ray);
    OdDbXlinePtr xline = OdDbXline::createObject();
    // Only the base point is set; the direction keeps its default and is covered by the comparison
    // of whole drawings.
    xline->setBasePoint(OdGePoint3d(7, 7, 0));
    const OdDbObjectId xlineId = append(db, xline);
    ellipse.release();
    spline.release();
    ray.release();
    xline.release();

    const struct {
        OdDb::SaveType type;
        const char* name;
    } cases[] = {{OdDb::kDxf, "DXF"}, {OdDb::kDxb, "binary DXF"}, {OdDb::kDwg, "DWG"}};
    for (const auto& c : cases) {
        OdDbDatabasePtr copy = read(write(db, c.type));
        expectSameDrawing(db, copy, c.name);
        auto e = open<OdDbEllipse>(copy->getOdDbObjectId(ellipseId.getHandle()));
        EXPECT_EQ(e->majorAxis(), OdGeVector3d(0, 5, 0)) << c.name;
        EXPECT_EQ(e->radiusRatio(), 0.25) << c.name;
        auto s = open<OdDbSpline>(copy->getOdDbObjectId(splineId.getHandle()));
        EXPECT_TRUE(s->isRational()) << c.name;
        EXPECT_EQ(s->weights()[2], 2.0) << c.name;
        EXPECT_EQ(s->knots().size(), 7u) << c.name;
        EXPECT_EQ(s->fitPoints().size(), 2u) << c.name;
        EXPECT_EQ(open<OdDbRay>(copy->getOdDbObjectId(rayId.getHandle()))->unitDir(), OdGeVector3d(0, -1, 0));
        EXPECT_EQ(open<OdDbXline>(copy->getOdDbObjectId(xlineId.getHandle()))->basePoint(),
                  OdGePoint3d(7, 7, 0));
    }
    const std::string text = write(db, OdDb::kDxf);
    // The newlines around each name make it match a whole line, so a longer class name that merely
    // contains it does not count.
    for (const char* marker : {"\nAcDbEllipse\n", "\nAcDbSpline\n", "\nAcDbRay\n", "\nAcDbXline\n"})
        EXPECT_NE(text.find(marker), std::string::npos) << marker;
}

// Undo takes back a vertex added to a polyline in the database.
TEST_F(CurveFilingTest, UndoneVertexLeavesThePolyline) {
    buildCurves();
    // The record starts after the curves are built, so that the undo below takes back the added
    // vertex and not the polyline itself.
    db->startUndoRecord();
    {
        // The inner block closes the polyline and the new vertex before they are counted and
        // before the undo runs.
        auto p2 = open<OdDb2dPolyline>(p2id, OdDb::kForWrite);
        OdDb2dVertexPtr v = OdDb2dVertex::createObject();
        v->setPosition(OdGePoint3d(20, 0, 0));
        p2->appendVertex(v);
    }
    EXPECT_EQ(open<OdDb2dPolyline>(p2id)->vertices().size(), 4u);
    // A second record closes off the first, so the vertex lies alone between the two marks when
    // undo is called.
    db->startUndoRecord();
    db->undo();
    EXPECT_EQ(open<OdDb2dPolyline>(p2id)->vertices().size(), 3u);
    // The file is checked as well: a vertex that is undone in memory but still written would come
    // back as a fourth one on reading.
    EXPECT_EQ(open<OdDb2dPolyline>(read(write(db, OdDb::kDxf))->getOdDbObjectId(p2id.getHandle()))
                  ->vertices()
                  .size(),
              3u);
}

// Erasing a polyline erases its vertices and end marker, so the file leaves them out; unerasing,
// or undoing the erase, brings them all back.
TEST_F(CurveFilingTest, PolylineVerticesAreErasedAndUnerasedWithIt) {
    buildCurves();
    struct Case {
        const char* name;
        OdDbObjectId id;
        const char* vertexMarker;
    } cases[] = {{"2D", p2id, "\nAcDb2dVertex\n"}, {"3D", p3id, "\nAcDb3dPolylineVertex\n"}};
    for (const Case& c : cases) {
        // The ids are taken while the polyline is still there, and the same list is used after
        // each step. The 2D polyline owns three vertices and an end marker, the 3D one two
        // vertices and an end marker, hence at least three.
        const std::vector<OdDbObjectId> owned = odDbSubEntityIds(c.id.safeOpenObject());
        ASSERT_GE(owned.size(), 3u) << c.name << ": vertices and the end marker";
        auto erasedCount = [&] {
            size_t n = 0;
            for (const OdDbObjectId& id : owned)
                n += id.isErased() ? 1 : 0;
            return n;
        };
        // Counted beforehand because the other polyline keeps its own end marker: erasing one must
        // lower the count by exactly one. The vertex markers can be expected to vanish, as each
        // kind of polyline was built once.
        const size_t sequenceEnds = count(write(db, OdDb::kDxf), "\nSEQEND\n");
        db->startUndoRecord();
        EXPECT_EQ(c.id.safeOpenObject(OdDb::kForWrite)->erase(), eOk) << c.name;
        EXPECT_EQ(erasedCount(), owned.size()) << c.name;
        const std::string dxf = write(db, OdDb::kDxf);
        EXPECT_EQ(count(dxf, c.vertexMarker), 0u) << c.name;
        EXPECT_EQ(count(dxf, "\nSEQEND\n"), sequenceEnds - 1) << c.name;
        // The second argument allows an erased object to be opened; erase(false) then brings it
        // back, and its vertices and end marker must follow.
        EXPECT_EQ(c.id.safeOpenObject(OdDb::kForWrite, true)->erase(false), eOk) << c.name;
        EXPECT_EQ(erasedCount(), 0u) << c.name;

        // The erase is repeated in a record of its own, so the undo meets only this one and not
        // the erase and unerase above.
        db->startUndoRecord();
        c.id.safeOpenObject(OdDb::kForWrite)->erase();
        db->startUndoRecord();
        db->undo();
        EXPECT_FALSE(c.id.isErased()) << c.name;
        EXPECT_EQ(erasedCount(), 0u) << c.name;
        EXPECT_EQ(count(write(db, OdDb::kDxf), "\nSEQEND\n"), sequenceEnds) << c.name;
    }
}

// Another program's file opens into real entities and is written back with the same groups.
TEST_F(CurveFilingTest, ForeignEntitiesOpenAsTheirKindsAndKeepTheirGroups) {
    std::string input = groupsToDxf(kForeignEntities);
    OdDbDatabasePtr d = read(input);
    // Finds an entity by the handle text it has in the input, which works because reading keeps
    // the file's handles.
    auto handle = [&](const char* h) { return d->getOdDbObjectId(OdDbHandle(OdString(h))); };
    auto arc = open<OdDbArc>(handle("A1"));
    EXPECT_NEAR(arc->startAngle(), 350 * kDeg, 1e-12);
    EXPECT_NEAR(arc->sweep(), 20 * kDeg, 1e-12) << "across 0 degrees";
    auto circle = open<OdDbCircle>(handle("A2"));
    // For the normal (0, 0, -1) the object axes are (-1, 0, 0), (0, 1, 0) and (0, 0, -1), so the
    // file's 4, 5, 6 become -4, 5, -6 in the drawing.
    EXPECT_EQ(circle->center(), OdGePoint3d(-4, 5, -6)) << "object coordinates of a downward normal";
    auto lw = open<OdDbPolyline>(handle("A3"));
    ASSERT_EQ(lw->numVerts(), 3u);
    EXPECT_TRUE(lw->isClosed());
    // In the input the bulge follows the second point, so it belongs to vertex 1 and not to the
    // one after it.
    EXPECT_EQ(lw->getBulgeAt(1), 1.0);
    double width = 0;
    EXPECT_TRUE(lw->getConstantWidth(width));
    EXPECT_EQ(width, 0.5);
    auto p2 = open<OdDb2dPolyline>(handle("A4"));
    ASSERT_EQ(p2->vertices().size(), 2u);
    EXPECT_EQ(p2->vertices()[0]->ownerId(), p2->objectId());
    EXPECT_EQ(open<OdDb3dPolyline>(handle("A8"))->vertices().size(), 2u);
    auto mtext = open<OdDbMText>(handle("AC"));
    EXPECT_EQ(mtext->plainLines().size(), 2u);
    EXPECT_EQ(mtext->direction(), OdGeVector3d(0, 1, 0));
    auto model = open<OdDbBlockTableRecord>(d->getModelSpaceId());
    // An arc, a circle, a light polyline, two old-style polylines and a paragraph text make six.
    EXPECT_EQ(model->entityIds().size(), 6u) << "vertices and end markers belong to their polylines";

    // Written in the version the input names in its header, AC1015, so that both sides use the
    // same set of groups.
    auto before = subclassGroups(input), after = subclassGroups(write(d, OdDb::kDxf, OdDb::vAC15));
    // Six entities and four vertices have sections of their own; the two end markers, A7 and AB,
    // have none.
    ASSERT_EQ(before.size(), 10u) << "the end markers have no groups of their own";
    for (const auto& entity : before) {
        // Looking up a missing handle yields an empty list, so an entity that was lost fails the
        // size check below instead of stopping the program.
        const std::vector<Group>& out = after[entity.first];
        ASSERT_EQ(out.size(), entity.second.size()) << "entity " << entity.first;
        // Groups are compared place by place, so their order counts too, and so does the paragraph
        // text's group 90, which is not read but must return where it stood.
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].code, entity.second[i].code) << "entity " << entity.first << " group " << i;
            EXPECT_TRUE(sameValue(out[i].value, entity.second[i].value))
                << "entity " << entity.first << ": " << out[i].value << " for " << entity.second[i].value;
        }
    }
}

// The input has no handles, so the polyline is found as the only entity of the model space; its
// vertices and end marker must not be listed there.
TEST_F(CurveFilingTest, OldPolylineWithVerticesOpensAndSavesAsNew) {
    OdDbDatabasePtr d = read(groupsToDxf(kR12Polyline));
    auto model = open<OdDbBlockTableRecord>(d->getModelSpaceId());
    ASSERT_EQ(model->entityIds().size(), 1u);
    auto poly = open<OdDb2dPolyline>(model->entityIds()[0]);
    EXPECT_TRUE(poly->isClosed());
    ASSERT_EQ(poly->vertices().size(), 3u);
    EXPECT_EQ(poly->vertices()[1]->bulge(), 1.0);
    double area = 0;
    ASSERT_EQ(poly->getArea(area), eOk);
    // The points (0, 0), (10, 0), (10, 10) enclose 50. The bulge of 1 on the second makes the side
    // of length 10 a half circle of radius 5 that swells outwards, adding about 39.27.
    EXPECT_NEAR(area, 50 + 3.14159265358979323846 * 25 / 2, 1e-9) << "a triangle and a half circle";
    OdDbDatabasePtr again = read(write(d, OdDb::kDxf));
    expectSameDrawing(d, again, "old polyline saved");
}

// Angles are radians in the drawing and degrees in its files, for texts as for arcs.
TEST_F(CurveFilingTest, TextAnglesTravelInDegrees) {
    OdDbTextPtr text = OdDbText::createObject();
    text->setTextString(OdString("up"));
    text->setRotation(90 * kDeg);
    text->setOblique(15 * kDeg);
    OdDbObjectId id = append(db, text);
    std::string file = write(db, OdDb::kDxf);
    EXPECT_NE(file.find("\n 50\n90.0\n"), std::string::npos);
    EXPECT_NE(file.find("\n 51\n15.0\n"), std::string::npos);
    EXPECT_EQ(open<OdDbText>(read(file)->getOdDbObjectId(id.getHandle()))->rotation(), 90 * kDeg);
}

// Points of planar entities travel in the object coordinates of their normal: upside down,
// x and z change sign.
TEST_F(CurveFilingTest, PlanarPointsTravelInObjectCoordinates) {
    OdDbTextPtr text = OdDbText::createObject();
    text->setTextString(OdString("under"));
    text->setNormal(OdGeVector3d(0, 0, -1));
    text->setPosition(OdGePoint3d(3, 4, 5));
    OdDbObjectId textId = append(db, text);
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(db->getModelSpaceId());
    ref->setNormal(OdGeVector3d(0, 0, -1));
    ref->setPosition(OdGePoint3d(7, 8, 9));
    OdDbObjectId refId = append(db, ref);
    std::string file = write(db, OdDb::kDxf);
    // One search string spans all three coordinates, so they must stand together as one point: (3,
    // 4, 5) travels as -3, 4, -5.
    EXPECT_NE(file.find("\n 10\n-3.0\n 20\n4.0\n 30\n-5.0\n"), std::string::npos);
    EXPECT_NE(file.find("\n 10\n-7.0\n 20\n8.0\n 30\n-9.0\n"), std::string::npos);
    OdDbDatabasePtr again = read(file);
    // The getters give drawing coordinates again, so the sign changes made on writing must be
    // undone on reading.
    EXPECT_EQ(open<OdDbText>(again->getOdDbObjectId(textId.getHandle()))->position(), OdGePoint3d(3, 4, 5));
    EXPECT_EQ(open<OdDbBlockReference>(again->getOdDbObjectId(refId.getHandle()))->position(),
              OdGePoint3d(7, 8, 9));
}

// A zero angle is written "0.0", never "-0.0", and comes back as +0 through a second read and
// write; a file's "-0.0" reads as +0 too. So are zero coordinates that an upside-down normal
// turns over.
TEST_F(CurveFilingTest, ZeroAnglesAreWrittenAsPlainZero) {
    OdDbArcPtr arc = OdDbArc::createObject();
    arc->setRadius(2);
    arc->setStartAngle(0.0);
    arc->setEndAngle(90 * kDeg);
    // This local id hides the fixture's member of the same name, which only buildCurves fills and
    // which is not set here.
    OdDbObjectId arcId = append(db, arc);
    OdDbTextPtr text = OdDbText::createObject();
    text->setTextString(OdString("flat"));
    // The position stays at the origin, so turning it over for the file negates zeros, which is
    // where a "-0.0" would come from.
    text->setNormal(OdGeVector3d(0, 0, -1));
    OdDbObjectId textId = append(db, text);
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(db->getModelSpaceId());
    OdDbObjectId refId = append(db, ref);
    std::string file = write(db, OdDb::kDxf);
    EXPECT_EQ(file.find("\n-0.0\n"), std::string::npos);
    EXPECT_NE(file.find("\n 50\n0.0\n 51\n90.0\n"), std::string::npos);
    // The first round reads the file written from db, the second the file written from that copy,
    // so a sign that creeps in on reading or rewriting is caught.
    for (int round = 0; round < 2; ++round) {
        OdDbDatabasePtr again = read(file);
        auto a = open<OdDbArc>(again->getOdDbObjectId(arcId.getHandle()));
        // The sign bit is tested because -0.0 == 0.0 holds, so an ordinary comparison would let a
        // negative zero pass.
        EXPECT_FALSE(std::signbit(a->startAngle())) << round;
        EXPECT_FALSE(std::signbit(open<OdDbText>(again->getOdDbObjectId(textId.getHandle()))->rotation()));
        EXPECT_FALSE(
            std::signbit(open<OdDbBlockReference>(again->getOdDbObjectId(refId.getHandle()))->rotation()));
        file = write(again, OdDb::kDxf);
        EXPECT_EQ(file.find("\n-0.0\n"), std::string::npos) << round;
    }
    size_t at = file.find("\n 50\n0.0\n 51\n90.0\n");
    ASSERT_NE(at, std::string::npos);
    // The nine characters replaced are "\n 50\n0.0\n", newlines included; the end angle's group
    // after them stays as it is.
    file.replace(at, 9, "\n 50\n-0.0\n");
    EXPECT_FALSE(std::signbit(open<OdDbArc>(read(file)->getOdDbObjectId(arcId.getHandle()))->startAngle()));
}
