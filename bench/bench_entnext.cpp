// The entity walk of the extension API over 10^5 lines split between model and paper space
// (appended in turns, so that the walk goes from one space to the other at every step), against
// a plain walk of the same entities with the drawing library's block iterators, merged by handle
// the same way, in the same run. Goals: the walk at most 1 s and at most 3 times the plain walk;
// prints the ratio last.
#include "CKVTWrapper.h"
#include "FxBenchExtApi.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"

#include <cstdio>

namespace {

constexpr int kLines = 100000;

struct EntNextBench : FxBenchDocument {
    EntNextBench() : FxBenchDocument(false) {
        const OdDbObjectId spaces[2] = {db->getModelSpaceId(), db->getPaperSpaceId()};
        for (int i = 0; i < kLines; ++i) {
            OdDbBlockTableRecordPtr space =
                OdDbBlockTableRecord::cast(spaces[i % 2].openObject(OdDb::kForWrite));
            OdDbLinePtr line = OdDbLine::createObject();
            line->setStartPoint(OdGePoint3d(i, 0, 0));
            line->setEndPoint(OdGePoint3d(i, 1, 0));
            space->appendOdDbEntity(line);
        }
    }
};

EntNextBench& Bench() {
    return FxActiveBenchDocument<EntNextBench>();
}

void BM_EntNextWalk(benchmark::State& state) {
    CFxAPI* api = Bench().document->GetFxAPI();
    for (auto _ : state) {
        int64_t name[2] = {0, 0};
        int count = 0;
        for (int status = api->EntNext(nullptr, name); status == 5100; status = api->EntNext(name, name))
            ++count;
        if (count != kLines)
            state.SkipWithError("the walk missed entities");
    }
}

// Both spaces' iterators, each entity opened as a walk opens it, the smaller handle first.
void BM_IteratorWalk(benchmark::State& state) {
    OdDbDatabase* db = Bench().db.get();
    for (auto _ : state) {
        OdDbObjectIteratorPtr its[2] = {
            OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject())->newIterator(),
            OdDbBlockTableRecord::cast(db->getPaperSpaceId().openObject())->newIterator()};
        int count = 0;
        while (!its[0]->done() || !its[1]->done()) {
            const int side = its[1]->done() || (!its[0]->done() && its[0]->objectId().getHandle() <
                                                                       its[1]->objectId().getHandle())
                                 ? 0
                                 : 1;
            OdDbEntityPtr entity = its[side]->entity();
            benchmark::DoNotOptimize(entity.get());
            its[side]->step();
            ++count;
        }
        if (count != kLines)
            state.SkipWithError("the walk missed entities");
    }
}

BENCHMARK(BM_IteratorWalk)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntNextWalk)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        FxTimingReporter::Times walk, plain;
        if (!reporter.Find("BM_EntNextWalk/iterations:3", walk) ||
            !reporter.Find("BM_IteratorWalk/iterations:3", plain))
            return;
        std::printf(
            "%d entities in two spaces: entnext walk %.3f s (cpu %.3f s, goal 1), iterator walk %.3f s "
            "(cpu %.3f s), ratio %.2f, cpu ratio %.2f (goal 3)\n",
            kLines, walk.real, walk.cpu, plain.real, plain.cpu, walk.real / plain.real, walk.cpu / plain.cpu);
    });
}
