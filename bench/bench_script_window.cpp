// Typed command text through the command window, as a person meets it: TARVEKQT started (offscreen,
// in a private home) with a start-up script of LINE commands ("_LINE x1,y1 x2,y2" and an empty
// line each), the script's cost being the time to the program's exit less that of a start whose
// script does the same but the LINE commands. Each script runs in the start-up drawing and, as a
// person mostly runs one, in a drawing the script opens first (_OPEN of a DXF file of 10^5 lines).
// Goals, ratios of one run (printed with the spread of the rounds' own ratios), in either drawing: 10^5
// commands cost at most 1.2 times ten times 10^4 commands (the cost per line does not grow with the history
// or the drawing), and at most 10 times opening a DXF file with the same 10^5 lines (the drawing named on the
// command line). A batch that opens three such drawings in turn and runs 10^4 commands in each costs at
// most 1.2 times three times one drawing opened and given 10^4 commands. Every figure is a difference of
// two starts of a few hundred milliseconds, so each is made large enough (0.2 s and more: 10^4 commands,
// a drawing of 10^5 lines) to stand out of what a start moves by. 25 rounds start each kind once, one
// after the other, each script next to its base, and a goal judges the median of the rounds' own
// ratios, each round's start less its base's median (fifteen rounds in random order, and the ratio
// of the kinds' medians, left the smaller figures moving across their goals from run to run: this
// virtual machine has slow moments lasting seconds, which the starts of one round mostly meet
// together). A difference that
// does not stand clear of what its starts move by (their spread) is taken in the program's
// processor time instead, for both sides of its ratio, and the line says so. The program runs in
// its private home, so whatever a script leaves behind goes there.
#include "FxBenchDrawing.h"
#include "FxBenchProgram.h"
#include "FxBenchTimings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kFew = 10000;
constexpr int kMany = 100000;

// Line i of the scripts and of the drawing.
void LineEnds(int i, OdGePoint3d& start, OdGePoint3d& end) {
    start.set(i % 1000, i / 1000, 0);
    end.set(i % 1000 + 1, i / 1000 + 1, 0);
}

// Answers No to every drawing's question whether to save it.
const QByteArray kQuit = "_QUIT\n_N\n_N\n_N\n";

QByteArray Lines(int lines) {
    QByteArray text;
    for (int i = 0; i < lines; ++i) {
        OdGePoint3d start, end;
        LineEnds(i, start, end);
        text +=
            QStringLiteral("_LINE %1,%2 %3,%4\n\n").arg(start.x).arg(start.y).arg(end.x).arg(end.y).toUtf8();
    }
    return text;
}

QByteArray Open(const QString& drawing) {
    return QStringLiteral("_OPEN \"%1\"\n").arg(drawing).toUtf8();
}

void WriteDrawing(const QString& name) {
    FxBenchWriteLinesDxf(OdString(name.toStdU16String().c_str()), kMany, LineEnds);
}

struct Files : FxBenchFolder {
    Files() {
        WriteDrawing(drawing);
        FxBenchWriteFile(quit, kQuit);
        FxBenchWriteFile(few, Lines(kFew) + kQuit);
        FxBenchWriteFile(many, Lines(kMany) + kQuit);
        FxBenchWriteFile(openQuit, Open(drawing) + kQuit);
        FxBenchWriteFile(openFew, Open(drawing) + Lines(kFew) + kQuit);
        FxBenchWriteFile(openMany, Open(drawing) + Lines(kMany) + kQuit);
        QByteArray batchText;
        for (const QString& name : batchDrawings) {
            QFile::copy(drawing, name);
            batchText += Open(name) + Lines(kFew);
        }
        FxBenchWriteFile(batch, batchText + kQuit);
    }
    const QString drawing = File("lines.dxf");
    const QString quit = File("quit.scr");
    const QString few = File("few.scr");
    const QString many = File("many.scr");
    const QString openQuit = File("open-quit.scr");
    const QString openFew = File("open-few.scr");
    const QString openMany = File("open-many.scr");
    const QStringList batchDrawings{File("first.dxf"), File("second.dxf"), File("third.dxf")};
    const QString batch = File("batch.scr");
};

