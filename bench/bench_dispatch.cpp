// 10^5 late-bound calls of a trivial property get (Invoke by DISPID through the
// type information, one BSTR argument converted, the result returned in a
// VARIANT) against the same number of direct vtable calls, in the same run.
// Prints microseconds per call and the ratio last; the goal is at most 1 us per
// Invoke.
#include "FxBenchAnsweringManager.h"
#include "FxBenchTimings.h"

#include <cstdio>

namespace {

constexpr int kCalls = 100000;

using Fixture = FxBenchAnsweringManager;

Fixture& bench() {
    static Fixture f;
    return f;
}

void BM_Invoke(benchmark::State& state) {
    Fixture& f = bench();
    DISPPARAMS params{&f.name, nullptr, 1, 0};
    VARIANT result;
    for (auto _ : state) {
        f.manager->Invoke(0x60020001, IID_NULL, 0x409, DISPATCH_PROPERTYGET, &params, &result, nullptr,
                          nullptr);
        benchmark::DoNotOptimize(result.lVal);
    }
    if (result.vt != VT_I4 || result.lVal != acLsAll)
        state.SkipWithError("the late-bound get did not answer");
}

void BM_Vtable(benchmark::State& state) {
    Fixture& f = bench();
    AcLayerStateMask mask = acLsNone;
    for (auto _ : state) {
        f.manager->get_Mask(f.name.bstrVal, &mask);
        benchmark::DoNotOptimize(mask);
    }
}

BENCHMARK(BM_Invoke)->Iterations(kCalls)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Vtable)->Iterations(kCalls)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        FxTimingReporter::Times invoke, vtable;
        if (!reporter.Find("BM_Invoke/iterations:100000", invoke) ||
            !reporter.Find("BM_Vtable/iterations:100000", vtable))
            return;
        const double invokeUs = invoke.real * 1e6;
        const double vtableUs = vtable.real * 1e6;
        std::printf("%d calls: Invoke %.3f us (goal <= 1 us), vtable %.4f us, ratio %.1f\n", kCalls, invokeUs,
                    vtableUs, invokeUs / vtableUs);
    });
}
