// 10^4 typed "CIRCLERAD n" lines through the run-command entry on a document whose user input
// answers from the parameter parser, against direct setCIRCLERAD calls on the same drawing, in
// the same run. Each line is a real change (tokenizing, resolving the variable, the set-variable
// command's request and the by-name set). Prints microseconds per line and the ratio last.
#include "CFxDocumentImpl.h"
#include "CFxDocumentOutput.h"
#include "FxBenchDrawing.h"
#include "FxBenchServices.h"
#include "FxBenchTimings.h"
#include "FxInputParts.h"
#include "FxRunCommand.h"

#include <QString>

#include <cstdio>
#include <vector>

namespace {

constexpr int kLines = 10000;

// The command window is not there: echo and messages go nowhere.
struct Document : FxBenchDocument {
    Document() : FxBenchDocument() {
        for (int i = 0; i < kLines; ++i)
            lines.push_back(QStringLiteral("CIRCLERAD %1").arg(1 + i % 7).toStdU16String());
    }
    std::vector<std::u16string> lines;
};

Document& bench() {
    static Document d;
    return d;
}

void BM_TypedLines(benchmark::State& state) {
    Document& d = bench();
    for (auto _ : state) {
        state.PauseTiming();
        d.db->clearUndo();
        state.ResumeTiming();
        for (const std::u16string& line : d.lines)
            RunCommandVa(true, d.document.get(), nullptr, 1000, line.c_str(), 5000);
    }
    if (d.db->m_CIRCLERAD.value < 1.0)
        state.SkipWithError("the lines did not set CIRCLERAD");
}

void BM_DirectSetter(benchmark::State& state) {
    Document& d = bench();
    for (auto _ : state) {
        state.PauseTiming();
        d.db->clearUndo();
        state.ResumeTiming();
        for (int i = 0; i < kLines; ++i)
            benchmark::DoNotOptimize(d.db->setCIRCLERAD(1 + i % 7));
    }
}

BENCHMARK(BM_TypedLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectSetter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        FxTimingReporter::Times typed, direct;
        if (!reporter.Find("BM_TypedLines", typed) || !reporter.Find("BM_DirectSetter", direct))
            return;
        const double typedUs = typed.real * 1e6 / kLines;
        const double directUs = direct.real * 1e6 / kLines;
        std::printf("%d lines: typed %.2f us per line, direct setter %.3f us per call, ratio %.0f\n", kLines,
                    typedUs, directUs, typedUs / directUs);
    });
}
