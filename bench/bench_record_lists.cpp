// The layer list of a drawing of a million layers, opened as a person opens it: a click on the
// Standard toolbar's layer box once the drawing shows. The "latency" probe gives the longest time
// the event loop did not come back from the click until the program is idle again: the window held
// that long. Goal: the click holds the window at most 1 s longer than the same click on a drawing
// of two layers (medians of interleaved rounds).
#include "FxBenchProgram.h"
#include "FxBenchTimings.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 3;
constexpr double kGoalStallMs = 1000.0;

struct Files : FxBenchFolder {
    Files() {
        FxBenchWriteFile(few, Drawing(1));
        FxBenchWriteFile(many, Drawing(1000000));
        FxBenchWriteFile(events, "wait idle idle 1\nwait paint picture whole\nprobe latency\n"
                                 "toolbar Standard Layer\nwait idle idle 1\nprobe latency\n"
                                 "key Escape\nwait idle idle 1\nquit\n");
    }
    // Layer "0" and the given number of others, and one line.
    static QByteArray Drawing(int others) {
        QByteArray text = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n";
        for (int i = 0; i < others; ++i)
            text += "0\nLAYER\n2\nL" + QByteArray::number(i) + "\n70\n0\n62\n7\n6\nCONTINUOUS\n";
        return text + "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n"
                      "21\n50\n0\nENDSEC\n0\nEOF\n";
    }
    const QString few = File("few.dxf");
    const QString many = File("many.dxf");
    const QString events = File("events.txt");
};

// The longest stall of the click that opens the list; negative when the start did not end well.
double ClickStall(const Files& files, const QString& drawing) {
    QString output;
    if (!FxBenchRunEvents(files.File("run-home"), {"-nologo", drawing}, files.events, output))
        return -1;
    const std::vector<double> stalls = FxBenchLatencies(output);
    return stalls.size() == 2 ? stalls[1] : -1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Files& files = FxBenchFiles<Files>();
    std::vector<double> many, over;
    for (int round = 0; round < kRounds; ++round) {
        const double m = ClickStall(files, files.many), f = ClickStall(files, files.few);
        if (m < 0 || f < 0) {
            std::fprintf(stderr, "benchmark failed: a start did not end well\n");
            return 1;
        }
        many.push_back(m);
        over.push_back(m - f);
    }
    std::printf("opening the layer list of 10^6 layers: longest stall %.0f ms (+%.0f over two layers); "
                "goal at most +%.0f ms%s\n",
                FxMedian(many), FxMedian(over), kGoalStallMs, FxMedian(over) > kGoalStallMs ? "  OVER" : "");
    return FxMedian(over) > kGoalStallMs ? 2 : 0;
}
