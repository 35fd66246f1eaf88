// Opening a drawing of deeply nested blocks in the program and showing it: block L<n> inserts ten
// L<n-1> down to L0 with one line, seven levels (10^7 lines) and eight (10^8), one insert of the
// top block in a file of a few kilobytes; the ten inserts of a level spread apart, or overlapping.
// Each start shows the drawing, zooms in, grabs the window and quits; the floor is an empty start
// that grabs and quits. Goals: a start that shows the drawing takes at most 3 times as long as the
// empty one, its peak memory exceeds the empty one's by at most 300 MiB, and no part of a paint
// takes more processor time than twice the part the view paints at a time (the window answers
// between parts).
//
// Prints the medians of alternated runs, then each goal's figure: the median of the rounds' own
// figures (a start showing the drawing and the empty start after it), with their spread.
#include "FxBenchProgram.h"

#include "../tests/common/FxCostlyDrawingsDxf.h"
#include "../tests/common/FxNestedBlocksDxf.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 9;
constexpr double kGoalRatio = 3.0;
constexpr double kGoalMiB = 300.0;
// What the view paints at a time, and the most a part may take.
constexpr double kPaintPartMs = 50.0;
constexpr double kGoalPartShare = 2.0;

struct Start {
    double ms = -1;
    double peakMiB = -1;
    double longestPartMs = -1; // of the paints of the drawing
};

// One start of the program in a fresh home: milliseconds to its exit and its peak memory as the
// "memory" probe reports it before it quits; negative when it failed.
Start TimeStart(const QString& home, const QStringList& args, const QString& events) {
    Start start;
    QString output;
    double ms = 0;
    if (!FxBenchRunEvents(home, args, events, output, &ms))
        return start;
    const QRegularExpressionMatch peak =
        QRegularExpression(QStringLiteral("probe memory: memory (\\d+)")).match(output);
    if (!peak.hasMatch())
        return start;
    start.ms = ms;
    start.peakMiB = peak.captured(1).toDouble() / 1024.0;
    const QRegularExpressionMatch part =
        QRegularExpression(QStringLiteral("probe paint: paint last [0-9.]+ longest ([0-9.]+)")).match(output);
    start.longestPartMs = part.hasMatch() ? part.captured(1).toDouble() : -1;
    return start;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString events = folder.filePath("events.txt");
    {
        QFile file(events);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(("grab " + folder.filePath("first.png") +
                        "\ntype _ZOOM\nkey Return\ntype 4x\nkey Return\ngrab " +
                        folder.filePath("zoomed.png") + "\nprobe memory\nprobe paint\nquit\n")
                           .toUtf8()) < 0)
            return 1;
    }
    const QString home = folder.filePath("home");
    FxTimingReporter goals;
    bool failed = false;
    for (const bool overlapping : {false, true})
        for (int levels : {7, 8}) {
            const QString drawing =
                folder.filePath(QStringLiteral("nested%1%2.dxf").arg(levels).arg(overlapping ? "o" : ""));
            QFile file(drawing);
            const QByteArray text =
                overlapping ? QByteArray::fromStdString(FxCostlyDrawingsDxf::NestedOverlapping(levels))
                            : FxNestedBlocksDxf(levels);
            if (!file.open(QIODevice::WriteOnly) || file.write(text) < 0)
                return 1;
            file.close();
            const std::string shape =
                std::to_string(levels) + (overlapping ? " overlapping levels" : " levels");
            std::vector<double> shownMs, emptyMs, shownPeak, emptyPeak, parts;
            for (int run = 0; run < kRuns; ++run) {
                const Start shown = TimeStart(home, {"-nologo", drawing}, events);
                const Start empty = TimeStart(home, {"-nologo"}, events);
                if (shown.ms < 0 || empty.ms < 0) {
                    failed = true;
                    break;
                }
                shownMs.push_back(shown.ms);
                emptyMs.push_back(empty.ms);
                shownPeak.push_back(shown.peakMiB);
                emptyPeak.push_back(empty.peakMiB);
                parts.push_back(shown.longestPartMs);
            }
            if (failed) {
                std::fprintf(stderr, "benchmark failed: a start with %s did not end well\n", shape.c_str());
                break;
            }
            std::printf("%s: start showing the drawing %.0f ms, %.0f MiB; empty start %.0f ms, %.0f MiB; "
                        "longest part of a paint %.0f ms of processor time\n",
                        shape.c_str(), FxMedian(shownMs), FxMedian(shownPeak), FxMedian(emptyMs),
                        FxMedian(emptyPeak), *std::max_element(parts.begin(), parts.end()));
            const std::string time = shape + ": open and show / an empty start";
            const std::string memory = shape + ": peak memory over an empty start";
            const std::string part = shape + ": longest part of a paint against the part painted at a time";
            std::vector<double> extraPeak;
            for (size_t i = 0; i < shownPeak.size(); ++i)
                extraPeak.push_back(shownPeak[i] - emptyPeak[i]);
            goals.PrintGoal(time.c_str(), FxRatioOf(shownMs, emptyMs), kGoalRatio);
            goals.PrintGoal(memory.c_str(), FxRatioOfRounds(extraPeak), kGoalMiB, " MiB");
            goals.PrintGoal(part.c_str(), *std::max_element(parts.begin(), parts.end()) / kPaintPartMs,
                            kGoalPartShare, "");
        }
    for (const std::string& missed : goals.Missed())
        std::fprintf(stderr, "goal missed: %s\n", missed.c_str());
    return !failed && goals.Missed().empty() ? 0 : 1;
}
