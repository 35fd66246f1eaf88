// 1000 layouts of 200 tool buttons by the flow layout with a measured cell (the Tool Matrix's
// case, the measured button kept per icon size and view) against the same layouts with a fixed
// cell size, in the same run: the matrix lays its toolbars out on every resize. Widths alternate
// so that every pass moves the buttons. Prints milliseconds per 1000 layouts and the ratio last.
#include "CFxFlowLayout.h"
#include "FxBenchTimings.h"

#include <QApplication>
#include <QToolButton>
#include <QWidget>

#include <cstdio>

namespace {

constexpr int kLayouts = 1000;
constexpr int kItems = 200;

struct Flow {
    explicit Flow(int cellSize) : layout(new CFxFlowLayout(&parent, 1, 1, 1, cellSize)) {
        for (int i = 0; i < kItems; ++i)
            layout->addWidget(new QToolButton(&parent));
    }
    int Run() {
        int height = 0;
        for (int i = 0; i < kLayouts; ++i)
            height += layout->DoLayout(QRect(0, 0, i % 2 ? 300 : 520, 100));
        return height;
    }
    QWidget parent;
    CFxFlowLayout* layout;
};

// Made once and kept to the end of the process: the widgets must not outlive the application.
Flow& Measured() {
    static Flow* flow = new Flow(-1);
    return *flow;
}

Flow& Fixed() {
    static Flow* flow = new Flow(Measured().layout->CellSize().width());
    return *flow;
}

void BM_MeasuredCell(benchmark::State& state) {
    Flow& flow = Measured();
    for (auto _ : state)
        benchmark::DoNotOptimize(flow.Run());
}

void BM_FixedCell(benchmark::State& state) {
    Flow& flow = Fixed();
    for (auto _ : state)
        benchmark::DoNotOptimize(flow.Run());
    if (flow.layout->RowCount(300) != Measured().layout->RowCount(300))
        state.SkipWithError("the two layouts differ");
}

BENCHMARK(BM_MeasuredCell)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FixedCell)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    FxUseOffscreenPlatform();
    QApplication app(argc, argv);
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        FxTimingReporter::Times measured, fixed;
        if (!reporter.Find("BM_MeasuredCell", measured) || !reporter.Find("BM_FixedCell", fixed))
            return;
        std::printf("%d layouts of %d items: measured cell %.2f ms, fixed cell %.2f ms, ratio %.2f\n",
                    kLayouts, kItems, measured.real * 1e3, fixed.real * 1e3, measured.real / fixed.real);
    });
}
