// The real program opening drawings whose entities cost much to draw, each kind alone and as many
// copies: in a block inserted 1,000 times, in a grid of 100 by 100 copies and as 300 copies of its
// own. A person opens each, zooms to its extents, turns the wheel, rests the pointer on it at a
// LINE prompt, presses Escape and picks it: every step is answered, the picture is drawn, what is
// drawn in a simpler form is said in one line naming the drawing, memory stays within a fixed
// bound and the program ends well. How long each step holds the window is measured by
// bench_costly_drawings, not here.
#include "FxCostlyDrawingsDxf.h"
#include "FxProgramHome.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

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

// What the lines that say a simpler form begin with after the drawing's name.
const char* const kCurve = "a spline costs too much to draw in full";
const char* const kFill = "a hatch costs too much to fill in full";
const char* const kGrid = "a block grid holds more copies than are drawn";
const char* const kOutlines = "the view shows more than one picture draws in full";
const char* const kNested = "too many nested block references to draw";

// One drawing of the table: its text, a world point on what it shows (picked there), and the
// lines it must say; any line of a simpler form is said at most once.
struct Cell {
    std::string name;
    std::function<std::string()> text;
    double pick[2];
    std::vector<const char*> said;
};

void PrintTo(const Cell& cell, std::ostream* out) {
    *out << cell.name;
}

// What a content drawn alone must say: the rest say their lines when the budget of a picture
// asks for them.
std::vector<const char*> SaidAlone(const std::string& content) {
    if (content == "islands" || content == "families")
        return {kFill};
    if (content == "fitspline")
        return {kCurve};
    return {};
}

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

// Each content alone, in a block inserted 1,000 times, in a grid of 100 by 100 and 300 times;
// then the costly drawings of other shapes.
std::vector<Cell> Cells() {
    std::vector<Cell> cells;
    for (const Placed& p : Matrix())
        cells.push_back({p.name,
                         p.text,
                         {p.content->x, p.content->y},
                         p.alone ? SaidAlone(p.content->name) : std::vector<const char*>()});
    cells.push_back({"finehatch50", [] { return File(FineHatches(50)); }, {100, 0}, {}});
    cells.push_back({"degree30000", [] { return File(Spline(30001, 30000)); }, {0, 0}, {kCurve}});
    cells.push_back({"hatchspline", [] { return File(SplineEdgeHatch(3000, 1000)); }, {0, 0}, {kFill}});
    cells.push_back({"grid", [] { return Grid(10000, 10000); }, {0, 0}, {kGrid}});
    cells.push_back({"nested8", [] { return NestedOverlapping(8); }, {0, 0}, {kNested}});
    cells.push_back({"hugescale", HugeScale, {2.5, 2.5}, {}});
    cells.push_back({"tablestyles", TableStylesOfAnUnknownKind, {0, 0}, {}});
    return cells;
}

