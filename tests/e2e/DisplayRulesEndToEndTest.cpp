// The real program showing drawings another program wrote (made with ezdxf by
// data/display-rules.py) as other readers show them, checked in grabs of the window: layer 0 in
// blocks, hatches whose edges come out of order, wipeouts, rays and construction lines, definition
// points, polyline widths, a dimension that names a space's block, PLINE while it is drawn, and the
// view rows of the Properties palette on a sheet.
#include "FxProgramHome.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>

namespace {

QString Data(const char* name) {
    return QStringLiteral(FX_SOURCE_DIR "/tests/e2e/data/") + name;
}

// Where the view put the world in a grab, as the "view" probe reported it last.
struct ViewMap {
    double x0 = 0, y0 = 0, unit = 0;
    QRect frame;
    bool valid = false;
    QPoint Pixel(double x, double y) const { return QPoint(qRound(x0 + x * unit), qRound(y0 - y * unit)); }
};

ViewMap LastView(const QString& output) {
    static const QRegularExpression pattern("probe view: view origin ([-\\d.e]+),([-\\d.e]+) unit "
                                            "([-\\d.e]+) frame (-?\\d+),(-?\\d+) (\\d+)x(\\d+)");
    ViewMap map;
    for (auto it = pattern.globalMatch(output); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        map.x0 = m.captured(1).toDouble();
        map.y0 = m.captured(2).toDouble();
        map.unit = m.captured(3).toDouble();
        map.frame =
            QRect(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), m.captured(7).toInt());
        map.valid = map.unit > 0;
    }
    return map;
}

// Whether some pixel within a pixel of the world point passes the test.
bool Near(const QImage& image, const ViewMap& map, double x, double y,
          const std::function<bool(QRgb)>& test) {
    const QPoint p = map.Pixel(x, y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.valid(p.x() + dx, p.y() + dy) && test(image.pixel(p.x() + dx, p.y() + dy)))
                return true;
    return false;
}

bool Drawn(QRgb c) {
    return qRed(c) + qGreen(c) + qBlue(c) > 150;
}
bool White(QRgb c) {
    return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200;
}
bool Green(QRgb c) {
    return qGreen(c) > 200 && qRed(c) < 60 && qBlue(c) < 60;
}
bool Red(QRgb c) {
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

// What each "probe <name>" reported, one line per report.
QStringList Reports(const QString& output, const QString& probe) {
    QStringList lines;
    const QString prefix = "probe " + probe + ": ";
    for (const QString& line : output.split('\n'))
        if (const int at = line.indexOf(prefix); at >= 0)
            lines << line.mid(at + prefix.size());
    return lines;
}

// Opens the drawing, zooms to its extents, reports the view and grabs the window; then plays the
// lines given.
FxProgramHome::Run ShowDrawing(FxProgramHome& home, const char* drawing, const QStringList& after = {}) {
    EXPECT_TRUE(QFile::copy(Data(drawing), home.Path("drawing.dxf")));
    QStringList events = FxTypedEntries({"ZOOM", "E"});
    events << "probe view"
           << "grab " + home.Path("shown.png") << after << "quit";
    return home.Start({"/nologo", "drawing.dxf"}, home.WithTestEvents(home.Environment(), events));
}

} // namespace

// A block drawn on layer 0 takes its insert's layer: the inserts on an off and a frozen layer show
// nothing and cannot be picked, the one on a green layer is green, ByBlock takes the insert's own
// colour, and a dimension on an off layer shows no lines.
TEST(DisplayRulesEndToEnd, LayerZeroInBlocksTakesTheInsertsLayer) {
    FxProgramHome home;
    const QStringList picks = {"click 0,5",  "probe selection", "key Escape",
                               "click 15,5", "probe selection", "key Escape",
                               "click 30,5", "probe selection", "key Escape"};
    const FxProgramHome::Run run = ShowDrawing(home, "layer-zero-blocks.dxf", picks);
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const ViewMap map = LastView(run.output);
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
        {"square of the insert on an off layer", 0, 5, Drawn, false},
        {"circle of the insert on an off layer", 8, 5, Drawn, false},
        {"square of the insert on a frozen layer", 15, 5, Drawn, false},
        {"circle of the insert on a frozen layer", 23, 5, Drawn, false},
        {"square on the green layer", 30, 5, Green, true},
        {"ByBlock circle of a ByLayer insert on the green layer", 38, 5, Green, true},
        {"square of the red insert on the green layer", 45, 5, Green, true},
        {"ByBlock circle of the red insert", 53, 5, Red, true},
        {"dimension line on an off layer", 10, -14, Drawn, false},
        {"extension line on an off layer", 0, -12, Drawn, false},
    };
    for (const Spot& spot : spots)
        EXPECT_EQ(Near(shown, map, spot.x, spot.y, spot.test), spot.expected) << spot.name;

    const QStringList selections = Reports(run.output, "selection");
    ASSERT_EQ(selections.size(), 3) << run.output.toStdString();
    EXPECT_TRUE(selections[0].startsWith("selected 0")) << "off: " << selections[0].toStdString();
    EXPECT_TRUE(selections[1].startsWith("selected 0")) << "frozen: " << selections[1].toStdString();
    EXPECT_TRUE(selections[2].startsWith("selected 1")) << "green: " << selections[2].toStdString();
}

