// A 10^4-line script of "CIRCLERAD n" lines, read from its file and run by the script engine,
// against the same lines fed to the run-command entry one by one, in the same run: the script's
// own cost (reading, its loop, the Escape poll between lines) shows as the ratio. A 1 MB macro of
// one unknown word is refused or echoed, and its time is printed too.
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

struct Document : FxBenchDrawing {
    Document() {
        CFxDocumentOutput::Install(&output);
        CFxDocumentImpl::rxInit();
        FxRegisterInputParts();
        document = CFxDocumentImpl::Create();
        document->Initialize();
        document->AttachDatabase(db.get());
        QByteArray text;
        for (int i = 0; i < kLines; ++i) {
            lines.push_back(QStringLiteral("CIRCLERAD %1").arg(1 + i % 7).toStdU16String());
            text += QByteArray("CIRCLERAD ") + QByteArray::number(1 + i % 7) + '\n';
        }
        script = folder.filePath("lines.scr").toStdU16String();
        QFile file(folder.filePath("lines.scr"));
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
        macro = u"^C^C" + std::u16string(1024 * 1024, u'x');
    }
    FxQuietOutput output;
    CFxDocumentPtr document;
    std::vector<std::u16string> lines;
    QTemporaryDir folder;
    std::u16string script;
    std::u16string macro;
};

Document& bench() {
    static Document d;
    return d;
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

void BM_EntryLines(benchmark::State& state) {
    Document& d = bench();
    for (auto _ : state) {
        state.PauseTiming();
        d.db->clearUndo();
        state.ResumeTiming();
        for (const std::u16string& line : d.lines)
            RunCommandVa(true, d.document.get(), nullptr, 1000, line.c_str(), 5000);
    }
}

void BM_LongUnknownMacro(benchmark::State& state) {
    Document& d = bench();
    for (auto _ : state)
        RunCommandVa(false, d.document.get(), nullptr, 1000, d.macro.c_str(), 5000);
}

BENCHMARK(BM_ScriptLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntryLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongUnknownMacro)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        FxTimingReporter::Times script, entry, macro;
        if (!reporter.Find("BM_ScriptLines", script) || !reporter.Find("BM_EntryLines", entry) ||
            !reporter.Find("BM_LongUnknownMacro", macro))
            return;
        const double scriptUs = script.real * 1e6 / kLines;
        const double entryUs = entry.real * 1e6 / kLines;
        std::printf("%d lines: script %.2f us per line, run-command entry %.2f us per line, ratio %.2f\n",
                    kLines, scriptUs, entryUs, scriptUs / entryUs);
        std::printf("1 MB unknown macro: %.1f ms (goal: under 1000 ms)\n", macro.real * 1e3);
    });
}
