// Window selection over lines.
//
// First the selection set alone: SelectByWindow over 100,000 lines against a plain loop that
// opens each entity and tests its box against the window.
//
// Then selecting at the idle prompt: a window over every line into a document's main selection
// set, the selection ended (grips follow it) and the set cleared again (Escape), against the same
// selection and clearing of a bare selection set, at 10,000 and 100,000 lines. With the grip
// object limit at its default no grips are shown for such selections; with the limit off every
// object shows its grips. The ratios show the cost of the main set (goal: at most 1.5 times the
// bare set at 100,000 lines, the median of interleaved repetitions' own ratios) and that it
// grows linearly.
#include "CFxSelectionSetImplPrivate.h"
#include "FxBenchServices.h"

#include "OdDbObjectIterator.h"

namespace {

constexpr int kLines = 100000;
constexpr int kPerRow = 100;
// The window takes about a quarter of the lines and cuts through some more.
const OdGePoint3d kCorner1(-0.5, -0.5, 0), kCorner2(49.7, 166.2, 0);

struct Bench : FxBenchDocument {
    Bench() : FxBenchDocument(true) {
        db->disableUndoRecording(true);
        FxAppendLines(db.get(), kLines, [](int i, OdGePoint3d& start, OdGePoint3d& end) {
            start.set(i % kPerRow, i / kPerRow, 0);
            end = start + OdGeVector3d(0.6, 0.3 + (i % 5) * 0.1, 0);
        });
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// The far corner of a window over the first `lines` lines.
OdGePoint3d Corner(int lines) {
    return OdGePoint3d(kPerRow + 1, lines / kPerRow - 0.1, 0);
}

void BM_SelectByWindow(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state) {
        CFxSelectionSetImplPrivate set(nullptr, false);
        set.SetSpace(b.db.get());
        set.SetDisableRedraw(true);
        benchmark::DoNotOptimize(set.SelectByWindow(kCorner1, kCorner2, nullptr, nullptr));
    }
}

void BM_PlainExtentsLoop(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state) {
        std::vector<OdDbObjectId> inside;
        OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(b.db->getModelSpaceId().openObject());
        for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step()) {
            OdDbEntityPtr entity = it->entity();
            OdGeExtents3d box;
            if (entity->getGeomExtents(box) != eOk)
                continue;
            if (box.minPoint().x >= kCorner1.x && box.minPoint().y >= kCorner1.y &&
                box.maxPoint().x <= kCorner2.x && box.maxPoint().y <= kCorner2.y)
                inside.push_back(it->objectId());
        }
        benchmark::DoNotOptimize(inside.size());
    }
}

// A bare selection set: the window over the first state.range(0) lines, then cleared.
void BM_BareSelectAndClear(benchmark::State& state) {
    Bench& b = bench();
    const int lines = int(state.range(0));
    for (auto _ : state) {
        CFxSelectionSetImplPrivate set(nullptr, false);
        set.SetSpace(b.db.get());
        if (set.SelectByWindow(OdGePoint3d(-0.5, -0.5, 0), Corner(lines), nullptr, nullptr) != lines)
            state.SkipWithError("the window did not take the lines");
        set.Clear();
    }
}

// The document's main selection set with the grip object limit given by state.range(1).
void BM_MainSelectAndClear(benchmark::State& state) {
    Bench& b = bench();
    const int lines = int(state.range(0));
    b.services.gripObjectLimit = short(state.range(1));
    CFxSelectionSet* set = b.document->GetFxSelectionSet();
    for (auto _ : state) {
        if (set->SelectByWindow(OdGePoint3d(-0.5, -0.5, 0), Corner(lines), nullptr, nullptr) != lines)
            state.SkipWithError("the window did not take the lines");
        set->OnSelectionEnded();
        set->Clear();
    }
}

// Repeated and interleaved, so that the goal judges the median of the repetitions' own ratios.
constexpr int kRepetitions = 5;
BENCHMARK(BM_SelectByWindow)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_PlainExtentsLoop)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_BareSelectAndClear)
    ->Arg(10000)
    ->Arg(kLines)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions);
BENCHMARK(BM_MainSelectAndClear)
    ->Args({10000, 100})
    ->Args({kLines, 100})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions);
BENCHMARK(BM_MainSelectAndClear)
    ->Args({10000, 0})
    ->Args({kLines, 0})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions);

} // namespace

int main(int argc, char** argv) {
    return FxRunBenchmarks(
        argc, argv,
        [](const FxTimingReporter& r) {
            r.PrintRatio("window over 100000 lines: SelectByWindow / plain extents loop", "BM_SelectByWindow",
                         "BM_PlainExtentsLoop");
            const std::string k10 = "/10000", k100 = "/" + std::to_string(kLines);
            r.PrintRatio("select all 100000 and clear, main set / bare set",
                         "BM_MainSelectAndClear" + k100 + "/100", "BM_BareSelectAndClear" + k100, 1.5);
            r.PrintRatio("the same with grips on every object (limit 0) / bare set",
                         "BM_MainSelectAndClear" + k100 + "/0", "BM_BareSelectAndClear" + k100);
            // 1.0 is linear: ten times the objects take ten times as long.
            for (const char* limit : {"/100", "/0"}) {
                const double big =
                    r.Ratio("BM_MainSelectAndClear" + k100 + limit, "BM_MainSelectAndClear" + k10 + limit);
                std::printf(
                    "main set, limit %s: time at 100000 / (10 x time at 10000) = %.2f (goal about 1)\n",
                    limit + 1, big / 10);
            }
        },
        true);
}
