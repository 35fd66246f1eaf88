// 100,000 header-variable changes in a drawing database, each its own undo step, then undo of
// every step; against the same values set in and restored from a plain in-memory map in the same
// run. Prints the time ratio last.
#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdRxObjectImpl.h"

#include "FxBenchTimings.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kChanges = 100000;

double Value(int i) {
    return 1.0 + i * 0.001;
}

// Four variables of different types take turns, so that every set is a change.
void SetVariable(OdDbDatabase* db, int i) {
    switch (i % 4) {
    case 0:
        db->setLTSCALE(Value(i));
        break;
    case 1:
        db->setTEXTSIZE(Value(i));
        break;
    case 2:
        db->setINSBASE(OdGePoint3d(Value(i), 0.0, 0.0));
        break;
    default:
        db->setUSERI1(static_cast<OdInt16>(i % 30000 + 1));
    }
}

void BM_DatabaseSetAndUndo(benchmark::State& state) {
    OdStaticRxObject<OdDbHostAppServices> services;
    for (auto _ : state) {
        state.PauseTiming();
        OdDbDatabasePtr db = services.createDatabase();
        state.ResumeTiming();
        for (int i = 0; i < kChanges; ++i) {
            db->startUndoRecord();
            SetVariable(db, i);
        }
        db->startUndoRecord();
        while (db->hasUndo())
            db->undo();
        if (db->getLTSCALE() != 1.0)
            state.SkipWithError("undo did not restore the variables");
        state.PauseTiming();
        db.release();
        state.ResumeTiming();
    }
}

// The same values in a map keyed by name, with the replaced values kept for the restore.
void BM_MapSetAndRestore(benchmark::State& state) {
    static const char* const names[] = {"LTSCALE", "TEXTSIZE", "INSBASE", "USERI1"};
    for (auto _ : state) {
        std::map<std::string, double> values = {
            {"LTSCALE", 1.0}, {"TEXTSIZE", 0.2}, {"INSBASE", 0.0}, {"USERI1", 0.0}};
        std::vector<std::pair<const char*, double>> replaced;
        replaced.reserve(kChanges);
        for (int i = 0; i < kChanges; ++i) {
            const char* name = names[i % 4];
            double& slot = values[name];
            replaced.emplace_back(name, slot);
            slot = i % 4 == 3 ? double(i % 30000 + 1) : Value(i);
        }
        while (!replaced.empty()) {
            values[replaced.back().first] = replaced.back().second;
            replaced.pop_back();
        }
        benchmark::DoNotOptimize(values);
    }
}

BENCHMARK(BM_DatabaseSetAndUndo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapSetAndRestore)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        FxTimingReporter::Times db, map;
        if (reporter.Find("BM_DatabaseSetAndUndo", db) && reporter.Find("BM_MapSetAndRestore", map))
            std::printf("%d header-variable sets with undo, then undo of all: database / map = %.1f\n",
                        kChanges, db.real / map.real);
    });
}
