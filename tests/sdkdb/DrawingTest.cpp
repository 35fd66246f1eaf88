// What the entity kinds draw: primitives in world coordinates through the model transforms of
// the block references they stand in, with their traits.

#include "SdkDbFixture.h"

#include "OdDbArc.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdDbMText.h"
#include "OdDbPolyline.h"
#include "OdDbProxyEntity.h"
#include "OdDbSymbolTable.h"
#include "OdDbText.h"
#include "OdGiSinkWorldDraw.h"
#include "OdRxObjectImpl.h"

#include <cmath>
#include <sstream>

namespace {
const double kPi = 3.14159265358979323846;

// Writes each primitive as a line of text, rounded, so that tests compare what was drawn.
class RecordingSink : public OdGiGeometrySink {
public:
    // One entry for each primitive, in the order drawn; the tests compare whole lists, so a change
    // of order fails them too.
    std::vector<std::string> drawn;

    void polyline(const OdGePoint3d* points, OdUInt32 count, const Traits& t) override {
        std::ostringstream s;
        s << "polyline c" << t.color;
        for (OdUInt32 i = 0; i < count; ++i)
            s << " " << pt(points[i]);
        drawn.push_back(s.str());
    }
    // The sweep is written in degrees, so a full circle reads sweep360; the start is a direction
    // from the centre, not a point on the arc.
    void arc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal, const OdGeVector3d& start,
             double sweep, const Traits& t) override {
        std::ostringstream s;
        s << "arc c" << t.color << " " << pt(center) << " r" << num(radius) << " n" << pt(normal) << " from"
          << pt(start) << " sweep" << num(sweep * 180 / kPi);
        drawn.push_back(s.str());
    }
    void text(const OdGePoint3d& position, const OdGeVector3d& direction, const OdGeVector3d& normal,
              double height, double widthFactor, double oblique, const OdString& msg,
              const Traits& t) override {
        std::ostringstream s;
        s << "text c" << t.color << " " << pt(position) << " dir" << pt(direction) << " n" << pt(normal)
          << " h" << num(height) << " w" << num(widthFactor) << " o" << num(oblique * 180 / kPi) << " "
          << msg.toUtf8();
        drawn.push_back(s.str());
    }

private:
    // Rounds to thousandths so that noise from rotations does not break a comparison. A tiny
    // negative such as -0.0002 rounds to minus zero, which would print as "-0"; the test against 0
    // turns it into plain "0".
    static std::string num(double v) {
        std::ostringstream s;
        double r = std::round(v * 1000) / 1000;
        s << (r == 0 ? 0.0 : r);
        return s.str();
    }
    template <class P> static std::string pt(const P& p) {
        return "(" + num(p.x) + "," + num(p.y) + "," + num(p.z) + ")";
    }
};

// Each call has its own sink, so the result holds what this one drawable drew and nothing from an
// earlier call.
std::vector<std::string> draw(const OdGiDrawable* d) {
    RecordingSink sink;
    OdGiSinkWorldDraw wd(&sink);
    wd.drawAll(d);
    return sink.drawn;
}

// A transient drawable, as trackers draw theirs.
class Marker : public OdGiDrawableImpl<> {
public:
    bool worldDraw(OdGiWorldDraw* wd) const override {
        // A circle reaches the sink as an arc with a full sweep, so the test expects sweep360
        // starting at (1,0,0).
        wd->geometry().circle(OdGePoint3d(1, 1, 0), 0.5, OdGeVector3d::kZAxis);
        return true;
    }
};
} // namespace

class DrawingTest : public SdkDbTest {
protected:
    // Makes a block and returns its id for references to use. The record joins the block table
    // first and takes its entities afterwards; they draw in the order given. A block that is to
    // contain itself is made here first and gets its reference later, when its id is known.
    OdDbObjectId blockWith(const char* name, std::vector<OdDbEntityPtr> entities) {
        OdDbBlockTableRecordPtr b = OdDbBlockTableRecord::createObject();
        b->setName(OdString(name));
        OdDbObjectId id = open<OdDbSymbolTable>(db->getBlockTableId(), OdDb::kForWrite)->add(b);
        for (const OdDbEntityPtr& e : entities)
            b->appendOdDbEntity(e);
        return id;
    }
};