Files& files() {
    return FxBenchFiles<Files>();
}

// The processor time of each start, by benchmark: what the program did, which a busy machine
// changes far less than the time to its exit.
std::map<std::string, std::vector<double>>& ProcessorTimes() {
    static std::map<std::string, std::vector<double>> times;
    return times;
}

double MedianProcessorTime(const char* benchmark) {
    return FxMedian(ProcessorTimes()[benchmark]);
}

// The time to exit of each start, by benchmark.
std::map<std::string, std::vector<double>>& WallTimes() {
    static std::map<std::string, std::vector<double>> times;
    return times;
}

// What the starts of a benchmark move by from run to run: the median of their distances from
// their median, in seconds.
double Spread(const char* benchmark) {
    const std::vector<double>& times = WallTimes()[benchmark];
    const double median = FxMedian(times);
    std::vector<double> distances;
    for (double t : times)
        distances.push_back(std::abs(t - median));
    return FxMedian(distances);
}

// One start of the program, timed to its exit; false when it did not end normally.
bool Start(const QStringList& args, const char* name) {
    const double before = FxBenchChildProcessorSeconds();
    const double ms = FxBenchTimeToExit(args, files().home);
    if (ms < 0)
        return false;
    ProcessorTimes()[name].push_back(FxBenchChildProcessorSeconds() - before);
    WallTimes()[name].push_back(ms / 1e3);
    return true;
}

// The starts of a round, each script next to its base (the start that runs the same script but
// the LINE commands), so that a start and the one it is set against meet the same moment.
struct Kind {
    const char* name;
    QStringList args;
};
std::vector<Kind> Kinds() {
    const Files& f = files();
    return {{"BM_StartAndQuit", {"-nologo", "/b", f.quit}},
            {"BM_FewLineCommands", {"-nologo", "/b", f.few}},
            {"BM_ManyLineCommands", {"-nologo", "/b", f.many}},
            {"BM_OpenDrawingOfLines", {"-nologo", f.drawing, "/b", f.quit}},
            {"BM_ScriptOpensAndQuits", {"-nologo", "/b", f.openQuit}},
            {"BM_FewLineCommandsInOpened", {"-nologo", "/b", f.openFew}},
            {"BM_ManyLineCommandsInOpened", {"-nologo", "/b", f.openMany}},
            {"BM_BatchOverThreeDrawings", {"-nologo", "/b", f.batch}}};
}

// One round per iteration: one start of each kind, in turn, forwards in one round and backwards in
// the next, so that no kind always meets the end of a round.
void BM_Round(benchmark::State& state) {
    const std::vector<Kind> kinds = Kinds();
    size_t round = 0;
    for (auto _ : state) {
        for (size_t k = 0; k < kinds.size(); ++k) {
            const Kind& kind = kinds[round % 2 ? kinds.size() - 1 - k : k];
            if (!Start(kind.args, kind.name)) {
                state.SkipWithError("the program did not end normally");
                return;
            }
        }
        ++round;
    }
}

// 25 rounds: with fifteen, and the starts of each kind spread over the whole run in random order,
// the smaller figures moved across their goals from run to run.
constexpr int kRuns = 25;
BENCHMARK(BM_Round)->Iterations(kRuns)->Unit(benchmark::kSecond);

} // namespace

