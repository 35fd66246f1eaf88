// Starts the real program offscreen with a start-up script that draws with LINE, its points typed
// on the script's lines, and checks the lines of the saved drawing.
#include "FxProgramHome.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

// The LINE entities of a DXF drawing's ENTITIES section as their ends x1, y1, x2, y2, in file order.
std::vector<std::array<double, 4>> LineEndsOf(const QString& path) {
    const QStringList codes = {"10", "20", "11", "21"};
    std::vector<std::array<double, 4>> found;
    for (const FxDxfEntity& entity : FxDxfEntities(path)) {
        if (entity.kind != "LINE")
            continue;
        std::array<double, 4> ends = {0, 0, 0, 0};
        for (const auto& group : entity.groups)
            if (codes.contains(group.first))
                ends[codes.indexOf(group.first)] = group.second.toDouble();
        found.push_back(ends);
    }
    return found;
}

// The CIRCLE entities of a DXF drawing as "x,y r", in file order.
QStringList CirclesOf(const QString& path) {
    QStringList found;
    for (const FxDxfEntity& entity : FxDxfEntities(path)) {
        if (entity.kind != "CIRCLE")
            continue;
        QString x, y, r;
        for (const auto& group : entity.groups) {
            const QString value = QString::number(group.second.toDouble());
            if (group.first == "10")
                x = value;
            else if (group.first == "20")
                y = value;
            else if (group.first == "40")
                r = value;
        }
        found << x + "," + y + " " + r;
    }
    return found;
}

} // namespace

