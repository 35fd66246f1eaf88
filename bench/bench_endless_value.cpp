// Opening a DXF file of one endless value (a gigabyte without a line end) in the program, as a
// script typed by a person does, against the floor of the same program starting and quitting: the
// read fails at the longest value a drawing may hold, and the recovery that follows stops there
// too, so the start that opens it takes at most 5 times as long as the floor and at most 200 MiB
// more memory. Alternated rounds; each goal judges the median of the rounds' own figures.
//
//   bench_endless_value   prints both peaks and times and the goals' figures; fails over a goal
#include "FxBenchPeak.h"
#include "FxBenchTimings.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr qint64 kFileBytes = qint64(1) << 30;
constexpr double kGoalExtraMiB = 200.0;
constexpr double kGoalTimeRatio = 5.0;
constexpr int kRounds = 9;

bool Write(const QString& path, const QByteArray& text, qint64 size = -1) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    // The rest of the value as a hole of the file: read as zeros, stored as nothing.
    return size < 0 || file.resize(size);
}

} // namespace

int main() {
    QTemporaryDir home;
    const QString drawing = home.filePath("endless.dxf");
    const QString open = home.filePath("open.scr");
    const QString quit = home.filePath("quit.scr");
    if (!Write(drawing, "  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n  8\n0\n 10\n0\n 20\n0\n 40\n1\n  1\n",
               kFileBytes) ||
        !Write(open, ("_OPEN\n" + drawing + "\n_QUIT\n").toUtf8()) || !Write(quit, "_QUIT\n")) {
        std::fprintf(stderr, "benchmark failed: its files could not be written\n");
        return 1;
    }
    const std::vector<std::string> env = FxBenchPeakEnvironment(home);
    const std::string program = FX_BIN_DIR "/TARVEKQT";
    // Alternated rounds: the start that opens the file, then the floor.
    std::vector<double> peaks, floorPeaks, times, floorTimes;
    for (int run = 0; run < kRounds; ++run) {
        double seconds = 0, floorSeconds = 0;
        const double p = FxBenchPeakOf({program, "-nologo", "/b", open.toStdString()}, env, &seconds);
        const double f = FxBenchPeakOf({program, "-nologo", "/b", quit.toStdString()}, env, &floorSeconds);
        if (p < 0 || f < 0) {
            std::fprintf(stderr, "benchmark failed: a run did not end well (open %.0f, floor %.0f)\n", p, f);
            return 1;
        }
        peaks.push_back(p / 1048576.0);
        floorPeaks.push_back(f / 1048576.0);
        times.push_back(seconds);
        floorTimes.push_back(floorSeconds);
    }
    std::printf("a %.0f MiB value, medians of %d rounds: open %.0f MiB in %.2f s, floor %.0f MiB in %.2f s\n",
                kFileBytes / 1048576.0, kRounds, FxMedian(peaks), FxMedian(times), FxMedian(floorPeaks),
                FxMedian(floorTimes));
    std::vector<double> extraPeaks;
    for (size_t i = 0; i < peaks.size(); ++i)
        extraPeaks.push_back(peaks[i] - floorPeaks[i]);
    FxTimingReporter goals;
    goals.PrintGoal("endless value: extra peak memory", FxRatioOfRounds(extraPeaks), kGoalExtraMiB, " MiB");
    goals.PrintGoal("endless value: time / the floor", FxRatioOf(times, floorTimes), kGoalTimeRatio);
    for (const std::string& missed : goals.Missed())
        std::fprintf(stderr, "goal missed: %s\n", missed.c_str());
    return goals.Missed().empty() ? 0 : 1;
}
