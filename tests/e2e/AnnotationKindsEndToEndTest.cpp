// The real program showing what drawings of today hold (made with ezdxf by
// data/annotation-kinds.py) as other readers show it, checked in grabs of the window: multileaders
// and tables, true colours, the formats inside paragraph texts, attribute definitions outside
// blocks and hatches with curved edges; each kind picked and named in the Properties palette. A
// file whose header an older writer ended early opens without a question.
#include "FxDxfGroups.h"
#include "FxShownDrawing.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// The palette's filters and rows reported after each pick, one string per report.
QStringList Palettes(const QString& output) {
    QStringList palettes;
    for (const QString& line : FxReports(output, "palette")) {
        if (line.startsWith("filter "))
            palettes << line;
        else if (!palettes.isEmpty())
            palettes.last() += " | " + line;
    }
    return palettes;
}

struct Shown {
    FxProgramHome::Run run;
    FxViewMap map;
    QImage image;
};

Shown Show(FxProgramHome& home, const char* drawing, const QStringList& after = {}) {
    Shown shown;
    shown.run = FxShowDrawing(home, drawing, after);
    shown.map = FxLastView(shown.run.output);
    shown.image = QImage(home.Path("shown.png"));
    return shown;
}

// The boxes of the texts probe's "text <handle> <x0>,<y0> <x1>,<y1>" lines, in model space's
// order.
std::vector<QRectF> TextBoxes(const QString& output) {
    std::vector<QRectF> boxes;
    for (const QString& line : FxReports(output, "texts")) {
        const QStringList words = line.split(' ');
        if (words.size() != 4)
            continue;
        const QStringList low = words[2].split(','), high = words[3].split(',');
        boxes.emplace_back(QPointF(low.value(0).toDouble(), low.value(1).toDouble()),
                           QPointF(high.value(0).toDouble(), high.value(1).toDouble()));
    }
    return boxes;
}

// The part of the world the view's window shows.
QRectF WindowOf(const FxViewMap& map) {
    const QRect& frame = map.frame;
    return QRectF(QPointF((frame.left() - map.x0) / map.unit, (map.y0 - frame.bottom() - 1) / map.unit),
                  QPointF((frame.right() + 1 - map.x0) / map.unit, (map.y0 - frame.top()) / map.unit));
}

// How many pixels of the window's outer two rows and columns are painted: none where nothing runs
// out of the window.
int PaintedAtEdges(const QImage& image, const QRect& frame) {
    int painted = 0;
    for (int y = frame.top(); y <= frame.bottom(); ++y)
        for (int x : {frame.left(), frame.left() + 1, frame.right() - 1, frame.right()})
            painted += FxDrawn(image.pixel(x, y));
    for (int x = frame.left(); x <= frame.right(); ++x)
        for (int y : {frame.top(), frame.top() + 1, frame.bottom() - 1, frame.bottom()})
            painted += FxDrawn(image.pixel(x, y));
    return painted;
}

} // namespace

