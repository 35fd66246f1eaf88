// The real program showing drawings another program wrote (made with ezdxf by
// data/display-rules.py) as other readers show them, checked in grabs of the window: layer 0 in
// blocks, hatches whose edges come out of order, wipeouts, rays and construction lines, definition
// points, polyline widths, a dimension that names a space's block, PLINE while it is drawn, and the
// view rows of the Properties palette on a sheet.
#include "FxShownDrawing.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

// A block drawn on layer 0 takes its insert's layer: the inserts on an off and a frozen layer show
// nothing and cannot be picked, the one on a green layer is green, ByBlock takes the insert's own
// colour, and a dimension on an off layer shows no lines.
TEST(DisplayRulesEndToEnd, LayerZeroInBlocksTakesTheInsertsLayer) {
    FxProgramHome home;
    const QStringList picks = {"click 0,5",  "probe selection", "key Escape",
                               "click 15,5", "probe selection", "key Escape",
                               "click 30,5", "probe selection", "key Escape"};
    const FxProgramHome::Run run = FxShowDrawing(home, "layer-zero-blocks.dxf", picks);
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const FxViewMap map = FxLastView(run.output);
    ASSERT_TRUE(map.valid) << run.output.toStdString();
    const QImage shown(home.Path("shown.png"));
    ASSERT_FALSE(shown.isNull());

    struct Spot {
        const char* name;
        double x, y;
        std::function<bool(QRgb)> test;
        bool expected;
    };
    const Spot spots[] = {
        {"square of the insert on an off layer", 0, 5, FxDrawn, false},
        {"circle of the insert on an off layer", 8, 5, FxDrawn, false},
        {"square of the insert on a frozen layer", 15, 5, FxDrawn, false},
        {"circle of the insert on a frozen layer", 23, 5, FxDrawn, false},
        {"square on the green layer", 30, 5, FxGreen, true},
        {"ByBlock circle of a ByLayer insert on the green layer", 38, 5, FxGreen, true},
        {"square of the red insert on the green layer", 45, 5, FxGreen, true},
        {"ByBlock circle of the red insert", 53, 5, FxRed, true},
        {"dimension line on an off layer", 10, -14, FxDrawn, false},
        {"extension line on an off layer", 0, -12, FxDrawn, false},
    };
    for (const Spot& spot : spots)
        EXPECT_EQ(FxNear(shown, map, spot.x, spot.y, spot.test), spot.expected) << spot.name;

    const QStringList selections = FxReports(run.output, "selection");
    ASSERT_EQ(selections.size(), 3) << run.output.toStdString();
    EXPECT_TRUE(selections[0].startsWith("selected 0")) << "off: " << selections[0].toStdString();
    EXPECT_TRUE(selections[1].startsWith("selected 0")) << "frozen: " << selections[1].toStdString();
    EXPECT_TRUE(selections[2].startsWith("selected 1")) << "green: " << selections[2].toStdString();
}

// A pattern hatch whose second edge runs from the first one's start is filled with its 45 degree
// lines across the whole triangle.
TEST(DisplayRulesEndToEnd, AHatchWithEdgesOutOfOrderIsFilledWithItsPattern) {
    FxProgramHome home;
    const FxProgramHome::Run run = FxShowDrawing(home, "unordered-hatch.dxf");
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const FxViewMap map = FxLastView(run.output);
    ASSERT_TRUE(map.valid) << run.output.toStdString();
    const QImage shown(home.Path("shown.png"));
    ASSERT_FALSE(shown.isNull());
    // Across the triangle the pattern's lines, 1.59 units apart square to them and so 2.25 units
    // apart along the x axis, cross as runs of drawn pixels.
    for (double y : {3.0, 7.5}) {
        const double half = 10.0 * (1.0 - y / 15.0);
        const int y0 = map.Pixel(0, y).y();
        int runs = 0;
        bool inRun = false;
        for (int x = map.Pixel(10 - half + 0.5, y).x(); x <= map.Pixel(10 + half - 0.5, y).x(); ++x) {
            const bool drawn = FxDrawn(shown.pixel(x, y0));
            runs += drawn && !inRun;
            inRun = drawn;
        }
        EXPECT_GE(runs, int((2 * half - 1) / 2.25) - 1) << "at y = " << y;
    }
}

// A wipeout hides the line under it and is picked; a ray runs from its base to the edge of the
// view, a construction line across it, both picked; a dimension's definition points are dots
// while a free point has its mark; polylines are as wide as their widths.
TEST(DisplayRulesEndToEnd, WipeoutsRaysConstructionLinesDefinitionPointsAndWidths) {
    FxProgramHome home;
    const QStringList picks = {"click 5,5",  "probe palette", "key Escape",    "click 30,15", "probe palette",
                               "key Escape", "click 10,-5",   "probe palette", "key Escape"};
    const FxProgramHome::Run run = FxShowDrawing(home, "kinds-and-widths.dxf", picks);
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const FxViewMap map = FxLastView(run.output);
    ASSERT_TRUE(map.valid) << run.output.toStdString();
    const QImage shown(home.Path("shown.png"));
    ASSERT_FALSE(shown.isNull());
    const QRect frame = map.frame.adjusted(2, 2, -2, -2);
    const double left = (frame.left() - map.x0) / map.unit, right = (frame.right() - map.x0) / map.unit;
    const double top = (map.y0 - frame.top()) / map.unit;

    struct Spot {
        const char* name;
        double x, y;
        bool drawn;
    };
    const Spot spots[] = {
        {"the line beside the wipeout", 15, 5, true},
        {"the line under the wipeout", 5, 5, false},
        {"the ray near the top of the view", 30, top - 0.5, true},
        {"no ray behind its base", 30, -2.5, false},
        {"the construction line at the left edge", left + 0.5, -5, true},
        {"the construction line at the right edge", right - 0.5, -5, true},
        {"the free point's cross", 70.5, 0.5, true},
        {"no cross at a definition point", 40.5, 0.5, false},
        {"inside the polyline 4 wide", 10, 21.5, true},
        {"beside the polyline 4 wide", 10, 22.6, false},
        {"where the 2D polyline is wide", 58, 22, true},
        {"where the 2D polyline is still narrow", 42, 22, false},
    };
    for (const Spot& spot : spots)
        EXPECT_EQ(FxNear(shown, map, spot.x, spot.y, FxDrawn), spot.drawn) << spot.name;

    QStringList filters;
    for (const QString& line : FxReports(run.output, "palette"))
        if (line.startsWith("filter "))
            filters << line;
    EXPECT_EQ(filters.join(" | ").toStdString(), "filter Wipeout (1) | filter Ray (1) | filter Xline (1)")
        << run.output.toStdString();
}

