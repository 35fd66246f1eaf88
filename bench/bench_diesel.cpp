// 10^5 evaluations of a typical status-bar mode text (GETVAR inside IF and SUBSTR) with a
// document, whose drawing GETVAR reads, against the same number without a document, where each
// evaluation makes and releases a default drawing, in the same run. Prints microseconds per
// evaluation and the ratio last.
#include "CFxDIESELParser.h"
#include "CFxDocumentImpl.h"
#include "CFxDocumentOutput.h"
#include "CFxHostAppServicesImpl.h"
#include "FxBenchDrawing.h"
#include "FxBenchServices.h"
#include "FxBenchTimings.h"
#include "FxInputParts.h"

#include <cstdio>

namespace {

constexpr int kEvaluations = 100000;
const CFxString kModeText("$(if,$(getvar,gridmode),GRID ,)$(substr,$(getvar,users1),1,8)");

struct Document : FxBenchDocument {
    Document() : FxBenchDocument() {
        db->setUSERS1(OdString("Layout of the first floor"));
        db->setGRIDMODE(true);
    }
    OdStaticRxObject<CFxHostAppServicesImpl> host;
};

Document& bench() {
    static Document d;
    return d;
}

void BM_WithDocument(benchmark::State& state) {
    Document& d = bench();
    for (auto _ : state)
        benchmark::DoNotOptimize(CFxDIESELParser(d.document.get(), true).Evaluate(kModeText));
    if (CFxDIESELParser(d.document.get(), true).Evaluate(kModeText) != CFxString("GRID Layout o"))
        state.SkipWithError("the mode text did not read the document's drawing");
}

void BM_DefaultDrawing(benchmark::State& state) {
    bench();
    for (auto _ : state)
        benchmark::DoNotOptimize(CFxDIESELParser(nullptr, true).Evaluate(kModeText));
}

BENCHMARK(BM_WithDocument)->Iterations(kEvaluations)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DefaultDrawing)->Iterations(kEvaluations)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        FxTimingReporter::Times document, standalone;
        if (!reporter.Find("BM_WithDocument/iterations:100000", document) ||
            !reporter.Find("BM_DefaultDrawing/iterations:100000", standalone))
            return;
        const double documentUs = document.real * 1e6;
        const double standaloneUs = standalone.real * 1e6;
        std::printf("%d evaluations: with a document %.2f us, with a default drawing %.2f us, ratio %.1f\n",
                    kEvaluations, documentUs, standaloneUs, standaloneUs / documentUs);
    });
}
