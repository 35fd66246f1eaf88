// Undo and save of a large drawing as a person meets them: TARVEKQT started (offscreen, in a
// private home) on a DXF file of 100,000 lines with a start-up script. U after ERASE ALL costs the
// start whose script erases all and takes it back less the start that only erases all; QSAVE the
// start that saves less the start that only quits. A script that changed the drawing answers No
// when QUIT asks whether to save it, so that no start saves what it does not name. Goals (seconds
// of one run): U at most 0.19, QSAVE at most 0.6. The starts are interleaved and the median of
// seven of each counts: the fastest start of a loaded machine is luck of the scheduler, and the
// difference of two such starts says little.
#include "FxBenchDrawing.h"
#include "FxBenchProgram.h"
#include "FxBenchTimings.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int kLines = 100000;
constexpr double kUndoGoal = 0.19; // seconds
constexpr double kSaveGoal = 0.6;

void WriteDrawing(const QString& name) {
    FxBenchWriteLinesDxf(OdString(name.toStdU16String().c_str()), kLines,
                         [](int i, OdGePoint3d& start, OdGePoint3d& end) {
                             start.set(i % 300, i / 300, 0);
                             end.set(i % 300 + 0.75, i / 300 + 0.5, 0);
                         });
}

struct Files : FxBenchFolder {
    Files() {
        WriteDrawing(original);
        FxBenchWriteFile(quit, "_QUIT\n_N\n");
        FxBenchWriteFile(erase, "_ERASE\nALL\n\n_QUIT\n_N\n");
        FxBenchWriteFile(eraseUndo, "_ERASE\nALL\n\n_U\n_QUIT\n_N\n");
        FxBenchWriteFile(save, "_QSAVE\n_QUIT\n");
    }
    const QString original = File("original.dxf");
    const QString drawing = File("lines.dxf"); // a fresh copy for every start
    const QString quit = File("quit.scr");
    const QString erase = File("erase.scr");
    const QString eraseUndo = File("eraseundo.scr");
    const QString save = File("save.scr");
};

Files& files() {
    return FxBenchFiles<Files>();
}

// One start of the program on a fresh copy of the drawing per iteration, timed to its exit.
void Start(benchmark::State& state, const QString& script) {
    FxBenchTimeStarts(state, {"-nologo", files().drawing, "/b", script}, files().home, [] {
        QFile::remove(files().drawing);
        QFile::copy(files().original, files().drawing);
    });
}

void BM_OpenAndQuit(benchmark::State& state) {
    Start(state, files().quit);
}
void BM_EraseAll(benchmark::State& state) {
    Start(state, files().erase);
}
void BM_EraseAllAndUndo(benchmark::State& state) {
    Start(state, files().eraseUndo);
}
void BM_QSave(benchmark::State& state) {
    Start(state, files().save);
}

constexpr int kRuns = 7;
BENCHMARK(BM_OpenAndQuit)->UseManualTime()->Iterations(1)->Repetitions(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EraseAll)->UseManualTime()->Iterations(1)->Repetitions(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EraseAllAndUndo)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QSave)->UseManualTime()->Iterations(1)->Repetitions(kRuns)->Unit(benchmark::kMillisecond);

void PrintSummary(const FxTimingReporter& reporter) {
    const std::string suffix = "/iterations:1/manual_time";
    FxTimingReporter::Times quit, erase, undo, save;
    if (!reporter.FindMedian("BM_OpenAndQuit" + suffix, quit) ||
        !reporter.FindMedian("BM_EraseAll" + suffix, erase) ||
        !reporter.FindMedian("BM_EraseAllAndUndo" + suffix, undo) || !reporter.FindMedian("BM_QSave" + suffix, save)) {
        std::printf("undo and save in the program: not measured\n");
        return;
    }
    std::printf("%d lines: opening %.2f s, ERASE ALL %.2f s\n", kLines, quit.real,
                std::max(0.0, erase.real - quit.real));
    reporter.PrintGoal("U after ERASE ALL", std::max(0.0, undo.real - erase.real), kUndoGoal, " s");
    reporter.PrintGoal("QSAVE", std::max(0.0, save.real - quit.real), kSaveGoal, " s");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--write-drawing") { // the drawing, to profile the program on
        WriteDrawing(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    return FxRunBenchmarks(argc, argv, PrintSummary, true);
}