TEST_F(DrawingTest, EachKindDrawsItsPrimitives) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(3, 4, 0));
    line->setColorIndex(1);
    OdDbArcPtr arc = OdDbArc::createObject();
    arc->setRadius(2);
    // From 90 to 180 degrees: the arc starts in direction (0,1,0) and sweeps 90.
    arc->setStartAngle(kPi / 2);
    arc->setEndAngle(kPi);
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setRadius(1);
    OdDbPolylinePtr poly = OdDbPolyline::createObject();
    poly->addVertexAt(0, OdGePoint2d(0, 0));
    poly->addVertexAt(1, OdGePoint2d(4, 0));
    // The bulge belongs to the segment that starts at this vertex and is the tangent of a quarter
    // of its angle, so 1 is a half circle. From (4,4) to (0,4) that gives centre (2,4), radius 2
    // and sweep 180. The straight segments before it are joined into one polyline, and nothing
    // leads back to (0,0) since the polyline is open.
    poly->addVertexAt(2, OdGePoint2d(4, 4), 1.0);
    poly->addVertexAt(3, OdGePoint2d(0, 4));
    OdDbTextPtr text = OdDbText::createObject();
    text->setTextString(OdString("Hi"));
    text->setHeight(2);
    text->setRotation(kPi / 2);
    text->setWidthFactor(0.5);
    text->setOblique(kPi / 12);
    OdDbMTextPtr mtext = OdDbMText::createObject();
    // The font code draws nothing itself, and \\P starts a new line, so two texts are expected.
    // The insertion point is the top: the first baseline lies one height below it at -1, the
    // second a further 5/3 of the height down, at -2.667.
    mtext->setContents(OdString("{\\fArial;One}\\PTwo"));
    mtext->setTextHeight(1);

    const struct {
        const char* name;
        OdGiDrawable* drawable;
        std::vector<std::string> want;
    } cases[] = {
        {"line", line.get(), {"polyline c1 (0,0,0) (3,4,0)"}},
        {"arc", arc.get(), {"arc c256 (0,0,0) r2 n(0,0,1) from(0,1,0) sweep90"}},
        {"circle", circle.get(), {"arc c256 (0,0,0) r1 n(0,0,1) from(1,0,0) sweep360"}},
        {"polyline with a bulge",
         poly.get(),
         {"polyline c256 (0,0,0) (4,0,0) (4,4,0)", "arc c256 (2,4,0) r2 n(0,0,1) from(1,0,0) sweep180"}},
        {"text", text.get(), {"text c256 (0,0,0) dir(0,1,0) n(0,0,1) h2 w0.5 o15 Hi"}},
        {"paragraph text",
         mtext.get(),
         {"text c256 (0,-1,0) dir(1,0,0) n(0,0,1) h1 w1 o0 One",
          "text c256 (0,-2.667,0) dir(1,0,0) n(0,0,1) h1 w1 o0 Two"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(draw(c.drawable), c.want) << c.name;
    OdStaticRxObject<Marker> marker;
    // The marker lives on the stack and belongs to no database, which shows that drawing needs
    // neither.
    EXPECT_EQ(draw(&marker), std::vector<std::string>{"arc c256 (1,1,0) r0.5 n(0,0,1) from(1,0,0) sweep360"});
    EXPECT_TRUE(draw(OdDbProxyEntity::createObject()).empty()) << "proxies draw nothing";
}

// A reference draws its block through its transform; colour by block takes the reference's.
// A hidden entity draws nothing, also inside a block, and keeps its extents.
TEST_F(DrawingTest, HiddenEntityDrawsNothingAndKeepsItsExtents) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(2, 3, 0));
    line->setVisibility(OdDb::kInvisible);
    // Drawn by itself here, before it goes into the block, so both ways of reaching a hidden
    // entity are covered.
    EXPECT_TRUE(draw(line).empty());
    OdGeExtents3d extents;
    ASSERT_EQ(line->getGeomExtents(extents), eOk);
    EXPECT_EQ(extents.maxPoint(), OdGePoint3d(2, 3, 0));
    OdDbLinePtr shown = OdDbLine::createObject();
    shown->setEndPoint(OdGePoint3d(1, 0, 0));
    const OdDbObjectId block = blockWith("HALF", {line, shown});
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(block);
    open<OdDbBlockTableRecord>(db->getModelSpaceId(), OdDb::kForWrite)->appendOdDbEntity(reference);
    EXPECT_EQ(draw(reference).size(), 1u) << "only the shown line of the block";
}

