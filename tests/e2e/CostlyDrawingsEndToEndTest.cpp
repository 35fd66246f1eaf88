// The real program opening drawings whose entities cost much to draw: long splines and splines
// of a high degree, hatches of many boundary vertices under a fine pattern and with a spline
// edge, a grid of a hundred million copies, nested overlapping inserts, a block at scale 1e300,
// and a drawing whose table styles are of a kind not known. Each opens from an empty start and
// shows; a pointer move, ZOOM E and Escape are answered; no part of a paint keeps the window
// longer than a moment of processor time; memory stays within a fixed bound; what was drawn in a
// simpler form is said once, naming the drawing; and the program is still up at the end.
#include "FxCostlyDrawingsDxf.h"
#include "FxProgramHome.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using namespace FxCostlyDrawingsDxf;

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The numbers a probe reported on lines that match the pattern, in order.
std::vector<double> Reported(const QString& output, const QString& pattern) {
    std::vector<double> values;
    const QRegularExpression expression(pattern);
    for (auto it = expression.globalMatch(output); it.hasNext();)
        values.push_back(it.next().captured(1).toDouble());
    return values;
}

struct Drawing {
    const char* name;
    std::function<std::string()> text;
    const char* said; // what one line says of it after the open, or nothing
};

// A block of one line inserted at scale 1e300 beside a plain line.
std::string HugeScale() {
    const Groups block = {"0",  "BLOCK", "8",  "0",    "2",  "B", "70", "0",      "10", "0", "20", "0",
                          "30", "0",     "0",  "LINE", "8",  "0", "10", "0",      "20", "0", "30", "0",
                          "11", "1",     "21", "1",    "31", "0", "0",  "ENDBLK", "8",  "0"};
    const Groups entities = {"0",  "INSERT", "8",  "0",     "2",  "B",     "10", "0",    "20", "0", "30", "0",
                             "41", "1e300",  "42", "1e300", "43", "1e300", "0",  "LINE", "8",  "0", "10", "0",
                             "20", "0",      "30", "0",     "11", "5",     "21", "5",    "31", "0"};
    return File(entities, block);
}

std::string TableStylesOfAnUnknownKind() {
    QFile file(FX_SOURCE_DIR "/tests/fuzz/drawing-corpus/table-styles-not-a-dictionary.dxf");
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

const Drawing kDrawings[] = {
    {"cubic20000", [] { return File(Spline(20000, 3)); }, nullptr},
    {"degree1000", [] { return File(Spline(20000, 1000)); }, "a spline costs too much to draw in full"},
    {"degree30000", [] { return File(Spline(30001, 30000)); }, "a spline costs too much to draw in full"},
    {"fit300000", [] { return File(FitSpline(300000)); }, "a spline costs too much to draw in full"},
    {"hatch100000", [] { return File(PolygonHatch(100000, 99000)); }, nullptr},
    {"hatchspline", [] { return File(SplineEdgeHatch(3000, 1000)); },
     "a hatch costs too much to fill in full"},
    {"grid", [] { return Grid(10000, 10000); }, "a block grid holds more copies than are drawn"},
    {"nested7", [] { return NestedOverlapping(7); }, nullptr},
    {"hugescale", HugeScale, nullptr},
    {"tablestyles", TableStylesOfAnUnknownKind, nullptr},
};

void PrintTo(const Drawing& drawing, std::ostream* out) {
    *out << drawing.name;
}

class CostlyDrawingsEndToEnd : public ::testing::TestWithParam<Drawing> {};

TEST_P(CostlyDrawingsEndToEnd, OpensShowsAndAnswers) {
    const Drawing& drawing = GetParam();
    const FxProgramHome home;
    const QString name = QStringLiteral("%1.dxf").arg(drawing.name);
    {
        QFile file(home.Path(name));
        const std::string text = drawing.text();
        ASSERT_FALSE(text.empty());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), qint64(text.size()));
    }
    const QStringList events = {
        "probe memory",
        "answer file " + home.Path(name),
        "type OPEN",
        "key Return",
        "wait idle idle 1",
        "move 200,200 px",
        "type ZOOM",
        "key Return",
        "type E",
        "key Return",
        "key Escape",
        "wait idle idle 1",
        "wheel 120 300,250 px",
        "grab " + home.Path("shown.png"),
        "probe paint",
        "probe memory",
        "probe drawings",
        "output " + home.Path("output.txt"),
        "quit",
    };
    const FxProgramHome::Run run =
        home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events), 120000);
    const std::string output = run.output.toStdString();
    ASSERT_TRUE(run.finished) << output;
    EXPECT_EQ(run.exitCode, 0) << output;
    EXPECT_TRUE(run.output.contains("title " + name)) << output;

    // Every part of a paint left the window within a moment of processor time.
    const std::vector<double> longest =
        Reported(run.output, QStringLiteral("probe paint: paint last [0-9.]+ longest ([0-9.]+)"));
    ASSERT_EQ(longest.size(), 1u) << output;
    EXPECT_LT(longest[0], 500.0) << "ms of processor time in one paint";

    const std::vector<double> peaks = Reported(run.output, QStringLiteral("probe memory: memory (\\d+)"));
    ASSERT_EQ(peaks.size(), 2u) << output;
    EXPECT_LT(peaks[1] - peaks[0], 1024.0 * 1024) << "kB more at the peak than at the empty start";

    const QString text = ReadText(home.Path("output.txt"));
    if (drawing.said) {
        EXPECT_EQ(text.count(name + ": " + drawing.said), 1) << text.toStdString();
    }
    EXPECT_FALSE(text.contains("failed")) << text.toStdString();
    EXPECT_FALSE(QImage(home.Path("shown.png")).isNull());
}

