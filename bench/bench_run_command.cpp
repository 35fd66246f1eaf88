// 10^4 typed "CIRCLERAD n" lines through the run-command entry on a document whose user input
// answers from the parameter parser, against direct setCIRCLERAD calls on the same drawing, in
// the same run. Each line is a real change (tokenizing, resolving the variable, the set-variable
// command's request and the by-name set). Prints microseconds per line and the ratio last.
// The same lines as a script file run by the script engine, against the typed lines: the script's
// own cost (reading, its loop, the Escape poll between lines) as a ratio. A 1 MB macro of one
// unknown word is refused or echoed; its time is printed too (goal: under a second).
#include "CFxDocumentImpl.h"
#include "CFxDocumentOutput.h"
#include "CFxScriptEngine.h"
#include "FxBenchDrawing.h"
#include "FxBenchServices.h"
#include "FxBenchTimings.h"
#include "FxInputParts.h"
#include "FxRunCommand.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int kLines = 10000;

// The command window is not there: echo and messages go nowhere.
struct Document : FxBenchDocument {
    Document() : FxBenchDocument() {
        QByteArray text;
        for (int i = 0; i < kLines; ++i) {
            lines.push_back(QStringLiteral("CIRCLERAD %1").arg(1 + i % 7).toStdU16String());
            text += QString::fromStdU16String(lines.back()).toUtf8() + '\n';
        }
        QFile file(folder.filePath("lines.scr"));
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
        script = file.fileName().toStdU16String();
        macro = u"^C^C" + std::u16string(1024 * 1024, u'x');
    }
    std::vector<std::u16string> lines;
    QTemporaryDir folder;
    std::u16string script;
    std::u16string macro;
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

void BM_ScriptLines(benchmark::State& state) {
    Document& d = bench();
    for (auto _ : state) {
        state.PauseTiming();
        d.db->clearUndo();
        d.db->setCIRCLERAD(100);
        state.ResumeTiming();
        // The script starts after the command that asked for it, as "_SCRIPT" does.
        d.document->GetFxScriptEngine()->RunScript(d.script.c_str());
        RunCommandVa(true, d.document.get(), nullptr, 1000, u"CIRCLERAD 1", 5000);
    }
    if (d.db->m_CIRCLERAD.value > 7.0)
        state.SkipWithError("the script did not set CIRCLERAD");
}

void BM_LongUnknownMacro(benchmark::State& state) {
    Document& d = bench();
    for (auto _ : state)
        RunCommandVa(false, d.document.get(), nullptr, 1000, d.macro.c_str(), 5000);
}

BENCHMARK(BM_TypedLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongUnknownMacro)->Unit(benchmark::kMillisecond);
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
        FxTimingReporter::Times script, macro;
        if (reporter.Find("BM_ScriptLines", script))
            std::printf("%d script lines: %.2f us per line, ratio to typed lines %.2f\n", kLines,
                        script.real * 1e6 / kLines, script.real * 1e6 / kLines / typedUs);
        if (reporter.Find("BM_LongUnknownMacro", macro))
            std::printf("1 MB unknown macro: %.2f ms (goal: under 1000 ms)\n", macro.real * 1e3);
    });
}