// A multileader shows its text, its filled arrowhead at the first vertex and its landing; one
// with a block shows the block at the end of its curved leader. In a block inserted three times
// it shows in each insert but the one on an off layer, mirrored in the mirrored one. A click on
// its text or on its leader picks it, and the palette names it.
TEST(AnnotationKindsEndToEnd, MultileadersShowTheirLeadersArrowsAndContent) {
    FxProgramHome home;
    // Picks at the extents, then a closer look at the first multileader.
    QStringList after = {"click 10,-1.25",   "probe palette", "key Escape",
                         "click -12.5,-8.1", "probe palette", "key Escape"};
    after << FxTypedEntries({"ZOOM", "-24,-18", "8,2"}) << "probe view"
          << "grab " + home.Path("closer.png");
    const Shown shown = Show(home, "multileader.dxf", after);
    ASSERT_TRUE(shown.run.finished) << shown.run.output.toStdString();
    const QStringList views = FxReports(shown.run.output, "view");
    ASSERT_EQ(views.size(), 2) << shown.run.output.toStdString();
    const FxViewMap map = FxLastView("probe view: " + views[0]),
                    closer = FxLastView("probe view: " + views[1]);
    ASSERT_TRUE(map.valid && closer.valid) << shown.run.output.toStdString();
    const QImage& image = shown.image;
    const QImage closeUp(home.Path("closer.png"));
    ASSERT_FALSE(image.isNull() || closeUp.isNull());

    // The leader runs from its arrow's tip at (-20,-15) to its last point (-5,-1.25): across the
    // arrowhead (4 long, a third of that wide at its end) it covers many more pixels than across
    // the bare line the same distance on.
    const double dx = 15.0 / std::hypot(15.0, 13.75), dy = 13.75 / std::hypot(15.0, 13.75);
    const auto across = [&](double s) {
        int drawn = 0;
        for (double off = -0.6; off <= 0.6; off += 0.5 / closer.unit)
            drawn += FxDrawn(closeUp.pixel(closer.Pixel(-20 + dx * s - dy * off, -15 + dy * s + dx * off)));
        return drawn;
    };
    EXPECT_GT(across(3.6), 2 * across(9.6) + 2) << "the filled arrowhead";
    EXPECT_TRUE(FxNear(image, map, -1.0, -1.25, FxDrawn)) << "the landing";
    EXPECT_GT(FxCount(image, map, 5.5, -0.2, 25.0, -2.3, FxDrawn), 30) << "MLEADER TEXT";
    EXPECT_TRUE(FxNear(image, map, 70.0 + 2.0, 0.0, FxDrawn) || FxNear(image, map, 70.0, 2.0, FxDrawn) ||
                FxNear(image, map, 70.0, -2.0, FxDrawn))
        << "the block's circle at the end of the curved leader";

    EXPECT_GT(FxCount(image, map, 5.5, -40.2, 20.0, -42.3, FxDrawn), 20) << "the text in the first insert";
    EXPECT_GT(FxCount(image, map, -65.5, -40.2, -80.0, -42.3, FxDrawn), 20)
        << "the text in the mirrored insert";
    EXPECT_EQ(FxCount(image, map, 85.5, -40.2, 100.0, -42.3, FxDrawn), 0) << "the insert on an off layer";

    const QStringList palettes = Palettes(shown.run.output);
    ASSERT_EQ(palettes.size(), 2) << shown.run.output.toStdString();
    EXPECT_TRUE(palettes[0].startsWith("filter Multileader (1)"))
        << "picked by its text: " << palettes[0].toStdString();
    EXPECT_TRUE(palettes[1].startsWith("filter Multileader (1)"))
        << "picked by its leader: " << palettes[1].toStdString();
}

// A table shows the grid and the cell texts of its block where it stands, and a click on a grid
// line picks it as a table.
TEST(AnnotationKindsEndToEnd, ATableShowsItsGridAndCells) {
    FxProgramHome home;
    const Shown shown = Show(home, "table.dxf", {"click 30,30", "probe palette", "key Escape"});
    ASSERT_TRUE(shown.run.finished) << shown.run.output.toStdString();
    ASSERT_TRUE(shown.map.valid) << shown.run.output.toStdString();
    ASSERT_FALSE(shown.image.isNull());
    for (double y : {30.0, 22.0, 14.0, 6.0})
        EXPECT_TRUE(FxNear(shown.image, shown.map, 25.0, y, FxDrawn)) << "the row line at y = " << y;
    for (double x : {10.0, 30.0, 50.0})
        EXPECT_TRUE(FxNear(shown.image, shown.map, x, 18.0, FxDrawn)) << "the column line at x = " << x;
    EXPECT_GT(FxCount(shown.image, shown.map, 15.5, 24.5, 24.5, 27.5, FxDrawn), 10)
        << "the text of the first cell";
    const QStringList palettes = Palettes(shown.run.output);
    ASSERT_EQ(palettes.size(), 1) << shown.run.output.toStdString();
    EXPECT_TRUE(palettes[0].startsWith("filter Table (1)")) << palettes[0].toStdString();
}

