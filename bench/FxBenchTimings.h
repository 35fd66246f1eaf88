// The shared harness of the benchmarks: a reporter that passes the results on to the console and
// keeps the real and CPU time per iteration of each benchmark, so that a benchmark can report its
// ratio to a baseline measured in the same run; the run itself, whose exit status says whether a
// benchmark failed; and the few set-up steps most benchmarks share.
#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// The median of the values (of two middle ones their mean); 0 for none.
inline double FxMedian(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The value at the fraction (0 to 1) of the sorted values, between neighbours where it falls
// between them; 0 for none.
inline double FxQuantile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const double at = fraction * double(values.size() - 1);
    const size_t below = static_cast<size_t>(at);
    const size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - double(below));
}

// Seconds the call takes, on the steady clock: for a round that times several steps side by side.
template <class Call> double FxSecondsOf(Call&& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A ratio measured over rounds of repetitions (or another figure of each round, such as a cost in
// memory): the median of the rounds' own figures, and their spread as the middle half of them
// (the quartiles). A gate judges the median; the spread says how far one round may move it.
struct FxRatio {
    double value = 0;
    double low = 0, high = 0;
    size_t count = 0; // 0 when not measured

    bool measured() const { return count > 0; }
};

// The ratio of repetitions' own ratios, one per round (a repetition and its baseline measured
// side by side).
inline FxRatio FxRatioOfRounds(const std::vector<double>& ratios) {
    FxRatio r;
    if (ratios.empty())
        return r;
    r.value = FxMedian(ratios);
    r.low = FxQuantile(ratios, 0.25);
    r.high = FxQuantile(ratios, 0.75);
    r.count = ratios.size();
    return r;
}

// Rounds of two measurements, the i-th of each together; the shorter list sets the rounds.
inline FxRatio FxRatioOf(const std::vector<double>& over, const std::vector<double>& under) {
    std::vector<double> ratios;
    for (size_t i = 0; i < std::min(over.size(), under.size()); ++i)
        if (under[i] > 0)
            ratios.push_back(over[i] / under[i]);
    return FxRatioOfRounds(ratios);
}

// "<what>: <ratio> (<n> rounds, middle half <low> to <high>; goal at most <goal>)", with OVER when
// the ratio misses the goal and a note when the goal lies within the middle half, where a run
// may well cross it. A goal of 0 prints none. A figure other than a ratio names its unit. False
// when the goal is missed or nothing was measured.
inline bool FxPrintRatio(const char* what, const FxRatio& r, double goal = 0, const char* unit = "") {
    if (!r.measured()) {
        std::printf("%s: not measured%s\n", what, goal > 0 ? "  OVER" : "");
        return goal <= 0;
    }
    std::printf("%s: %.2f%s (", what, r.value, unit);
    if (r.count > 1)
        std::printf("%zu rounds, middle half %.2f to %.2f", r.count, r.low, r.high);
    else
        std::printf("one run");
    if (goal > 0)
        std::printf("; goal at most %.2f%s", goal, unit);
    const bool over = goal > 0 && r.value > goal;
    std::printf(")%s\n",
                over ? "  OVER" : (goal > 0 && r.high > goal ? "  (the goal lies within the spread)" : ""));
    return !over;
}

class FxTimingReporter : public benchmark::ConsoleReporter {
public:
    struct Times {
        double real = 0; // seconds per iteration
        double cpu = 0;
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred)
                m_failed.push_back(run.benchmark_name() + ": " + run.error_message);
            else if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                const Times times{run.real_accumulated_time / double(run.iterations),
                                  run.cpu_accumulated_time / double(run.iterations)};
                keepFastest(nameWithoutRepeats(run), times);
                m_runs[nameWithoutRepeats(run)].push_back(times);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The times of the named benchmark; false when it did not run or took no measurable time.
    bool Find(const std::string& name, Times& times) const {
        auto it = m_times.find(name);
        if (it == m_times.end() || it->second.real <= 0)
            return false;
        times = it->second;
        return true;
    }

    // The median real time per iteration over the repetitions of the named benchmark (the CPU
    // time is the median of the CPU times); false when it did not run. For a figure that is the
    // difference of two starts of a program, whose fastest runs are mostly luck of the scheduler.
    bool FindMedian(const std::string& name, Times& times) const {
        auto it = m_runs.find(name);
        if (it == m_runs.end() || it->second.empty())
            return false;
        std::vector<double> real, cpu;
        for (const Times& run : it->second) {
            real.push_back(run.real);
            cpu.push_back(run.cpu);
        }
        times = {FxMedian(real), FxMedian(cpu)};
        return times.real > 0;
    }

    // The times of each repetition of the named benchmark, in the order they ran; by real or
    // processor time.
    std::vector<double> Repetitions(const std::string& name, bool cpu = false) const {
        std::vector<double> times;
        auto it = m_runs.find(name);
        if (it != m_runs.end())
            for (const Times& run : it->second)
                times.push_back(cpu ? run.cpu : run.real);
        return times;
    }

    // The named benchmark over the baseline, repetition by repetition: with interleaved
    // repetitions the i-th of each ran at about the same point of the run, under about the same
    // load.
    FxRatio RatioOfRepetitions(const std::string& name, const std::string& baseline, bool cpu = false) const {
        return FxRatioOf(Repetitions(name, cpu), Repetitions(baseline, cpu));
    }

    // The median of that ratio; negative when either benchmark is missing.
    double Ratio(const std::string& name, const std::string& baseline) const {
        return RatioOfRepetitions(name, baseline).value;
    }

    // Prints the ratio of two benchmarks of the run with its spread (see FxPrintRatio), and notes
    // a missing one; a goal of 0 prints none. A ratio over its goal fails the run.
    FxRatio PrintRatio(const char* what, const std::string& name, const std::string& baseline,
                       double goal = 0, bool cpu = false) const {
        const FxRatio ratio = RatioOfRepetitions(name, baseline, cpu);
        PrintGoal(what, ratio, goal);
        return ratio;
    }

    // Prints a ratio (or a figure of the unit) with its spread; one over its goal, or one not
    // measured, fails the run.
    void PrintGoal(const char* what, const FxRatio& ratio, double goal, const char* unit = "") const {
        if (!FxPrintRatio(what, ratio, goal, unit))
            m_missed.push_back(what);
    }

    // Prints "<what>: <value> (goal at most <goal>)" for a figure measured once, such as a peak
    // of memory; a value over its goal fails the run.
    void PrintGoal(const char* what, double value, double goal, const char* unit = "") const {
        const bool over = value > goal;
        std::printf("%s: %.2f%s (goal at most %.2f%s)%s\n", what, value, unit, goal, unit,
                    over ? "  OVER" : "");
        if (over)
            m_missed.push_back(what);
    }

    const std::vector<std::string>& Failures() const { return m_failed; }
    // Goals a printed ratio missed.
    const std::vector<std::string>& Missed() const { return m_missed; }

private:
    // A repeated benchmark is found under its name without the "/repeats:N" part.
    static std::string nameWithoutRepeats(const Run& run) {
        benchmark::BenchmarkName name = run.run_name;
        name.repetitions.clear();
        return name.str();
    }

    // Of a benchmark run several times (repetitions) the fastest run counts: what a loaded machine
    // adds to a run is noise, never less work.
    void keepFastest(const std::string& name, const Times& times) {
        auto it = m_times.find(name);
        if (it == m_times.end()) {
            m_times[name] = times;
            return;
        }
        it->second.real = std::min(it->second.real, times.real);
        it->second.cpu = std::min(it->second.cpu, times.cpu);
    }

    std::map<std::string, Times> m_times;
    std::map<std::string, std::vector<Times>> m_runs;
    std::vector<std::string> m_failed;
    mutable std::vector<std::string> m_missed;
};

// Runs the benchmarks named on the command line through the reporter, then lets `summary`
// print the ratios from what was measured. The exit status is 1 when a benchmark reported an
// error or a printed ratio missed its goal, so that `make bench` fails with it.
//
// With `interleave`, the repetitions of all benchmarks run in random order, one repetition at a
// time, so that a benchmark and its baseline meet the same load (a flag on the command line still
// overrides it); give the benchmarks whose ratio matters Repetitions() for it.
template <class Summary>
int FxRunBenchmarks(int argc, char** argv, Summary summary, bool interleave = false) {
    static char interleaveFlag[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    if (interleave && !args.empty())
        args.insert(args.begin() + 1, interleaveFlag);
    args.push_back(nullptr);
    argc = static_cast<int>(args.size()) - 1;
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    FxTimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    summary(reporter);
    benchmark::Shutdown();
    for (const std::string& failure : reporter.Failures())
        std::fprintf(stderr, "benchmark failed: %s\n", failure.c_str());
    for (const std::string& missed : reporter.Missed())
        std::fprintf(stderr, "goal missed: %s\n", missed.c_str());
    return reporter.Failures().empty() && reporter.Missed().empty() ? 0 : 1;
}

// Benchmarks that paint or make widgets run on the offscreen platform unless one is chosen.
inline void FxUseOffscreenPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The environment of a program a benchmark starts: offscreen, with its own home and XDG folders
// below `home` (the single-instance guard lives in its runtime folder).
inline QProcessEnvironment FxProgramEnvironment(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_CACHE_HOME", home + "/cache");
    env.insert("XDG_RUNTIME_DIR", home + "/runtime");
    return env;
}
