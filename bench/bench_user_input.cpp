// User-break polling and the application's event filter.
// 10^7 IsUserBreak calls with the break check enabled (the render library asked at most once per
// 5 ms) against an empty loop of the same length; 10^5 events dispatched with the event filter
// installed and no wait open, against the same dispatch without it. Both printed as ratios.
#include "CFxEventFilter.h"
#include "CFxUserIOImpl.h"
#include "FxBenchTimings.h"

#include <QApplication>
#include <QEvent>
#include <QObject>

#include <cstdio>

namespace {

constexpr int kPolls = 10000000;
constexpr int kEvents = 100000;

QCoreApplication* Application() {
    return QCoreApplication::instance();
}

void BM_IsUserBreak(benchmark::State& state) {
    CFxUserIOImpl io(nullptr);
    io.EnableBreakCheck(true);
    for (auto _ : state)
        for (int i = 0; i < kPolls; ++i)
            benchmark::DoNotOptimize(io.IsUserBreak());
}

void BM_EmptyLoop(benchmark::State& state) {
    bool flag = false;
    for (auto _ : state)
        for (int i = 0; i < kPolls; ++i)
            benchmark::DoNotOptimize(flag);
}

void Dispatch() {
    QObject receiver;
    QEvent event(QEvent::User);
    for (int i = 0; i < kEvents; ++i)
        QCoreApplication::sendEvent(&receiver, &event);
}

void BM_DispatchWithFilter(benchmark::State& state) {
    CFxEventFilter filter;
    filter.InstallOn(Application());
    for (auto _ : state)
        Dispatch();
    Application()->removeEventFilter(&filter);
}

void BM_DispatchWithoutFilter(benchmark::State& state) {
    Application();
    for (auto _ : state)
        Dispatch();
}

BENCHMARK(BM_IsUserBreak)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyLoop)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DispatchWithFilter)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DispatchWithoutFilter)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    FxUseOffscreenPlatform();
    // The application outlives the benchmarks and is gone before the program's statics.
    int appArgc = 1;
    QApplication app(appArgc, argv);
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        FxTimingReporter::Times polls, empty, filtered, plain;
        if (reporter.Find("BM_IsUserBreak/iterations:3", polls) &&
            reporter.Find("BM_EmptyLoop/iterations:3", empty))
            std::printf("%d break checks: %.2f ns each, empty loop %.2f ns, ratio %.1f\n", kPolls,
                        polls.real * 1e9 / kPolls, empty.real * 1e9 / kPolls, polls.real / empty.real);
        if (reporter.Find("BM_DispatchWithFilter/iterations:5", filtered) &&
            reporter.Find("BM_DispatchWithoutFilter/iterations:5", plain))
            std::printf("%d events: with the filter %.3f us each, without %.3f us, ratio %.2f\n", kEvents,
                        filtered.real * 1e6 / kEvents, plain.real * 1e6 / kEvents,
                        filtered.real / plain.real);
    });
}
