// Chains built and released through the extension-side library, as an extension makes them
// (kvt_buildlist + kvt_relrb on libKVT.so, which finds the active document's API object through
// the program's exported FXAPI), against the same calls made directly on the document's wrapper,
// in the same run. 10^5 lists of ten records of mixed kinds each way; prints the ratio last.
#include "CKVTWrapper.h"
#include "FxBenchExtApi.h"
#include "kvt.h"

#include <cstdio>

namespace {

constexpr int kLists = 100000;

struct KvtBench : FxBenchDocument {
    KvtBench() : FxBenchDocument(false) {}
};

KvtBench& Bench() {
    return FxActiveBenchDocument<KvtBench>();
}

void BM_ThroughLibKvt(benchmark::State& state) {
    Bench();
    double point[3] = {1, 2, 3};
    for (auto _ : state) {
        for (int i = 0; i < kLists; ++i) {
            kvt_resbufA* chain = kvt_buildlist(5005, "LINE", 10, point, 5003, 7, 5010, 70000, 5001, 2.5, 5005,
                                               "layer", 11, point, 5003, 8, 5010, 1, 5001, 0.5, 0);
            benchmark::DoNotOptimize(chain);
            kvt_relrb(chain);
        }
    }
}

void BM_DirectOnTheWrapper(benchmark::State& state) {
    CFxAPI* api = Bench().document->GetFxAPI();
    double point[3] = {1, 2, 3};
    for (auto _ : state) {
        for (int i = 0; i < kLists; ++i) {
            kvt_resbufA* chain = api->BuildListA(5005, "LINE", 10, point, 5003, 7, 5010, 70000, 5001, 2.5,
                                                 5005, "layer", 11, point, 5003, 8, 5010, 1, 5001, 0.5, 0);
            benchmark::DoNotOptimize(chain);
            api->RelRbA(chain);
        }
    }
}

BENCHMARK(BM_ThroughLibKvt)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectOnTheWrapper)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        FxTimingReporter::Times library, direct;
        if (!reporter.Find("BM_ThroughLibKvt/iterations:3", library) ||
            !reporter.Find("BM_DirectOnTheWrapper/iterations:3", direct))
            return;
        // The processor time is printed too: on a loaded machine the wall clock mostly measures
        // the other processes.
        std::printf("%d lists: through libKVT %.3f s (cpu %.3f s), direct %.3f s (cpu %.3f s), ratio %.2f, "
                    "cpu ratio %.2f (goal 1.5)\n",
                    kLists, library.real, library.cpu, direct.real, direct.cpu, library.real / direct.real,
                    library.cpu / direct.cpu);
    });
}
