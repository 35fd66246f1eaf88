// Boxes of 100,000 circles through the database extension: the first request of each circle
// (measured from its geometry, then kept) against the second (answered from what was kept), in
// the same run. Prints the ratio cold / cached last.
#include "CFxDbExtensionImpl.h"
#include "CFxObjectManager.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdRxObjectImpl.h"

#include "FxBenchTimings.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kCircles = 100000;

// A drawing of circles with the extension and an object manager installed.
struct CircleDrawing {
    CircleDrawing() {
        SetFxDbExtension(&extension);
        CFxObjectManager::SetObjectManager(manager.get());
        db = services.createDatabase();
        OdDbBlockTableRecordPtr model =
            OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
        ids.reserve(kCircles);
        for (int i = 0; i < kCircles; ++i) {
            OdDbCirclePtr circle = OdDbCircle::createObject();
            circle->setCenter(OdGePoint3d(i % 300, i / 300, 0));
            circle->setRadius(0.25 + (i % 7) * 0.1);
            ids.push_back(model->appendOdDbEntity(circle));
        }
    }
    ~CircleDrawing() {
        db.release();
        CFxObjectManager::SetObjectManager(nullptr);
        SetFxDbExtension(nullptr);
    }
    // Forgets every kept box.
    void Forget() {
        manager = std::make_unique<CFxObjectManager>();
        CFxObjectManager::SetObjectManager(manager.get());
    }
    // Asks the box of every circle; false when one fails.
    bool MeasureAll() {
        for (const OdDbObjectId& id : ids) {
            OdDbObjectPtr circle = id.safeOpenObject();
            OdGeExtents3d box;
            if (extension.GetEntityExtents(circle.get(), box, false, true) != eOk)
                return false;
        }
        return true;
    }

    OdStaticRxObject<OdDbHostAppServices> services;
    CFxDbExtensionImpl extension;
    std::unique_ptr<CFxObjectManager> manager = std::make_unique<CFxObjectManager>();
    OdDbDatabasePtr db;
    std::vector<OdDbObjectId> ids;
};

CircleDrawing& Drawing() {
    static CircleDrawing drawing;
    return drawing;
}

void BM_ExtentsCold(benchmark::State& state) {
    CircleDrawing& drawing = Drawing();
    for (auto _ : state) {
        state.PauseTiming();
        drawing.Forget();
        state.ResumeTiming();
        if (!drawing.MeasureAll())
            state.SkipWithError("a circle gave no box");
    }
}

void BM_ExtentsCached(benchmark::State& state) {
    CircleDrawing& drawing = Drawing();
    drawing.Forget();
    drawing.MeasureAll();
    for (auto _ : state)
        if (!drawing.MeasureAll())
            state.SkipWithError("a circle gave no box");
}

BENCHMARK(BM_ExtentsCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtentsCached)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        FxTimingReporter::Times cold, cached;
        if (reporter.Find("BM_ExtentsCold", cold) && reporter.Find("BM_ExtentsCached", cached))
            std::printf("boxes of %d circles: first request / kept answer = %.1f\n", kCircles,
                        cold.real / cached.real);
    });
}
