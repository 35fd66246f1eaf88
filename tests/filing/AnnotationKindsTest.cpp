// What drawings of today hold, as another program wrote it (the drawings of
// tests/e2e/data/annotation-kinds.py and kinds-as-drawn.py): multileaders, tables and arc length
// dimensions draw the shapes their groups describe, true colours are read, drawn, kept and dropped
// as a colour is set, curved hatch edges are cut as finely as a view asks, multi-line attributes
// draw their paragraphs and paragraph codes indent and align lines.
#include "FilingFixture.h"

#include "OdDbAttribute.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbHatchFill.h"
#include "OdDbKeptEntities.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdDbMTextLayout.h"
#include "OdDbMemoryDxfFiler.h"
#include "OdDbObjectIterator.h"
#include "OdDbSymbolTable.h"
#include "OdGiSinkWorldDraw.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

std::string DataFile(const char* name) {
    std::ifstream in(std::string(FX_SOURCE_DIR "/tests/e2e/data/") + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a drawable draws: lines and fills as their points, texts with their height, each with the
// colour it is drawn in ("30" an index, "#ff8000" a true colour).
struct Drawn {
    std::string kind; // "line", "fill", "text", "arc"
    std::vector<OdGePoint3d> points;
    std::string text;
    double height = 0.0;
    std::string color;
};

class RecordingSink : public OdGiGeometrySink {
public:
    std::vector<Drawn> drawn;

    void polyline(const OdGePoint3d* points, OdUInt32 count, const Traits& traits) override {
        drawn.push_back({"line", {points, points + count}, "", 0.0, colorOf(traits)});
    }
    void arc(const OdGePoint3d& center, double radius, const OdGeVector3d&, const OdGeVector3d&, double,
             const Traits& traits) override {
        drawn.push_back({"arc", {center}, "", radius, colorOf(traits)});
    }
    void text(const OdGePoint3d& position, const OdGeVector3d&, const OdGeVector3d&, double height, double,
              double, const OdString& msg, const Traits& traits) override {
        drawn.push_back({"text", {position}, msg.toUtf8(), height, colorOf(traits)});
    }
    void fill(const OdGePoint3d* points, const OdUInt32* counts, OdUInt32 loops,
              const Traits& traits) override {
        for (OdUInt32 i = 0; i < loops; points += counts[i], ++i)
            drawn.push_back({"fill", {points, points + counts[i]}, "", 0.0, colorOf(traits)});
    }
    const Drawn* find(const std::string& kind, const std::string& text = std::string()) const {
        for (const Drawn& d : drawn)
            if (d.kind == kind && (text.empty() || d.text == text))
                return &d;
        return nullptr;
    }

private:
    static std::string colorOf(const Traits& traits) {
        if (!traits.trueColor)
            return std::to_string(traits.color);
        char hex[16];
        std::snprintf(hex, sizeof hex, "#%06x", unsigned(traits.trueColor & 0xFFFFFF));
        return hex;
    }
};

RecordingSink Draw(const OdDbEntity* entity) {
    RecordingSink sink;
    OdGiSinkWorldDraw draw(&sink);
    draw.drawAll(entity);
    return sink;
}

bool Near(const OdGePoint3d& a, const OdGePoint3d& b) {
    return a.distanceTo(b) < 1e-6;
}

class AnnotationKindsTest : public FilingTest {
protected:
    // The entities of the model space of the drawing of that name.
    std::vector<OdDbEntityPtr> Entities(const char* name) {
        drawing = read(DataFile(name));
        std::vector<OdDbEntityPtr> entities;
        for (const OdDbObjectId& id : open<OdDbBlockTableRecord>(drawing->getModelSpaceId())->entityIds())
            entities.push_back(OdDbEntity::cast(id.openObject()));
        return entities;
    }
    OdDbDatabasePtr drawing;
};

} // namespace

// The text multileader: its leader from the arrow's tip to its last point, the filled arrowhead
// at the tip, the landing on to the content and the text where the context data puts it. The
// block multileader draws its block, a circle, at the end of its curve.
TEST_F(AnnotationKindsTest, AMultileaderDrawsItsLeaderArrowLandingAndContent) {
    const std::vector<OdDbEntityPtr> entities = Entities("multileader.dxf");
    ASSERT_GE(entities.size(), 2u);
    ASSERT_TRUE(entities[0]->isKindOf(OdDbKeptMLeader::desc())) << entities[0]->isA()->name().toUtf8();
    const RecordingSink text = Draw(entities[0]);
    const Drawn* leader = text.find("line");
    ASSERT_TRUE(leader);
    EXPECT_TRUE(Near(leader->points.front(), OdGePoint3d(-20, -15, 0)));
    EXPECT_TRUE(Near(leader->points.back(), OdGePoint3d(-5, -1.25, 0)));
    const Drawn* arrow = text.find("fill");
    ASSERT_TRUE(arrow);
    EXPECT_TRUE(Near(arrow->points.front(), OdGePoint3d(-20, -15, 0)));
    EXPECT_NEAR(arrow->points[1].distanceTo(arrow->points[0]), 4.0, 0.1) << "the context's arrowhead size";
    bool landing = false;
    for (const Drawn& d : text.drawn)
        landing = landing ||
                  (d.kind == "line" && d.points.size() == 2 && Near(d.points[0], OdGePoint3d(-5, -1.25, 0)) &&
                   Near(d.points[1], OdGePoint3d(3, -1.25, 0)));
    EXPECT_TRUE(landing);
    const Drawn* words = text.find("text", "MLEADER TEXT");
    ASSERT_TRUE(words);
    EXPECT_DOUBLE_EQ(words->height, 2.5);
    EXPECT_NEAR(words->points[0].x, 5.0, 1e-9) << words->points[0].y;
    EXPECT_NEAR(words->points[0].y, -2.5, 1e-9) << "attached by its top left at (5,0)";

    const RecordingSink block = Draw(entities[1]);
    const Drawn* circle = block.find("arc");
    ASSERT_TRUE(circle);
    EXPECT_DOUBLE_EQ(circle->height, 2.0);
    const Drawn* curve = block.find("line");
    ASSERT_TRUE(curve);
    EXPECT_GT(curve->points.size(), 3u) << "a curve through the vertices";
}

// A table draws the block it names where it stands: the grid lines and the texts of its cells.
TEST_F(AnnotationKindsTest, ATableDrawsItsBlockWhereItStands) {
    const std::vector<OdDbEntityPtr> entities = Entities("table.dxf");
    ASSERT_EQ(entities.size(), 1u);
    ASSERT_TRUE(entities[0]->isKindOf(OdDbKeptTable::desc()));
    const RecordingSink table = Draw(entities[0]);
    int texts = 0;
    bool top = false;
    for (const Drawn& d : table.drawn) {
        texts += d.kind == "text";
        top = top || (d.kind == "line" && Near(d.points.front(), OdGePoint3d(10, 30, 0)) &&
                      Near(d.points.back(), OdGePoint3d(50, 30, 0)));
    }
    EXPECT_EQ(texts, 6);
    EXPECT_TRUE(top) << "the top line of the grid";
    OdGeExtents3d box;
    ASSERT_EQ(entities[0]->getGeomExtents(box), eOk);
    EXPECT_TRUE(Near(box.minPoint(), OdGePoint3d(10, 6, 0)));
    EXPECT_TRUE(Near(box.maxPoint(), OdGePoint3d(50, 30, 0)));
}

// True colours are read from group 420 and drawn in place of the index, by a line, a solid kept as
// its groups, the ByBlock line of a reference in one, and the line on a layer in one.
TEST_F(AnnotationKindsTest, TrueColoursAreDrawnInPlaceOfTheIndex) {
    const std::vector<OdDbEntityPtr> entities = Entities("true-colour.dxf");
    ASSERT_EQ(entities.size(), 4u);
    EXPECT_EQ(entities[0]->colorIndex(), 256) << "by layer for readers without true colours";
    EXPECT_EQ(entities[0]->color().red(), 255);
    EXPECT_EQ(Draw(entities[0]).drawn.at(0).color, "#ff8000");
    EXPECT_EQ(Draw(entities[1]).drawn.at(0).color, "#0080ff");
    EXPECT_EQ(Draw(entities[2]).drawn.at(0).color, "#00c800");
    // The layer's true colour stands behind ByLayer, which the painter resolves.
    EXPECT_EQ(Draw(entities[3]).drawn.at(0).color, "256");
    EXPECT_EQ(open<OdDbLayerTableRecord>(entities[3]->layerId())->trueColor(), 0xC2C800C8u);
}

// A true colour is kept through a write and read and through an undo snapshot of groups; setting a
// colour index drops it, on an entity of our own and on one kept as its groups, and so does an
// undo to a state without one.
TEST_F(AnnotationKindsTest, TrueColoursAreKeptUntilAColourIsSet) {
    std::vector<OdDbEntityPtr> entities = Entities("true-colour.dxf");
    const OdDbObjectId lineId = entities[0]->objectId(), solidId = entities[1]->objectId();
    const OdDbObjectId layerId = entities[3]->layerId();
    entities.clear();
    // The groups of the object of that handle in a DXF text.
    const auto groupsOf = [](const std::string& text, const OdDbObjectId& id) {
        const size_t at = text.find("\n  5\n" + id.getHandle().ascii().toUtf8() + "\n");
        return at == std::string::npos ? std::string() : text.substr(at, text.find("\n  0\n", at + 1) - at);
    };
    const std::string written = write(drawing, OdDb::kDxf);
    EXPECT_NE(groupsOf(written, lineId).find("420\n16744448\n"), std::string::npos)
        << groupsOf(written, lineId);
    EXPECT_NE(groupsOf(written, solidId).find("420\n33023\n"), std::string::npos)
        << groupsOf(written, solidId);
    EXPECT_NE(written.find("420\n13107400\n"), std::string::npos) << "the layer's";
    OdDbDatabasePtr again = read(written);
    expectSameDrawing(drawing, again, "written and read");
    // The other formats keep them too.
    for (OdDb::SaveType type : {OdDb::kDxb, OdDb::kDwg}) {
        OdDbDatabasePtr other = read(write(drawing, type));
        ASSERT_TRUE(other);
        expectSameDrawing(drawing, other, type == OdDb::kDwg ? "DWG" : "binary DXF");
        const OdDbObjectId otherLine = other->getOdDbObjectId(lineId.getHandle());
        ASSERT_FALSE(otherLine.isNull());
        EXPECT_EQ(OdDbEntity::cast(otherLine.safeOpenObject())->trueColor(), 0xC2FF8000u);
        const OdDbObjectId otherLayer = other->getOdDbObjectId(layerId.getHandle());
        ASSERT_FALSE(otherLayer.isNull());
        EXPECT_EQ(OdDbLayerTableRecord::cast(otherLayer.safeOpenObject())->trueColor(), 0xC2C800C8u);
    }

    // The state before, as undo keeps it, comes back whole.
    const OdDbMemoryDxfFilerPtr snapshot = OdDbMemoryDxfFiler::createNew(drawing);
    OdDbEntity::cast(lineId.safeOpenObject())->dxfOut(snapshot);
    for (const OdDbObjectId& id : {lineId, solidId})
        OdDbEntity::cast(id.safeOpenObject(OdDb::kForWrite))->setColorIndex(3);
    OdDbLayerTableRecord::cast(layerId.safeOpenObject(OdDb::kForWrite))->setColorIndex(5);
    const std::string recoloured = write(drawing, OdDb::kDxf);
    EXPECT_EQ(groupsOf(recoloured, lineId).find("420\n"), std::string::npos) << groupsOf(recoloured, lineId);
    EXPECT_EQ(groupsOf(recoloured, solidId).find("420\n"), std::string::npos)
        << groupsOf(recoloured, solidId);
    EXPECT_EQ(recoloured.find("420\n13107400\n"), std::string::npos);
    {
        OdDbEntityPtr line = OdDbEntity::cast(lineId.safeOpenObject(OdDb::kForWrite));
        snapshot->rewind();
        line->dxfIn(snapshot);
        EXPECT_EQ(line->trueColor(), 0xC2FF8000u) << "back with the snapshot";
    }
}

// Curved hatch edges are cut so that no chord strays further from its curve than a view asks,
// more finely for a smaller tolerance; without one, as finely as before.
TEST_F(AnnotationKindsTest, CurvedHatchEdgesAreCutWithinTheTolerance) {
    const std::vector<OdDbEntityPtr> entities = Entities("curved-hatch.dxf");
    ASSERT_EQ(entities.size(), 1u);
    const OdResBufPtr groups = OdDbProxyEntity::cast(entities[0])->data();
    // How far the boundary's points on the ellipse's half (y above 0) stray between each other
    // from the ellipse centred at (50,0) with half axes 50 and 30, at the middle of each chord.
    const auto worst = [](const OdDbHatchFill& fill) {
        double far = 0.0;
        const std::vector<OdGePoint2d>& loop = fill.loops().at(0);
        for (size_t i = 0; i + 1 < loop.size(); ++i) {
            if (loop[i].y < 1e-9 || loop[i + 1].y < 1e-9)
                continue;
            const double mx = (loop[i].x + loop[i + 1].x) / 2 - 50, my = (loop[i].y + loop[i + 1].y) / 2;
            // Scaled to a circle, the radius at the chord's middle falls short of 1.
            far = std::max(far, (1.0 - std::hypot(mx / 50, my / 30)) * 30);
        }
        return far;
    };
    const OdDbHatchFill fixed(groups.get());
    ASSERT_TRUE(fixed.isCurved());
    size_t before = 0;
    for (double tolerance : {0.1, 0.01, 0.001}) {
        const OdDbHatchFill fine(groups.get(), tolerance);
        EXPECT_LE(worst(fine), tolerance) << tolerance;
        EXPECT_GT(fine.loops().at(0).size(), before) << tolerance;
        before = fine.loops().at(0).size();
    }
    EXPECT_GT(before, fixed.loops().at(0).size()) << "a thousandth is finer than the fixed cut";
}

// An arc length dimension is a dimension of its own kind: it draws its block (the dimension arc
// 40 from the arc's centre, the extension lines, arrowheads and text), or without one the same from
// its definition points, with the length of the arc it measures; it is written back as it came.
TEST_F(AnnotationKindsTest, AnArcLengthDimensionDrawsItsBlockOrItsDefinitionPoints) {
    const std::vector<OdDbEntityPtr> entities = Entities("arc-dimension.dxf");
    ASSERT_EQ(entities.size(), 3u);
    for (size_t i : {1u, 2u}) {
        ASSERT_TRUE(entities[i]->isKindOf(OdDbKeptArcDimension::desc()))
            << entities[i]->isA()->name().toUtf8();
        EXPECT_EQ(entities[i]->dxfName(), OdString("ARC_DIMENSION"));
        const RecordingSink drawn = Draw(entities[i]);
        const OdGePoint3d centre(i == 1 ? 50 : 150, 50, 0);
        int arcs = 0, fills = 0, texts = 0;
        for (const Drawn& d : drawn.drawn) {
            arcs += d.kind == "arc" && Near(d.points[0], centre) && std::fabs(d.height - 40) < 0.01;
            fills += d.kind == "fill";
            texts += d.kind == "text" && !d.text.empty();
        }
        EXPECT_EQ(arcs, 1) << i;
        EXPECT_GE(fills, 2) << i << ": the arrowheads";
        EXPECT_GE(texts, 1) << i;
    }
    // The measure of the one drawn from its points: a quarter of the circle of radius 30, by the
    // style's length factor of 100.
    EXPECT_TRUE(Draw(entities[2]).find("text", "4712.39"));
    const OdDbDatabasePtr again = read(write(drawing, OdDb::kDxf));
    expectSameDrawing(drawing, again, "written and read");
}

// A multi-line attribute draws its paragraph, line under line, where it goes with its reference;
// a definition of one shows its tag where its paragraph stands. Both keep their paragraphs through
// a write and read in every format and through an undo snapshot of their groups.
TEST_F(AnnotationKindsTest, MultiLineAttributesDrawTheirParagraphs) {
    const std::vector<OdDbEntityPtr> entities = Entities("two-line-attributes.dxf");
    ASSERT_EQ(entities.size(), 2u);
    OdDbBlockReferencePtr reference = OdDbBlockReference::cast(entities[0]);
    ASSERT_TRUE(reference);
    OdDbObjectIteratorPtr it = reference->attributeIterator();
    ASSERT_FALSE(it->done());
    const OdDbObjectId attributeId = it->objectId();
    const auto lines = [&](const char* when) {
        SCOPED_TRACE(when);
        const RecordingSink drawn = Draw(OdDbEntity::cast(attributeId.safeOpenObject()));
        const Drawn *first = drawn.find("text", "FIRST"), *second = drawn.find("text", "SECOND");
        EXPECT_TRUE(first && second);
        return first && second ? std::make_pair(first->points[0], second->points[0])
                               : std::make_pair(OdGePoint3d(), OdGePoint3d());
    };
    const auto [first, second] = lines("as read");
    EXPECT_NEAR(first.x, 35.0, 1e-9);
    EXPECT_NEAR(second.x, 35.0, 1e-9);
    EXPECT_NEAR(first.y - second.y, 8 * 5.0 / 3.0, 1e-6) << "a line of 8 high letters below";
    EXPECT_LT(first.y, 60.0) << "hanging from the paragraph's top";

    const RecordingSink tag = Draw(entities[1]);
    ASSERT_TRUE(tag.find("text", "NOTE")) << "the definition's tag";
    EXPECT_FALSE(tag.find("text", "ONE"));
    EXPECT_NEAR(tag.find("text", "NOTE")->points[0].y, first.y, 1e-9) << "set as the paragraph's first line";

    for (OdDb::SaveType type : {OdDb::kDxf, OdDb::kDxb, OdDb::kDwg}) {
        OdDbDatabasePtr again = read(write(drawing, type));
        ASSERT_TRUE(again);
        expectSameDrawing(drawing, again, type == OdDb::kDwg ? "DWG" : "DXF");
    }
    const OdDbMemoryDxfFilerPtr snapshot = OdDbMemoryDxfFiler::createNew(drawing);
    OdDbEntity::cast(attributeId.safeOpenObject())->dxfOut(snapshot);

    reference->upgradeOpen();
    ASSERT_EQ(reference->transformBy(OdGeMatrix3d::translation(OdGeVector3d(10, -5, 0))), eOk);
    reference.release();
    const auto [movedFirst, movedSecond] = lines("moved with the reference");
    EXPECT_TRUE(Near(movedFirst, first + OdGeVector3d(10, -5, 0)));
    EXPECT_TRUE(Near(movedSecond, second + OdGeVector3d(10, -5, 0)));

    {
        OdDbEntityPtr attribute = OdDbEntity::cast(attributeId.safeOpenObject(OdDb::kForWrite));
        snapshot->rewind();
        attribute->dxfIn(snapshot);
    }
    EXPECT_TRUE(Near(lines("back with the snapshot").first, first));
}

// Paragraph codes indent a paragraph's first line and its others from the left of the reference
// width and its lines from the right, and align them; they hold for the paragraphs that follow,
// those in braces for the paragraph whose text they hold, and "*" takes an indent back.
TEST(ParagraphLayoutTest, ParagraphCodesIndentAndAlignTheLines) {
    struct Case {
        const char* name;
        const char* contents;
        int attachment;
        std::vector<double> starts; // of each line, in letter heights of 1
    };
    // Without a font a letter is as wide as high: words 4 wide, a reference width of 20.
    const Case cases[] = {
        {"the first line in by 2, the others by 5", "\\pxi-3,l5,t20;aaaa aaaa aaaa aaaa", 1, {2, 5}},
        {"into the next paragraph", "\\pl4;aaaa\\Paaaa", 1, {4, 4}},
        {"within braces", "{\\pl4;aaaa}\\Paaaa", 1, {4, 0}},
        {"taken back", "\\pl4;aaaa\\P\\pl*;aaaa", 1, {4, 0}},
        {"right aligned, in by 3 from the right", "\\pxqr,r3;aaaa", 1, {13}},
        {"centred within the indents", "\\pxqc,l2,r6;aaaa", 1, {6}},
        {"in from the right at a right attachment", "\\pr3;aaaa", 3, {-7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OdDbMTextFrame frame;
        frame.height = 1.0;
        frame.width = 20.0;
        frame.attachment = c.attachment;
        RecordingSink sink;
        OdGiSinkWorldDraw draw(&sink);
        OdDbMTextLayout(OdString(c.contents), frame).draw(&draw);
        std::vector<double> starts;
        for (const Drawn& d : sink.drawn)
            if (d.kind == "text")
                starts.push_back(d.points[0].x);
        EXPECT_EQ(starts, c.starts);
    }
}

// A polygon of boundary paths (MPOLYGON) is a kind of its own: the solid one fills its frame about
// its hole in its fill colour, the other draws its pattern; both draw their paths as their outline,
// and both are written back as they came.
TEST_F(AnnotationKindsTest, APolygonFillsItsFrameAboutItsHoleAndDrawsItsOutline) {
    const std::vector<OdDbEntityPtr> entities = Entities("mpolygons.dxf");
    ASSERT_EQ(entities.size(), 2u);
    for (size_t i : {0u, 1u}) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(entities[i]->isKindOf(OdDbKeptMPolygon::desc())) << entities[i]->isA()->name().toUtf8();
        EXPECT_EQ(entities[i]->dxfName(), OdString("MPOLYGON"));
        const RecordingSink drawn = Draw(entities[i]);
        const double x = i == 0 ? 0 : 100;
        int fills = 0, patternLines = 0, outlines = 0;
        for (const Drawn& d : drawn.drawn) {
            if (d.kind == "fill") {
                ++fills;
                EXPECT_EQ(d.color, "5") << "the fill colour";
            }
            if (d.kind == "line" && d.points.size() == 5 && Near(d.points.front(), d.points.back()))
                outlines +=
                    Near(d.points[0], OdGePoint3d(x, 0, 0)) || Near(d.points[0], OdGePoint3d(x + 20, 20, 0));
            else if (d.kind == "line" && d.points.size() == 2)
                ++patternLines;
        }
        EXPECT_EQ(fills, i == 0 ? 2 : 0) << "the frame and its hole, filled by the even-odd rule";
        EXPECT_EQ(outlines, 2) << "the frame's outer edge and its hole";
        if (i == 1)
            EXPECT_GT(patternLines, 20) << "the pattern's lines";
        OdGeExtents3d box;
        ASSERT_EQ(entities[i]->getGeomExtents(box), eOk);
        EXPECT_TRUE(Near(box.minPoint(), OdGePoint3d(x, 0, 0)) &&
                    Near(box.maxPoint(), OdGePoint3d(x + 80, 80, 0)));
    }
    for (OdDb::SaveType type : {OdDb::kDxf, OdDb::kDwg}) {
        OdDbDatabasePtr again = read(write(drawing, type));
        ASSERT_TRUE(again);
        expectSameDrawing(drawing, again, type == OdDb::kDwg ? "DWG" : "DXF");
    }
}

// A jogged radius dimension (LARGE_RADIAL_DIMENSION) draws its block; without one, the jog from its
// shown centre, the line along the radius to its chord point with an arrowhead there, and the
// radius measured ("R40"). It is written back as it came.
TEST_F(AnnotationKindsTest, AJoggedRadiusDimensionDrawsItsBlockOrItsJog) {
    const std::vector<OdDbEntityPtr> entities = Entities("jogged-radius.dxf");
    ASSERT_EQ(entities.size(), 4u);
    for (size_t i : {1u, 3u}) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(entities[i]->isKindOf(OdDbKeptLargeRadialDimension::desc()))
            << entities[i]->isA()->name().toUtf8();
        EXPECT_EQ(entities[i]->dxfName(), OdString("LARGE_RADIAL_DIMENSION"));
        const double x = i == 1 ? 0 : 100;
        const RecordingSink drawn = Draw(entities[i]);
        const OdGePoint3d shownCentre(x + 80, 20, 0), jog(x + 80, 48, 0), chord(x + 78.28427, 78.28427, 0);
        bool fromShownCentre = false, toChord = false;
        for (const Drawn& d : drawn.drawn)
            if (d.kind == "line") {
                fromShownCentre =
                    fromShownCentre || (Near(d.points.front(), shownCentre) && Near(d.points.back(), jog));
                toChord = toChord || Near(d.points.back(), chord);
            }
        EXPECT_TRUE(fromShownCentre);
        EXPECT_TRUE(toChord);
        EXPECT_TRUE(drawn.find("fill")) << "the arrowhead";
        const Drawn* text = nullptr;
        for (const Drawn& d : drawn.drawn)
            if (d.kind == "text" && d.text.rfind("R40", 0) == 0)
                text = &d;
        ASSERT_TRUE(text);
        EXPECT_TRUE(text->text == "R40" || text->text.find_first_not_of("0", 4) == std::string::npos)
            << text->text << ": the radius";
    }
    for (OdDb::SaveType type : {OdDb::kDxf, OdDb::kDwg}) {
        OdDbDatabasePtr again = read(write(drawing, type));
        ASSERT_TRUE(again);
        expectSameDrawing(drawing, again, type == OdDb::kDwg ? "DWG" : "DXF");
    }
}
