// What one entity may cost to draw: splines sampled within a budget of points and work (a simpler
// form past it, which the drawing says), hatch fills cut edge by edge, block grids drawn in part
// with an outline of the whole, values that do not fit their groups, and a read that the user
// stops.

#include "SdkDbFixture.h"

#include "FxCostlyDrawingsDxf.h"
#include "OdDbAuditInfo.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbFileAccess.h"
#include "OdDbFileExtras.h"
#include "OdDbFileReader.h"
#include "OdDbHatchFill.h"
#include "OdDbHostAppProgressMeter.h"
#include "OdDbKeptEntities.h"
#include "OdDbMInsertBlock.h"
#include "OdDbPolyline.h"
#include "OdDbProxyEntity.h"
#include "OdDbEllipse.h"
#include "OdDbSpline.h"
#include "OdDbSymbolTable.h"
#include "OdFlatMemStream.h"
#include "OdGeAngles.h"
#include "OdGeNurbCurve3d.h"
#include "OdGeSamplingBudget.h"
#include "OdGiSinkWorldDraw.h"

#include <cmath>
#include <vector>

namespace {

using namespace FxCostlyDrawingsDxf;

// Counts what is drawn and what was drawn in a simpler form.
class CountingSink : public OdGiGeometrySink {
public:
    size_t polylines = 0, points = 0, references = 0;
    unsigned simplifiedKinds = 0;
    OdGeExtents3d box;

    void polyline(const OdGePoint3d* p, OdUInt32 count, const Traits&) override {
        ++polylines;
        points += count;
        for (OdUInt32 i = 0; i < count; ++i)
            box.addPoint(p[i]);
    }
    void arc(const OdGePoint3d&, double, const OdGeVector3d&, const OdGeVector3d&, double,
             const Traits&) override {}
    void text(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, double, double, double,
              const OdString&, const Traits&) override {}
    bool reference(OdDbStub*, const OdGeExtents3d& extents, OdUInt64, const OdGeMatrix3d& xform,
                   const Traits&) override {
        ++references;
        OdGeExtents3d placed = extents;
        box.addExt(placed.transformBy(xform));
        return true;
    }
    void simplified(unsigned what) override { simplifiedKinds |= what; }
};

// The point at t of a curve by de Boor's algorithm, its span found by walking from the start: the
// plain form the curve's own evaluation must agree with.
OdGePoint3d Walked(const OdGeNurbCurve3d& curve, double t) {
    const std::vector<double>& k = curve.knots();
    const std::vector<OdGePoint3d>& c = curve.controlPoints();
    const size_t p = size_t(curve.degree()), n = c.size();
    t = std::min(std::max(t, k[p]), k[n]);
    size_t span = p;
    while (span + 1 < n && t >= k[span + 1])
        ++span;
    std::vector<OdGePoint3d> d(c.begin() + std::ptrdiff_t(span - p), c.begin() + std::ptrdiff_t(span + 1));
    for (size_t r = 1; r <= p; ++r)
        for (size_t j = p; j >= r; --j) {
            const size_t i = j + span - p;
            const double width = k[i + p + 1 - r] - k[i];
            const double a = width > 0.0 ? (t - k[i]) / width : 0.0;
            d[j] = OdGePoint3d(d[j - 1].x * (1 - a) + d[j].x * a, d[j - 1].y * (1 - a) + d[j].y * a,
                               d[j - 1].z * (1 - a) + d[j].z * a);
        }
    return d[p];
}

// Counts the filled areas drawn beside what CountingSink counts.
class FillCountingSink : public CountingSink {
public:
    size_t fills = 0;
    void fill(const OdGePoint3d*, const OdUInt32*, OdUInt32, const Traits&) override { ++fills; }
};

class CostBoundsTest : public SdkDbTest {
protected:
    // The drawing the text reads into, and the first entity of its model space.
    OdDbEntityPtr ReadFirst(const std::string& text) {
        read = services.createDatabase(false);
        OdDbFileReader::read(read, text, OdDbFileReader::Options());
        OdDbBlockTableRecordPtr space = open<OdDbBlockTableRecord>(read->getModelSpaceId());
        return space->entityIds().empty() ? OdDbEntityPtr()
                                          : OdDbEntity::cast(space->entityIds().front().openObject());
    }
    static CountingSink Draw(const OdDbEntity* entity) {
        CountingSink sink;
        OdGiSinkWorldDraw draw(&sink);
        draw.drawAll(entity);
        return sink;
    }

