// The real program with the pointer over content that costs much to look at near the pointer:
// long splines, a spline of a million fit points and hatches of many boundary vertices, placed
// alone, in a block inserted 1,000 times over itself, in a grid of copies and as 300 copies over
// one another. At a LINE prompt with the running snaps on, the pointer moves over the content and
// Escape cancels the LINE; at the command prompt a click on the content selects it and a click
// beside it nothing. The tests check behaviour only: the run ends, Escape answered, the selection
// is right. How long the window is held is for the benchmarks to measure, not this test.
#include "FxCostlyDrawingsDxf.h"
#include "FxCostlyPointerDxf.h"
#include "FxProgramHome.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace FxCostlyPointerDxf;

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString WriteDrawing(const FxProgramHome& home, const QString& name, const std::string& text) {
    QFile file(home.Path(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(text.data(), qint64(text.size()));
    return home.Path(name);
}

QString Point(double x, double y) {
    return QString::number(x, 'g', 12) + "," + QString::number(y, 'g', 12);
}

// The program started in the home, playing the events, with a limit for the largest drawings.
FxProgramHome::Run Play(const FxProgramHome& home, const QStringList& events) {
    return home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events), 240000);
}

// How many objects each "probe selection" line of the output said were selected.
QStringList SelectedCounts(const QString& output) {
    static const QRegularExpression pattern("probe selection: selected (-?\\d+)");
    QStringList selected;
    for (auto it = pattern.globalMatch(output); it.hasNext();)
        selected << it.next().captured(1);
    return selected;
}

struct Cell {
    const PointerContent* content;
    Placement placement;
};

void PrintTo(const Cell& cell, std::ostream* out) {
    *out << cell.content->name << "_" << NameOf(cell.placement);
}

std::string CellName(const Cell& cell) {
    return std::string(cell.content->name) + "_" + NameOf(cell.placement);
}

// The lines that open the drawing and wait until it is the active one and its open is over.
QStringList Open(const QString& path) {
    const QString name = path.mid(path.lastIndexOf('/') + 1);
    return {"answer file " + path, "type OPEN", "key Return", "wait drawings drawing " + name,
            "wait idle idle 1"};
}

bool IsHatch(const Cell& cell) {
    return cell.content == &kSmallHatch || cell.content == &kHatch;
}

const Cell kCells[] = {
    {&kSpline2000, Placement::kAlone},     {&kSpline2000, Placement::kBlock1000},
    {&kSpline2000, Placement::kCopies300}, {&kSpline2000, Placement::kGrid},
    {&kSpline20000, Placement::kAlone},    {&kSpline20000, Placement::kBlock1000},
    {&kSmallHatch, Placement::kAlone},     {&kSmallHatch, Placement::kBlock1000},
    {&kSmallHatch, Placement::kGrid},      {&kHatch, Placement::kAlone},
};

class CostlyPointerEndToEnd : public ::testing::TestWithParam<Cell> {};

// Hover at a LINE prompt with the running snaps on: the pointer moves over the content and rests
// on it, and Escape cancels the LINE. A move's snap never waits for a look at the content.
TEST_P(CostlyPointerEndToEnd, HoverAtAPointPromptAndEscapeAnswers) {
    const Cell& cell = GetParam();
    const FxProgramHome home;
    const QString name = QString::fromStdString(CellName(cell)) + ".dxf";
    const QString path = WriteDrawing(home, name, Drawing(*cell.content, cell.placement));
    const bool hatch = IsHatch(cell);
    QStringList over;
    for (int i = 0; i < 8; ++i)
        over << "move " + (hatch ? Point(-60 + 15 * i, 10 - 3 * i) : Point(20 + 60 * i, (i % 3) - 1));
    QStringList events = Open(path);
    // Intersection, nearest and endpoint snaps: the costly ones over curves and hatches.
    events << "type OSMODE"
           << "key Return"
           << "type 545"
           << "key Return"
           << "type LINE"
           << "key Return" << over << "move " + Point(kMarkerX, hatch ? 20 : 1) << "key Escape"
           << "wait idle idle 1"
           << "output " + home.Path("output.txt") << "quit";
    const FxProgramHome::Run run = Play(home, events);
    const std::string output = run.output.toStdString();
    ASSERT_TRUE(run.finished) << output;
    EXPECT_EQ(run.exitCode, 0) << output;
    EXPECT_TRUE(run.output.contains("active drawing " + name)) << output;
    const QString text = ReadText(home.Path("output.txt"));
    const int line = text.lastIndexOf("LINE");
    EXPECT_TRUE(line >= 0 && text.indexOf("Cancel", line) > line) << text.toStdString();
    EXPECT_FALSE(text.contains("failed")) << text.toStdString();
}