// True colours show in place of the colour index: a line's, a solid's, a block reference's that
// its ByBlock line takes, and a layer's. The palette gives the line's as its red, green and blue,
// and the colour stays when another property is edited and the drawing saved.
TEST(AnnotationKindsEndToEnd, TrueColoursShowAndStay) {
    FxProgramHome home;
    const QStringList after = {
        "click 10,0", "probe palette", "field Linetype scale", "key Ctrl+A",
        "type 2",     "key Return",    "key Escape",           "save " + home.Path("saved.dxf")};
    const Shown shown = Show(home, "true-colour.dxf", after);
    ASSERT_TRUE(shown.run.finished) << shown.run.output.toStdString();
    ASSERT_TRUE(shown.map.valid) << shown.run.output.toStdString();
    ASSERT_FALSE(shown.image.isNull());
    struct Spot {
        const char* name;
        double x, y;
        unsigned rgb;
    };
    const Spot spots[] = {
        {"the orange line", 10, 0, 0xFF8000},
        {"the solid", 5, 7.5, 0x0080FF},
        {"the ByBlock line of the green insert", 10, 20, 0x00C800},
        {"the line on the violet layer", 10, 30, 0xC800C8},
    };
    for (const Spot& spot : spots)
        EXPECT_TRUE(FxNear(shown.image, shown.map, spot.x, spot.y, FxColour(spot.rgb))) << spot.name;

    const QStringList palettes = Palettes(shown.run.output);
    ASSERT_EQ(palettes.size(), 1) << shown.run.output.toStdString();
    EXPECT_TRUE(palettes[0].contains("row General/Color: 255,128,0")) << palettes[0].toStdString();
    // The orange line as saved: the one line of the drawing's entities that carries group 420.
    const QList<QStringList> lines = FxDxfObjects(home.Path("saved.dxf"), "LINE", "ENTITIES");
    QStringList orange;
    for (const QStringList& line : lines)
        if (line.contains("420 16744448"))
            orange = line;
    EXPECT_TRUE(orange.contains("48 2") || orange.contains("48 2.0")) << orange.join('|').toStdString();
}

// The formats inside a paragraph text show: a word in red, a height twice the paragraph's, a line
// under and over words, a fraction stacked over its bar, and a word in a true colour.
TEST(AnnotationKindsEndToEnd, ParagraphTextsShowTheirFormats) {
    FxProgramHome home;
    const Shown shown = Show(home, "mtext-formats.dxf");
    ASSERT_TRUE(shown.run.finished) << shown.run.output.toStdString();
    ASSERT_TRUE(shown.map.valid) << shown.run.output.toStdString();
    ASSERT_FALSE(shown.image.isNull());
    const FxViewMap& map = shown.map;
    const QImage& image = shown.image;
    EXPECT_GT(FxCount(image, map, 0.2, -0.2, 6.0, -2.3, FxRed), 10) << "RED in red";
    EXPECT_EQ(FxCount(image, map, 9.0, -0.2, 16.0, -2.3, FxRed), 0) << "plain in the paragraph's colour";
    EXPECT_GT(FxCount(image, map, 9.0, -0.2, 16.0, -2.3, FxDrawn), 10) << "plain";
    EXPECT_GT(FxCount(image, map, 0.2, -13.0, 10.0, -14.8, FxDrawn), 10) << "BIG is twice as high";
    // The line under "under" runs at a fifth of the height below its baseline (-22.5), the line
    // over "over" above its letters.
    int under = 0, over = 0;
    for (double x = 1.0; x < 8.0; x += 0.5) {
        under += FxNear(image, map, x, -22.5 - 0.5, FxDrawn);
        over += FxNear(image, map, x + 13.0, -22.5 + 3.0, FxDrawn);
    }
    EXPECT_GE(under, 12) << "the underline";
    EXPECT_GE(over, 12) << "the overline";
    // The fraction's bar across its width, at 0.45 of the height above the baseline (-32.5).
    EXPECT_TRUE(FxNear(image, map, 2.5 + 1.2, -32.5 + 0.45 * 2.5, FxDrawn)) << "the fraction's bar";
    EXPECT_GT(FxCount(image, map, 0.2, -40.2, 8.0, -42.3, FxColour(0x0000FF)), 10) << "BLUE in blue";
}