    OdDbDatabasePtr read;
};

// The span of each sample is found by halving, at knots, between them and at repeated knots alike.
TEST_F(CostBoundsTest, SplinePointsAgreeWithTheWalkedSpans) {
    const std::vector<double> knots = {0, 0, 0, 0, 1, 2, 2, 3, 4, 4, 4, 4};
    std::vector<OdGePoint3d> controls;
    for (int i = 0; i < 8; ++i)
        controls.emplace_back(i, (i * 7) % 5, i % 2);
    const OdGeNurbCurve3d curve(3, knots, controls, {});
    ASSERT_TRUE(curve.isValid());
    for (double t = -0.5; t <= 4.5; t += 0.125)
        EXPECT_TRUE(curve.evalPoint(t).isEqualTo(Walked(curve, t), OdGeTol(1e-9))) << t;
}

// A long cubic is sampled in full; a high degree or a million fit points draw a simpler form,
// within the budget of points, and say so.
TEST_F(CostBoundsTest, SplinesAreSampledWithinTheBudget) {
    const struct {
        const char* name;
        Groups spline;
        bool simpler;
        size_t leastPoints;
    } cases[] = {
        {"cubic of 500", Spline(500, 3), false, 497 * 16 + 1},
        {"cubic of 20000", Spline(20000, 3), false, 19997 * 6 + 1},
        {"degree 1000 of 20000", Spline(20000, 1000), true, 20000},
        {"degree 30000 in one span", Spline(30001, 30000), true, 30001},
        {"300000 fit points", FitSpline(300000), true, 100000},
    };
    for (const auto& c : cases) {
        OdDbEntityPtr entity = ReadFirst(File(c.spline));
        ASSERT_TRUE(OdDbSpline::cast(entity)) << c.name;
        const CountingSink drawn = Draw(entity);
        EXPECT_EQ(drawn.simplifiedKinds == kOdGiSimplerCurve, c.simpler) << c.name;
        EXPECT_GE(drawn.points, c.leastPoints) << c.name;
        EXPECT_LE(drawn.points, 2 * OdGeSamplingBudget::kMaxPoints + 1) << c.name;
        // Extents and picks see the same points the view draws.
        OdGeExtents3d box;
        ASSERT_EQ(entity->getGeomExtents(box), eOk) << c.name;
        EXPECT_TRUE(box.contains(drawn.box.minPoint()) && box.contains(drawn.box.maxPoint())) << c.name;
    }
}

// The crossings of a fine pattern are found edge by edge: a boundary of 10000 and of 100000 vertices
// under 99000 lines gives a piece for each line; a pattern finer than a hatch draws gives its
// boundary and says so; boundary points that are no numbers end nothing.
TEST_F(CostBoundsTest, HatchFillsAreCutEdgeByEdge) {
    for (int vertices : {10000, 100000}) {
        OdDbEntityPtr hatch = ReadFirst(File(PolygonHatch(vertices, 99000)));
        ASSERT_TRUE(hatch);
        const CountingSink drawn = Draw(hatch);
        EXPECT_EQ(drawn.simplifiedKinds, 0u) << vertices;
        EXPECT_GT(drawn.polylines, 98000u) << vertices;
        EXPECT_LT(drawn.polylines, 100000u) << vertices;
        // Kept with the entity: a second draw gives the same pieces.
        EXPECT_EQ(Draw(hatch).polylines, drawn.polylines);
    }
    const CountingSink tooFine = Draw(ReadFirst(File(PolygonHatch(1000, 1000000))));
    EXPECT_EQ(tooFine.simplifiedKinds, unsigned(kOdGiSimplerFill));
    EXPECT_EQ(tooFine.polylines, 1u) << "the boundary";

    // Beside a boundary that reaches 1e300 the lines are no distance apart: the boundary shows.
    std::string far = File(PolygonHatch(100, 1000));
    far.replace(far.find("\n10\n100\n"), 8, "\n10\n1e300\n");
    EXPECT_EQ(Draw(ReadFirst(far)).polylines, 1u);

    const CountingSink splineEdge = Draw(ReadFirst(File(SplineEdgeHatch(3000, 1000))));
    EXPECT_EQ(splineEdge.simplifiedKinds, unsigned(kOdGiSimplerFill)) << "the edge is its control polygon";
}

// What a pattern's cut costs is the work it does, not the pieces it makes. A dot and 32,766 gaps
// of 0.1 over 99,000 rows draws the one dot each row has, its run of gaps stepped over as one; a
// dot and 1,280 gaps of 1/128 draws a dot every 10 units, where its period puts each; 30,000 line
// families over a boundary of 100,000 vertices each walk every vertex, and the cut stops at its
// bound of work, draws the boundary and says so.
TEST_F(CostBoundsTest, APatternCutIsBoundedByTheWorkItDoes) {
    const struct {
        const char* name;
        Groups hatch;
        size_t dots;  // 0 where the pattern is too fine
        double every; // the distance between two dots of a row
    } cases[] = {
        {"a dot and 32766 gaps", GappedDots(32766, 99000), 99000, 3276.6},
        {"a dot and 1280 gaps", GappedDots(1280, 100, 1.0 / 128), 1000, 10.0},
        {"30000 families", ManyFamilies(100000, 30000), 0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OdDbEntityPtr hatch = ReadFirst(File(c.hatch));
        ASSERT_TRUE(hatch);
        const OdResBufPtr groups = OdDbProxyEntity::cast(hatch)->data();
        const OdDbHatchFill fill(groups.get());
        std::vector<std::pair<OdGePoint2d, OdGePoint2d>> pieces;
        EXPECT_EQ(fill.patternPieces(pieces), c.dots > 0);
        EXPECT_EQ(fill.drawsSimplified(), c.dots == 0);
        // A step may go a little past the bound before it looks.
        EXPECT_LE(fill.cutWork(), OdDbHatchPatternCut::kMaxWork + OdDbHatchPatternCut::kMaxPieces);
        EXPECT_NEAR(double(pieces.size()), double(c.dots), 1.0);
        for (const auto& piece : pieces) {
            ASSERT_TRUE(piece.first.isEqualTo(piece.second)) << "a dot";
            const double along = piece.first.x / c.every;
            ASSERT_NEAR(along, std::round(along), 1e-9) << piece.first.x;
            ASSERT_TRUE(piece.first.x >= 0 && piece.first.x < 100 && piece.first.y >= 0 &&
                        piece.first.y < 100);
        }
        const CountingSink drawn = Draw(hatch);
        EXPECT_EQ(drawn.simplifiedKinds, c.dots ? 0u : unsigned(kOdGiSimplerFill));
        EXPECT_EQ(drawn.polylines, c.dots ? pieces.size() : 1u);
    }
}

// A draw that only measures (a zoom to the extents) draws a pattern hatch's boundary, which holds
// its pattern, without cutting the pattern: one polyline round the circle, nothing said of a
// simpler form, and the box of the boundary; a draw after it cuts the pattern as before.
TEST_F(CostBoundsTest, AMeasureOfAPatternHatchDrawsItsBoundary) {
    struct MeasuringSink : CountingSink {
        bool measuresOnly() const override { return true; }
    };
    OdDbEntityPtr hatch = ReadFirst(File(PolygonHatch(10000, 99000)));
    ASSERT_TRUE(hatch);
    MeasuringSink measured;
    OdGiSinkWorldDraw(&measured).drawAll(hatch.get());
    EXPECT_EQ(measured.polylines, 1u);
    EXPECT_EQ(measured.simplifiedKinds, 0u);
    EXPECT_NEAR(measured.box.minPoint().x, -100.0, 1e-9);
    EXPECT_NEAR(measured.box.maxPoint().y, 100.0, 1e-6);
    EXPECT_GT(Draw(hatch).polylines, 98000u);
}

// An insert of many attributes draws its block as its first piece and each attribute as one
// after it: a draw that begins at a later piece draws the attributes from there, and one asked to
// stop stops between two attributes, naming the piece to go on at.
TEST_F(CostBoundsTest, AnInsertOfManyAttributesDrawsThemAsPieces) {
    struct PieceSink : CountingSink {
        size_t texts = 0, stopAfter = size_t(-1);
        OdUInt64 first = 0, begun = 0;
        void text(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, double, double, double,
                  const OdString&, const Traits&) override {
            ++texts;
        }
        bool aborted() const override { return texts >= stopAfter; }
        OdUInt64 firstPiece() const override { return first; }
        void beginPiece(OdUInt64 piece) override { begun = piece; }
    };
    OdDbEntityPtr insert = ReadFirst(AttributedInsert(3000));
    ASSERT_TRUE(insert);
    PieceSink whole;
    OdGiSinkWorldDraw(&whole).drawAll(insert.get());
    EXPECT_EQ(whole.texts, 3000u);
    EXPECT_EQ(whole.references, 1u) << "the block";
    PieceSink later;
    later.first = 1001;
    OdGiSinkWorldDraw(&later).drawAll(insert.get());
    EXPECT_EQ(later.texts, 2000u);
    EXPECT_EQ(later.references, 0u);
    PieceSink stopped;
    stopped.stopAfter = 100;
    OdGiSinkWorldDraw(&stopped).drawAll(insert.get());
    EXPECT_EQ(stopped.texts, 100u);
    EXPECT_EQ(stopped.begun, 101u) << "the next attribute, not drawn";
}

// Angles of any size come into range in one step; a sweep is a turn at most, and the pieces cut
// from one are bounded whatever it is.
TEST_F(CostBoundsTest, AnglesOfAnySizeComeIntoRangeAtOnce) {
    const double turn = OdGeAngles::kTwoPi;
    for (double angle : {0.0, 1.0, -1.0, 7.0, 1e17, -1e17, 1e300, -1e300, 1.7e308, HUGE_VAL, double(NAN)}) {
        const double a = OdGeAngles::normalized(angle);
        EXPECT_TRUE(a >= 0.0 && a < turn) << angle;
        const double s = OdGeAngles::sweep(angle, 0.5);
        EXPECT_TRUE(s > 0.0 && s <= turn) << angle;
    }
    EXPECT_DOUBLE_EQ(OdGeAngles::normalized(-1.0), turn - 1.0);
    EXPECT_DOUBLE_EQ(OdGeAngles::sweep(1.0, 0.5), turn - 0.5);
    EXPECT_DOUBLE_EQ(OdGeAngles::sweep(0.0, turn), turn) << "a whole turn";
    const struct {
        double sweep;
        int pieces;
    } cuts[] = {{0.0, 2},     {turn / 2, 32}, {turn, 64},      {1e300, 64},
                {-1e300, 64}, {HUGE_VAL, 64}, {double(NAN), 2}};
    for (const auto& cut : cuts)
        EXPECT_EQ(OdGeAngles::pieces(cut.sweep, 64, 2, 64), cut.pieces) << cut.sweep;
}

// An ellipse whose start parameter is 1e300, whose end is -1e300 or whose start is 1e17 (where a
// turn no longer changes a value) is drawn round, measured and closed without a loop over turns.
TEST_F(CostBoundsTest, EllipseParametersPastATurnDrawAtOnce) {
    read = services.createDatabase(false);
    OdDbFileReader::read(read, File(EllipsesPastATurn()), OdDbFileReader::Options());
    OdDbBlockTableRecordPtr space = open<OdDbBlockTableRecord>(read->getModelSpaceId());
    int ellipses = 0;
    for (const OdDbObjectId& id : space->entityIds()) {
        OdDbEllipsePtr ellipse = OdDbEllipse::cast(id.openObject());
        if (!ellipse)
            continue;
        ++ellipses;
        const CountingSink drawn = Draw(ellipse);
        EXPECT_GE(drawn.points, 9u);
        OdGeExtents3d box;
        ASSERT_EQ(ellipse->getGeomExtents(box), eOk);
        EXPECT_TRUE(box.minPoint().x >= 40.0 - 1e-9 && box.maxPoint().x <= 60.0 + 1e-9);
        double start = 0, end = 0;
        ASSERT_EQ(ellipse->getStartParam(start), eOk);
        ASSERT_EQ(ellipse->getEndParam(end), eOk);
        EXPECT_TRUE(start >= 0.0 && end > start && end - start <= OdGeAngles::kTwoPi + 1e-9)
            << start << " " << end;
    }
    EXPECT_EQ(ellipses, 3);
}

// A solid hatch fills within a bound of loops and points, as a pattern is cut within one: 100
// nested islands fill, 20,000 draw their boundary and say so.
TEST_F(CostBoundsTest, ASolidFillIsBoundedByItsLoops) {
    FillCountingSink few;
    {
        OdGiSinkWorldDraw draw(&few);
        draw.drawAll(ReadFirst(File(NestedIslands(100))));
    }
    EXPECT_EQ(few.fills, 1u);
    EXPECT_EQ(few.simplifiedKinds, 0u);
    FillCountingSink many;
    {
        OdGiSinkWorldDraw draw(&many);
        draw.drawAll(ReadFirst(File(NestedIslands(20000))));
    }
    EXPECT_EQ(many.fills, 0u);
    EXPECT_EQ(many.polylines, 20000u) << "the boundary";
    EXPECT_EQ(many.simplifiedKinds, unsigned(kOdGiSimplerFill));
}

// The edges a hatch's snaps look at are bounded as its pattern is: of 40,000 square loops, the
// edges of the first 25,000, the inner loop first, and no more are read.
TEST_F(CostBoundsTest, AHatchsEdgesAreBoundedByThePiecesItKeeps) {
    OdGeCurveSegments edges;
    ReadFirst(File(NestedIslands(40000)))->getCurveSegments(edges);
    ASSERT_EQ(edges.size(), OdDbHatchFill::kMaxPieces);
    EXPECT_TRUE(edges.front().p0.isEqualTo(OdGePoint3d(-1, -1, 0)));
    EXPECT_TRUE(edges.back().p1.isEqualTo(OdGePoint3d(-25000, -25000, 0)));
}

// A polyface of many faces draws each face as one polyline round its corners, made as it goes;
// a drawing that asks to stop is stopped soon.
TEST_F(CostBoundsTest, APolyfaceDrawsFaceByFaceAndStopsWhenAsked) {
    OdDbEntityPtr mesh = ReadFirst(File(Polyface(5000)));
    ASSERT_TRUE(mesh);
    const CountingSink drawn = Draw(mesh);
    EXPECT_LE(drawn.polylines, 5000u);
    EXPECT_EQ(drawn.points - drawn.polylines, 5000u * 3) << "three edges a face";
    class Stopping : public CountingSink {
    public:
        bool aborted() const override { return polylines >= 100; }
    } stopping;
    OdGiSinkWorldDraw draw(&stopping);
    draw.drawAll(mesh);
    EXPECT_LT(stopping.polylines, 200u);
}

// A grid of 10000 by 10000 copies draws a corner of them and the outline of the whole, which
// gives the reference the extents of the whole grid.
TEST_F(CostBoundsTest, AGridOfManyCopiesDrawsACornerAndItsOutline) {
    OdDbEntityPtr grid = ReadFirst(Grid(10000, 10000));
    ASSERT_TRUE(OdDbMInsertBlock::cast(grid));
    const CountingSink drawn = Draw(grid);
    EXPECT_EQ(drawn.simplifiedKinds, unsigned(kOdGiSimplerGrid));
    EXPECT_LE(drawn.references, 10000u);
    EXPECT_GE(drawn.references, 9000u);
    OdGeExtents3d box;
    ASSERT_EQ(grid->getGeomExtents(box), eOk);
    EXPECT_NEAR(box.maxPoint().x, 2 * 9999 + 1, 1e-6);
    EXPECT_NEAR(box.maxPoint().y, 2 * 9999 + 1, 1e-6);

    const CountingSink small = Draw(ReadFirst(Grid(3, 2)));
    EXPECT_EQ(small.simplifiedKinds, 0u);
    EXPECT_EQ(small.references, 6u);

    // The extents of a grid are one copy's moved over it: the same box as every copy drawn.
    for (const std::string& text : {Grid(3, 2), InGrid(Spline(50, 3), 4, 5, 60.0)}) {
        OdDbEntityPtr entity = ReadFirst(text);
        CountingSink all;
        OdGiSinkWorldDraw draw(&all);
        draw.drawAll(entity);
        OdGeExtents3d measured;
        ASSERT_EQ(entity->getGeomExtents(measured), eOk);
        EXPECT_TRUE(measured.minPoint().isEqualTo(all.box.minPoint(), OdGeTol(1e-9)));
        EXPECT_TRUE(measured.maxPoint().isEqualTo(all.box.maxPoint(), OdGeTol(1e-9)));
    }
}

// A count past its 16-bit group is read as the largest the group holds, not wrapped, and noted; a
// count the group holds is read as given.
TEST_F(CostBoundsTest, ValuesPastTheirGroupAreReadAsTheLargestItHolds) {
    std::string text = Grid(3, 2);
    text.replace(text.find("\n70\n3\n"), 6, "\n70\n100000\n");
    OdDbMInsertBlockPtr grid = OdDbMInsertBlock::cast(ReadFirst(text));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->columns(), 32767);
    const OdDbFileExtras* extras = OdDbFileAccess::extras(read, false);
    ASSERT_TRUE(extras);
    EXPECT_EQ(extras->changedValues, 1u);
    ASSERT_EQ(extras->changedExamples.size(), 1u);
    EXPECT_EQ(extras->changedExamples[0].toUtf8(), "INSERT group 70: 100000 read as 32767");

    std::string negative = Grid(3, 2);
    negative.replace(negative.find("\n71\n2\n"), 6, "\n71\n-5\n");
    EXPECT_EQ(OdDbMInsertBlock::cast(ReadFirst(negative))->rows(), 1);
    EXPECT_EQ(OdDbFileAccess::extras(read, true)->changedValues, 0u);
}

// A read tells its meter each thousandth and stops where the meter asks it to.
// A progress meter that counts its steps and asks to stop at the step named.
class CountingMeter : public OdDbHostAppProgressMeter {
public:
    int limit = 0, steps = 0, stopAt = -1;
    std::vector<OdString> started;
    void start(const OdString& text) override { started.push_back(text); }
    void setLimit(int max) override { limit = max; }
    void meterProgress() override { ++steps; }
    bool breakRequested() override { return steps == stopAt; }
};

class CountingServices : public OdDbHostAppServices {
public:
    CountingMeter meter;
    OdDbHostAppProgressMeter* newProgressMeter() override { return &meter; }
    void releaseProgressMeter(OdDbHostAppProgressMeter*) override {}
};

TEST_F(CostBoundsTest, AReadShowsItsProgressAndStopsWhenAsked) {
    OdStaticRxObject<CountingServices> counting;
    Groups lines;
    for (int i = 0; i < 20000; ++i)
        lines << "0"
              << "LINE"
              << "8"
              << "0"
              << "10" << Int(i) << "20"
              << "0"
              << "30"
              << "0"
              << "11" << Int(i) << "21"
              << "1"
              << "31"
              << "0";
    std::string many = File(lines);
    const auto readIt = [&] {
        OdDbDatabasePtr db = counting.createDatabase(false);
        db->readFile(OdFlatMemStream::createNew(&many[0], many.size()));
        return db;
    };
    readIt();
    EXPECT_EQ(counting.meter.limit, 1000);
    EXPECT_GE(counting.meter.steps, 990);
    EXPECT_EQ(counting.meter.started.size(), 1u);

    counting.meter.steps = 0;
    counting.meter.stopAt = 300;
    try {
        readIt();
        FAIL() << "the read did not stop";
    } catch (const OdError& error) {
        EXPECT_EQ(error.code(), eUserBreak);
    }
    EXPECT_EQ(counting.meter.steps, 300);

    // One hatch of many edges shows its progress while its own groups are read, and stops there.
    many = File(EdgeHatch(200000, 10));
    counting.meter.steps = 0;
    counting.meter.stopAt = -1;
    readIt();
    EXPECT_GE(counting.meter.steps, 900);
    counting.meter.steps = 0;
    counting.meter.stopAt = 700;
    EXPECT_THROW(readIt(), OdError);
    EXPECT_EQ(counting.meter.steps, 700);
}

// A table of many records (20,000 layers, 2,000 of them of one name) is bound record by record:
// each is found by its name, those of one name get names of their own, the read tells its
// progress while it binds them and stops there when asked.
TEST_F(CostBoundsTest, ATableOfManyRecordsIsBoundByNameWithProgress) {
    OdStaticRxObject<CountingServices> counting;
    Groups layers = {"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "70", "20000"};
    for (int i = 0; i < 20000; ++i)
        layers << "0"
               << "LAYER"
               << "2" << (i < 2000 ? std::string("SAME") : "L" + Int(i)) << "70"
               << "0"
               << "62"
               << "7"
               << "6"
               << "CONTINUOUS";
    layers << "0"
           << "ENDTAB"
           << "0"
           << "ENDSEC";
    std::string text =
        Join(layers) + File({"0", "LINE", "8", "L19999", "10", "0", "20", "0", "11", "1", "21", "1"});
    const auto readIt = [&] {
        OdDbDatabasePtr db = counting.createDatabase(false);
        db->readFile(OdFlatMemStream::createNew(&text[0], text.size()));
        return db;
    };
    OdDbDatabasePtr db = readIt();
    EXPECT_GE(counting.meter.steps, 990);
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db->getLayerTableId().openObject());
    EXPECT_FALSE(table->getAt(OdString("L12345")).isNull());
    EXPECT_FALSE(table->getAt(OdString("SAME")).isNull());
    EXPECT_FALSE(table->getAt(OdString("SAME_2000")).isNull())
        << "each record of one name gets one of its own";
    EXPECT_TRUE(table->getAt(OdString("SAME_2001")).isNull());

    // Stopped while the records are bound (the binding takes the read from 0.3 to 0.4).
    counting.meter.steps = 0;
    counting.meter.stopAt = 350;
    try {
        readIt();
        FAIL() << "the read did not stop";
    } catch (const OdError& error) {
        EXPECT_EQ(error.code(), eUserBreak);
    }
    EXPECT_EQ(counting.meter.steps, 350);
}

// One polyline of many vertices is one object of many groups: the read asks for its answer every
// few thousand groups while it reads them, arranges them and the polyline takes them in, and an
// Escape there ends the whole read, a tolerant one too, instead of leaving the polyline half read.
TEST_F(CostBoundsTest, ReadingOneLargeObjectAnswersAndStopsWhenAsked) {
    const std::string text = File(BulgedPolyline(200000));
    for (bool tolerant : {false, true}) {
        SCOPED_TRACE(tolerant ? "recovering read" : "plain read");
        OdDbAuditInfo audit;
        OdDbFileReader::Options options;
        options.audit = tolerant ? &audit : nullptr;
        int answers = 0, stopAt = -1;
        options.answer = [&] {
            if (++answers == stopAt)
                throw OdError(eUserBreak);
        };
        OdDbDatabasePtr db = services.createDatabase(false);
        OdDbFileReader::read(db, text, options);
        // 600,000 groups read, arranged and taken in: a few hundred answers at least.
        EXPECT_GE(answers, 3 * 600000 / 4096);
        stopAt = answers / 2;
        answers = 0;
        db = services.createDatabase(false);
        try {
            OdDbFileReader::read(db, text, options);
            ADD_FAILURE() << "the read did not stop";
        } catch (const OdError& error) {
            EXPECT_EQ(error.code(), eUserBreak);
        }
        EXPECT_EQ(answers, stopAt);
    }
}

// A polyline keeps the box it was measured to until it changes: a moved vertex, a new elevation or
// a read of other groups gives the new box.
TEST_F(CostBoundsTest, APolylinesKeptBoxFollowsItsChanges) {
    ASSERT_FALSE(ReadFirst(File(BulgedPolyline(5000))).isNull());
    OdDbBlockTableRecordPtr space = open<OdDbBlockTableRecord>(read->getModelSpaceId());
    OdDbPolylinePtr polyline = OdDbPolyline::cast(space->entityIds().front().openObject(OdDb::kForWrite));
    ASSERT_FALSE(polyline.isNull());
    OdGeExtents3d box;
    ASSERT_EQ(polyline->getGeomExtents(box), eOk);
    EXPECT_LT(box.maxPoint().x, 1001.0);
    polyline->setPointAt(7, OdGePoint2d(5000, 0));
    ASSERT_EQ(polyline->getGeomExtents(box), eOk);
    EXPECT_GE(box.maxPoint().x, 5000.0);
    polyline->setElevation(3);
    ASSERT_EQ(polyline->getGeomExtents(box), eOk);
    EXPECT_DOUBLE_EQ(box.minPoint().z, 3.0);
    polyline->removeVertexAt(7);
    ASSERT_EQ(polyline->getGeomExtents(box), eOk);
    EXPECT_LT(box.maxPoint().x, 1001.0);
}

} // namespace