TEST_F(DrawingTest, ReferencesDrawTheirBlockTransformed) {
    OdDbTextPtr text = OdDbText::createObject();
    text->setTextString(OdString("A"));
    text->setHeight(1);
    // Colour 0 is by block: the text comes out in the reference's colour 3, while the circle keeps
    // 256, by layer.
    text->setColorIndex(0);
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenter(OdGePoint3d(1, 0, 0));
    circle->setRadius(1);
    OdDbObjectId b = blockWith("B", {text, circle});
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(b);
    ref->setPosition(OdGePoint3d(10, 0, 0));
    ref->setXScale(2);
    ref->setYScale(2);
    ref->setRotation(kPi / 2);
    ref->setColorIndex(3);
    // Scale comes first, then rotation, then position. The circle's centre (1,0,0) becomes
    // (2,0,0), turns to (0,2,0) and moves to (10,2,0); its radius doubles, and its start direction
    // turns from x to y. The text stays at the block's origin, so it lands on (10,0,0) with height
    // 2.
    EXPECT_EQ(draw(ref), (std::vector<std::string>{"text c3 (10,0,0) dir(0,1,0) n(0,0,1) h2 w1 o0 A",
                                                   "arc c256 (10,2,0) r2 n(0,0,1) from(0,1,0) sweep360"}));
    // Stretched, the circle is no longer a circle and goes as a polyline.
    ref->setYScale(1);
    ref->setZScale(1);
    std::vector<std::string> stretched = draw(ref);
    // Asserted, not just expected, because the next line reads the second entry.
    ASSERT_EQ(stretched.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so 0 means the entry begins
    // with "polyline".
    EXPECT_EQ(stretched[1].rfind("polyline", 0), 0u);
}

// A block that contains itself, directly or through another, is drawn, measured and cut into
// segments once: expanding each path down to the nesting limit grows as the fan-out to the power
// of that limit.
TEST_F(DrawingTest, ABlockThatContainsItselfIsDrawnOnce) {
    const auto referenceTo = [](const OdDbObjectId& block) {
        OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
        ref->setBlockTableRecord(block);
        return ref;
    };
    const auto append = [&](const OdDbObjectId& to, const OdDbObjectId& block) {
        open<OdDbBlockTableRecord>(to, OdDb::kForWrite)->appendOdDbEntity(referenceTo(block));
    };
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setRadius(1);
    OdDbObjectId loop = blockWith("LOOP", {circle});
    // The block gets a reference to itself once it exists. Drawing yields its circle, and the
    // inner reference adds nothing.
    append(loop, loop);
    EXPECT_EQ(draw(referenceTo(loop)).size(), 1u);

    // Each of two blocks holds its own curve and two references to the other.
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(5, 0, 0));
    OdDbCirclePtr ring = OdDbCircle::createObject();
    ring->setRadius(2);
    const OdDbObjectId a = blockWith("A", {line}), b = blockWith("B", {ring});
    for (int i = 0; i < 2; ++i) {
        append(a, b);
        append(b, a);
    }
    OdDbBlockReferencePtr top = referenceTo(a);
    // The line of A counts once and the ring of B twice, once for each reference to B; the
    // references from B back to A are not followed. That makes 1 + 2 = 3, and the segments below
    // count the same way.
    EXPECT_EQ(draw(top).size(), 3u);
    OdGeCurveSegments segments;
    top->getCurveSegments(segments);
    EXPECT_EQ(segments.size(), 3u);
    OdGeExtents3d box;
    ASSERT_EQ(top->getGeomExtents(box), eOk);
    // The ring of radius 2 sets the left side at -2, the end of the line the right side at 5.
    EXPECT_DOUBLE_EQ(box.minPoint().x, -2);
    EXPECT_DOUBLE_EQ(box.maxPoint().x, 5);
}

