// 10^6 steps of the progress meter that leave the display unchanged, against an
// empty loop of the same count, in the same run. Prints nanoseconds per call and
// their ratio last.
#include "CFxProgressor.h"

#include "FxBenchTimings.h"

#include <climits>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>

namespace {

constexpr int kSteps = 1000000;

void BM_MeterProgress(benchmark::State& state) {
    // The calendar clock, moved past the meter's first second once it has started.
    std::int64_t offset = 0;
    CFxProgressor meter([&offset] { return static_cast<std::int64_t>(std::time(nullptr)) + offset; });
    // So many steps make 100 % that the whole percentage never changes here.
    meter.setLimit(INT_MAX);
    meter.start(OdString("Loading"));
    offset = 2;
    for (auto _ : state) {
        state.PauseTiming();
        meter.setLimit(INT_MAX);
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i)
            meter.meterProgress();
    }
    if (meter.GetCount() != kSteps)
        state.SkipWithError("the steps were not counted");
}

void BM_EmptyLoop(benchmark::State& state) {
    for (auto _ : state)
        for (int i = 0; i < kSteps; ++i)
            benchmark::DoNotOptimize(i);
}

BENCHMARK(BM_MeterProgress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyLoop)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        FxTimingReporter::Times meter, empty;
        if (!reporter.Find("BM_MeterProgress", meter) || !reporter.Find("BM_EmptyLoop", empty))
            return;
        const double meterNs = meter.real * 1e9 / kSteps;
        const double emptyNs = empty.real * 1e9 / kSteps;
        std::printf("%d steps: meterProgress %.2f ns per call, empty loop %.2f ns per pass, ratio %.1f\n",
                    kSteps, meterNs, emptyNs, meterNs / emptyNs);
    });
}
