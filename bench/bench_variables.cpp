// 10^5 by-name get/set pairs of a per-drawing variable, with three database reactors attached,
// against direct access to the variable's member, in the same run. Each set is a real change, so
// it notifies and records undo. Prints nanoseconds per pair and their ratio last.
#include "CFxDatabaseReactor.h"

#include "FxBenchDrawing.h"
#include "FxBenchTimings.h"

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kPairs = 100000;

class CountingReactor : public CFxDatabaseReactor {
public:
    void headerSysVarChanged(const OdDbDatabase*, const OdString&) override { ++changes; }
    long changes = 0;
};

// The bench drawing with three counting reactors attached.
struct Drawing : FxBenchDrawing {
    Drawing() {
        for (auto& reactor : reactors)
            db->addReactor(&reactor);
    }
    OdStaticRxObject<CountingReactor> reactors[3];
};

Drawing& drawing() {
    static Drawing d;
    return d;
}

void BM_ByNameGetSet(benchmark::State& state) {
    CFxDatabaseImpl* db = drawing().db.get();
    const OdString name("HPSCALE");
    const OdResBufPtr values[2] = {OdResBuf::newRb(OdResBuf::kRtDouble, 2.0),
                                   OdResBuf::newRb(OdResBuf::kRtDouble, 3.0)};
    for (auto _ : state) {
        state.PauseTiming();
        db->clearUndo();
        state.ResumeTiming();
        for (int i = 0; i < kPairs; ++i) {
            OdResBufPtr value = db->getSysVar(name);
            benchmark::DoNotOptimize(value.get());
            db->setSysVar(name, values[i & 1]);
        }
    }
    if (drawing().reactors[2].changes < kPairs)
        state.SkipWithError("the changes did not reach the reactors");
}

void BM_DirectMember(benchmark::State& state) {
    CFxDatabaseImpl* db = drawing().db.get();
    const double values[2] = {2.0, 3.0};
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i) {
            double value = db->m_HPSCALE.value;
            benchmark::DoNotOptimize(value);
            db->m_HPSCALE.value = values[i & 1];
            benchmark::ClobberMemory();
        }
    }
}

BENCHMARK(BM_ByNameGetSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectMember)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        FxTimingReporter::Times byName, direct;
        if (!reporter.Find("BM_ByNameGetSet", byName) || !reporter.Find("BM_DirectMember", direct))
            return;
        const double byNameNs = byName.real * 1e9 / kPairs;
        const double directNs = direct.real * 1e9 / kPairs;
        std::printf(
            "%d get/set pairs: by name %.1f ns per pair, direct member %.2f ns per pair, ratio %.0f\n",
            kPairs, byNameNs, directNs, byNameNs / directNs);
    });
}
