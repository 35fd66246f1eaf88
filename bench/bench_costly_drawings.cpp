// Drawings whose entities cost much to draw, opened in the program as a script opens them (OPEN,
// then ZOOM E, then QUIT), each start against one whose script only quits:
// - ten splines of 20,000 control points against ten of 2,000: sampling a spline costs its spans,
//   not their square, so the larger costs at most 12 times the smaller (goal);
// - a hatch of 100,000 boundary vertices under 99,000 pattern lines against one of 10,000 under the
//   same lines: its crossings are found edge by edge, so the larger costs at most 12 times the
//   smaller (goal).
// The costs are the processor time the program took over the start that only quits, medians of
// interleaved starts, which a busy machine moves far less than the time to exit. Each ratio is
// printed with the spread of its starts.
//
// Then the matrix of costly content. Its kinds come from the program's registry: every entity class
// whose size grows with its data has a costly sample (FxCostlyDrawingsDxf::Contents(); a test of
// test_sdkdb fails for a class that has neither a sample nor a reason for none): an ellipse past a
// turn, long splines, fine pattern hatches, nested islands, edge and many-loop hatches, 10^6
// bulges, 2D and 3D polylines, polyface and polygon meshes, subdivision meshes, multilines,
// leaders, wipeouts, multileaders, tables, long texts and paragraph texts, an insert of many
// attributes and a grid insert. Each is placed alone, in a block inserted 1,000 times, in a 100 x
// 100 grid, as 300 copies and on a sheet through a viewport, opened as a person does, and then
// each action is done twice, the first and the second time: ZOOM E, a rest of the pointer on the
// content at a LINE prompt then Escape, a click on it with no command then Escape, a wheel step, a
// middle-button pan, REGEN, and ERASE ALL then Escape (and U, which brings back what the erase
// took). Every step waits for the picture to be whole. The "latency" probe gives the longest time
// the event loop did not come back during each step: the window held that long. Goal: no step of
// a cell holds the window more than 1 s longer than the same step of an empty start in the same
// round (medians of interleaved rounds). The matrix also holds 50 fine-pattern hatches of 10,000
// boundary vertices side by side ("finehatch50").
//
// Then the first action on costly content: a polyline of 10^6 vertices, bulged and straight, and
// a 2D polyline of 10^6 vertices (one VERTEX object a point), named on the command line; once it
// is shown, the first action is a rest of the pointer on it at a LINE prompt until the snap is
// found ("hover"), or a typed ZOOM E with the pointer resting on it, whose prompt looks there first
// ("zoom"). A text of 250,000 underlined runs (2 x 10^6 characters) and one of 10^6 letters, named
// on the command line, are first seen up close: a window onto their first letters, then REGEN
// twice ("close"). The longest stall of that action against the same action on an empty start, goal at
// most 1 s longer, as above.
//
// Then each content alone, in a block inserted 1,000 times and through a viewport, named on the
// command line ("start_"): the drawing opened at start and its first picture painted, which no
// watch of the event loop sees (the test aid's lines play once the start has ended), then the view
// up close (ZOOM with a window two units wide about the point on the content; on the sheet, after
// the click on its tab). The cell's figure is the longest of: the processor time of the longest
// part of a paint until the first picture was whole, the longest stall of the event loop from
// there to the picture up close being whole, and the longest part of a paint by then; against the
// same on an empty start, goal at most 1 s longer.
//
// The argument "stalls" measures the matrix and the first actions alone, "start" the starts alone;
// the names that follow it ("bulges_alone", a content such as "poly2d", or "first") keep only the
// cells they begin.
#include "FxBenchProgram.h"
#include "FxBenchTimings.h"

#include "../tests/common/FxCostlyDrawingsDxf.h"

#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 9;
constexpr double kGoal = 12.0;

using namespace FxCostlyDrawingsDxf;

