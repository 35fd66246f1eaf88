// 10^4 mouse moves over a document's drawing view: each one becomes a hit-test record, gives the
// cursor point, runs three trackers (rubber band, frame, shift) besides the document's own, and
// asks for a repaint. The baseline is a bare widget that takes the same moves and asks for a
// repaint, in the same run. Prints microseconds per move and the ratio last.
#include "CFxDocumentImpl.h"
#include "CFxDocumentOutput.h"
#include "CFxFrameTracker.h"
#include "CFxInputPointManager.h"
#include "CFxOverallWindow.h"
#include "CFxShiftTracker.h"
#include "CFxUserIOLineTracker.h"
#include "FxBenchDrawing.h"
#include "FxBenchServices.h"
#include "FxBenchTimings.h"
#include "FxInputParts.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kMoves = 10000;

// Takes a move, keeps the position and asks for a repaint: the least any view does.
class BareWidget : public QWidget {
public:
    int x = 0, y = 0;

protected:
    void mouseMoveEvent(QMouseEvent* event) override {
        x = event->pos().x();
        y = event->pos().y();
        update();
    }
};

std::vector<std::unique_ptr<QMouseEvent>> MakeMoves() {
    std::vector<std::unique_ptr<QMouseEvent>> moves;
    for (int i = 0; i < kMoves; ++i)
        moves.push_back(std::make_unique<QMouseEvent>(QEvent::MouseMove, QPointF(i % 640, (i / 640) % 480),
                                                      Qt::NoButton, Qt::NoButton, Qt::NoModifier));
    return moves;
}

struct Bench : FxBenchDocument {
    Bench() : FxBenchDocument(true) {
        window.reset(CFxOverallWindow::CreateOverallWindow(nullptr, document.get(), false));
        window->GetWidget()->resize(640, 480);
        bare = std::make_unique<BareWidget>();
        bare->resize(640, 480);
        OdArray<OdGePoint3d> corner;
        corner.push_back(OdGePoint3d(1, 1, 0));
        band = std::make_unique<CFxUserIOLineTracker>(nullptr, OdGePoint3d(1, 1, 0), false, false);
        frame = std::make_unique<CFxFrameTracker>(0, 1, corner);
        CFxInputPointManager* manager = document->GetFxInputPointManager();
        manager->AddTracker(band.get());
        manager->AddTracker(frame.get());
        manager->AddTracker(&shift);
        moves = MakeMoves();
    }
    std::unique_ptr<CFxOverallWindow> window;
    std::unique_ptr<BareWidget> bare;
    std::unique_ptr<CFxUserIOLineTracker> band;
    std::unique_ptr<CFxFrameTracker> frame;
    CFxShiftTracker shift;
    std::vector<std::unique_ptr<QMouseEvent>> moves;
};

Bench& bench() {
    static Bench b;
    return b;
}

void BM_TrackedMoves(benchmark::State& state) {
    Bench& b = bench();
    QWidget* view = b.window->GetWidget();
    for (auto _ : state)
        for (const auto& move : b.moves)
            QCoreApplication::sendEvent(view, move.get());
    benchmark::DoNotOptimize(b.document->GetFxInputPointManager()->GetPrimaryPoint());
}

void BM_BareWidgetMoves(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state)
        for (const auto& move : b.moves)
            QCoreApplication::sendEvent(b.bare.get(), move.get());
    benchmark::DoNotOptimize(b.bare->x);
}

BENCHMARK(BM_TrackedMoves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareWidgetMoves)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        FxTimingReporter::Times tracked, bare;
        if (!reporter.Find("BM_TrackedMoves", tracked) || !reporter.Find("BM_BareWidgetMoves", bare))
            return;
        const double trackedUs = tracked.real * 1e6 / kMoves;
        const double bareUs = bare.real * 1e6 / kMoves;
        std::printf("%d moves: tracked %.2f us per move, bare widget %.3f us per move, ratio %.0f\n", kMoves,
                    trackedUs, bareUs, trackedUs / bareUs);
    });
}
