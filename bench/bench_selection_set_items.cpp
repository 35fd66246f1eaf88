// Reading the members of an automation selection set.
//
// Item over every member of a set of 10,000 lines, and of 1,000 lines, against one Count: the
// cost per Item must stay flat as the set grows (no copy of the member ids per call), so the
// time per Item at 10,000 over that at 1,000 should be about 1 (goal at most 1.5). _NewEnum of the
// 10,000 set makes every member's automation object once; its ratio to Item over all shows what
// the snapshot adds (goal at most 2). Each goal judges the median of interleaved repetitions' own
// ratios.
#include "CFxAcadSelectionSet.h"
#include "CFxSelectionSetImplPrivate.h"
#include "FxBenchServices.h"

namespace {

constexpr int kLines = 10000;
constexpr int kFew = 1000;

struct Bench : FxBenchDocument {
    Bench() : FxBenchDocument(true) {
        db->disableUndoRecording(true);
        FxAppendLines(db.get(), kLines, [](int i, OdGePoint3d& start, OdGePoint3d& end) {
            start.set(i % 100, i / 100, 0);
            end = start + OdGeVector3d(0.5, 0.5, 0);
        });
        for (int size : {kFew, kLines}) {
            auto set = std::make_unique<CFxSelectionSetImplPrivate>(document.get(), false);
            set->SetSpace(db.get());
            set->SetDisableRedraw(true);
            set->SelectByWindow(OdGePoint3d(-1, -1, 0), OdGePoint3d(101, size / 100 - 0.1, 0), nullptr,
                                nullptr);
            CComObject<CFxAcadSelectionSet>* object = nullptr;
            CComObject<CFxAcadSelectionSet>::CreateInstance(&object);
            object->AddRef();
            object->SetSelectionSet(document.get(), set.get());
            objects[size] = object;
            sets.push_back(std::move(set));
        }
    }
    ~Bench() {
        for (auto& entry : objects)
            entry.second->Release();
    }
    std::vector<std::unique_ptr<CFxSelectionSetImplPrivate>> sets;
    std::map<int, CComObject<CFxAcadSelectionSet>*> objects;
};

Bench& bench() {
    static Bench b;
    return b;
}

// Item for every member of the set of state.range(0) lines.
void BM_ItemOverAll(benchmark::State& state) {
    IAcadSelectionSet* set = bench().objects[int(state.range(0))];
    LONG count = 0;
    set->get_Count(&count);
    if (count != state.range(0))
        state.SkipWithError("the set does not hold the lines");
    for (auto _ : state) {
        for (LONG i = 0; i < count; ++i) {
            VARIANT index;
            VariantInit(&index);
            index.vt = VT_I4;
            index.lVal = i;
            IAcadEntity* entity = nullptr;
            if (set->Item(index, &entity) != S_OK) {
                state.SkipWithError("Item failed");
                break;
            }
            entity->Release();
        }
    }
}

void BM_Count(benchmark::State& state) {
    IAcadSelectionSet* set = bench().objects[kLines];
    for (auto _ : state) {
        LONG count = 0;
        set->get_Count(&count);
        benchmark::DoNotOptimize(count);
    }
}

void BM_NewEnum(benchmark::State& state) {
    IAcadSelectionSet* set = bench().objects[kLines];
    for (auto _ : state) {
        IUnknown* enumerator = nullptr;
        if (set->get__NewEnum(&enumerator) != S_OK) {
            state.SkipWithError("_NewEnum failed");
            break;
        }
        enumerator->Release();
    }
}

// Repeated and interleaved, so that each goal judges the median of the repetitions' own ratios.
constexpr int kRepetitions = 7;
BENCHMARK(BM_ItemOverAll)->Arg(kFew)->Arg(kLines)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_Count)->Repetitions(kRepetitions);
BENCHMARK(BM_NewEnum)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);

} // namespace

int main(int argc, char** argv) {
    return FxRunBenchmarks(
        argc, argv,
        [](const FxTimingReporter& r) {
            const std::string many = "BM_ItemOverAll/" + std::to_string(kLines);
            const std::string few = "BM_ItemOverAll/" + std::to_string(kFew);
            const double perItem = r.Ratio(many, "BM_Count") / kLines;
            std::printf("one Item in a set of %d / one Count: %.1f\n", kLines, perItem);
            // Per Item: the set ten times as large takes ten times as long.
            FxRatio flat = r.RatioOfRepetitions(many, few);
            for (double* figure : {&flat.value, &flat.low, &flat.high})
                *figure /= double(kLines) / kFew;
            const std::string what =
                "time per Item at " + std::to_string(kLines) + " / at " + std::to_string(kFew);
            r.PrintGoal(what.c_str(), flat, 1.5);
            r.PrintRatio("_NewEnum of 10000 / Item over all 10000", "BM_NewEnum", many, 2.0);
        },
        true);
}