struct Files : FxBenchFolder {
    Files() {
        Groups small, large;
        for (int i = 0; i < 10; ++i) {
            small << Spline(2000, 3);
            large << Spline(20000, 3);
        }
        Write(splines2000, FxCostlyDrawingsDxf::File(small));
        Write(splines20000, FxCostlyDrawingsDxf::File(large));
        Write(hatch10000, FxCostlyDrawingsDxf::File(PolygonHatch(10000, 99000)));
        Write(hatch100000, FxCostlyDrawingsDxf::File(PolygonHatch(100000, 99000)));
        FxBenchWriteFile(quit, "_QUIT\n_N\n");
        for (const QString* drawing : {&splines2000, &splines20000, &hatch10000, &hatch100000})
            FxBenchWriteFile(*drawing + ".scr",
                             QStringLiteral("_OPEN \"%1\"\n_ZOOM\n_E\n_QUIT\n_N\n").arg(*drawing).toUtf8());
    }
    static void Write(const QString& name, const std::string& text) {
        FxBenchWriteFile(name, QByteArray::fromStdString(text));
    }
    const QString splines2000 = File("splines2000.dxf");
    const QString splines20000 = File("splines20000.dxf");
    const QString hatch10000 = File("hatch10000.dxf");
    const QString hatch100000 = File("hatch100000.dxf");
    const QString quit = File("quit.scr");
};

// The processor seconds of one start running the script; negative when it did not end well.
double ProcessorSeconds(const Files& files, const QString& script) {
    const double before = FxBenchChildProcessorSeconds();
    if (FxBenchTimeToExit({"-nologo", "/b", script}, files.home) < 0)
        return -1;
    return FxBenchChildProcessorSeconds() - before;
}

// The median distance from the median.
double Spread(const std::vector<double>& values) {
    const double median = FxMedian(values);
    std::vector<double> distances;
    for (double v : values)
        distances.push_back(std::abs(v - median));
    return FxMedian(distances);
}

constexpr int kStallRounds = 3;
constexpr double kGoalStallMs = 1000.0;
// A cell of the matrix is measured in one round, and in kStallRounds where a step of that round
// held the window more than this much longer than the empty start's: a slow moment of the machine
// only lengthens a stall, so a first round well within the goal stands, and the matrix of more
// than a hundred cells runs in a practical time.
constexpr double kRecheckMs = kGoalStallMs / 2;

// The largest median, over the rounds so far, of a step's stall over the empty start's.
double Worst(const std::vector<std::vector<double>>& over) {
    double worst = 0;
    for (const std::vector<double>& step : over)
        if (!step.empty())
            worst = std::max(worst, FxMedian(step));
    return worst;
}

// An action of the matrix on the content at a point (a world point of the view the actions take
// place in): its name and its events, the first time and the second.
struct Action {
    const char* name;
    QStringList (*events)(const QString& point, bool second);
};
const Action kActions[] = {
    {"zoom extents",
     [](const QString&, bool) {
         return QStringList{"type ZOOM", "key Return", "type E", "key Return"};
     }},
    {"hover at LINE",
     [](const QString& point, bool) {
         return QStringList{"type LINE", "key Return", "move " + point, "wait paint picture whole",
                            "key Escape"};
     }},
    // A click that finds nothing starts a window: Escape ends it as it ends the selection.
    {"pick",
     [](const QString& point, bool) {
         return QStringList{"click " + point, "wait paint picture whole", "key Escape", "wait idle idle 1"};
     }},
    {"wheel",
     [](const QString&, bool second) {
         return QStringList{second ? "wheel -120 300,250 px" : "wheel 120 300,250 px"};
     }},
    {"pan",
     [](const QString&, bool second) {
         const QString from = second ? "360,290 px" : "300,250 px", to = second ? "300,250 px" : "360,290 px";
         return QStringList{"press " + from + " middle", "move " + to + " middle",
                            "release " + to + " middle"};
     }},
    {"regen",
     [](const QString&, bool) {
         return QStringList{"type REGEN", "key Return"};
     }},
    {"erase then Escape",
     [](const QString&, bool) {
         return QStringList{"type ERASE", "key Return",       "type ALL", "key Return", "key Return",
                            "key Escape", "wait idle idle 1", "type U",   "key Return"};
     }},
};
constexpr size_t kActionCount = sizeof kActions / sizeof kActions[0];
// The open, then each action twice.
constexpr size_t kStepCount = 1 + 2 * kActionCount;

