// Selection hooks over a million entities: every line selected into a set of a document with an
// extension-API object, without a hook, against a bare selection set of no document, which asks
// nobody (what asking costs while no hook is set: goal at most 1.10); and with one hook that
// accepts every entity against the same selection without it (what a quick hook costs per entity:
// goal at most 2.0). Both are medians of interleaved repetitions' own ratios.
#include "CFxSelectionSetImplPrivate.h"
#include "CKVTWrapper.h"
#include "FxBenchExtApi.h"

#include <cstdio>
#include <memory>

namespace {

constexpr int kLines = 1000000;
constexpr int kRepetitions = 7;

struct HooksBench : FxBenchDocument {
    HooksBench() : FxBenchDocument(false) {
        db->disableUndoRecording(true);
        FxAppendUnitLines(db.get(), kLines);
    }
};

HooksBench& Bench() {
    return FxActiveBenchDocument<HooksBench>();
}

int Accept(const int64_t*) {
    return 5100;
}

// Every line into a set of the document, as every selection takes entities (kvt_ssget, LISP,
// the person, the automation sets): the set asks the document whether there are hooks.
void SelectIntoDocumentSet(benchmark::State& state) {
    std::unique_ptr<CFxSelectionSet> set(Bench().document->CreateSelectionSet(0, false));
    set->SetHighlightEnabled(false);
    if (set->SelectAll(nullptr) != kLines)
        state.SkipWithError("the selection did not take every line");
    set->Clear();
}

void BM_BareSet(benchmark::State& state) {
    HooksBench& b = Bench();
    for (auto _ : state) {
        CFxSelectionSetImplPrivate set(nullptr, false);
        set.SetSpace(b.db.get());
        set.SetDisableRedraw(true);
        if (set.SelectAll(nullptr) != kLines)
            state.SkipWithError("the selection did not take every line");
        set.Clear();
    }
}

void BM_WithoutHooks(benchmark::State& state) {
    Bench();
    for (auto _ : state)
        SelectIntoDocumentSet(state);
}

void BM_WithAHook(benchmark::State& state) {
    CFxAPI* api = Bench().document->GetFxAPI();
    api->AddSelectHookW(Accept, nullptr);
    for (auto _ : state)
        SelectIntoDocumentSet(state);
    api->ClearSelectHooks();
}

BENCHMARK(BM_BareSet)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRepetitions);
BENCHMARK(BM_WithoutHooks)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRepetitions);
BENCHMARK(BM_WithAHook)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRepetitions);

} // namespace

int main(int argc, char** argv) {
    return FxRunBenchmarks(
        argc, argv,
        [](const FxTimingReporter& reporter) {
            reporter.PrintRatio("a million lines without a hook, a document's set / a bare set",
                                "BM_WithoutHooks/iterations:1", "BM_BareSet/iterations:1", 1.10);
            reporter.PrintRatio("a million lines, one accepting hook / no hook", "BM_WithAHook/iterations:1",
                                "BM_WithoutHooks/iterations:1", 2.0);
        },
        true);
}
