// 10^4 variable undo records of a drawing replayed by one UNDO, against writing them, in the same
// run. Each record is a change of HPSCALE; the replay sets the variable back through its setter,
// which writes the counterpart for REDO. Prints microseconds per 10^4 records and their ratio.
#include "FxBenchDrawing.h"
#include "FxBenchTimings.h"

#include <cstdio>

namespace {

constexpr int kRecords = 10000;

FxBenchDrawing& drawing() {
    static FxBenchDrawing d;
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

} // namespace

int main(int argc, char** argv) {
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        FxTimingReporter::Times write, replay;
        if (reporter.Find("BM_WriteRecords", write) && reporter.Find("BM_ReplayRecords", replay))
            std::printf("%d variable records: write %.0f us, replay %.0f us, replay/write %.2f\n", kRecords,
                        write.real * 1e6, replay.real * 1e6, replay.real / write.real);
    });
}
