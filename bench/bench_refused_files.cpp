// What a refusal costs: files named from outside that are no regular file or too large (a FIFO
// nobody writes to, /dev/zero, a folder, a socket, a file over the cap), read through the shared
// opener every reader uses and loaded as a dialog file, and dialog files whose definitions expand
// without bound (7 and 10 levels of 8 prototypes of each other, 40 levels of 1). The floor is the
// most a dialog file may ask that still loads: 4 levels of 8, some 19,000 tiles. Each refusal and
// the floor run once per round, interleaved, in the processor time of this thread (the work; a
// busy machine stretches the wall clock between two moments, not the work). Goal: every refusal
// costs at most twice the floor (the median of the rounds' own ratios): it stops where the budget
// ends (a file that expands past it costs about what one at it does) and reads no more than it
// must (a path that is no regular file costs a hundredth of it). Printed for information: the longest refusal
// of all rounds in milliseconds, which a person must never wait a second for.
#include "FxLayeredDcl.h"
#include "FxBenchTimings.h"
#include "FxDclLibrary.h"
#include "FxHostilePaths.h"
#include "FxRegularFile.h"
#include "FxThreadCpuTime.h"

#include <QApplication>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 31;
constexpr double kGoal = 2.0;
constexpr std::size_t kCap = 4 << 20;
constexpr int kRtNorm = 5100;

QString Written(const FxHostilePaths& paths, const char* name, const QByteArray& text) {
    const QString path = paths.Temporary(name);
    QFile out(path);
    if (out.open(QIODevice::WriteOnly))
        out.write(text);
    return path;
}

// Loads the dialog file; true when it loaded (and is unloaded again).
bool LoadDialog(const QString& path) {
    int id = 0;
    const bool loaded =
        dlg_load_dialog(path.toStdU16String().c_str(), reinterpret_cast<intptr_t>(&id)) == kRtNorm;
    if (loaded)
        dlg_unload_dialog(id);
    return loaded;
}

struct Row {
    std::string what;
    std::function<bool()> refused;
    std::vector<double> seconds;
};

// Seconds of this thread's processor time the call takes.
template <class Call> double CpuSeconds(Call&& call) {
    const auto start = FxThreadCpuTime();
    call();
    return std::chrono::duration<double>(FxThreadCpuTime() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    FxUseOffscreenPlatform();
    QApplication app(argc, argv);
    dlg_set_message_printer([](const std::u16string&) {});
    const FxHostilePaths paths(kCap);
    if (!paths.HasOversized()) {
        std::fprintf(stderr, "benchmark failed: no oversized file\n");
        return 1;
    }
    const QString budget = Written(paths, "budget.dcl", FxLayeredDcl(4, 8));
    std::vector<Row> rows;
    for (const FxHostilePath& hostile : paths.Paths()) {
        const std::string local = QFile::encodeName(hostile.path).toStdString();
        rows.push_back({std::string("shared opener, ") + hostile.kind, [local] {
                            std::string bytes;
                            return FxReadRegularFile(local.c_str(), kCap, bytes) != FxFileReadStatus::kRead;
                        }});
        const QString path = hostile.path;
        rows.push_back({std::string("dialog file, ") + hostile.kind, [path] { return !LoadDialog(path); }});
    }
    const struct {
        const char* what;
        int levels, width;
    } bombs[] = {{"7 levels of 8", 7, 8}, {"10 levels of 8", 10, 8}, {"40 levels of 1", 40, 1}};
    for (const auto& bomb : bombs) {
        const QString path = Written(paths, bomb.what, FxLayeredDcl(bomb.levels, bomb.width));
        rows.push_back({std::string("dialog file, ") + bomb.what, [path] { return !LoadDialog(path); }});
    }

    std::vector<double> floor;
    for (int round = 0; round < kRounds; ++round) {
        bool loaded = false;
        floor.push_back(CpuSeconds([&] { loaded = LoadDialog(budget); }));
        if (!loaded) {
            std::fprintf(stderr, "benchmark failed: the dialog file at the budget did not load\n");
            return 1;
        }
        for (Row& row : rows) {
            bool refused = false;
            row.seconds.push_back(CpuSeconds([&] { refused = row.refused(); }));
            if (!refused) {
                std::fprintf(stderr, "benchmark failed: %s was not refused\n", row.what.c_str());
                return 1;
            }
        }
    }

    std::printf("floor: a dialog file of 4 levels of 8 loaded, %.2f ms (median of %d rounds)\n",
                FxMedian(floor) * 1e3, kRounds);
    FxTimingReporter goals;
    double longest = 0;
    for (const Row& row : rows) {
        longest = std::max(longest, *std::max_element(row.seconds.begin(), row.seconds.end()));
        goals.PrintGoal((row.what + " refused / the floor").c_str(), FxRatioOf(row.seconds, floor), kGoal);
    }
    std::printf("longest refusal of all rounds: %.3f ms (a rule of thumb: well under a second)\n",
                longest * 1e3);
    for (const std::string& missed : goals.Missed())
        std::fprintf(stderr, "goal missed: %s\n", missed.c_str());
    return goals.Missed().empty() ? 0 : 1;
}