// Inside a reference, what lies on layer 0 takes the reference's layer, and inside a reference on
// layer 0 that of the reference around it; what lies on another layer keeps its own.
TEST_F(DrawingTest, LayerZeroInABlockTakesTheLayerOfItsReference) {
    OdDbSymbolTablePtr layers = open<OdDbSymbolTable>(db->getLayerTableId(), OdDb::kForWrite);
    const auto addLayer = [&](const char* name) {
        OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
        layer->setName(OdString(name));
        return layers->add(layer);
    };
    const OdDbObjectId zero = layers->getAt(OdString("0")), own = addLayer("OWN"), outer = addLayer("OUTER");
    const auto lineOn = [](const OdDbObjectId& layer) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setEndPoint(OdGePoint3d(1, 0, 0));
        line->setLayer(layer);
        return line;
    };
    const OdDbObjectId inner = blockWith("INNER", {lineOn(zero), lineOn(own)});
    OdDbBlockReferencePtr nested = OdDbBlockReference::createObject();
    nested->setBlockTableRecord(inner);
    // The nested reference lies on layer 0 itself, so the layer has to be passed down through two
    // levels to reach the line.
    nested->setLayer(zero);
    const OdDbObjectId middle = blockWith("MIDDLE", {nested});
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(middle);
    reference->setLayer(outer);

    // Records the layer of each polyline, which the text form of RecordingSink leaves out.
    struct LayerSink : OdGiGeometrySink {
        std::vector<OdDbStub*> layers;
        void polyline(const OdGePoint3d*, OdUInt32, const Traits& t) override { layers.push_back(t.layer); }
        void arc(const OdGePoint3d&, double, const OdGeVector3d&, const OdGeVector3d&, double,
                 const Traits&) override {}
        void text(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, double, double, double,
                  const OdString&, const Traits&) override {}
    } sink;
    OdGiSinkWorldDraw(&sink).drawAll(reference.get());
    // The line on layer 0 looks past the nested reference, also on 0, to OUTER; the other keeps
    // OWN. The order is that in which the lines went into the block.
    EXPECT_EQ(sink.layers, (std::vector<OdDbStub*>{outer.stub(), own.stub()}));
}

// Segments with width are filled between their edges, which meet where they cross at a corner;
// segments without width stay lines.
TEST_F(DrawingTest, PolylineSegmentsWithWidthAreFilledToTheirWidth) {
    OdDbPolylinePtr poly = OdDbPolyline::createObject();
    // After the bulge come the widths at the start and end of the segment that begins here. Half
    // of 4 lies on each side, so its edges run at y = 2 and y = -2.
    poly->addVertexAt(0, OdGePoint2d(0, 0), 0.0, 4.0, 4.0);
    poly->addVertexAt(1, OdGePoint2d(10, 0), 0.0, 2.0, 0.0);
    poly->addVertexAt(2, OdGePoint2d(10, 10));
    poly->addVertexAt(3, OdGePoint2d(0, 10));
    // At the corner (10,0) the second segment is 2 wide, with sides at x = 9 and x = 11, which
    // cross y = 2 and y = -2 at (9,2) and (11,-2); both outlines share these points, so no gap or
    // overlap is left. Each outline repeats its first point to close. The second narrows to
    // nothing, hence (10,10) twice, and the third, without width, is a plain line of two points.
    EXPECT_EQ(draw(poly), (std::vector<std::string>{
                              "polyline c256 (0,2,0) (9,2,0) (11,-2,0) (0,-2,0) (0,2,0)",
                              "polyline c256 (9,2,0) (10,10,0) (10,10,0) (11,-2,0) (9,2,0)",
                              "polyline c256 (10,10,0) (0,10,0)",
                          }));
}
