// The sheet tabs' rebuild (UpdateTabs) of a drawing with 300 layouts against iterating its layout
// dictionary alone (opening each layout and reading its name and tab order), in the same run: the
// tabs are rebuilt at every idle prompt. Prints microseconds per rebuild and the ratio last.
#include "CFxDocumentImpl.h"
#include "CFxDocumentOutput.h"
#include "CFxDocumentWindow.h"
#include "CFxTabBar.h"
#include "FxBenchDrawing.h"
#include "FxBenchServices.h"
#include "FxBenchTimings.h"
#include "FxInputParts.h"
#include "FxUIParts.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDictionary.h"
#include "OdDbLayout.h"
#include "OdDbSymbolTable.h"

#include <QApplication>

#include <cstdio>

namespace {

constexpr int kLayouts = 300;

struct Tabs : FxBenchDrawing {
    Tabs() {
        CFxDocumentOutput::Install(&output);
        CFxDocumentImpl::rxInit();
        FxRegisterInputParts();
        FxRegisterUIParts();
        // The drawing's Model and Layout1 and 298 more sheets, in reverse tab order to the names.
        OdDbDictionaryPtr layouts =
            OdDbDictionary::cast(db->getLayoutDictionaryId(true).safeOpenObject(OdDb::kForWrite));
        OdDbSymbolTablePtr blocks =
            OdDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(OdDb::kForWrite));
        for (int i = 2; i < kLayouts; ++i) {
            const OdString name = OdString::formatted(u"Sheet%d", i);
            OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
            block->setName(OdString::formatted(u"*Paper_Space%d", i));
            const OdDbObjectId blockId = blocks->add(block);
            OdDbLayoutPtr layout = OdDbLayout::createObject();
            layout->setLayoutName(name);
            layout->setTabOrder(static_cast<OdInt16>(kLayouts + 1 - i));
            layout->setBlockTableRecordId(blockId);
            block->setLayoutId(layouts->setAt(name, layout));
        }
        layouts.release();
        blocks.release();
        document = CFxDocumentImpl::Create();
        document->Initialize();
        document->AttachDatabase(db.get());
        services.documents.documents.push_back(document.get());
        services.documents.active = document.get();
        SetFxSystemServices(&services);
        window = qobject_cast<CFxDocumentWindow*>(document->GetDocumentWindow());
        window->resize(1200, 800);
    }
    FxQuietOutput output;
    FxBenchSystemServices services;
    CFxDocumentPtr document;
    CFxDocumentWindow* window = nullptr;
};

// Made once and kept to the end of the process: the widgets must not outlive the application.
Tabs& bench() {
    static Tabs* t = new Tabs;
    return *t;
}

void BM_UpdateTabs(benchmark::State& state) {
    Tabs& t = bench();
    CFxTabBar* bar = t.window ? t.window->GetTabBar() : nullptr;
    if (!bar) {
        state.SkipWithError("no tab bar");
        return;
    }
    for (auto _ : state)
        bar->UpdateTabs();
    if (bar->count() != kLayouts)
        state.SkipWithError("the tabs do not show every layout");
}

void BM_IterateLayouts(benchmark::State& state) {
    Tabs& t = bench();
    for (auto _ : state) {
        int orders = 0;
        OdDbDictionaryPtr layouts = OdDbDictionary::cast(t.db->getLayoutDictionaryId().openObject());
        for (OdDbDictionaryIteratorPtr it = layouts->newIterator(OdRx::kDictSorted); !it->done();
             it->next()) {
            OdDbLayoutPtr layout = OdDbLayout::cast(it->objectId().openObject());
            benchmark::DoNotOptimize(layout->getLayoutName());
            orders += layout->getTabOrder();
        }
        benchmark::DoNotOptimize(orders);
    }
}

BENCHMARK(BM_UpdateTabs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IterateLayouts)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    FxUseOffscreenPlatform();
    QApplication app(argc, argv);
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        FxTimingReporter::Times tabs, iterate;
        if (!reporter.Find("BM_UpdateTabs", tabs) || !reporter.Find("BM_IterateLayouts", iterate))
            return;
        std::printf(
            "%d layouts: UpdateTabs %.1f us per rebuild, iterating the dictionary %.1f us, ratio %.1f\n",
            kLayouts, tabs.real * 1e6, iterate.real * 1e6, tabs.real / iterate.real);
    });
}
