// The real program drawing a circle with a click in the drawing view and typed answers, and
// zooming: the saved drawing holds the circle, and the grab after ZOOM 2x shows it twice as large.
#include "FxProgramHome.h"

#include <QFile>
#include <QImage>
#include <QRect>
#include <QTextStream>
#include <gtest/gtest.h>

#include <map>
#include <utility>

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

// The boxes of the drawing in two grabs that differ only by a zoom: only the drawing's pixels
// change between them. The background is the colour the first grab shows most where the two
// differ (there the second draws more); each drawing is what differs from it there.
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
    QRect small, large;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (before.pixel(x, y) == after.pixel(x, y))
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
