// Starts the real program offscreen on a new drawing and switches the grid with F7: the view shows
// lines at GRIDUNIT (thinned by GRIDMAJOR where they would crowd the pixels, at any zoom and
// spacing), within the limits where GRIDDISPLAY keeps it there, on the Model tab and on a sheet,
// and F7 again removes them.
// Each grab is read along a row of pixels between two grid rows, where only the grid's columns
// cross.
#include "FxProgramHome.h"

#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Where the view puts the world origin in the window, how many pixels a unit is, and its frame.
struct ViewPlace {
    double originX = 0, originY = 0, unit = 0;
    QRect frame;
};

QList<ViewPlace> ViewsProbed(const QString& output) {
    QList<ViewPlace> views;
    const QRegularExpression line("probe view: view origin ([-\\d.e]+),([-\\d.e]+) unit ([-\\d.e]+) frame "
                                  "(\\d+),(\\d+) (\\d+)x(\\d+)");
    for (auto it = line.globalMatch(output); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        views << ViewPlace{m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                           QRect(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(),
                                 m.captured(7).toInt())};
    }
    return views;
}

// The grid's spacing in drawing units as shown: GRIDUNIT, times GRIDMAJOR (3) until the lines lie
// ten pixels apart.
double ShownSpacing(double gridUnit, double pixelsPerUnit) {
    double spacing = gridUnit;
    while (spacing * pixelsPerUnit < 10)
        spacing *= 3;
    return spacing;
}

// What a row of the grab with the grid shows between two grid rows, against the grab before the
// grid was switched on: for each grid column in the frame whether its pixels changed, and whether
// any pixel midway between two columns did. A column where something else is drawn (a sheet's
// paper edge over the grid) is left out.
struct RowReading {
    QList<double> columns; // the drawing's x of each column looked at
    QList<bool> lit;
    bool litBetween = false;
};

RowReading ReadRow(const QImage& with, const QImage& before, const ViewPlace& view, double spacing) {
    RowReading reading;
    const double step = spacing * view.unit;
    // Half a grid row above the origin's row, moved into the frame.
    double y = view.originY - 0.5 * step;
    while (y > view.frame.bottom() - 5)
        y -= step;
    while (y < view.frame.top() + 5)
        y += step;
    const int row = int(std::lround(y));
    // The background is what most of the row shows before.
    QMap<QRgb, int> counts;
    for (int x = view.frame.left(); x <= view.frame.right(); ++x)
        ++counts[before.pixel(x, row)];
    const QRgb background = std::max_element(counts.begin(), counts.end()).key();
    auto near = [&](double x, auto test) {
        for (int dx = -1; dx <= 1; ++dx)
            if (test(int(std::lround(x)) + dx))
                return true;
        return false;
    };
    auto changed = [&](int x) { return with.pixel(x, row) != before.pixel(x, row); };
    auto drawnBefore = [&](int x) { return before.pixel(x, row) != background; };
    const double first = std::ceil((view.frame.left() + 5 - view.originX) / step);
    for (double i = first; view.originX + i * step < view.frame.right() - 5; ++i) {
        const double x = view.originX + i * step;
        if (!near(x, drawnBefore)) {
            reading.columns << i * spacing;
            reading.lit << near(x, changed);
        }
        if (view.originX + (i + 0.5) * step < view.frame.right() - 5)
            reading.litBetween = reading.litBetween || near(x + 0.5 * step, changed);
    }
    return reading;
}

// Whether the frame shows the same in both grabs.
bool SameFrame(const QImage& a, const QImage& b, const QRect& frame) {
    return a.copy(frame) == b.copy(frame);
}

struct GridCase {
    const char* name;
    QStringList before; // typed before F7
    bool sheet;
    double limitLeft;      // lines left of it are not drawn (-inf: none left out)
    double gridUnit = 0.5; // GRIDUNIT as the case sets it
};

class DrawingGridEndToEnd : public ::testing::TestWithParam<GridCase> {};

TEST_P(DrawingGridEndToEnd, F7ShowsTheGridAndF7AgainRemovesIt) {
    const GridCase& row = GetParam();
    FxProgramHome home;
    QStringList events = row.before;
    if (row.sheet)
        events << "tab 1";
    events << "probe view"
           << "grab " + home.Path("before.png") << "key F7"
           << "grab " + home.Path("on.png") << "key F7"
           << "grab " + home.Path("off.png") << "quit";
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    const std::string output = run.output.toStdString();
    ASSERT_TRUE(run.finished) << output;
    const QList<ViewPlace> views = ViewsProbed(run.output);
    ASSERT_EQ(views.size(), 1) << output;
    const QImage before(home.Path("before.png")), on(home.Path("on.png")), off(home.Path("off.png"));
    ASSERT_FALSE(before.isNull() || on.isNull() || off.isNull()) << output;

    const double spacing = ShownSpacing(row.gridUnit, views[0].unit);
    const RowReading shown = ReadRow(on, before, views[0], spacing);
    ASSERT_GT(shown.columns.size(), 3) << output;
    for (int i = 0; i < shown.columns.size(); ++i)
        EXPECT_EQ(shown.lit[i], shown.columns[i] >= row.limitLeft - 1e-9)
            << "the grid column at x = " << shown.columns[i] << "\n"
            << output;
    EXPECT_FALSE(shown.litBetween) << "only the grid's columns are lit\n" << output;
    EXPECT_TRUE(SameFrame(off, before, views[0].frame)) << "F7 again removes the grid\n" << output;
}

const GridCase kCases[] = {
    {"OnTheModelTab", {}, false, -HUGE_VAL},
    // GRIDDISPLAY 2: thinned but not beyond the limits, 0,0 to 12,9.
    {"WithinTheLimits", {"type GRIDDISPLAY", "key Return", "type 2", "key Return"}, false, 0.0},
    {"OnASheet", {}, true, -HUGE_VAL},
    // Spacings far below a pixel are thinned as any other: in a view 10^8 units wide and with a
    // GRIDUNIT of a billionth.
    {"InAViewOfAHundredMillionUnits", FxTypedEntries({"ZOOM", "W", "-5e7,-5e7", "5e7,5e7"}), false,
     -HUGE_VAL},
    {"WithAGridUnitOfABillionth", FxTypedEntries({"GRIDUNIT", "1e-9,1e-9", "ZOOM", "W", "0,0", "10,10"}),
     false, -HUGE_VAL, 1e-9},
};

INSTANTIATE_TEST_SUITE_P(Grids, DrawingGridEndToEnd, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GridCase>& info) { return info.param.name; });

} // namespace
