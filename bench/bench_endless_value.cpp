// Opening a DXF file of one endless value (a gigabyte without a line end) in the program, as a
// script typed by a person does, against the floor of the same program starting and quitting: the
// read fails at the longest value a drawing may hold, and the recovery that follows stops there
// too, so the open costs at most a second and 200 MiB more than the floor.
//
//   bench_endless_value   prints both peaks and times and their differences; fails over a goal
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
constexpr double kGoalExtraSeconds = 1.0;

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
    // Alternated runs; the smallest peak and time of each counts.
    double peak = -1, floorPeak = -1, time = -1, floorTime = -1;
    for (int run = 0; run < 3; ++run) {
        double seconds = 0, floorSeconds = 0;
        const double p = FxBenchPeakOf({program, "-nologo", "/b", open.toStdString()}, env, &seconds);
        const double f = FxBenchPeakOf({program, "-nologo", "/b", quit.toStdString()}, env, &floorSeconds);
        if (p < 0 || f < 0) {
            std::fprintf(stderr, "benchmark failed: a run did not end well (open %.0f, floor %.0f)\n", p, f);
            return 1;
        }
        peak = peak < 0 ? p : std::min(peak, p);
        floorPeak = floorPeak < 0 ? f : std::min(floorPeak, f);
        time = time < 0 ? seconds : std::min(time, seconds);
        floorTime = floorTime < 0 ? floorSeconds : std::min(floorTime, floorSeconds);
    }
    std::printf("a %.0f MiB value: open %.0f MiB in %.2f s, floor %.0f MiB in %.2f s\n",
                kFileBytes / 1048576.0, peak / 1048576.0, time, floorPeak / 1048576.0, floorTime);
    FxTimingReporter goals;
    goals.PrintGoal("endless value: extra peak memory", (peak - floorPeak) / 1048576.0, kGoalExtraMiB,
                    " MiB");
    goals.PrintGoal("endless value: extra time", time - floorTime, kGoalExtraSeconds, " s");
    for (const std::string& missed : goals.Missed())
        std::fprintf(stderr, "goal missed: %s\n", missed.c_str());
    return goals.Missed().empty() ? 0 : 1;
}