// The events of one start: the drawing opened (and its sheet shown, for a cell seen through a
// viewport), then each action twice; the latency probe after each step tells the longest stall
// since the one before.
QString StallEvents(const QString& drawing, double x, double y, bool sheet) {
    const QString point = QStringLiteral("%1,%2").arg(x).arg(y);
    const QStringList whole = {"wait idle idle 1", "wait paint picture whole", "probe latency"};
    QStringList events = {"probe latency", "answer file " + drawing, "type OPEN", "key Return"};
    if (sheet)
        events << "wait idle idle 1"
               << "tab 1";
    events << whole;
    for (const Action& action : kActions)
        for (bool second : {false, true})
            events << action.events(point, second) << whole;
    return (events << "quit").join('\n') + '\n';
}

// The longest stall of each step of one start; empty when it did not end well.
std::vector<double> Stalls(const Files& files, const QString& events) {
    QString output;
    if (!FxBenchRunEvents(files.folder.filePath("stall-home"), {"-nologo"}, events, output))
        return {};
    std::vector<double> stalls = FxBenchLatencies(output);
    if (stalls.size() != kStepCount + 1)
        return {};
    stalls.erase(stalls.begin()); // the first ask starts the watch
    return stalls;
}

// The name of a step: the open, or an action the first or the second time.
std::string StepName(size_t step) {
    if (step == 0)
        return "open";
    return std::string(kActions[(step - 1) / 2].name) + ((step - 1) % 2 ? " (second)" : " (first)");
}

// Whether a cell of that name is measured: all, or those the names begin.
bool Wanted(const QStringList& only, const QString& name) {
    return only.isEmpty() ||
           std::any_of(only.begin(), only.end(), [&](const QString& o) { return name.startsWith(o); });
}

// The matrix and the cells beside it.
std::vector<Placed> StallCells() {
    std::vector<Placed> cells = Matrix();
    const Content* fine = nullptr;
    for (const Content& c : Contents())
        if (std::string(c.name) == "finehatch")
            fine = &c;
    cells.push_back({"finehatch50", [] { return File(FineHatches(50)); }, fine, false});
    return cells;
}

// Each cell's longest stall of each step against an empty start's, round by round; false when a
// start did not end well.
bool MeasureStalls(const Files& files, const QStringList& only, bool& met) {
    const QString emptyDrawing = files.folder.filePath("stall-empty.dxf");
    Files::Write(emptyDrawing, FxCostlyDrawingsDxf::File({"0", "LINE", "8", "0", "10", "0", "20", "0", "30",
                                                          "0", "11", "1", "21", "0", "31", "0"}));
    const QString emptyEvents = files.folder.filePath("stall-empty.txt"),
                  emptySheetEvents = files.folder.filePath("stall-empty-sheet.txt");
    FxBenchWriteFile(emptyEvents, StallEvents(emptyDrawing, 0.5, 0, false).toUtf8());
    FxBenchWriteFile(emptySheetEvents, StallEvents(emptyDrawing, 0.5, 0, true).toUtf8());
    for (const Placed& cell : StallCells()) {
        if (!Wanted(only, QString::fromStdString(cell.name)))
            continue;
        const QString drawing = files.folder.filePath(QString::fromStdString(cell.name) + ".dxf");
        const QString events = files.folder.filePath(QString::fromStdString(cell.name) + ".txt");
        Files::Write(drawing, cell.text());
        double x = 0, y = 0;
        PointerAt(cell, x, y);
        FxBenchWriteFile(events, StallEvents(drawing, x, y, cell.sheet).toUtf8());
        std::vector<std::vector<double>> over(kStepCount), shown(kStepCount);
        int rounds = 0;
        for (; rounds < kStallRounds && (rounds == 0 || Worst(over) > kRecheckMs); ++rounds) {
            const std::vector<double> s = Stalls(files, events),
                                      e = Stalls(files, cell.sheet ? emptySheetEvents : emptyEvents);
            if (s.empty() || e.empty()) {
                std::fprintf(stderr, "benchmark failed: a start of %s did not end well\n", cell.name.c_str());
                return false;
            }
            for (size_t step = 0; step < kStepCount; ++step) {
                shown[step].push_back(s[step]);
                over[step].push_back(s[step] - e[step]);
            }
        }
        QFile::remove(drawing);
        std::printf("%s: longest stall", cell.name.c_str());
        double worst = 0;
        for (size_t step = 0; step < kStepCount; ++step) {
            const double o = FxMedian(over[step]);
            std::printf("%s %s %.0f ms (+%.0f)%s", step ? "," : "", StepName(step).c_str(),
                        FxMedian(shown[step]), o, o > kGoalStallMs ? " OVER" : "");
            worst = std::max(worst, o);
        }
        std::printf("; goal at most +%.0f ms (%d %s)%s\n", kGoalStallMs, rounds,
                    rounds > 1 ? "rounds" : "round", worst > kGoalStallMs ? "  OVER" : "");
        std::fflush(stdout);
        met = met && worst <= kGoalStallMs;
    }
    return true;
}