// The pixels of the view's frame, as the "view" probe reported it, that differ between two grabs.
int DifferingInView(const QImage& a, const QImage& b, const QString& output) {
    const QRegularExpressionMatch frame =
        QRegularExpression(QStringLiteral("probe view: .* frame (-?\\d+),(-?\\d+) (\\d+)x(\\d+)"))
            .match(output);
    if (!frame.hasMatch() || a.size() != b.size())
        return -1;
    const QRect rect = QRect(frame.captured(1).toInt(), frame.captured(2).toInt(), frame.captured(3).toInt(),
                             frame.captured(4).toInt())
                           .intersected(a.rect());
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

class CostlyDrawingsEndToEnd : public ::testing::TestWithParam<Cell> {};

TEST_P(CostlyDrawingsEndToEnd, OpensShowsAndAnswers) {
    const Cell& cell = GetParam();
    const FxProgramHome home;
    const QString name = QString::fromStdString(cell.name) + ".dxf";
    {
        QFile file(home.Path(name));
        const std::string text = cell.text();
        ASSERT_FALSE(text.empty());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), qint64(text.size()));
    }
    const QString point = QStringLiteral("%1,%2").arg(cell.pick[0]).arg(cell.pick[1]);
    // Each step waits for the picture to be whole (painted in parts meanwhile) before the next.
    const QStringList events = {
        "probe memory",
        "grab " + home.Path("empty.png"),
        "answer file " + home.Path(name),
        "type OPEN",
        "key Return",
        "wait idle idle 1",
        "wait paint picture whole",
        "type ZOOM",
        "key Return",
        "type E",
        "key Return",
        "wait idle idle 1",
        "wait paint picture whole",
        "grab " + home.Path("shown.png"),
        "probe view",
        "wheel 120 300,250 px",
        "wait paint picture whole",
        // At a point prompt, the pointer rests on the drawing; Escape ends the command.
        "type LINE",
        "key Return",
        "move " + point,
        "key Escape",
        "wait idle idle 1",
        "type ZOOM",
        "key Return",
        "type E",
        "key Return",
        "wait idle idle 1",
        "click " + point,
        "probe selection",
        "key Escape",
        "wait paint picture whole",
        "wait paint shortfalls " + QString::number(cell.said.size()),
        "probe memory",
        "probe drawings",
        "output " + home.Path("output.txt"),
        "quit",
    };
    const FxProgramHome::Run run =
        home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events), 600000);
    const std::string output = run.output.toStdString();
    ASSERT_TRUE(run.finished) << output;
    EXPECT_EQ(run.exitCode, 0) << output;
    EXPECT_TRUE(run.output.contains("title " + name)) << output;

    const QString text = ReadText(home.Path("output.txt"));
    EXPECT_TRUE(text.contains(QStringLiteral("Specify first point» Cancel"))) << "Escape ended LINE\n"
                                                                              << text.toStdString();
    for (const char* said : cell.said)
        EXPECT_EQ(text.count(name + ": " + said), 1) << said << "\n" << text.toStdString();
    for (const char* line : {kCurve, kFill, kGrid, kOutlines, kNested})
        EXPECT_LE(text.count(name + ": " + line), 1) << line << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("failed")) << text.toStdString();
    EXPECT_TRUE(run.output.contains("probe selection: selected")) << "the pick was answered\n" << output;

    // The picture shows the drawing.
    const QImage empty(home.Path("empty.png")), shown(home.Path("shown.png"));
    EXPECT_GT(DifferingInView(empty, shown, run.output), 50) << output;

    // A drawing of this size takes far less than the gigabyte a million entities take.
    const std::vector<double> peaks = Reported(run.output, QStringLiteral("probe memory: memory (\\d+)"));
    ASSERT_EQ(peaks.size(), 2u) << output;
    EXPECT_LT(peaks[1] - peaks[0], 1024.0 * 1024) << "kB more at the peak than at the empty start";
}

INSTANTIATE_TEST_SUITE_P(Drawings, CostlyDrawingsEndToEnd, ::testing::ValuesIn(Cells()),
                         [](const ::testing::TestParamInfo<Cell>& info) { return info.param.name; });

} // namespace

namespace {

// A drawing of two million lines takes seconds to read: once its progress shows, Escape stops the
// read; the command line says so, no second drawing is left, the program answers the next
// command, and the memory the read took is given back (what the program holds after it is near
// what it held before).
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
        // The read shows its progress in the status bar: Escape is pressed then.
        "wait progress progress 1",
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
        home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events), 300000);
    const std::string output = run.output.toStdString();
    ASSERT_TRUE(run.finished) << output;
    EXPECT_EQ(run.exitCode, 0) << output;
    const QString text = ReadText(home.Path("output.txt"));
    EXPECT_TRUE(text.contains("Opening " + home.Path("large.dxf") + " was cancelled.")) << text.toStdString();
    EXPECT_TRUE(text.contains("Command: (+ 1 2)\n3")) << text.toStdString();
    EXPECT_FALSE(run.output.contains("title large.dxf")) << output;
    // A cancelled open gives back what it read (docs/files-and-limits.md): the program holds little
    // more after it than before, with a wide margin for a busy machine.
    const std::vector<double> now = Reported(run.output, QStringLiteral("probe memory: now (\\d+)"));
    ASSERT_EQ(now.size(), 2u) << output;
    EXPECT_LT(now[1] - now[0], 100 * 1024.0) << "kB held after the read stopped";
}

} // namespace

