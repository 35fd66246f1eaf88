// The real program drawing a circle with a click in the drawing view and typed answers, and
// zooming: the saved drawing holds the circle, and the grab after ZOOM 2x shows it twice as large.
#include "FxProgramHome.h"

#include <QFile>
#include <QImage>
#include <QRect>
#include <QTextStream>
#include <gtest/gtest.h>

#include <map>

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

// The box of what is drawn on the drawing view of a grab. The view is the largest area of one
// colour, its background; only long runs of a colour count, so that text and frames of the same
// colour elsewhere do not. The drawing is what differs from the background inside the view.
QRect DrawnBox(const QImage& image) {
    const int longRun = image.width() / 4;
    std::map<QRgb, int> counts;
    std::map<QRgb, QRect> boxes;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width();) {
            const QRgb colour = image.pixel(x, y);
            int end = x;
            while (end < image.width() && image.pixel(end, y) == colour)
                ++end;
            if (end - x >= longRun) {
                counts[colour] += end - x;
                boxes[colour] |= QRect(x, y, end - x, 1);
            }
            x = end;
        }
    }
    QRgb background = 0;
    double best = 0;
    for (const auto& [colour, count] : counts) {
        const QRect& box = boxes[colour];
        const double fill = double(count) / (double(box.width()) * box.height());
        if (count * 10 > image.width() * image.height() && fill > best) {
            background = colour;
            best = fill;
        }
    }
    QRect drawn;
    const QRect inside = boxes[background].adjusted(2, 2, -2, -2);
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (image.pixel(x, y) != background)
                drawn |= QRect(x, y, 1, 1);
    return drawn;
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
    const QRect small = DrawnBox(before);
    const QRect large = DrawnBox(after);
    ASSERT_GT(small.width(), 20) << "the circle is on the view";
    EXPECT_NEAR(double(large.width()) / small.width(), 2.0, 0.05);
    EXPECT_NEAR(double(large.height()) / small.height(), 2.0, 0.05);
    EXPECT_NEAR(large.center().x(), small.center().x(), 2) << "zoomed about the view's centre";
}