// A pattern hatch whose second edge runs from the first one's start is filled with its 45 degree
// lines across the whole triangle.
TEST(DisplayRulesEndToEnd, AHatchWithEdgesOutOfOrderIsFilledWithItsPattern) {
    FxProgramHome home;
    const FxProgramHome::Run run = ShowDrawing(home, "unordered-hatch.dxf");
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const ViewMap map = LastView(run.output);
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
            const bool drawn = Drawn(shown.pixel(x, y0));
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
    const FxProgramHome::Run run = ShowDrawing(home, "kinds-and-widths.dxf", picks);
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const ViewMap map = LastView(run.output);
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
        EXPECT_EQ(Near(shown, map, spot.x, spot.y, Drawn), spot.drawn) << spot.name;

    QStringList filters;
    for (const QString& line : Reports(run.output, "palette"))
        if (line.startsWith("filter "))
            filters << line;
    EXPECT_EQ(filters.join(" | ").toStdString(), "filter Wipeout (1) | filter Ray (1) | filter Xline (1)")
        << run.output.toStdString();
}

// A dimension whose block is named *Model_Space is drawn from its points, and the extents hold it.
TEST(DisplayRulesEndToEnd, ADimensionNamingASpaceBlockIsDrawnFromItsPoints) {
    FxProgramHome home;
    const FxProgramHome::Run run = ShowDrawing(home, "dimension-on-space.dxf");
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const ViewMap map = LastView(run.output);
    ASSERT_TRUE(map.valid) << run.output.toStdString();
    const QImage shown(home.Path("shown.png"));
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(map.frame.contains(map.Pixel(10, 5.5))) << "the dimension lies in the extents";
    EXPECT_TRUE(Near(shown, map, 0, 3, Drawn)) << "first extension line";
    EXPECT_TRUE(Near(shown, map, 20, 3, Drawn)) << "second extension line";
    EXPECT_TRUE(Near(shown, map, 1, 5, Drawn)) << "dimension line";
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
    const ViewMap map = LastView(run.output);
    ASSERT_TRUE(map.valid) << run.output.toStdString();
    const QImage shown(home.Path("drawing.png"));
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(Near(shown, map, 5, 2, White)) << "the placed segment";
    EXPECT_TRUE(Near(shown, map, 6.5, 4.5, White)) << "the rubber line to the pointer";
    EXPECT_FALSE(Near(shown, map, 3.5, 4.5, Drawn)) << "nothing else";
}

// On a sheet with nothing selected the palette gives the sheet view's centre and size in paper
// units, and they follow a zoom.
TEST(DisplayRulesEndToEnd, ThePaletteGivesTheSheetViewsCentreAndSize) {
    FxProgramHome home;
    ASSERT_TRUE(QFile::copy(Data("layer-zero-blocks.dxf"), home.Path("drawing.dxf")));
    const QStringList events = {"tab 1",      "probe view",    "probe palette", "wheel 120 100,200",
                                "probe view", "probe palette", "quit"};
    const FxProgramHome::Run run =
        home.Start({"/nologo", "drawing.dxf"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QStringList views = Reports(run.output, "view");
    ASSERT_EQ(views.size(), 2) << run.output.toStdString();
    // Each palette report: the filter and its rows, as "row Geometry/<name>: <value>".
    QList<QMap<QString, double>> rows;
    for (const QString& line : Reports(run.output, "palette")) {
        if (line.startsWith("filter "))
            rows.append(QMap<QString, double>());
        static const QRegularExpression row("^row Geometry/(.+): ([-\\d.]+)$");
        const QRegularExpressionMatch m = row.match(line);
        if (m.hasMatch() && !rows.isEmpty())
            rows.last()[m.captured(1)] = m.captured(2).toDouble();
    }
    ASSERT_EQ(rows.size(), 2) << run.output.toStdString();
    for (int i = 0; i < 2; ++i) {
        const ViewMap map = LastView("probe view: " + views[i]);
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