// The events of a start whose first action, once the drawing named on the command line shows, is
// the one given; the latency probe after it tells the longest stall it caused.
QString FirstActionEvents(const QStringList& action) {
    return "wait idle idle 1\nwait paint picture whole\nprobe latency\n" + action.join('\n') +
           "\nwait idle idle 1\nwait paint picture whole\nprobe latency\nquit\n";
}

// The longest stall of the first action of one start; negative when it did not end well.
double FirstActionStall(const Files& files, const QString& drawing, const QString& events) {
    QString output;
    if (!FxBenchRunEvents(files.folder.filePath("first-home"), {"-nologo", drawing}, events, output))
        return -1;
    const std::vector<double> stalls = FxBenchLatencies(output);
    return stalls.size() == 2 ? stalls[1] : -1;
}

// The first look at a polyline of 10^6 vertices, bulged and straight, and at a 2D polyline of 10^6
// vertices: a rest of the pointer at a LINE prompt until its snap is found, and a typed ZOOM E with
// the pointer resting on it, each the first action after the open, against the same on an empty
// start; false when a start did not end well.
bool MeasureFirstActions(const Files& files, const QStringList& only, bool& met) {
    const QString empty = files.folder.filePath("first-empty.dxf");
    // A line whose end lies where the pointer rests, so that the running end point snap finds it.
    Files::Write(empty, FxCostlyDrawingsDxf::File({"0", "LINE", "8", "0", "10", "500", "20", "0", "30", "0",
                                                   "11", "1000", "21", "0", "31", "0"}));
    const struct {
        const char* name;
        std::function<std::string()> text;
    } drawings[] = {{"bulges", [] { return File(BulgedPolyline(1000000)); }},
                    {"straight", [] { return File(StraightPolyline(1000000)); }},
                    {"poly2d", [] { return File(Polyline2d(1000000)); }},
                    {"underlines", [] { return File(UnderlinedText(250000)); }},
                    {"letters", [] { return File(LongText(1000000)); }}};
    const QStringList polylines = {"bulges", "straight", "poly2d"}, texts = {"underlines", "letters"};
    // A close look at a long text: a window onto its first letters, then REGEN twice.
    const QStringList close = {"type ZOOM",        "key Return",
                               "type W",           "key Return",
                               "type 0,-1",        "key Return",
                               "type 10,2",        "key Return",
                               "wait idle idle 1", "wait paint picture whole",
                               "type REGEN",       "key Return",
                               "wait idle idle 1", "wait paint picture whole",
                               "type REGEN",       "key Return"};
    const struct {
        const char* name;
        QStringList action;
        const QStringList& on; // the drawings the action is taken on
    } actions[] = {
        {"hover", {"type LINE", "key Return", "move 500,0", "wait snap snap found", "key Escape"}, polylines},
        {"zoom", {"move 500,0", "type ZOOM", "key Return", "type E", "key Return"}, polylines},
        {"close", close, texts},
    };
    for (const auto& d : drawings) {
        const QString drawing = files.folder.filePath(QStringLiteral("first-%1.dxf").arg(d.name));
        bool written = false;
        for (const auto& a : actions) {
            const QString name = QStringLiteral("first_%1_%2").arg(a.name, d.name);
            if (!a.on.contains(d.name) || !Wanted(only, name))
                continue;
            if (!written) {
                Files::Write(drawing, d.text());
                written = true;
            }
            const QString events = files.folder.filePath(name + ".txt");
            FxBenchWriteFile(events, FirstActionEvents(a.action).toUtf8());
            std::vector<double> shown, over;
            for (int round = 0; round < kStallRounds; ++round) {
                const double s = FirstActionStall(files, drawing, events),
                             e = FirstActionStall(files, empty, events);
                if (s < 0 || e < 0) {
                    std::fprintf(stderr, "benchmark failed: a start of %s did not end well\n",
                                 name.toLocal8Bit().constData());
                    return false;
                }
                shown.push_back(s);
                over.push_back(s - e);
            }
            const double worst = FxMedian(over);
            std::printf("%s: longest stall of the first action %.0f ms (+%.0f); goal at most +%.0f ms%s\n",
                        name.toLocal8Bit().constData(), FxMedian(shown), worst, kGoalStallMs,
                        worst > kGoalStallMs ? "  OVER" : "");
            std::fflush(stdout);
            met = met && worst <= kGoalStallMs;
        }
        QFile::remove(drawing);
    }
    return true;
}