// ZOOM E shows texts whose width factor and slant make them reach furthest whole: a paragraph
// whose last word, wide and slanted by its codes, is the rightmost thing drawn, and a text mirrored
// backward, wide and slanted, the leftmost. Their extents (the texts probe) lie within the window,
// their letters are painted up to the ends of those extents, and nothing painted touches the
// window's edges.
TEST(AnnotationKindsEndToEnd, ZoomExtentsShowsWideAndSlantedTextsWhole) {
    FxProgramHome home;
    const Shown shown = Show(home, "slanted-texts.dxf", {"probe texts"});
    ASSERT_TRUE(shown.run.finished) << shown.run.output.toStdString();
    ASSERT_TRUE(shown.map.valid) << shown.run.output.toStdString();
    ASSERT_FALSE(shown.image.isNull());
    const FxViewMap& map = shown.map;
    const std::vector<QRectF> boxes = TextBoxes(shown.run.output);
    ASSERT_EQ(boxes.size(), 2u) << shown.run.output.toStdString();
    for (const QRectF& box : boxes)
        EXPECT_TRUE(WindowOf(map).contains(box))
            << box.left() << "," << box.top() << " " << box.right() << "," << box.bottom();
    // The letters reach the right end of the paragraph's box and the left end of the text's, within
    // a quarter of their width (2 high, twice as wide).
    const QRectF& paragraph = boxes[0];
    const QRectF& text = boxes[1];
    EXPECT_GT(FxCount(shown.image, map, paragraph.right() - 1.0, paragraph.top(), paragraph.right(),
                      paragraph.bottom(), FxDrawn),
              3)
        << "the end of SLANT";
    EXPECT_GT(FxCount(shown.image, map, text.left(), text.top(), text.left() + 1.0, text.bottom(), FxDrawn),
              3)
        << "the end of the backward BACK";
    EXPECT_EQ(PaintedAtEdges(shown.image, map.frame), 0);
}

// ZOOM E of a paragraph higher than wide, whose last line has letters with tails below it, shows
// the tails: its extents reach them, they are painted there, and nothing touches the window's
// edges.
TEST(AnnotationKindsEndToEnd, ZoomExtentsShowsTheTailsOfAParagraphsLastLine) {
    FxProgramHome home;
    const Shown shown = Show(home, "tall-paragraph.dxf", {"probe texts"});
    ASSERT_TRUE(shown.run.finished) << shown.run.output.toStdString();
    ASSERT_TRUE(shown.map.valid) << shown.run.output.toStdString();
    ASSERT_FALSE(shown.image.isNull());
    const std::vector<QRectF> boxes = TextBoxes(shown.run.output);
    ASSERT_EQ(boxes.size(), 1u) << shown.run.output.toStdString();
    const QRectF& box = boxes[0];
    EXPECT_TRUE(WindowOf(shown.map).contains(box));
    // Its last baseline lies two line spacings (5/3 of the height each) and a height below its
    // top; its box reaches a fifth of the height and more below it, where the tails are painted.
    const double baseline = 10.0 - 2.5 - 2 * 2.5 * 5.0 / 3.0;
    EXPECT_LT(box.top(), baseline - 0.5);
    EXPECT_GT(FxCount(shown.image, shown.map, box.left(), box.top(), box.right(), baseline - 0.5, FxDrawn), 3)
        << "the tails of jumpy";
    EXPECT_EQ(PaintedAtEdges(shown.image, shown.map.frame), 0);
}

// An attribute definition outside any block shows its tag, and a click on it picks it.
TEST(AnnotationKindsEndToEnd, AnAttributeDefinitionShowsItsTag) {
    FxProgramHome home;
    const Shown shown = Show(home, "attdef.dxf", {"click 3,1.2", "probe palette", "key Escape"});
    ASSERT_TRUE(shown.run.finished) << shown.run.output.toStdString();
    ASSERT_TRUE(shown.map.valid) << shown.run.output.toStdString();
    ASSERT_FALSE(shown.image.isNull());
    EXPECT_GT(FxCount(shown.image, shown.map, 0.2, 0.2, 9.0, 2.3, FxDrawn), 30) << "TAG1";
    const QStringList palettes = Palettes(shown.run.output);
    ASSERT_EQ(palettes.size(), 1) << shown.run.output.toStdString();
    EXPECT_TRUE(palettes[0].startsWith("filter Attribute Definition (1)")) << palettes[0].toStdString();
}

