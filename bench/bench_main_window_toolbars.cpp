// Rebuilding the main-window toolbars of a toolbar source of 80 toolbars with 1,200 buttons
// against building the same number of QToolBars and QActions directly, in the same run: the UI
// manager rebuilds them on every switch between the start-up and the workspace look. Prints
// milliseconds per rebuild and the ratio last.
#include "../tests/common/FxTestDefinitions.h"
#include "CFxMainFrame.h"
#include "CFxUIImpl.h"
#include "CFxUIToolbarItemCollectionImpl.h"
#include "CFxUIToolbarItemImpl.h"
#include "FxBenchTimings.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QToolBar>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kToolbars = 80;
constexpr int kButtons = 15;

// A main frame of a plain window, without the rest of the program.
class BenchFrame : public CFxMainFrame {
public:
    CFxStatusBar* GetFxStatusBar() override { return nullptr; }
    QMainWindow* GetMainWindow() override { return &window; }
    QMainWindow window;
};

class BenchUI : public CFxUIImpl {
public:
    explicit BenchUI(CFxMainFrame* frame) : m_frame(frame) {}

protected:
    CFxMainFrame* MainFrame() const override { return m_frame; }

private:
    CFxMainFrame* m_frame;
};

// The toolbar source: 80 toolbars of 15 command buttons each, as a workspace lists them.
struct Toolbars {
    Toolbars() : source(false, nullptr) {
        for (int b = 0; b < kButtons; ++b) {
            const CFxString name(QStringLiteral("COMMAND%1").arg(b));
            definitions.push_back(MakeTestDefinition(name, name, CFxString("_") + name, name));
        }
        for (int t = 0; t < kToolbars; ++t) {
            auto toolbar = std::make_unique<CFxUIToolbarItemImpl>();
            toolbar->SetUID(CFxString(QStringLiteral("toolbar%1").arg(t)));
            toolbar->SetAlias(CFxString(QStringLiteral("Main_toolbar%1").arg(t)));
            toolbar->SetName(CFxString(QStringLiteral("Toolbar %1").arg(t)));
            for (auto& definition : definitions) {
                auto* button = new CFxUIToolbarItemImpl;
                button->SetDefinition(definition.get());
                button->SetName(definition->GetName());
                toolbar->GetSubItems()->Add(button);
            }
            source.Add(toolbar.get());
            items.push_back(std::move(toolbar));
        }
    }
    std::vector<std::unique_ptr<CFxUIItemDefinitionImpl>> definitions;
    std::vector<std::unique_ptr<CFxUIToolbarItemImpl>> items;
    CFxUIToolbarItemCollectionImpl source;
};

// Made once and kept to the end of the process: the widgets must not outlive the application.
BenchFrame& Frame() {
    static BenchFrame* frame = new BenchFrame;
    return *frame;
}

BenchUI& UI() {
    static BenchUI* ui = [] {
        static Toolbars* toolbars = new Toolbars;
        auto* made = new BenchUI(&Frame());
        made->SetCurrentToolbars(&toolbars->source);
        made->RebuildToolbars(false);
        return made;
    }();
    return *ui;
}

void BM_RebuildToolbars(benchmark::State& state) {
    BenchUI& ui = UI();
    for (auto _ : state)
        ui.RebuildToolbars(false);
    if (ui.GetToolbarWidgets()->size() != std::size_t(kToolbars))
        state.SkipWithError("not every toolbar was rebuilt");
}

// The same toolbars and buttons made directly in a main window; they are deleted untimed.
void BM_PlainToolbars(benchmark::State& state) {
    QMainWindow window;
    std::vector<QToolBar*> made;
    for (auto _ : state) {
        for (int t = 0; t < kToolbars; ++t) {
            auto* toolbar = new QToolBar(QStringLiteral("Toolbar %1").arg(t), &window);
            toolbar->setObjectName(QStringLiteral("Main_toolbar%1").arg(t));
            window.addToolBar(toolbar);
            for (int b = 0; b < kButtons; ++b)
                toolbar->addAction(new QAction(QStringLiteral("COMMAND%1").arg(b), toolbar));
            made.push_back(toolbar);
        }
        state.PauseTiming();
        for (QToolBar* toolbar : made)
            delete toolbar;
        made.clear();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_RebuildToolbars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainToolbars)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    FxUseOffscreenPlatform();
    QApplication app(argc, argv);
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        FxTimingReporter::Times rebuild, plain;
        if (!reporter.Find("BM_RebuildToolbars", rebuild) || !reporter.Find("BM_PlainToolbars", plain))
            return;
        std::printf("%d toolbars, %d buttons: rebuild %.3f ms, plain toolbars %.3f ms, ratio %.2f\n",
                    kToolbars, kToolbars * kButtons, rebuild.real * 1e3, plain.real * 1e3,
                    rebuild.real / plain.real);
    });
}
