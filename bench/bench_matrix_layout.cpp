// The Tool Matrix's small-view rebuild of 40 toolbars against adding the same kind of toolbar
// widgets to one plain vertical box layout, in the same run: the matrix rebuilds its columns on
// every resize of the palette and every change of a toolbar. Prints milliseconds per rebuild and
// the ratio last.
#include "CFxMatrixToolbar.h"
#include "CFxMatrixToolbarWidget.h"
#include "../tests/common/FxTestDefinitions.h"
#include "CFxUIToolbarItemImpl.h"
#include "FxBenchTimings.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kToolbars = 40;

// 40 toolbars of two groups, two buttons each, as the customization would give them.
struct Toolbars {
    Toolbars() {
        const char* names[] = {"LINE", "CIRCLE", "", "MOVE", "COPY"};
        for (const char* name : names)
            if (*name)
                definitions.push_back(MakeTestDefinition(CFxString(name), CFxString(name),
                                                         CFxString("_") + CFxString(name),
                                                         CFxString("Runs ") + CFxString(name)));
        for (int t = 0; t < kToolbars; ++t) {
            auto toolbar = std::make_unique<CFxUIToolbarItemImpl>();
            toolbar->SetUID(CFxString(QStringLiteral("toolbar%1").arg(t)));
            toolbar->SetName(CFxString(QStringLiteral("Toolbar %1").arg(t)));
            int d = 0;
            for (const char* name : names) {
                auto* button = new CFxUIToolbarItemImpl;
                if (*name) {
                    button->SetDefinition(definitions[d++].get());
                    button->SetName(CFxString(name));
                }
                toolbar->GetSubItems()->Add(button);
            }
            items.push_back(std::move(toolbar));
        }
    }
    std::vector<std::unique_ptr<CFxUIItemDefinitionImpl>> definitions;
    std::vector<std::unique_ptr<CFxUIToolbarItemImpl>> items;
};

// Made once and kept to the end of the process: the widgets must not outlive the application.
Toolbars& Items() {
    static Toolbars* toolbars = new Toolbars;
    return *toolbars;
}

CFxMatrixToolbar& Matrix() {
    static CFxMatrixToolbar* matrix = [] {
        auto* host = new QWidget;
        auto* made = new CFxMatrixToolbar(host);
        for (auto& item : Items().items)
            made->AddToolbar(item.get(), -1);
        made->resize(200, 1200);
        made->setSmallView(true);
        return made;
    }();
    return *matrix;
}

// The same toolbars in small view, laid out one below the other by a fresh plain box layout.
struct Plain {
    Plain() {
        for (auto& item : Items().items) {
            auto* widget = new CFxMatrixToolbarWidget(false, &parent);
            widget->SetToolbarItem(item.get());
            widget->setSmallView(true);
            widgets.push_back(widget);
        }
        parent.resize(200, 1200);
    }
    void Run() {
        delete parent.layout();
        auto* layout = new QVBoxLayout(&parent);
        for (QWidget* widget : widgets)
            layout->addWidget(widget);
        layout->activate();
    }
    QWidget parent;
    std::vector<QWidget*> widgets;
};

Plain& PlainLayout() {
    static Plain* plain = new Plain;
    return *plain;
}

void BM_MatrixRelayout(benchmark::State& state) {
    CFxMatrixToolbar& matrix = Matrix();
    for (auto _ : state)
        matrix.Relayout();
    if (matrix.Columns().isEmpty())
        state.SkipWithError("the matrix has no columns");
}

void BM_PlainBoxLayout(benchmark::State& state) {
    Plain& plain = PlainLayout();
    for (auto _ : state)
        plain.Run();
}

BENCHMARK(BM_MatrixRelayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainBoxLayout)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    FxUseOffscreenPlatform();
    QApplication app(argc, argv);
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        FxTimingReporter::Times matrix, plain;
        if (!reporter.Find("BM_MatrixRelayout", matrix) || !reporter.Find("BM_PlainBoxLayout", plain))
            return;
        std::printf(
            "%d toolbars in small view: matrix relayout %.3f ms, plain box layout %.3f ms, ratio %.2f\n",
            kToolbars, matrix.real * 1e3, plain.real * 1e3, matrix.real / plain.real);
    });
}