INSTANTIATE_TEST_SUITE_P(Drawings, CostlyDrawingsEndToEnd, ::testing::ValuesIn(kDrawings),
                         [](const ::testing::TestParamInfo<Drawing>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

namespace {

// A drawing of two million lines takes seconds to read: its progress shows, and Escape stops the
// read; the command line says so, no second drawing is left, and the memory the read took is given
// back (what the program holds after it is near what it held before).
TEST(CostlyDrawingsOpen, EscapeStopsTheReadOfALargeDrawing) {
    const FxProgramHome home;
    {
        QFile file(home.Path("large.dxf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("0\nSECTION\n2\nENTITIES\n");
        QByteArray lines;
        for (int i = 0; i < 2000000; ++i) {
            lines += "0\nLINE\n8\n0\n10\n" + QByteArray::number(i % 2000) + "\n20\n" +
                     QByteArray::number(i / 2000) + "\n30\n0\n11\n" + QByteArray::number(i % 2000 + 1) +
                     "\n21\n" + QByteArray::number(i / 2000 + 1) + "\n31\n0\n";
            if (lines.size() > (1 << 20)) {
                file.write(lines);
                lines.clear();
            }
        }
        file.write(lines + "0\nENDSEC\n0\nEOF\n");
    }
    const QStringList events = {
        "probe memory",
        "answer file " + home.Path("large.dxf"),
        "type OPEN",
        "key Return",
        // Played while the read goes on: a second into it, the read lets the events through. The
        // Escape waits until the read holds a good deal of memory, so that its return shows.
        "wait memory now 400000",
        "key Escape",
        "wait idle idle 1",
        "type (+ 1 2)",
        "key Return",
        "probe memory",
        "probe drawings",
        "output " + home.Path("output.txt"),
        "quit",
    };
    const FxProgramHome::Run run =
        home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events), 120000);
    const std::string output = run.output.toStdString();
    ASSERT_TRUE(run.finished) << output;
    const QString text = ReadText(home.Path("output.txt"));
    EXPECT_TRUE(text.contains("Opening " + home.Path("large.dxf") + " was cancelled.")) << text.toStdString();
    EXPECT_TRUE(text.contains("Command: (+ 1 2)\n3")) << text.toStdString();
    EXPECT_FALSE(run.output.contains("title large.dxf")) << output;
    const std::vector<double> now = Reported(run.output, QStringLiteral("probe memory: now (\\d+)"));
    const std::vector<double> peak = Reported(run.output, QStringLiteral("probe memory: memory (\\d+)"));
    ASSERT_EQ(now.size(), 2u) << output;
    ASSERT_EQ(peak.size(), 2u) << output;
    EXPECT_GT(peak[1] - now[0], 100 * 1024.0) << "the read took memory";
    EXPECT_LT(now[1] - now[0], 60 * 1024.0) << "kB held after the read stopped";
}

} // namespace
