// Shared reporter of the benchmarks: passes the results on to the console and keeps the real
// and CPU time per iteration of each benchmark, so that a benchmark can report its ratio to a
// baseline measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class FxTimingReporter : public benchmark::ConsoleReporter {
public:
    struct Times {
        double real = 0; // seconds per iteration
        double cpu = 0;
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.iterations > 0)
                m_times[run.benchmark_name()] = {run.real_accumulated_time / double(run.iterations),
                                                 run.cpu_accumulated_time / double(run.iterations)};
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

private:
    std::map<std::string, Times> m_times;
};

// Runs the benchmarks named on the command line through the reporter, then lets `summary`
// print the ratios from what was measured.
template <class Summary> int FxRunBenchmarks(int argc, char** argv, Summary summary) {
    benchmark::Initialize(&argc, argv);
    FxTimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    summary(reporter);
    benchmark::Shutdown();
    return 0;
}
