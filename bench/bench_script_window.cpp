// Typed command text through the command window, as a person meets it: TARVEKQT started (offscreen,
// in a private home) with a start-up script of LINE commands ("_LINE x1,y1 x2,y2" and an empty
// line each), the script's cost being the time to the program's exit less that of a start whose
// script only quits. Goals, ratios of one run: 10^4 commands cost at most 1.2 times ten times 10^3
// commands (the cost per line does not grow with the history), and at most 10 times opening a DXF
// file with the same 10^4 lines (measured the same way, the drawing named on the command line).
// The starts are interleaved and the median of each counts (seven of each; a start's fastest runs
// are mostly luck of the scheduler on a busy machine, and the figures are differences of starts).
// The program runs in its private home, so whatever a script leaves behind goes there.
#include "FxBenchDrawing.h"
#include "FxBenchProgram.h"
#include "FxBenchTimings.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kFew = 1000;
constexpr int kMany = 10000;

// Line i of the scripts and of the drawing.
void LineEnds(int i, OdGePoint3d& start, OdGePoint3d& end) {
    start.set(i % 100, i / 100, 0);
    end.set(i % 100 + 1, i / 100 + 1, 0);
}

const QByteArray kQuit = "_QUIT\n_N\n";

QByteArray LineScript(int lines) {
    QByteArray text;
    for (int i = 0; i < lines; ++i) {
        OdGePoint3d start, end;
        LineEnds(i, start, end);
        text +=
            QStringLiteral("_LINE %1,%2 %3,%4\n\n").arg(start.x).arg(start.y).arg(end.x).arg(end.y).toUtf8();
    }
    return text + kQuit;
}

void WriteDrawing(const QString& name) {
    FxBenchWriteLinesDxf(OdString(name.toStdU16String().c_str()), kMany, LineEnds);
}

struct Files : FxBenchFolder {
    Files() {
        FxBenchWriteFile(quit, kQuit);
        FxBenchWriteFile(few, LineScript(kFew));
        FxBenchWriteFile(many, LineScript(kMany));
        WriteDrawing(drawing);
    }
    const QString quit = File("quit.scr");
    const QString few = File("few.scr");
    const QString many = File("many.scr");
    const QString drawing = File("lines.dxf");
};

Files& files() {
    return FxBenchFiles<Files>();
}

// Seconds of processor time (user and system) of the ended children of this process.
double ChildProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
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

// One start of the program per iteration, timed to its exit.
void Start(benchmark::State& state, const QStringList& args, const char* name) {
    for (auto _ : state) {
        const double before = ChildProcessorSeconds();
        const double ms = FxBenchTimeToExit(args, files().home);
        if (ms < 0) {
            state.SkipWithError("the program did not end normally");
            return;
        }
        state.SetIterationTime(ms / 1e3);
        ProcessorTimes()[name].push_back(ChildProcessorSeconds() - before);
    }
}

void BM_StartAndQuit(benchmark::State& state) {
    Start(state, {"-nologo", "/b", files().quit}, "BM_StartAndQuit");
}
void BM_FewLineCommands(benchmark::State& state) {
    Start(state, {"-nologo", "/b", files().few}, "BM_FewLineCommands");
}
void BM_ManyLineCommands(benchmark::State& state) {
    Start(state, {"-nologo", "/b", files().many}, "BM_ManyLineCommands");
}
void BM_OpenDrawingOfLines(benchmark::State& state) {
    Start(state, {"-nologo", files().drawing, "/b", files().quit}, "BM_OpenDrawingOfLines");
}

constexpr int kRuns = 7;
BENCHMARK(BM_StartAndQuit)->UseManualTime()->Iterations(1)->Repetitions(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FewLineCommands)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyLineCommands)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDrawingOfLines)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kRuns)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bool met = true;
    const int status = FxRunBenchmarks(
        argc, argv,
        [&met](const FxTimingReporter& reporter) {
            const char* suffix = "/iterations:1/manual_time";
            FxTimingReporter::Times quit, few, many, open;
            if (!reporter.FindMedian(std::string("BM_StartAndQuit") + suffix, quit) ||
                !reporter.FindMedian(std::string("BM_FewLineCommands") + suffix, few) ||
                !reporter.FindMedian(std::string("BM_ManyLineCommands") + suffix, many) ||
                !reporter.FindMedian(std::string("BM_OpenDrawingOfLines") + suffix, open)) {
                std::printf("script through the command window: not measured\n");
                met = false;
                return;
            }
            // What the script or the drawing adds to a start that only quits.
            const double fewCost = std::max(1e-3, few.real - quit.real);
            const double manyCost = std::max(1e-3, many.real - quit.real);
            const double openCost = std::max(1e-3, open.real - quit.real);
            std::printf("medians of %d starts each: quit %.0f ms, %d LINE %.0f ms, %d LINE %.0f ms, "
                        "open and quit %.0f ms\n",
                        kRuns, quit.real * 1e3, kFew, few.real * 1e3, kMany, many.real * 1e3,
                        open.real * 1e3);
            std::printf("per LINE command: %.2f ms of %d, %.2f ms of %d; opening the drawing %.0f ms\n",
                        fewCost * 1e3 / kFew, kFew, manyCost * 1e3 / kMany, kMany, openCost * 1e3);
            const double linear = manyCost / (10 * fewCost);
            const double toOpen = manyCost / openCost;
            std::printf("%d commands against ten times %d: %.2f (goal at most 1.20)%s\n", kMany, kFew, linear,
                        linear > 1.2 ? "  OVER" : "");
            std::printf("%d commands against opening a DXF of the same lines: %.2f (goal at most 10.00)%s\n",
                        kMany, toOpen, toOpen > 10 ? "  OVER" : "");
            met = linear <= 1.2 && toOpen <= 10;
            // The same figures from the program's processor time, for a machine too busy for the
            // time to exit to show a drawing's opening apart from the noise.
            const double quitCpu = MedianProcessorTime("BM_StartAndQuit");
            const double fewCpu = std::max(1e-3, MedianProcessorTime("BM_FewLineCommands") - quitCpu);
            const double manyCpu = std::max(1e-3, MedianProcessorTime("BM_ManyLineCommands") - quitCpu);
            const double openCpu = std::max(1e-3, MedianProcessorTime("BM_OpenDrawingOfLines") - quitCpu);
            std::printf("by processor time (medians): quit %.0f ms; %d commands against ten times %d: %.2f; "
                        "%d commands %.0f ms against opening the drawing %.0f ms: %.2f\n",
                        quitCpu * 1e3, kMany, kFew, manyCpu / (10 * fewCpu), kMany, manyCpu * 1e3,
                        openCpu * 1e3, manyCpu / openCpu);
        },
        true);
    return status != 0 || !met ? 1 : 0;
}