// A click on the content at the command prompt selects it; a click beside it selects nothing.
TEST_P(CostlyPointerEndToEnd, APickSelectsWhatIsShown) {
    const Cell& cell = GetParam();
    const FxProgramHome home;
    const QString name = QString::fromStdString(CellName(cell)) + ".dxf";
    const QString path = WriteDrawing(home, name, Drawing(*cell.content, cell.placement));
    // The content begins at the origin (a spline's first point, the hatch's middle); the marker
    // line stands at kMarkerX, and nothing lies below it, a tenth of the drawing's width away (the
    // grid's hundred columns are the widest: zoomed to its extents, a pick box covers more of it).
    const double width = cell.content->width * (cell.placement == Placement::kGrid ? 110 : 1);
    const QString below = Point(kMarkerX / 2, -kMarkerReach - cell.content->height * 3 - width / 10);
    // The first look measures the content and answers Escape meanwhile, and input that comes
    // while it looks is its own: the pick is waited for before the next input.
    const QStringList events =
        Open(path) + QStringList{"click 0,0",      "wait idle idle 1", "probe selection", "key Escape",
                                 "click " + below, "probe selection",  "key Escape",      "quit"};
    const FxProgramHome::Run run = Play(home, events);
    const std::string output = run.output.toStdString();
    ASSERT_TRUE(run.finished) << output;
    EXPECT_EQ(run.exitCode, 0) << output;
    EXPECT_EQ(SelectedCounts(run.output), (QStringList{"1", "0"})) << output;
}

INSTANTIATE_TEST_SUITE_P(Cells, CostlyPointerEndToEnd, ::testing::ValuesIn(kCells),
                         [](const ::testing::TestParamInfo<Cell>& info) { return CellName(info.param); });

// The spline of a million fit points: a pick on it selects it, as on the smaller content.
TEST(CostlyPointerPick, APickOnASplineOfAMillionFitPointsSelectsIt) {
    const FxProgramHome home;
    const QString path = WriteDrawing(home, "fit.dxf", Drawing(kFitSpline, Placement::kAlone));
    const QStringList events =
        Open(path) + QStringList{"click 0,0", "wait idle idle 1", "probe selection", "quit"};
    const FxProgramHome::Run run = Play(home, events);
    const std::string output = run.output.toStdString();
    ASSERT_TRUE(run.finished) << output;
    EXPECT_EQ(run.exitCode, 0) << output;
    EXPECT_TRUE(run.output.contains("probe selection: selected 1")) << output;
}

