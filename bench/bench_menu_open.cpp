// Opening a pull-down menu of 60 command entries built from the customization model, with 300
// keyboard shortcuts in the group that the menu searches for each entry's key text, against a
// plain QMenu filled with 60 actions in the same run. Opening is the rebuild the menu does before
// it shows. Prints the time ratio last.
#include "CFxMenuImpl.h"
#include "CFxUIAcceleratorImpl.h"
#include "CFxUIGroupImpl.h"
#include "CFxUIImpl.h"

#include "FxBenchServices.h"

#include <QApplication>
#include <QDomDocument>

#include <cstdio>

namespace {

constexpr int kEntries = 60;
// Shortcuts cover ID_CMD0 to ID_CMD299, while entry i refers to ID_CMD(i * 6): entry 49 uses
// ID_CMD294 and has a shortcut, entries 50 to 59 (ID_CMD300 to ID_CMD354) have none, so both
// outcomes of the key search are timed.
constexpr int kAccelerators = 300;
// Must stay above (kEntries - 1) * 6, now 354, or the last entries would refer to definitions that
// the group lacks.
constexpr int kDefinitions = 400;

QString GroupFile() {
    QString xml =
        QStringLiteral("<ui><group name=\"Bench\" id=\"Bench\"><menus><menu UID=\"MENU\" name=\"Bench\">");
    for (int i = 0; i < kEntries; ++i)
        xml += QStringLiteral("<menu name=\"Entry %1\" definition_ref=\"ID_CMD%2\"/>").arg(i).arg(i * 6);
    xml += QStringLiteral("</menu></menus><shortcut_keys>");
    // The keys repeat after F35, so shortcuts 0, 35 and 70 all carry Ctrl+Shift+F1; the command
    // ids stay distinct.
    for (int i = 0; i < kAccelerators; ++i)
        xml += QStringLiteral("<shortcut definition_ref=\"ID_CMD%1\" accelerator=\"Ctrl+Shift+F%2\"/>")
                   .arg(i)
                   .arg(i % 35 + 1);
    xml += QStringLiteral("</shortcut_keys><definitions>");
    for (int i = 0; i < kDefinitions; ++i)
        xml += QStringLiteral("<definition id=\"ID_CMD%1\" name=\"Command %1\" command=\"_CMD%1\" "
                              "description=\"Runs command number %1\"/>")
                   .arg(i);
    xml += QStringLiteral("</definitions></group></ui>");
    return xml;
}

struct MenuBench {
    MenuBench() {
        services.ui = &ui;
        services.documents.documents.push_back(bench.document.get());
        services.documents.active = bench.document.get();
        SetFxSystemServices(&services);
        auto* group = new CFxUIGroupImpl(CFxString("Bench"));
        QDomDocument document;
        if (!document.setContent(GroupFile(), true) || !group->ReadGroupElement(document.documentElement()))
            std::abort();
        ui.AddGroup(group);
        menu = std::make_unique<CFxMenuImpl>(group->GetMenus()->GetItem(0), nullptr);
    }
    // The menu goes before the model it was built from, and both while the services are still
    // registered.
    ~MenuBench() {
        menu.reset();
        ui.UnloadAll();
        SetFxSystemServices(nullptr);
    }
    FxBenchDocument bench{true};
    FxBenchSystemServices services;
    CFxUIImpl ui;
    std::unique_ptr<CFxMenuImpl> menu;
};

// Set by main before the benchmarks run, since a registered benchmark function receives only its
// state.
MenuBench* g_bench = nullptr;

void BM_OpenModelMenu(benchmark::State& state) {
    for (auto _ : state) {
        g_bench->menu->OnShow();
        // No event loop runs between iterations, so objects released with deleteLater would pile
        // up; deleting them here also counts their cost in the rebuild.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (g_bench->menu->actions().size() != kEntries)
            state.SkipWithError("the menu was not built");
    }
}

void BM_FillPlainMenu(benchmark::State& state) {
    QMenu menu;
    for (auto _ : state) {
        // Deletes the previous round's actions that the menu owns, so each iteration fills an
        // empty menu.
        menu.clear();
        for (int i = 0; i < kEntries; ++i) {
            QAction* action = menu.addAction(QStringLiteral("Entry %1").arg(i));
            action->setStatusTip(QStringLiteral("Runs command number %1").arg(i));
        }
    }
}

BENCHMARK(BM_OpenModelMenu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillPlainMenu)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Lives on main's stack, so it outlasts the benchmark run that uses g_bench.
    MenuBench bench;
    g_bench = &bench;
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        reporter.PrintRatio("open a model menu / fill a plain menu", "BM_OpenModelMenu", "BM_FillPlainMenu");
    });
}
