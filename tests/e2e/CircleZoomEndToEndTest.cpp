// The real program drawing a circle with a click in the drawing view and typed answers, and
// zooming: the saved drawing holds the circle, and the grab after ZOOM 2x shows it twice as large.
#include "FxProgramHome.h"

#include <QFile>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegularExpression>
#include <QTextStream>
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {

// The group codes and values of the first CIRCLE of a DXF drawing.
std::map<QString, double> FirstCircle(const QString& path) {
    QFile file(path);
    std::map<QString, double> values;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return values;
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd())
        lines << in.readLine().trimmed();
    for (int i = 0; i + 1 < lines.size(); i += 2) {
        if (lines[i] != "0" || lines[i + 1] != "CIRCLE")
            continue;
        for (int j = i + 2; j + 1 < lines.size() && lines[j] != "0"; j += 2)
            values[lines[j]] = lines[j + 1].toDouble();
        break;
    }
    return values;
}

// The pixels of the drawing view: those reached from the middle of the window (which the view
// fills) through pixels that show the background in either grab. Widgets that also change with
// the zoom (the Properties palette shows the view's size) lie outside it.
std::vector<bool> ViewMask(const QImage& before, const QImage& after, QRgb background) {
    const int w = before.width(), h = before.height();
    std::vector<bool> inView(size_t(w) * h, false);
    auto open = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && !inView[size_t(y) * w + x] &&
               (before.pixel(x, y) == background || after.pixel(x, y) == background);
    };
    std::vector<QPoint> todo;
    if (open(w / 2, h / 2))
        todo.push_back(QPoint(w / 2, h / 2));
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        if (!open(p.x(), p.y()))
            continue;
        inView[size_t(p.y()) * w + p.x()] = true;
        for (const QPoint& step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
            if (open(p.x() + step.x(), p.y() + step.y()))
                todo.push_back(p + step);
    }
    return inView;
}

// The boxes of the drawing in two grabs that differ by a zoom. The background is the colour the
// first grab shows most where the two differ (there the second draws more); each drawing is what
// differs from it there, inside the drawing view.
std::pair<QRect, QRect> ZoomedBoxes(const QImage& before, const QImage& after) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                ++counts[before.pixel(x, y)];
    QRgb background = 0;
    int best = -1;
    for (const auto& [colour, count] : counts) {
        if (count > best) {
            background = colour;
            best = count;
        }
    }
    const std::vector<bool> inView = ViewMask(before, after, background);
    QRect small, large;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (before.pixel(x, y) == after.pixel(x, y) || !inView[size_t(y) * before.width() + x])
                continue;
            if (before.pixel(x, y) != background)
                small |= QRect(x, y, 1, 1);
            if (after.pixel(x, y) != background)
                large |= QRect(x, y, 1, 1);
        }
    }
    return {small, large};
}

} // namespace

TEST(CircleZoomEndToEnd, ClickedCircleByDiameterThenZoomTwice) {
    const FxProgramHome home;
    const QStringList events = {
        "type CIRCLE",
        "key Return",
        "click 5,5",
        "type D",
        "key Return",
        "type 6",
        "key Return",
        "save " + home.Path("circle.dxf"),
        "type ZOOM",
        "key Return",
        "type E",
        "key Return",
        "type ZOOM",
        "key Return",
        "type 0.5x",
        "key Return",
        "grab " + home.Path("before.png"),
        "type ZOOM",
        "key Return",
        "type 2x",
        "key Return",
        "grab " + home.Path("after.png"),
        "output " + home.Path("output.txt"),
        "close",
    };
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    std::map<QString, double> circle = FirstCircle(home.Path("circle.dxf"));
    ASSERT_FALSE(circle.empty()) << run.output.toStdString();
    EXPECT_DOUBLE_EQ(circle["40"], 3);
    EXPECT_NEAR(circle["10"], 5, 0.5) << "the click, within a pixel or so";
    EXPECT_NEAR(circle["20"], 5, 0.5);

    QImage before(home.Path("before.png"));
    QImage after(home.Path("after.png"));
    ASSERT_FALSE(before.isNull());
    ASSERT_EQ(before.size(), after.size());
    const auto [small, large] = ZoomedBoxes(before, after);
    ASSERT_GT(small.width(), 20) << "the circle is on the view";
    EXPECT_NEAR(double(large.width()) / small.width(), 2.0, 0.05);
    EXPECT_NEAR(double(large.height()) / small.height(), 2.0, 0.05);
    EXPECT_NEAR(large.center().x(), small.center().x(), 2) << "zoomed about the view's centre";
}

// The events that draw a circle of radius 3 about (5, 5) with typed answers.
const QStringList kCircleEvents = {"type CIRCLE", "key Return", "type 5,5",
                                   "key Return",  "type 3",     "key Return"};

// The status bar's coordinates follow the drawing under a pointer that stays: after ZOOM E they
// are the ones a move to the same pixel shows, not those from before the zoom.
TEST(CircleZoomEndToEnd, CoordinatesFollowAZoomUnderAStillPointer) {
    const FxProgramHome home;
    const QStringList events =
        kCircleEvents +
        QStringList{
            "move 60,70 px", "probe coordinates", "type ZOOM",     "key Return",    "type E",
            "key Return",    "probe coordinates", "move 61,70 px", "move 60,70 px", "probe coordinates",
            "quit",
        };
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    QStringList shown;
    for (const QString& line : run.output.split(QLatin1Char('\n')))
        if (line.startsWith("TARVEKQT: probe coordinates: "))
            shown << line.section(": ", 2);
    ASSERT_EQ(shown.size(), 3) << run.output.toStdString();
    EXPECT_NE(shown[0], shown[1]) << "the zoom moved the drawing under the pointer";
    EXPECT_EQ(shown[1], shown[2]) << "the coordinates shown at once are those of the pointer";
}

// REGEN says that it makes the drawing again, and the view paints the drawing anew, whole.
TEST(CircleZoomEndToEnd, RegenPaintsTheDrawingAgain) {
    const FxProgramHome home;
    const QStringList events = kCircleEvents + QStringList{
                                                   "wait idle idle 1",
                                                   "wait paint picture whole",
                                                   "probe paint",
                                                   "type REGEN",
                                                   "key Return",
                                                   "wait idle idle 1",
                                                   "wait paint picture whole",
                                                   "probe paint",
                                                   "output " + home.Path("out.txt"),
                                                   "quit",
                                               };
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    std::vector<int> counts;
    static const QRegularExpression count(QStringLiteral("probe paint: paint .* count (\\d+)"));
    for (auto it = count.globalMatch(run.output); it.hasNext();)
        counts.push_back(it.next().captured(1).toInt());
    ASSERT_EQ(counts.size(), 2u) << run.output.toStdString();
    EXPECT_GT(counts[1], counts[0]) << "the drawing was painted again";
    QFile shown(home.Path("out.txt"));
    ASSERT_TRUE(shown.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(shown.readAll()).contains("Regenerating the drawing."));
}
