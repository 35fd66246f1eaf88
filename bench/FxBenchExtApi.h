#pragma once
// The set-up the extension API's benchmarks share: the API's parts registered before any document
// is made (so that a document's API object is the program's wrapper), the bag filer class the
// object chains write through, and one bench document of a given kind made active in stand-in
// system services.

#include "CFxBagFilerImpl.h"
#include "FxBenchServices.h"
#include "FxExtApiParts.h"

#include <cstdio>
#include <string>

struct FxBenchExtApiParts {
    FxBenchExtApiParts() {
        FxRegisterExtApiParts();
        if (!odrxFindClass(OdString("CFxBagFilerImpl")))
            CFxBagFilerImpl::rxInit();
    }
};

// The one bench document of kind T, made on first use and active from then on.
template <class T> T& FxActiveBenchDocument() {
    static const FxBenchExtApiParts parts;
    static T bench;
    static FxBenchSystemServices services;
    if (services.documents.active != bench.document.get()) {
        services.documents.documents = {bench.document.get()};
        services.documents.active = bench.document.get();
        SetFxSystemServices(&services);
    }
    return bench;
}

// What a cold-and-cached benchmark prints: "<count> lines: <cold> X s (cpu Y s<coldGoal>), cached X s
// (cpu Y s<cachedGoal>), ratio R, cpu ratio C<ratioGoal>".
struct FxColdCachedLine {
    int count;
    const char* cold;
    const char* coldGoal;
    const char* cachedGoal;
    const char* ratioGoal;
};

// Two benchmarks of three iterations on the bench document of kind T, under the names given:
// `work(true)` with the object caches dropped first, against `work(false)` with them filled; then
// the line of their times, when both ran.
template <class T, class Work>
int FxRunColdAndCached(int argc, char** argv, const char* coldName, const char* cachedName, Work work,
                       const FxColdCachedLine& line) {
    benchmark::RegisterBenchmark(coldName,
                                 [work](benchmark::State& state) {
                                     FxActiveBenchDocument<T>();
                                     for (auto _ : state)
                                         work(true);
                                 })
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(cachedName,
                                 [work](benchmark::State& state) {
                                     work(false); // every cache filled
                                     for (auto _ : state)
                                         work(false);
                                 })
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    return FxRunBenchmarks(argc, argv, [&](const FxTimingReporter& reporter) {
        FxTimingReporter::Times cold, cached;
        if (!reporter.Find(std::string(coldName) + "/iterations:3", cold) ||
            !reporter.Find(std::string(cachedName) + "/iterations:3", cached))
            return;
        std::printf("%d lines: %s %.3f s (cpu %.3f s%s), cached %.3f s (cpu %.3f s%s), ratio %.3f, "
                    "cpu ratio %.3f%s\n",
                    line.count, line.cold, cold.real, cold.cpu, line.coldGoal, cached.real, cached.cpu,
                    line.cachedGoal, cached.real / cold.real, cached.cpu / cold.cpu, line.ratioGoal);
    });
}
