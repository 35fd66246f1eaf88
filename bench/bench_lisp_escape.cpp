// How much work the LISP engine does between two questions for Escape while it evaluates hostile
// input: copies of a string at the engine's cap gathered into a list and kept in a variable, a
// string doubled without end (each ends in a message of its own), and an exponential recursion
// (stopped at its twentieth question). Each is evaluated in rounds, and the longest stretch of this
// thread's processor time between two questions (or from the last one to the end) is kept. The
// floor, in the same rounds: one copy of a string at the cap into memory new to the process, in
// plain C++, the largest single step the engine may take. Goal: the longest stretch at most 3 times the floor
// (the median of the rounds' own ratios), so that a window busy with LISP answers Escape at once. Printed for
// information: the longest stretch of all rounds in milliseconds (a rule of thumb: well under a
// second).
#include "CQuollEngine.h"
#include "FxBenchTimings.h"
#include "FxQuietLispKernel.h"
#include "FxThreadCpuTime.h"

#include <QCoreApplication>
#include <QLibrary>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sys/mman.h>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 7;
constexpr double kGoal = 3.0;
// The engine's longest string, in UTF-16 code units.
constexpr size_t kStringCap = 4 * 1024 * 1024;

// A host that answers every callback with nothing and keeps when the engine asked for Escape.
class QuietKernel : public FxQuietLispKernel {
public:
    // Escape is pressed at the escapeAt-th question (never with 0).
    bool IsUserBreak() override {
        const auto now = FxThreadCpuTime();
        longest = std::max(longest, now - last);
        last = now;
        return escapeAt > 0 && ++asked >= escapeAt;
    }

    void Begin(int escape) {
        escapeAt = escape;
        asked = 0;
        longest = {};
        last = FxThreadCpuTime();
    }
    // The longest stretch between two questions, the end of the evaluation counted as one.
    double LongestSeconds() {
        IsUserBreak();
        return std::chrono::duration<double>(longest).count();
    }

private:
    int escapeAt = 0;
    int asked = 0;
    std::chrono::nanoseconds last{}, longest{};
};

// A string of 2^21 characters, doubled from one.
const std::string kDoubling = "(setq s \"x\") (defun d (n) (if (= n 0) s (progn (setq s (strcat s s)) "
                              "(d (- n 1))))) (d 21) ";

struct Case {
    const char* what;
    std::string input;
    int escapeAt;
    std::vector<double> longest;
};

// Seconds of this thread's processor time of one copy of a string at the cap into memory new to
// the process, as the engine's new values take it (each page faulted in).
double CopyAtCapSeconds() {
    static const std::u16string source(kStringCap, u'x');
    const size_t bytes = kStringCap * sizeof(char16_t);
    const auto start = FxThreadCpuTime();
    void* fresh = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (fresh == MAP_FAILED)
        return -1;
    std::memcpy(fresh, source.data(), bytes);
    benchmark::DoNotOptimize(fresh);
    ::munmap(fresh, bytes);
    return std::chrono::duration<double>(FxThreadCpuTime() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLibrary library(QString::fromLocal8Bit(FX_LIB_QUOLL));
    const auto create = reinterpret_cast<CreateQuollFunc>(library.resolve("CreateQuoll"));
    const auto destroy = reinterpret_cast<DeleteQuollFunc>(library.resolve("DeleteQuoll"));
    CQuollEngine* engine = create ? create() : nullptr;
    if (!engine || !destroy) {
        std::fprintf(stderr, "benchmark failed: the LISP engine did not load: %s\n",
                     qPrintable(library.errorString()));
        return 1;
    }
    QuietKernel kernel;
    engine->Attach(&kernel);
    std::vector<Case> cases = {
        {"copies of a string at the cap gathered into a list",
         kDoubling + "(defun g (n) (if (= n 0) nil (cons (strcat s \"\") (g (- n 1))))) (g 200)",
         0,
         {}},
        {"copies kept in a variable",
         kDoubling + "(setq l nil) (defun f () (setq l (cons (strcat s \"\") l)) (f)) (f)",
         0,
         {}},
        {"a string doubled without end", "(setq s \"x\") (defun d () (setq s (strcat s s)) (d)) (d)", 0, {}},
        {"exponential recursion, Escape at the twentieth question",
         "(defun h (n) (if (= n 0) 0 (progn (h (- n 1)) (h (- n 1))))) (h 40)",
         20,
         {}},
    };
    std::vector<double> floor;
    for (int round = 0; round < kRounds; ++round) {
        floor.push_back(CopyAtCapSeconds());
        for (Case& c : cases) {
            OdResBufPtr result;
            engine->Evaluate(CFxString("(setq s nil l nil)"), result, 1);
            kernel.Begin(c.escapeAt);
            engine->Evaluate(CFxString(c.input.c_str()), result, 1);
            c.longest.push_back(kernel.LongestSeconds());
        }
    }
    OdResBufPtr result;
    engine->Evaluate(CFxString("(setq s nil l nil)"), result, 1);
    destroy(engine);

    std::printf(
        "floor: one copy of a string of %zu code units into new memory, %.2f ms (median of %d rounds)\n",
        kStringCap, FxMedian(floor) * 1e3, kRounds);
    FxTimingReporter goals;
    double longest = 0;
    for (const Case& c : cases) {
        longest = std::max(longest, *std::max_element(c.longest.begin(), c.longest.end()));
        goals.PrintGoal(
            (std::string(c.what) + ": longest work between two asks for Escape / the floor").c_str(),
            FxRatioOf(c.longest, floor), kGoal);
    }
    std::printf("longest work between two asks for Escape of all rounds: %.1f ms (a rule of thumb: well "
                "under a second)\n",
                longest * 1e3);
    for (const std::string& missed : goals.Missed())
        std::fprintf(stderr, "goal missed: %s\n", missed.c_str());
    return goals.Missed().empty() ? 0 : 1;
}