TEST(LineEndToEnd, ScriptDrawsAClosedTriangleAndUndoesASegment) {
    FxProgramHome home;
    QFile script(home.Path("lines.scr"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("LINE 0,0 10,0 10,10 C\n"
                                "LINE 20,0 30,0 @0,5 U 25,5\n\n"
                                "_SAVEAS\n%1\n_QUIT\n")
                     .arg(home.Path("lines.dxf"))
                     .toUtf8());
    script.close();
    const FxProgramHome::Run run = home.Start({"-nologo", "/b", "lines.scr"}, home.Environment());
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(FxDxfLines(home.Path("lines.dxf")).join(' ').toStdString(),
              "0,0-10,0 10,0-10,10 10,10-0,0 20,0-30,0 30,0-25,5");
    EXPECT_EQ(FxDxfHeaderValue(home.Path("lines.dxf"), "$LIMCHECK"), "0");
}

// One-shot snaps with clicks in the view of the house drawing: the line from the end of its
// ground line to the middle of its arc, one from where a short line extended meets the ground
// line, and a circle about the arc's centre.
TEST(LineEndToEnd, SnapOverridesTakeTheClickedObjectsPoints) {
    FxProgramHome home;
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(FX_SOURCE_DIR "/tests/e2e/data/house.dxf"), home.Path("house.dxf")));
    const QStringList events = {
        "type LINE",
        "key Return",
        "type end",
        "key Return",
        "click -39.2,-19.7",
        "type mid",
        "key Return",
        "click -17,17.3",
        "key Return",
        "type LINE",
        "key Return",
        "type 0,10",
        "key Return",
        "type 0,12",
        "key Return",
        "key Return",
        "type LINE",
        "key Return",
        "type int",
        "key Return",
        "click 0,11",
        "click 5,-19.9",
        "type -10,10",
        "key Return",
        "key Return",
        "type CIRCLE",
        "key Return",
        "type cen",
        "key Return",
        "click -14.3,15.6",
        "type 2",
        "key Return",
        "save " + home.Path("snapped.dxf"),
        "output " + home.Path("output.txt"),
        "quit",
    };
    const FxProgramHome::Run run =
        home.Start({"/nologo", "house.dxf"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_TRUE(FxDxfLines(home.Path("snapped.dxf")).contains("-40,-20--20,18"))
        << FxDxfLines(home.Path("snapped.dxf")).join(' ').toStdString() << run.output.toStdString();
    EXPECT_TRUE(FxDxfLines(home.Path("snapped.dxf")).contains("0,-20--10,10"))
        << FxDxfLines(home.Path("snapped.dxf")).join(" ").toStdString();
    QFile output(home.Path("output.txt"));
    ASSERT_TRUE(output.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString shown = QString::fromUtf8(output.readAll());
    EXPECT_TRUE(shown.contains(QStringLiteral("first point\u00bb end\nof")) && shown.contains("cen\nof"))
        << shown.toStdString();
    EXPECT_TRUE(CirclesOf(home.Path("snapped.dxf")).contains("-20,10 2"))
        << CirclesOf(home.Path("snapped.dxf")).join(' ').toStdString();
}

// Picks in a view of a drawing that spans 2*10^7 units: the view's matrices invert, and the line
// lies where it was clicked, within a few pixels of the view (a pixel is some 3*10^4 units).
TEST(LineEndToEnd, ClicksPlaceALineInADrawingSpanningTenMillionUnits) {
    FxProgramHome home;
    const QStringList events = {
        "type LINE",
        "key Return",
        "type -1e7,-1e7",
        "key Return",
        "type 1e7,1e7",
        "key Return",
        "key Return",
        "type ZOOM",
        "key Return",
        "type E",
        "key Return",
        "type LINE",
        "key Return",
        "click -5e6,2e6",
        "click 4e6,-3e6",
        "key Return",
        "save " + home.Path("huge.dxf"),
        "output " + home.Path("output.txt"),
        "quit",
    };
    const FxProgramHome::Run run = home.Start({"/nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const std::vector<std::array<double, 4>> lines = LineEndsOf(home.Path("huge.dxf"));
    ASSERT_EQ(lines.size(), 2u) << run.output.toStdString();
    const std::array<double, 4> want = {-5e6, 2e6, 4e6, -3e6};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(lines[1][i], want[i], 1e5) << "coordinate " << i;
    QFile output(home.Path("output.txt"));
    ASSERT_TRUE(output.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QString::fromUtf8(output.readAll()).contains("singular"));
}

// Polar tracking holds a picked end on the nearest polar angle: with POLARANG 30 a click at 32
// degrees from the first point ends the line at 30 degrees, at the click's distance along it.
// Turned off (F10), a click at 32 degrees lands where it is. The second line starts elsewhere, so
// that no running object snap takes its end to the first line's.
TEST(LineEndToEnd, PolarTrackingHoldsAPickOnThePolarAngle) {
    FxProgramHome home;
    const double kDegree = 3.14159265358979323846 / 180.0;
    auto drawLine = [&](double x, double y) {
        const QString end =
            QStringLiteral("%1,%2").arg(x + 3 * std::cos(32 * kDegree)).arg(y + 3 * std::sin(32 * kDegree));
        return QStringList{"type LINE",  "key Return",  "type " + QStringLiteral("%1,%2").arg(x).arg(y),
                           "key Return", "move " + end, "click " + end,
                           "key Return"};
    };
    QStringList events = {"type DYNASNAP", "key Return", "type 63", "key Return",
                          "type POLARANG", "key Return", "type 30", "key Return"};
    events << drawLine(0, 0) << "key F10" << drawLine(5, 5) << "save " + home.Path("polar.dxf") << "quit";
    const FxProgramHome::Run run = home.Start({"/nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const std::vector<std::array<double, 4>> lines = LineEndsOf(home.Path("polar.dxf"));
    ASSERT_EQ(lines.size(), 2u) << run.output.toStdString();
    auto angle = [](const std::array<double, 4>& l) {
        return std::atan2(l[3] - l[1], l[2] - l[0]) * 180 / 3.14159265358979323846;
    };
    EXPECT_NEAR(angle(lines[0]), 30.0, 1e-9);
    EXPECT_NEAR(std::hypot(lines[0][2], lines[0][3]), 3 * std::cos(2 * kDegree), 0.05);
    EXPECT_NEAR(angle(lines[1]), 32.0, 0.5) << "with polar tracking off";
}