// A dimension whose block is named *Model_Space is drawn from its points, and the extents hold it.
TEST(DisplayRulesEndToEnd, ADimensionNamingASpaceBlockIsDrawnFromItsPoints) {
    FxProgramHome home;
    const FxProgramHome::Run run = FxShowDrawing(home, "dimension-on-space.dxf");
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const FxViewMap map = FxLastView(run.output);
    ASSERT_TRUE(map.valid) << run.output.toStdString();
    const QImage shown(home.Path("shown.png"));
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(map.frame.contains(map.Pixel(10, 5.5))) << "the dimension lies in the extents";
    EXPECT_TRUE(FxNear(shown, map, 0, 3, FxDrawn)) << "first extension line";
    EXPECT_TRUE(FxNear(shown, map, 20, 3, FxDrawn)) << "second extension line";
    EXPECT_TRUE(FxNear(shown, map, 1, 5, FxDrawn)) << "dimension line";
}

// While PLINE asks for its next point, the segments placed so far and a rubber line from the last
// point to the pointer show.
TEST(DisplayRulesEndToEnd, PlineShowsItsSegmentsAndTheRubberLineWhileItIsDrawn) {
    FxProgramHome home;
    const QStringList events = {"type PLINE",
                                "key Return",
                                "click 2,2",
                                "click 8,2",
                                "move 5,7",
                                "probe view",
                                "grab " + home.Path("drawing.png"),
                                "key Escape",
                                "quit"};
    const FxProgramHome::Run run = home.Start({"/nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const FxViewMap map = FxLastView(run.output);
    ASSERT_TRUE(map.valid) << run.output.toStdString();
    const QImage shown(home.Path("drawing.png"));
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(FxNear(shown, map, 5, 2, FxWhite)) << "the placed segment";
    EXPECT_TRUE(FxNear(shown, map, 6.5, 4.5, FxWhite)) << "the rubber line to the pointer";
    EXPECT_FALSE(FxNear(shown, map, 3.5, 4.5, FxDrawn)) << "nothing else";
}

// On a sheet with nothing selected the palette gives the sheet view's centre and size in paper
// units, and they follow a zoom.
TEST(DisplayRulesEndToEnd, ThePaletteGivesTheSheetViewsCentreAndSize) {
    FxProgramHome home;
    ASSERT_TRUE(QFile::copy(FxTestData("layer-zero-blocks.dxf"), home.Path("drawing.dxf")));
    const QStringList events = {"tab 1",      "probe view",    "probe palette", "wheel 120 100,200",
                                "probe view", "probe palette", "quit"};
    const FxProgramHome::Run run =
        home.Start({"/nologo", "drawing.dxf"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QStringList views = FxReports(run.output, "view");
    ASSERT_EQ(views.size(), 2) << run.output.toStdString();
    // Each palette report: the filter and its rows, as "row Geometry/<name>: <value>".
    QList<QMap<QString, double>> rows;
    for (const QString& line : FxReports(run.output, "palette")) {
        if (line.startsWith("filter "))
            rows.append(QMap<QString, double>());
        static const QRegularExpression row("^row Geometry/(.+): ([-\\d.]+)$");
        const QRegularExpressionMatch m = row.match(line);
        if (m.hasMatch() && !rows.isEmpty())
            rows.last()[m.captured(1)] = m.captured(2).toDouble();
    }
    ASSERT_EQ(rows.size(), 2) << run.output.toStdString();
    for (int i = 0; i < 2; ++i) {
        const FxViewMap map = FxLastView("probe view: " + views[i]);
        ASSERT_TRUE(map.valid) << views[i].toStdString();
        const double height = map.frame.height() / map.unit, width = map.frame.width() / map.unit;
        const double centreX = (map.frame.left() + map.frame.width() / 2.0 - map.x0) / map.unit;
        const double centreY = (map.y0 - map.frame.top() - map.frame.height() / 2.0) / map.unit;
        const double tolerance = 2.0 / map.unit;
        EXPECT_NEAR(rows[i].value("Height"), height, tolerance) << i;
        EXPECT_NEAR(rows[i].value("Width"), width, tolerance) << i;
        EXPECT_NEAR(rows[i].value("Center X"), centreX, tolerance) << i;
        EXPECT_NEAR(rows[i].value("Center Y"), centreY, tolerance) << i;
    }
    EXPECT_LT(rows[1].value("Height"), rows[0].value("Height") * 0.95) << "the wheel zoomed in";
}