namespace {

// A grab paints the whole view, and that paint of eight overlapping levels posts its line about the
// references left undrawn. Keys typed right after the grab reach the command line after that
// line, as a person's would: ZOOM runs and takes its answer, and nothing is left unrecognized.
TEST(CostlyDrawingsOpen, KeysTypedRightAfterAGrabReachTheCommandLine) {
    const FxProgramHome home;
    {
        QFile file(home.Path("nested8.dxf"));
        const std::string text = NestedOverlapping(8);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), qint64(text.size()));
    }
    const QStringList events = {
        "grab " + home.Path("first.png"),
        "type _ZOOM",
        "key Return",
        "type 4x",
        "key Return",
        "wait idle idle 1",
        "output " + home.Path("output.txt"),
        "quit",
    };
    const FxProgramHome::Run run = home.Start({"-nologo", home.Path("nested8.dxf")},
                                              home.WithTestEvents(home.Environment(), events), 300000);
    const std::string output = run.output.toStdString();
    ASSERT_TRUE(run.finished) << output;
    EXPECT_EQ(run.exitCode, 0) << output;
    const QString text = ReadText(home.Path("output.txt"));
    EXPECT_TRUE(text.contains("Command: _ZOOM")) << text.toStdString();
    EXPECT_FALSE(text.contains("Unrecognized command")) << text.toStdString();
    EXPECT_EQ(text.count("nested8.dxf: " + QString(kNested)), 1) << text.toStdString();
}

} // namespace

namespace {

// A drawing of a million bulged vertices saved with a view of its own opens without being
// measured: the first ZOOM E measures it, the window answering meanwhile, and Escape then ends
// the zoom with the view as it was; the next ZOOM E zooms. A drawing of 50 fine-pattern hatches
// measures their boundaries without cutting their patterns, and zooms to them.
TEST(CostlyDrawingsOpen, EscapeDuringTheFirstZoomToExtentsKeepsTheView) {
    const FxProgramHome home;
    const struct {
        const char* name;
        std::string text;
        bool escape;
    } rows[] = {
        {"bulges", File(BulgedPolyline(1000000), {}, true), true},
        {"hatches", File(FineHatches(50), {}, true), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = home.Path(QString(row.name) + ".dxf");
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(row.text.data(), qint64(row.text.size()));
        }
        const QStringList zoom = {"type ZOOM", "key Return", "type E", "key Return"};
        QStringList events = QStringList{"wait idle idle 1", "wait paint picture whole", "probe view"};
        if (row.escape)
            events << zoom << "key Escape"
                   << "wait idle idle 1"
                   << "probe view";
        events << zoom << "wait idle idle 1"
               << "probe view"
               << "output " + home.Path("output.txt") << "quit";
        const FxProgramHome::Run run =
            home.Start({"-nologo", path}, home.WithTestEvents(home.Environment(), events), 300000);
        const std::string output = run.output.toStdString();
        ASSERT_TRUE(run.finished) << output;
        EXPECT_EQ(run.exitCode, 0) << output;
        QStringList views;
        static const QRegularExpression pattern("probe view: (.*)");
        for (auto it = pattern.globalMatch(run.output); it.hasNext();)
            views << it.next().captured(1);
        ASSERT_EQ(views.size(), row.escape ? 3 : 2) << output;
        const QString text = ReadText(home.Path("output.txt"));
        if (row.escape) {
            EXPECT_TRUE(text.contains("*Cancel*")) << text.toStdString();
            EXPECT_EQ(views[1], views[0]) << "the view as it was";
        }
        EXPECT_NE(views.last(), views[0]) << "zoomed";
        EXPECT_FALSE(text.contains("Nothing to zoom to")) << text.toStdString();
    }
}

} // namespace
