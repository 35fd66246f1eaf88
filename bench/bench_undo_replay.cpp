// 10^4 variable undo records of a drawing replayed by one UNDO, against writing them, in the same
// run. Each record is a change of HPSCALE; the replay sets the variable back through its setter,
// which writes the counterpart for REDO. Prints microseconds per 10^4 records and their ratio.
#include "CFxDatabaseImpl.h"
#include "FxVariableBinding.h"
#include "OdDbHostAppServices.h"
#include "OdRxInit.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kRecords = 10000;

class BenchHostServices : public OdDbHostAppServices {
public:
    OdRxClass* databaseClass() const override { return CFxDatabaseImpl::desc(); }
};

struct Drawing {
    Drawing() {
        odInitialize(nullptr);
        CFxDatabaseImpl::rxInit();
        BindDatabaseVariables();
        OdDbDatabasePtr made = services.createDatabase();
        db = CFxDatabaseImplPtr(static_cast<CFxDatabaseImpl*>(made.get()));
    }
    OdStaticRxObject<BenchHostServices> services;
    CFxDatabaseImplPtr db;
};

Drawing& drawing() {
    static Drawing d;
    return d;
}

// One undo group of kRecords variable records.
void WriteRecords(CFxDatabaseImpl* db) {
    db->startUndoRecord();
    for (int i = 0; i < kRecords; ++i)
        db->setHPSCALE(2.0 + (i & 1));
    db->startUndoRecord();
}

void BM_WriteRecords(benchmark::State& state) {
    CFxDatabaseImpl* db = drawing().db.get();
    for (auto _ : state) {
        state.PauseTiming();
        db->clearUndo();
        db->setHPSCALE(1.0);
        state.ResumeTiming();
        WriteRecords(db);
    }
}

void BM_ReplayRecords(benchmark::State& state) {
    CFxDatabaseImpl* db = drawing().db.get();
    for (auto _ : state) {
        state.PauseTiming();
        db->clearUndo();
        db->setHPSCALE(1.0);
        WriteRecords(db);
        state.ResumeTiming();
        db->undo();
    }
    if (db->getHPSCALE() != 1.0 || !db->hasRedo())
        state.SkipWithError("the replay did not restore the variable and write counterparts");
}

BENCHMARK(BM_WriteRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayRecords)->Unit(benchmark::kMillisecond);

// Passes results to the console and keeps the real time per iteration of each benchmark.
class TimingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.iterations > 0)
                seconds[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double write = reporter.seconds["BM_WriteRecords"];
    const double replay = reporter.seconds["BM_ReplayRecords"];
    if (write > 0 && replay > 0)
        std::printf("%d variable records: write %.0f us, replay %.0f us, replay/write %.2f\n", kRecords,
                    write * 1e6, replay * 1e6, replay / write);
    benchmark::Shutdown();
    return 0;
}