// A solid hatch bounded by half an ellipse and a spline follows its curves within a pixel, at its
// extents and closer: two pixels inside them it is filled, two pixels outside empty.
TEST(AnnotationKindsEndToEnd, CurvedHatchEdgesFollowTheirCurves) {
    FxProgramHome home;
    // A closer look at the bottom of the spline, 42 pixels a unit, where a cut into a fixed
    // number of chords strays by five pixels.
    QStringList after = FxTypedEntries({"ZOOM", "45,-33.25", "55,-26.75"});
    after << "probe view"
          << "grab " + home.Path("closer.png");
    const Shown shown = Show(home, "curved-hatch.dxf", after);
    ASSERT_TRUE(shown.run.finished) << shown.run.output.toStdString();
    const QStringList views = FxReports(shown.run.output, "view");
    ASSERT_EQ(views.size(), 2) << shown.run.output.toStdString();
    const QImage closeUp(home.Path("closer.png"));
    ASSERT_FALSE(shown.image.isNull() || closeUp.isNull());
    // Each point on a curve with its normal towards the outside, checked in a picture.
    struct Edge {
        double x, y, nx, ny;
    };
    const auto check = [](const QImage& image, const FxViewMap& map, const std::vector<Edge>& edges) {
        int wrong = 0;
        const double d = 2.5 / map.unit;
        for (const Edge& e : edges) {
            const double n = std::hypot(e.nx, e.ny);
            wrong += !FxNear(image, map, e.x - d * e.nx / n, e.y - d * e.ny / n, FxWhite);
            wrong += FxNear(image, map, e.x + d * e.nx / n, e.y + d * e.ny / n, FxDrawn);
        }
        return wrong;
    };
    // The ellipse: centre (50,0), half axes 50 and 30.
    std::vector<Edge> ellipse;
    for (double a = 0.05; a < 3.1; a += 0.13)
        ellipse.push_back({50 + 50 * std::cos(a), 30 * std::sin(a), std::cos(a) / 50, std::sin(a) / 30});
    const FxViewMap extents = FxLastView("probe view: " + views[0]);
    ASSERT_TRUE(extents.valid);
    EXPECT_EQ(check(shown.image, extents, ellipse), 0) << "the ellipse at the extents";
    // The spline: a cubic of control points (0,0) (30,-40) (70,-40) (100,0), near its bottom.
    std::vector<Edge> spline;
    for (double t = 0.46; t < 0.545; t += 0.01) {
        const double u = 1 - t;
        const double x = 3 * u * u * t * 30 + 3 * u * t * t * 70 + t * t * t * 100;
        const double y = 3 * u * u * t * -40 + 3 * u * t * t * -40;
        const double tx = 3 * u * u * 30 + 6 * u * t * 40 + 3 * t * t * 30,
                     ty = 3 * u * u * -40 + 3 * t * t * 40;
        spline.push_back({x, y, ty, -tx});
    }
    const FxViewMap closer = FxLastView("probe view: " + views[1]);
    ASSERT_TRUE(closer.valid);
    EXPECT_GT(closer.unit, 30.0) << "zoomed in";
    EXPECT_EQ(check(closeUp, closer, spline), 0) << "the spline closer";
}

// A file whose header ends right after $HANDSEED and goes on with more variables opens without a
// question and shows its line.
TEST(AnnotationKindsEndToEnd, AnEarlyEndOfTheHeaderOpensWithoutAQuestion) {
    FxProgramHome home;
    const Shown shown = Show(home, "header-quirk.dxf", {"probe statusbar"});
    ASSERT_TRUE(shown.run.finished) << shown.run.output.toStdString();
    EXPECT_FALSE(shown.run.output.contains("box Open Drawing")) << shown.run.output.toStdString();
    EXPECT_FALSE(shown.run.output.contains("Unable to open")) << shown.run.output.toStdString();
    ASSERT_TRUE(shown.map.valid) << shown.run.output.toStdString();
    EXPECT_TRUE(FxNear(shown.image, shown.map, 5, 5, FxDrawn)) << "the line";
}