namespace {

// The median time of each start, in seconds, by kind; false when one is missing.
bool FindStarts(std::map<std::string, double>& real) {
    bool found = true;
    for (auto& [name, seconds] : real) {
        seconds = FxMedian(WallTimes()[name]);
        found = WallTimes()[name].size() == size_t(kRuns) && found;
    }
    return found;
}

// A cost in time to exit, when it stands clear of what the starts it is the difference of move by
// (their spread); otherwise the same cost in processor time, which a busy machine moves far
// less. The time to exit is the measure wherever it means something: it is what the
// person waits for.
struct Cost {
    double seconds;
    bool byProcessor;
};
Cost CostOf(const char* start, const char* base) {
    auto median = [](const char* name) { return FxMedian(WallTimes()[name]); };
    const double wall = median(start) - median(base);
    if (wall > std::max(Spread(start), Spread(base)))
        return {wall, false};
    return {std::max(1e-3, MedianProcessorTime(start) - MedianProcessorTime(base)), true};
}

// A ratio of two costs, both in time to exit unless either is below the noise, then both in
// processor time; times `scale`. The ratio is the median of the rounds' own ratios, the i-th start
// of each benchmark taken together, as every other goal is judged: this virtual machine has slow
// moments lasting seconds, and the medians of two kinds of start could fall one in a slow moment
// and the other in a quiet one (1.46 against rounds whose middle half was 1.03 to 1.14), where the
// starts of one round mostly meet the same moment.
FxRatio CostRatio(const char* start, const char* base, const char* otherStart, const char* otherBase,
                  bool& byProcessor, double scale = 1) {
    const Cost a = CostOf(start, base), b = CostOf(otherStart, otherBase);
    byProcessor = a.byProcessor || b.byProcessor;
    auto& times = byProcessor ? ProcessorTimes() : WallTimes();
    // A round's cost is its start less the base's median: the base is the same program each time,
    // and its median moves far less than one of its starts.
    auto cost = [&](const char* name, const char* from, size_t i) {
        return std::max(1e-3, times[name][i] - FxMedian(times[from]));
    };
    std::vector<double> rounds;
    for (size_t i = 0; i < times[start].size() && i < times[otherStart].size(); ++i)
        rounds.push_back(scale * cost(start, base, i) / cost(otherStart, otherBase, i));
    return FxRatioOfRounds(rounds);
}

// The linear and the opening goal of one drawing's scripts, from what each start adds to the
// start that runs the same script without the LINE commands; false when one is missed.
bool PrintDrawingGoals(const char* drawing, const char* base, const char* few, const char* many) {
    const Cost fewCost = CostOf(few, base), manyCost = CostOf(many, base);
    std::printf("%s: per LINE command %.3f ms of %d%s, %.3f ms of %d%s\n", drawing,
                fewCost.seconds * 1e3 / kFew, kFew, fewCost.byProcessor ? " (processor time)" : "",
                manyCost.seconds * 1e3 / kMany, kMany, manyCost.byProcessor ? " (processor time)" : "");
    bool linearByProcessor = false, openByProcessor = false;
    const FxRatio linear = CostRatio(many, base, few, base, linearByProcessor, 0.1);
    const FxRatio toOpen = CostRatio(many, base, "BM_OpenDrawingOfLines", "BM_StartAndQuit", openByProcessor);
    const std::string linearWhat = std::string(drawing) + ": " + std::to_string(kMany) +
                                   " commands / ten times " + std::to_string(kFew) +
                                   (linearByProcessor ? ", by processor time" : "");
    const std::string openWhat = std::string(drawing) + ": " + std::to_string(kMany) +
                                 " commands / opening a DXF of the same lines" +
                                 (openByProcessor ? ", by processor time" : "");
    const bool linearMet = FxPrintRatio(linearWhat.c_str(), linear, 1.2);
    return FxPrintRatio(openWhat.c_str(), toOpen, 10) && linearMet;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bool met = true;
    const int status = FxRunBenchmarks(argc, argv, [&met](const FxTimingReporter&) {
        std::map<std::string, double> real{{"BM_StartAndQuit", 0},
                                           {"BM_FewLineCommands", 0},
                                           {"BM_ManyLineCommands", 0},
                                           {"BM_OpenDrawingOfLines", 0},
                                           {"BM_ScriptOpensAndQuits", 0},
                                           {"BM_FewLineCommandsInOpened", 0},
                                           {"BM_ManyLineCommandsInOpened", 0},
                                           {"BM_BatchOverThreeDrawings", 0}};
        if (!FindStarts(real)) {
            std::printf("script through the command window: not measured\n");
            met = false;
            return;
        }
        const double quit = real["BM_StartAndQuit"];
        const double openQuit = real["BM_ScriptOpensAndQuits"];
        std::printf("medians of %d starts each (ms): quit %.0f, %d LINE %.0f, %d LINE %.0f, open and quit "
                    "%.0f; script opens and quits %.0f, then %d LINE %.0f, then %d LINE %.0f; batch over "
                    "three drawings %.0f\n",
                    kRuns, quit * 1e3, kFew, real["BM_FewLineCommands"] * 1e3, kMany,
                    real["BM_ManyLineCommands"] * 1e3, real["BM_OpenDrawingOfLines"] * 1e3, openQuit * 1e3,
                    kFew, real["BM_FewLineCommandsInOpened"] * 1e3, kMany,
                    real["BM_ManyLineCommandsInOpened"] * 1e3, real["BM_BatchOverThreeDrawings"] * 1e3);
        // What the drawing adds to a start that only quits.
        const double openCost = std::max(1e-3, real["BM_OpenDrawingOfLines"] - quit);
        std::printf("opening the drawing of %d lines: %.0f ms\n", kMany, openCost * 1e3);
        met = PrintDrawingGoals("start-up drawing", "BM_StartAndQuit", "BM_FewLineCommands",
                                "BM_ManyLineCommands");
        met = PrintDrawingGoals("opened drawing", "BM_ScriptOpensAndQuits", "BM_FewLineCommandsInOpened",
                                "BM_ManyLineCommandsInOpened") &&
              met;
        // Three drawings opened and given the commands in turn, against one.
        bool batchByProcessor = false;
        const FxRatio batch =
            CostRatio("BM_BatchOverThreeDrawings", "BM_StartAndQuit", "BM_FewLineCommandsInOpened",
                      "BM_StartAndQuit", batchByProcessor, 1.0 / 3);
        const std::string batchWhat = std::string("batch over three drawings / three times one") +
                                      (batchByProcessor ? ", by processor time" : "");
        met = FxPrintRatio(batchWhat.c_str(), batch, 1.2) && met;
        // The same figures from the program's processor time, for a machine too busy for the
        // time to exit to show a drawing's opening apart from the noise.
        const double quitCpu = MedianProcessorTime("BM_StartAndQuit");
        const double openQuitCpu = MedianProcessorTime("BM_ScriptOpensAndQuits");
        auto cost = [](double cpu, double base) { return std::max(1e-3, cpu - base); };
        const double openCpu = cost(MedianProcessorTime("BM_OpenDrawingOfLines"), quitCpu);
        const double fewCpu = cost(MedianProcessorTime("BM_FewLineCommands"), quitCpu);
        const double manyCpu = cost(MedianProcessorTime("BM_ManyLineCommands"), quitCpu);
        const double openFewCpu = cost(MedianProcessorTime("BM_FewLineCommandsInOpened"), openQuitCpu);
        const double openManyCpu = cost(MedianProcessorTime("BM_ManyLineCommandsInOpened"), openQuitCpu);
        std::printf("by processor time (medians): quit %.0f ms, opening the drawing %.0f ms; start-up "
                    "drawing %d against ten times %d: %.2f, against opening: %.2f; opened drawing: %.2f, "
                    "%.2f\n",
                    quitCpu * 1e3, openCpu * 1e3, kMany, kFew, manyCpu / (10 * fewCpu), manyCpu / openCpu,
                    openManyCpu / (10 * openFewCpu), openManyCpu / openCpu);
    });
    return status != 0 || !met ? 1 : 0;
}
