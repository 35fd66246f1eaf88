// 10^4 history lines through the command window's WriteOutput, the window shown offscreen and a
// drawing active: once as usual (each line painted at once) and once under the check command
// (lines collected and shown at paint time), against appending the same lines to a bare
// QTextDocument in the same run. Prints microseconds per line and both ratios last. Then the window
// switching between two drawings with long histories, against switching between two whose short
// histories still fill the window: the time of a switch must not grow with the history (goal: at
// most twice, the median of interleaved repetitions' own ratios). Last, a megabyte pasted into the
// command line, which refuses it with a message, against a paste as long as an entry may be, which
// the line takes: the refusal comes before the line takes the text (goal: at most as much).
#include "CFxCommandLine.h"
#include "CFxCommandWindow.h"
#include "CFxDocumentImpl.h"
#include "CFxDocumentOutput.h"
#include "CFxHostAppServicesImpl.h"
#include "FxBenchTimings.h"
#include "FxBenchUiDocument.h"
#include "FxInputParts.h"
#include "FxUIParts.h"
#include "OdEdCommand.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kLines = 10000;
constexpr int kSwitches = 2000;
constexpr int kShortHistory = 100;

class CheckCommand : public OdEdCommand {
public:
    const OdString groupName() const override { return OdString(u"BENCH"); }
    const OdString globalName() const override { return OdString(u"_CHECK"); }
    void execute(OdEdCommandContext*) override {}
};

struct Window : FxBenchUiDocument {
    Window() {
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

    CFxCommandWindow* window = nullptr;
    OdStaticRxObject<CheckCommand> check;
    std::vector<CFxString> lines;
};

// Two drawings whose histories hold kLines lines each and two with kShortHistory lines, each with
// a drawing of its own, for switching the window between them.
struct Switching {
    explicit Switching(Window& w) {
        for (int i = 0; i < 4; ++i) {
            OdDbDatabasePtr made = w.FxBenchDrawing::services.createDatabase();
            databases.push_back(CFxDatabaseImplPtr(static_cast<CFxDatabaseImpl*>(made.get())));
            documents.push_back(CFxDocumentImpl::Create());
            documents.back()->Initialize();
            documents.back()->AttachDatabase(databases.back().get());
        }
        for (int i = 0; i < 4; ++i) {
            QTextCursor cursor(static_cast<CFxDocumentImpl*>(documents[i].get())->GetHistoryTextDocument());
            for (int line = 0; line < (i < 2 ? kLines : kShortHistory); ++line) {
                cursor.insertText(QStringLiteral("Command: Line %1 of the output").arg(line));
                cursor.insertBlock();
            }
        }
    }
    std::vector<CFxDatabaseImplPtr> databases;
    std::vector<CFxDocumentPtr> documents;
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
        if (w.History()->blockCount() < std::min(kLines, CFxCommandWindow::HistoryLineLimit()))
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

Switching& switching() {
    static Switching* s = new Switching(bench());
    return *s;
}

// The window shows one drawing, then the other, and paints, kSwitches times.
void Switch(benchmark::State& state, int first) {
    Window& w = bench();
    Switching& s = switching();
    for (auto _ : state) {
        for (int i = 0; i < kSwitches; ++i) {
            w.window->ShowDocument(s.documents[first + i % 2].get());
            QCoreApplication::processEvents();
        }
    }
    w.window->ShowDocument(w.document.get());
}

void BM_SwitchLongHistories(benchmark::State& state) {
    Switch(state, 0);
}

void BM_SwitchShortHistories(benchmark::State& state) {
    Switch(state, 2);
}

// Ctrl+V into the command line, the clipboard holding that many characters; the line emptied after
// each paste.
void Paste(benchmark::State& state, int characters) {
    Window& w = bench();
    CFxCommandLine* line = w.window->GetCommandLine();
    QApplication::clipboard()->setText(QString(characters, QLatin1Char('x')));
    line->SetInputText(QString(), true);
    for (auto _ : state) {
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
        QApplication::sendEvent(line, &paste);
        state.PauseTiming();
        const bool taken = !line->CurrentInputText().isEmpty();
        if (taken != (characters <= CFxCommandLine::kMaxInputLength))
            state.SkipWithError(taken ? "the megabyte was taken" : "the paste at the cap was refused");
        line->SetInputText(QString(), true);
        state.ResumeTiming();
    }
}

void BM_PasteMegabyteRefused(benchmark::State& state) {
    Paste(state, 1 << 20);
}

void BM_PasteAtTheCap(benchmark::State& state) {
    Paste(state, CFxCommandLine::kMaxInputLength);
}

BENCHMARK(BM_WriteOutput)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteOutputDuringCheck)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareTextDocument)->Unit(benchmark::kMillisecond)->Iterations(3);
// The switches are gated: repeated and interleaved, the median of the repetitions' own ratios.
constexpr int kSwitchRepetitions = 7;
BENCHMARK(BM_SwitchLongHistories)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(kSwitchRepetitions);
BENCHMARK(BM_SwitchShortHistories)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(kSwitchRepetitions);

constexpr int kPasteRepetitions = 9;
BENCHMARK(BM_PasteMegabyteRefused)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(kPasteRepetitions);
BENCHMARK(BM_PasteAtTheCap)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(kPasteRepetitions);

} // namespace

int main(int argc, char** argv) {
    FxUseOffscreenPlatform();
    QApplication app(argc, argv);
    return FxRunBenchmarks(
        argc, argv,
        [](const FxTimingReporter& reporter) {
            reporter.PrintRatio("switching drawings, long histories against short ones",
                                "BM_SwitchLongHistories/iterations:3", "BM_SwitchShortHistories/iterations:3",
                                2.0);
            reporter.PrintRatio(
                "a megabyte pasted into the command line and refused / a paste at the cap taken",
                "BM_PasteMegabyteRefused/iterations:20", "BM_PasteAtTheCap/iterations:20", 1.0);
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
        },
        true);
}
