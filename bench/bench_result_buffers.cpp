// 10^6 result-buffer records built with BuildListW (10^5 lists of ten records of mixed kinds)
// and released with RelRbW, against the same number of records allocated and freed with the
// SDK allocator alone, in the same run. Prints the seconds for 10^6 records and the ratio last.
#include "CKVTWrapper.h"
#include "FxBenchTimings.h"
#include "OdAlloc.h"
#include "kvt_resbufW.h"

#include <cstdio>

namespace {

constexpr int kLists = 100000;
constexpr int kRecordsPerList = 10;

void BM_BuildAndRelease(benchmark::State& state) {
    CKVTWrapper api;
    const double point[3] = {1, 2, 3};
    for (auto _ : state) {
        for (int i = 0; i < kLists; ++i) {
            kvt_resbufW* chain = api.BuildListW(5005, u"LINE", 10, point, 5003, 7, 5010, 70000, 5001, 2.5,
                                                5005, u"layer", 11, point, 5003, 8, 5010, 1, 5001, 0.5, 0);
            benchmark::DoNotOptimize(chain);
            api.RelRbW(chain);
        }
    }
}

// The floor: the records and the two strings alone, from the same allocator.
void BM_AllocatorOnly(benchmark::State& state) {
    void* blocks[kRecordsPerList + 3];
    for (auto _ : state) {
        for (int i = 0; i < kLists; ++i) {
            for (void*& block : blocks)
                benchmark::DoNotOptimize(block = odrxAlloc(sizeof(kvt_hostrecordW)));
            for (void* block : blocks)
                odrxFree(block);
        }
    }
}

BENCHMARK(BM_BuildAndRelease)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllocatorOnly)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        FxTimingReporter::Times chains, floor;
        if (!reporter.Find("BM_BuildAndRelease/iterations:3", chains) ||
            !reporter.Find("BM_AllocatorOnly/iterations:3", floor))
            return;
        std::printf(
            "%d records: BuildListW + RelRbW %.3f s (goal 0.5 s), allocator alone %.3f s, ratio %.1f\n",
            kLists * kRecordsPerList, chains.real, floor.real, chains.real / floor.real);
    });
}
