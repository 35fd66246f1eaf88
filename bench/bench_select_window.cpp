// Window selection over 100,000 lines: the selection set's SelectByWindow against a plain loop
// that opens each entity and tests its box against the window, in the same run. Prints the
// ratio selection / plain loop last.
#include "CFxSelectionSetImplPrivate.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdDbLine.h"
#include "OdDbObjectIterator.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"

#include "FxBenchTimings.h"

#include <cstdio>

namespace {

constexpr int kLines = 100000;
// The window takes about a quarter of the lines and cuts through some more.
const OdGePoint3d kCorner1(-0.5, -0.5, 0), kCorner2(149.7, 166.2, 0);

struct LineDrawing {
    LineDrawing() {
        odInitialize(nullptr);
        db = services.createDatabase();
        OdDbBlockTableRecordPtr model =
            OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
        for (int i = 0; i < kLines; ++i) {
            OdDbLinePtr line = OdDbLine::createObject();
            const OdGePoint3d start(i % 300, i / 300, 0);
            line->setStartPoint(start);
            line->setEndPoint(start + OdGeVector3d(0.6, 0.3 + (i % 5) * 0.1, 0));
            model->appendOdDbEntity(line);
        }
    }
    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr db;
};

LineDrawing& Drawing() {
    static LineDrawing drawing;
    return drawing;
}

void BM_SelectByWindow(benchmark::State& state) {
    LineDrawing& drawing = Drawing();
    for (auto _ : state) {
        CFxSelectionSetImplPrivate set(nullptr, false);
        set.SetSpace(drawing.db.get());
        set.SetDisableRedraw(true);
        benchmark::DoNotOptimize(set.SelectByWindow(kCorner1, kCorner2, nullptr, nullptr));
    }
}

void BM_PlainExtentsLoop(benchmark::State& state) {
    LineDrawing& drawing = Drawing();
    for (auto _ : state) {
        std::vector<OdDbObjectId> inside;
        OdDbBlockTableRecordPtr model =
            OdDbBlockTableRecord::cast(drawing.db->getModelSpaceId().openObject());
        for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step()) {
            OdDbEntityPtr entity = it->entity();
            OdGeExtents3d box;
            if (entity->getGeomExtents(box) != eOk)
                continue;
            if (box.minPoint().x >= kCorner1.x && box.minPoint().y >= kCorner1.y &&
                box.maxPoint().x <= kCorner2.x && box.maxPoint().y <= kCorner2.y)
                inside.push_back(it->objectId());
        }
        benchmark::DoNotOptimize(inside.size());
    }
}

BENCHMARK(BM_SelectByWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainExtentsLoop)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        FxTimingReporter::Times select, plain;
        if (reporter.Find("BM_SelectByWindow", select) && reporter.Find("BM_PlainExtentsLoop", plain))
            std::printf("window over %d lines: SelectByWindow / plain extents loop = %.2f\n", kLines,
                        select.real / plain.real);
    });
}
