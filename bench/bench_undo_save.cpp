// Undo and save of a large drawing as a person meets them: TARVEKQT started (offscreen, in a
// private home) with a start-up script, timed from its start to its exit. Each round starts, one
// after the other: the program alone, quitting at once; the program on a DXF file of 100,000
// lines, quitting at once; the same drawing with ERASE ALL; with ERASE ALL and U; and with QSAVE.
// What a step costs is the time of its start less that of the start without it, in the same
// round. A script that changed the drawing answers No when QUIT asks whether to save it, so that
// no start saves what it does not name.
//
// Goals, each against a floor measured in the same round, the median of the rounds' own ratios
// (printed with their spread):
//   U after ERASE ALL at most 0.5 times the ERASE ALL it takes back;
//   QSAVE at most 1.5 times opening the same drawing (the start on it less the start alone).
// The same ratios in the program's processor time are printed for information.
#include "FxBenchDrawing.h"
#include "FxBenchProgram.h"
#include "FxBenchTimings.h"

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

// The starts of a round, in the order they run.
enum Start { kAlone, kOpen, kErase, kEraseUndo, kSave, kStarts };
const char* const kStartNames[kStarts] = {"start alone", "open and quit", "ERASE ALL", "ERASE ALL and U",
                                          "QSAVE"};

// Each start's milliseconds to its exit and the program's processor milliseconds, round by round.
struct Times {
    std::vector<double> wall[kStarts], processor[kStarts];
};

// One start of the program: on a fresh copy of the drawing with the script, or alone with the
// script that quits. False when it did not end well.
bool TimeStart(Files& files, Start start, Times& times) {
    QStringList args{"-nologo"};
    if (start != kAlone) {
        QFile::remove(files.drawing);
        QFile::copy(files.original, files.drawing);
        args << files.drawing;
    }
    const QString scripts[kStarts] = {files.quit, files.quit, files.erase, files.eraseUndo, files.save};
    args << "/b" << scripts[start];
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
    std::printf(
        "%d lines, medians of %d rounds (%s): start alone %.0f ms, opening %.0f ms, ERASE ALL %.0f ms, "
        "U %.0f ms, QSAVE %.0f ms\n",
        kLines, kRounds, what, FxMedian(t[kAlone]), cost(kOpen, kAlone), cost(kErase, kOpen),
        cost(kEraseUndo, kErase), cost(kSave, kOpen));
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
    bool met = FxPrintRatio("U after ERASE ALL / the ERASE ALL",
                            CostRatio(times.wall, kEraseUndo, kErase, kErase, kOpen), kUndoGoal);
    met = FxPrintRatio("QSAVE / opening the drawing", CostRatio(times.wall, kSave, kOpen, kOpen, kAlone),
                       kSaveGoal) &&
          met;
    FxPrintRatio("  the same in processor time: U / ERASE ALL",
                 CostRatio(times.processor, kEraseUndo, kErase, kErase, kOpen));
    FxPrintRatio("  the same in processor time: QSAVE / opening",
                 CostRatio(times.processor, kSave, kOpen, kOpen, kAlone));
    if (!met)
        std::fprintf(stderr, "goal missed: undo or save\n");
    return met ? 0 : 1;
}