// The figures of each "probe paint" line of a start's output, in order: the processor time of the
// longest part of a paint of the active view so far.
std::vector<double> LongestPaintParts(const QString& output) {
    static const QRegularExpression line(QStringLiteral("probe paint: paint last [0-9.]+ longest ([0-9.]+)"));
    std::vector<double> parts;
    for (auto it = line.globalMatch(output); it.hasNext();)
        parts.push_back(it.next().captured(1).toDouble());
    return parts;
}

// The events of a start with the drawing named on the command line: its first picture whole, then
// the view up close about the point (on the sheet, after a click on its tab).
QString StartEvents(double x, double y, bool sheet) {
    QStringList events = {"wait idle idle 1", "wait paint picture whole", "probe paint", "probe latency"};
    if (sheet)
        events << "tab 1"
               << "wait idle idle 1"
               << "wait paint picture whole";
    const auto corner = [](double a, double b) { return QStringLiteral("%1,%2").arg(a).arg(b); };
    events << "type ZOOM"
           << "key Return"
           << "type " + corner(x - 1, y - 1) << "key Return"
           << "type " + corner(x + 1, y + 1) << "key Return"
           << "wait idle idle 1"
           << "wait paint picture whole"
           << "probe latency"
           << "probe paint"
           << "quit";
    return events.join('\n') + '\n';
}

// The figure of one start: the longest of the first picture's longest paint part, the stall up to
// the picture up close, and the longest paint part by then; negative when it did not end well.
double StartFigure(const Files& files, const QString& drawing, const QString& events) {
    QString output;
    if (!FxBenchRunEvents(files.folder.filePath("start-home"), {"-nologo", drawing}, events, output))
        return -1;
    const std::vector<double> stalls = FxBenchLatencies(output), parts = LongestPaintParts(output);
    if (stalls.size() != 2 || parts.size() != 2)
        return -1;
    return std::max({parts[0], stalls[1], parts[1]});
}

