// 10^4 history lines through the command window's WriteOutput, the window shown offscreen and a
// drawing active: once as usual (each line painted at once) and once under the check command
// (lines collected and shown at paint time), against appending the same lines to a bare
// QTextDocument in the same run. Prints microseconds per line and both ratios last.
#include "CFxCommandWindow.h"
#include "CFxDocumentImpl.h"
#include "CFxDocumentOutput.h"
#include "CFxHostAppServicesImpl.h"
#include "FxBenchDrawing.h"
#include "FxBenchServices.h"
#include "FxBenchTimings.h"
#include "FxInputParts.h"
#include "FxUIParts.h"
#include "OdEdCommand.h"

#include <QApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>
#include <vector>

namespace {

constexpr int kLines = 10000;

class CheckCommand : public OdEdCommand {
public:
    const OdString groupName() const override { return OdString(u"BENCH"); }
    const OdString globalName() const override { return OdString(u"_CHECK"); }
    void execute(OdEdCommandContext*) override {}
};

struct Window : FxBenchDrawing {
    Window() {
        CFxDocumentOutput::Install(&output);
        CFxDocumentImpl::rxInit();
        FxRegisterInputParts();
        FxRegisterUIParts();
        document = CFxDocumentImpl::Create();
        document->Initialize();
        document->AttachDatabase(db.get());
        services.host = &host;
        services.documents.documents.push_back(document.get());
        services.documents.active = document.get();
        SetFxSystemServices(&services);
        window = new CFxCommandWindow(false, nullptr);
        window->resize(600, 300);
        window->show();
        window->ShowDocument(document.get());
        for (int i = 0; i < kLines; ++i)
            lines.push_back(CFxString(QStringLiteral("Line %1 of the output\nCommand: ").arg(i)));
    }
    QTextDocument* History() {
        return static_cast<CFxDocumentImpl*>(document.get())->GetHistoryTextDocument();
    }
    void Clear() { History()->clear(); }

    FxQuietOutput output;
    OdStaticRxObject<CFxHostAppServicesImpl> host;
    FxBenchSystemServices services;
    CFxDocumentPtr document;
    CFxCommandWindow* window = nullptr;
    OdStaticRxObject<CheckCommand> check;
    std::vector<CFxString> lines;
};

// Made once and kept to the end of the process: the widgets must not outlive the application.
Window& bench() {
    static Window* w = new Window;
    return *w;
}

void BM_WriteOutput(benchmark::State& state) {
    Window& w = bench();
    for (auto _ : state) {
        for (const CFxString& line : w.lines)
            w.window->WriteOutput(line, w.document.get());
        state.PauseTiming();
        w.Clear();
        state.ResumeTiming();
    }
}

void BM_WriteOutputDuringCheck(benchmark::State& state) {
    Window& w = bench();
    for (auto _ : state) {
        w.window->commandWillStart(&w.check, nullptr);
        for (int i = 0; i < kLines; ++i) {
            w.window->WriteOutput(w.lines[i], w.document.get());
            // The window paints now and then while the check runs.
            if (i % 100 == 99)
                w.window->repaint();
        }
        w.window->commandEnded(&w.check, nullptr);
        state.PauseTiming();
        if (w.History()->blockCount() < kLines)
            state.SkipWithError("the deferred lines did not reach the history");
        w.Clear();
        state.ResumeTiming();
    }
}

void BM_BareTextDocument(benchmark::State& state) {
    Window& w = bench();
    for (auto _ : state) {
        QTextDocument text;
        QTextCursor cursor(&text);
        for (int i = 0; i < kLines; ++i) {
            cursor.movePosition(QTextCursor::End);
            cursor.insertBlock();
            cursor.insertHtml(QStringLiteral("Command: Line %1 of the output").arg(i));
        }
        benchmark::DoNotOptimize(text.blockCount());
    }
    (void)w;
}

BENCHMARK(BM_WriteOutput)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteOutputDuringCheck)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareTextDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    FxUseOffscreenPlatform();
    QApplication app(argc, argv);
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        FxTimingReporter::Times normal, deferred, bare;
        if (!reporter.Find("BM_WriteOutput/iterations:3", normal) ||
            !reporter.Find("BM_WriteOutputDuringCheck/iterations:3", deferred) ||
            !reporter.Find("BM_BareTextDocument/iterations:3", bare))
            return;
        const double perLine = 1e6 / kLines;
        std::printf(
            "%d lines: WriteOutput %.1f us per line, during check %.1f us, bare QTextDocument %.1f us; "
            "ratios %.1f and %.1f\n",
            kLines, normal.real * perLine, deferred.real * perLine, bare.real * perLine,
            normal.real / bare.real, deferred.real / bare.real);
    });
}
