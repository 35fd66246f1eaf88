// Undo and save of a large drawing as a person meets them: TARVEKQT started (offscreen, in a
// private home) with a start-up script on a DXF file of 100,000 lines. Each round starts, one
// after the other: the program alone, quitting at once; the program on the drawing, quitting at
// once; the same with QSAVE; and the same with ERASE ALL and U, each timed by the program's clock
// inside the script (see FxBenchClockMark). A start is timed from its start to its exit, and what
// QSAVE costs is the time of its start less that of the start without it, in the same round. The
// U and the ERASE ALL it takes back, some tens and a hundred or two milliseconds, are timed inside
// the run: as differences of whole starts, which move by tens of milliseconds, their ratio's
// middle half spread across its goal. A script that changed the drawing answers No when QUIT asks
// whether to save it, so that no start saves what it does not name.
//
// Goals, each against a floor measured in the same round, the median of the rounds' own ratios
// (printed with their spread):
//   U after ERASE ALL at most 0.5 times the ERASE ALL it takes back;
//   QSAVE at most 1.5 times opening the same drawing (the start on it less the start alone).
// The QSAVE ratio in the program's processor time is printed for information.
#include "FxBenchDrawing.h"
#include "FxBenchProgram.h"
#include "FxBenchTimings.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 100000;
constexpr int kRounds = 11;
constexpr double kUndoGoal = 0.5;
constexpr double kSaveGoal = 1.5;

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
        FxBenchWriteFile(eraseUndo, FxBenchClockMark("before") + "_ERASE\nALL\n\n" +
                                        FxBenchClockMark("erased") + "_U\n" +
                                        FxBenchClockReport({{"before", "erased"}, {"erased", kFxBenchNow}}));
        FxBenchWriteFile(save, "_QSAVE\n_QUIT\n");
    }
    const QString original = File("original.dxf");
    const QString drawing = File("lines.dxf"); // a fresh copy for every start
    const QString quit = File("quit.scr");
    const QString eraseUndo = File("eraseundo.scr");
    const QString save = File("save.scr");
};

// The starts of a round, in the order they run.
enum Start { kAlone, kOpen, kSave, kEraseUndo, kStarts };
const char* const kStartNames[kStarts] = {"start alone", "open and quit", "QSAVE", "ERASE ALL and U"};

// Each start's milliseconds to its exit and the program's processor milliseconds, round by round;
// for the start with ERASE ALL and U, the milliseconds of each by the program's clock.
struct Times {
    std::vector<double> wall[kStarts], processor[kStarts];
    std::vector<double> erase, undo;
};

// One start of the program: on a fresh copy of the drawing with the script, or alone with the
// script that quits; timed to its exit, or by its own clock for ERASE ALL and U. False when it did
// not end well.
bool TimeStart(Files& files, Start start, Times& times) {
    QStringList args{"-nologo"};
    if (start != kAlone) {
        QFile::remove(files.drawing);
        QFile::copy(files.original, files.drawing);
        args << files.drawing;
    }
    if (start == kEraseUndo) {
        const std::vector<double> shown = FxBenchRunTimedScript(files.home, args, files.eraseUndo);
        if (shown.size() != 2)
            return false;
        times.erase.push_back(shown[0]);
        times.undo.push_back(shown[1]);
        return true;
    }
    args << "/b" << (start == kSave ? files.save : files.quit);
    const double before = FxBenchChildProcessorSeconds();
    const double ms = FxBenchTimeToExit(args, files.home);
    if (ms < 0)
        return false;
    times.wall[start].push_back(ms);
    times.processor[start].push_back((FxBenchChildProcessorSeconds() - before) * 1e3);
    return true;
}

// The per-round ratio of (a - b) over (c - d).
FxRatio CostRatio(const std::vector<double>* t, Start a, Start b, Start c, Start d) {
    std::vector<double> ratios;
    for (size_t i = 0; i < t[a].size(); ++i) {
        const double floor = t[c][i] - t[d][i];
        if (floor > 0)
            ratios.push_back((t[a][i] - t[b][i]) / floor);
    }
    return FxRatioOfRounds(ratios);
}

void PrintCosts(const char* what, const std::vector<double>* t) {
    const auto cost = [&](Start a, Start b) { return FxMedian(t[a]) - FxMedian(t[b]); };
    std::printf("%d lines, medians of %d rounds (%s): start alone %.0f ms, opening %.0f ms, QSAVE %.0f ms\n",
                kLines, kRounds, what, FxMedian(t[kAlone]), cost(kOpen, kAlone), cost(kSave, kOpen));
}

// The rounds' own ratios of U over the ERASE ALL it took back.
FxRatio UndoRatio(const Times& times) {
    std::vector<double> ratios;
    for (size_t i = 0; i < times.erase.size(); ++i)
        ratios.push_back(times.undo[i] / std::max(1.0, times.erase[i]));
    return FxRatioOfRounds(ratios);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--write-drawing") { // the drawing, to profile the program on
        WriteDrawing(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    Files files;
    Times times;
    // One start of each first, unmeasured, so that no start meets files not yet in the page cache.
    Times warmUp;
    for (int s = 0; s < kStarts; ++s)
        if (!TimeStart(files, Start(s), warmUp)) {
            std::fprintf(stderr, "benchmark failed: the start \"%s\" did not end normally\n", kStartNames[s]);
            return 1;
        }
    for (int round = 0; round < kRounds; ++round)
        for (int s = 0; s < kStarts; ++s)
            if (!TimeStart(files, Start(s), times)) {
                std::fprintf(stderr, "benchmark failed: the start \"%s\" did not end normally\n",
                             kStartNames[s]);
                return 1;
            }
    PrintCosts("time to exit", times.wall);
    PrintCosts("processor time, for information", times.processor);
    std::printf("by the program's clock, medians of %d rounds: ERASE ALL %.0f ms, U %.0f ms\n", kRounds,
                FxMedian(times.erase), FxMedian(times.undo));
    bool met = FxPrintRatio("U after ERASE ALL / the ERASE ALL", UndoRatio(times), kUndoGoal);
    met = FxPrintRatio("QSAVE / opening the drawing", CostRatio(times.wall, kSave, kOpen, kOpen, kAlone),
                       kSaveGoal) &&
          met;
    FxPrintRatio("  the same in processor time: QSAVE / opening",
                 CostRatio(times.processor, kSave, kOpen, kOpen, kAlone));
    if (!met)
        std::fprintf(stderr, "goal missed: undo or save\n");
    return met ? 0 : 1;
}