// Each content alone, in a block inserted 1,000 times and through a viewport, named on the command
// line, against an empty start; false when a start did not end well.
bool MeasureStarts(const Files& files, const QStringList& only, bool& met) {
    const QString empty = files.folder.filePath("start-empty.dxf");
    Files::Write(empty, FxCostlyDrawingsDxf::File({"0", "LINE", "8", "0", "10", "0", "20", "0", "30", "0",
                                                   "11", "1", "21", "0", "31", "0"}));
    const QString emptyEvents = files.folder.filePath("start-empty.txt"),
                  emptySheetEvents = files.folder.filePath("start-empty-sheet.txt");
    FxBenchWriteFile(emptyEvents, StartEvents(0.5, 0, false).toUtf8());
    FxBenchWriteFile(emptySheetEvents, StartEvents(150, 100, true).toUtf8());
    for (const Placed& cell : Matrix()) {
        const QString name = "start_" + QString::fromStdString(cell.name);
        const bool placed = cell.alone || name.endsWith("_block1000");
        if (!placed || !Wanted(only, QString::fromStdString(cell.name)))
            continue;
        const QString drawing = files.folder.filePath(name + ".dxf"),
                      events = files.folder.filePath(name + ".txt");
        Files::Write(drawing, cell.text());
        double x = 0, y = 0;
        PointerAt(cell, x, y);
        FxBenchWriteFile(events, StartEvents(x, y, cell.sheet).toUtf8());
        std::vector<double> shown, over;
        for (int round = 0; round < kStallRounds && (round == 0 || FxMedian(over) > kRecheckMs); ++round) {
            const double s = StartFigure(files, drawing, events),
                         e = StartFigure(files, empty, cell.sheet ? emptySheetEvents : emptyEvents);
            if (s < 0 || e < 0) {
                std::fprintf(stderr, "benchmark failed: a start of %s did not end well\n", qPrintable(name));
                return false;
            }
            shown.push_back(s);
            over.push_back(s - e);
        }
        QFile::remove(drawing);
        const double worst = FxMedian(over);
        std::printf(
            "%s: longest paint part or stall, first picture and up close %.0f ms (+%.0f); goal at most "
            "+%.0f ms (%zu %s)%s\n",
            qPrintable(name), FxMedian(shown), worst, kGoalStallMs, over.size(),
            over.size() > 1 ? "rounds" : "round", worst > kGoalStallMs ? "  OVER" : "");
        std::fflush(stdout);
        met = met && worst <= kGoalStallMs;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Files& files = FxBenchFiles<Files>();
    struct Pair {
        const char* name;
        QString small, large;
    };
    const Pair pairs[] = {
        {"ten splines of 20,000 against ten of 2,000", files.splines2000, files.splines20000},
        {"a hatch of 100,000 vertices against one of 10,000", files.hatch10000, files.hatch100000},
    };
    bool met = true;
    // "stalls" measures the matrix alone.
    const bool stallsOnly = argc > 1 && std::string(argv[1]) == "stalls";
    const bool startsOnly = argc > 1 && std::string(argv[1]) == "start";
    for (const Pair& pair : pairs) {
        if (stallsOnly || startsOnly)
            break;
        std::vector<double> quit, small, large, ratios;
        for (int run = 0; run < kRuns; ++run) {
            const double q = ProcessorSeconds(files, files.quit);
            const double s = ProcessorSeconds(files, pair.small + ".scr");
            const double l = ProcessorSeconds(files, pair.large + ".scr");
            if (q < 0 || s < 0 || l < 0) {
                std::fprintf(stderr, "benchmark failed: a start did not end well (%s)\n", pair.name);
                return 1;
            }
            quit.push_back(q);
            small.push_back(s);
            large.push_back(l);
            ratios.push_back((l - q) / std::max(1e-3, s - q));
        }
        const double smallCost = FxMedian(small) - FxMedian(quit),
                     largeCost = FxMedian(large) - FxMedian(quit);
        const double ratio = largeCost / std::max(1e-3, smallCost);
        std::printf("%s: %.0f ms against %.0f ms of processor time over a start that quits (%.0f ms)\n",
                    pair.name, largeCost * 1e3, smallCost * 1e3, FxMedian(quit) * 1e3);
        std::printf("%s: %.2f, spread %.2f (goal at most %.2f)%s\n", pair.name, ratio, Spread(ratios), kGoal,
                    ratio > kGoal ? "  OVER" : "");
        met = met && ratio <= kGoal;
    }
    const QStringList only = stallsOnly || startsOnly ? app.arguments().mid(2) : QStringList();
    if (!startsOnly && (!MeasureStalls(files, only, met) || !MeasureFirstActions(files, only, met)))
        return 1;
    if (!stallsOnly && !MeasureStarts(files, only, met))
        return 1;
    if (!met)
        std::fprintf(stderr, "goal missed\n");
    return met ? 0 : 1;
}
