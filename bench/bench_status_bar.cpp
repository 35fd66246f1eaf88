// 10^4 cursor positions through the status bar's coordinate display (units formatting, the
// width check and the label) against 10^4 QLabel::setText calls with the same texts, in the same
// run: the display runs on every mouse move. Prints microseconds per call and the ratio last.
#include "CFxDocumentImpl.h"
#include "CFxDocumentOutput.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxStatusBarImpl.h"
#include "CFxUnitsFormatter.h"
#include "FxBenchTimings.h"
#include "FxBenchUiDocument.h"
#include "FxInputParts.h"
#include "FxUIParts.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <cstdio>
#include <vector>

namespace {

constexpr int kPoints = 10000;

struct Bar : FxBenchUiDocument {
    Bar() {
        bar = new CFxStatusBarImpl(&window);
        window.setStatusBar(bar);
        for (int i = 0; i < kPoints; ++i) {
            points.emplace_back(i * 1.25, 5000 - i * 0.5, 0);
            CFxString text;
            db->GetUnitsFormatter()->PointToString(text, points.back(), false, -1, -1, u',');
            texts.push_back(text);
        }
    }
    QMainWindow window;
    CFxStatusBarImpl* bar = nullptr;
    QLabel plain;
    std::vector<OdGePoint3d> points;
    std::vector<QString> texts;
};

// Made once and kept to the end of the process: the widgets must not outlive the application.
Bar& bench() {
    static Bar* b = new Bar;
    return *b;
}

void BM_ShowCoordinates(benchmark::State& state) {
    Bar& b = bench();
    for (auto _ : state)
        for (const OdGePoint3d& point : b.points)
            b.bar->ShowCoordinates(point, false, nullptr);
    if (QString(b.bar->GetText(false)) != b.texts.back())
        state.SkipWithError("the coordinates did not reach the label");
}

void BM_LabelSetText(benchmark::State& state) {
    Bar& b = bench();
    for (auto _ : state)
        for (const QString& text : b.texts)
            b.plain.setText(text);
}

BENCHMARK(BM_ShowCoordinates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelSetText)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    FxUseOffscreenPlatform();
    QApplication app(argc, argv);
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        FxTimingReporter::Times shown, plain;
        if (!reporter.Find("BM_ShowCoordinates", shown) || !reporter.Find("BM_LabelSetText", plain))
            return;
        const double shownUs = shown.real * 1e6 / kPoints;
        const double plainUs = plain.real * 1e6 / kPoints;
        std::printf("%d points: ShowCoordinates %.2f us per call, QLabel::setText %.2f us, ratio %.1f\n",
                    kPoints, shownUs, plainUs, shownUs / plainUs);
    });
}