// Escape right after a click on a polyface of a million faces: the pick ends with nothing selected
// and no selection window begun (the program comes back to the command prompt); a click after it
// selects the polyface.
TEST(CostlyPointerPick, EscapeDuringAPickEndsItAndALaterPickSelects) {
    const FxProgramHome home;
    const QString path = WriteDrawing(home, "polyface.dxf", File(Polyface(1000000)));
    const QStringList events = Open(path) + QStringList{"click 0,0",
                                                        "key Escape",
                                                        "wait idle idle 1",
                                                        "probe selection",
                                                        "probe prompt",
                                                        "click 0,0",
                                                        "wait idle idle 1",
                                                        "probe selection",
                                                        "output " + home.Path("output.txt"),
                                                        "quit"};
    const FxProgramHome::Run run = Play(home, events);
    const std::string output = run.output.toStdString();
    ASSERT_TRUE(run.finished) << output;
    EXPECT_EQ(run.exitCode, 0) << output;
    EXPECT_EQ(SelectedCounts(run.output), (QStringList{"0", "1"})) << output;
    EXPECT_FALSE(ReadText(home.Path("output.txt")).contains("Specify opposite corner")) << output;
}

// A filled hatch with an island: a click on the fill selects the hatch, one in the island's hole
// nothing.
TEST(CostlyPointerPick, AClickInAnIslandHoleSelectsNothing) {
    const FxProgramHome home;
    const QString path = WriteDrawing(home, "island.dxf", File(IslandHatch()));
    const QStringList events = Open(path) + QStringList{"click 1.5,5", "wait idle idle 1", "probe selection",
                                                        "key Escape",  "click 5,5",        "probe selection",
                                                        "quit"};
    const FxProgramHome::Run run =
        home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events), 120000);
    const std::string output = run.output.toStdString();
    ASSERT_TRUE(run.finished) << output;
    EXPECT_EQ(SelectedCounts(run.output), (QStringList{"1", "0"})) << output;
}

// A polyline of a million vertices, bulged and straight, named on the command line: the first
// action after the open is a look at it (a rest of the pointer at a LINE prompt, or a typed ZOOM
// whose prompt looks where the pointer rests), which makes the curve's shape in steps between
// which the window answers. The snap is found once they are done; Escape right after the rest
// cancels the LINE; the zoom ends. Each row starts the program afresh, so that the look is the
// first one.
TEST(CostlyPointerFirstLook, TheFirstLookAtAPolylineOfAMillionVerticesAnswers) {
    const FxProgramHome home;
    const QString bulged = WriteDrawing(
        home, "bulged.dxf", FxCostlyDrawingsDxf::File(FxCostlyDrawingsDxf::BulgedPolyline(1000000)));
    const QString straight = WriteDrawing(
        home, "straight.dxf", FxCostlyDrawingsDxf::File(FxCostlyDrawingsDxf::StraightPolyline(1000000)));
    const QStringList ready = {"wait idle idle 1", "wait paint picture whole"};
    const QStringList hover =
        ready + QStringList{"type LINE",  "key Return",      "move 500,0", "wait snap snap found",
                            "key Escape", "wait idle idle 1"};
    const QStringList escape =
        ready + QStringList{"type LINE", "key Return", "move 500,0", "key Escape", "wait idle idle 1"};
    const QStringList zoom = ready + QStringList{"move 500,0", "type ZOOM",  "key Return",
                                                 "type E",     "key Return", "wait idle idle 1"};
    const struct {
        const char* name;
        QString drawing;
        QStringList events;
        const char* said; // the command window says so once the row is played
    } rows[] = {
        {"hover on the bulged", bulged, hover, "» Cancel"},
        {"hover on the straight", straight, hover, "» Cancel"},
        {"Escape during the first look", bulged, escape, "» Cancel"},
        {"typed zoom on the bulged", bulged, zoom, "» E"},
        {"typed zoom on the straight", straight, zoom, "» E"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString output = home.Path(QStringLiteral("%1.txt").arg(row.name));
        const FxProgramHome::Run run = home.Start(
            {"-nologo", row.drawing},
            home.WithTestEvents(home.Environment(), row.events + QStringList{"output " + output, "quit"}),
            240000);
        const std::string text = run.output.toStdString();
        ASSERT_TRUE(run.finished) << text;
        EXPECT_EQ(run.exitCode, 0) << text;
        EXPECT_TRUE(ReadText(output).contains(row.said)) << ReadText(output).toStdString();
    }
}

} // namespace
