// The entity calls of the extension API as an extension makes them (through libKVT, which finds
// the active document's API object through the program's exported FXAPI), against the drawing
// library's own calls in the same run:
//  - the walk: kvt_entnext alone, and kvt_entnext + kvt_entget + kvt_relrb of every entity, over
//    10^5 lines split between model and paper space (appended in turns, so that the walk goes from
//    one space to the other at every step), against both spaces' block iterators merged by handle
//    the same way, each entity opened;
//  - the maker: kvt_entmake of 10^5 line chains (built before the clock runs), against making the
//    same lines with the database calls (create, database defaults, end points, append).
// The walks' runs are interleaved and the makers run side by side in rounds; the processor times
// are compared (on a loaded machine the wall clock mostly measures the other processes), each goal
// on the median of the rounds' own ratios.
// Goals: the walk with entget at most 10 times the iterator
// walk, the maker at most 1.5 times the database calls; a missed goal fails the run.
#include "CKVTWrapper.h"
#include "FxBenchExtApi.h"
#include "FxThreadCpuTime.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"
#include "kvt.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int kLines = 100000;
constexpr int kWalkRepetitions = 5;
// The maker sits near its goal: enough repetitions that the median of their ratios is steady.
constexpr int kMakeRepetitions = 15;

// The walk's drawing, and a second document that the makers add to, given an empty drawing before
// every run. Both documents are made before the bench services are.
struct EntityBench : FxBenchDocument {
    EntityBench() : FxBenchDocument(false) {
        const OdDbObjectId spaces[2] = {db->getModelSpaceId(), db->getPaperSpaceId()};
        for (int i = 0; i < kLines; ++i) {
            OdDbBlockTableRecordPtr space =
                OdDbBlockTableRecord::cast(spaces[i % 2].openObject(OdDb::kForWrite));
            OdDbLinePtr line = OdDbLine::createObject();
            line->setStartPoint(OdGePoint3d(i, 0, 0));
            line->setEndPoint(OdGePoint3d(i, 1, 0));
            space->appendOdDbEntity(line);
        }
        makeDocument = CFxDocumentImpl::Create();
        makeDocument->Initialize();
        NewMakeDrawing();
    }
    void NewMakeDrawing() {
        OdDbDatabasePtr made = services.createDatabase();
        makeDocument->AttachDatabase(static_cast<CFxDatabaseImpl*>(made.get()));
        makeDb = CFxDatabaseImplPtr(static_cast<CFxDatabaseImpl*>(made.get()));
    }
    ~EntityBench() { makeDocument.release(); }
    CFxDatabaseImplPtr makeDb;
    CFxDocumentPtr makeDocument;
};

// The walk's document, made active.
EntityBench& WalkBench() {
    return FxActiveBenchDocument<EntityBench>();
}

// An empty drawing for a maker's run, its document made active.
OdDbDatabase* NewMakeDrawing() {
    EntityBench& bench = FxActiveBenchDocument<EntityBench>();
    bench.NewMakeDrawing();
    auto* services = static_cast<FxBenchSystemServices*>(GetFxSystemServices());
    services->documents.documents = {bench.document.get(), bench.makeDocument.get()};
    services->documents.active = bench.makeDocument.get();
    return bench.makeDb.get();
}

void BM_EntNextWalk(benchmark::State& state) {
    WalkBench();
    for (auto _ : state) {
        int64_t name[2] = {0, 0};
        int count = 0;
        for (int status = kvt_entnext(nullptr, name); status == 5100; status = kvt_entnext(name, name))
            ++count;
        if (count != kLines)
            state.SkipWithError("the walk missed entities");
    }
}

// What an extension reading every entity does: the next name, its chain, the chain released.
void BM_EntNextEntGetWalk(benchmark::State& state) {
    WalkBench();
    for (auto _ : state) {
        int64_t name[2] = {0, 0};
        int count = 0;
        for (int status = kvt_entnext(nullptr, name); status == 5100; status = kvt_entnext(name, name)) {
            kvt_resbufA* chain = kvt_entget(name, 0);
            if (!chain || chain->restype != -1)
                break;
            benchmark::DoNotOptimize(chain->next);
            kvt_relrb(chain);
            ++count;
        }
        if (count != kLines)
            state.SkipWithError("the walk missed entities");
    }
}

// Both spaces' iterators, each entity opened as a walk opens it, the smaller handle first.
void BM_IteratorWalk(benchmark::State& state) {
    OdDbDatabase* db = WalkBench().db.get();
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

// The line chains of a maker's run, made after its empty drawing: both makers run on the heap
// that this leaves, so that neither gets the memory of the last run's lines back.
void MakeChains(std::vector<kvt_resbufA*>& chains) {
    chains.resize(kLines);
    for (int i = 0; i < kLines; ++i) {
        const double from[3] = {double(i), 0, 0};
        const double to[3] = {double(i), 1, 0};
        chains[i] = kvt_buildlist(KVT_RT_DXF0, "LINE", 10, from, 11, to, 0);
    }
}

void FreeChains(std::vector<kvt_resbufA*>& chains) {
    for (kvt_resbufA* chain : chains)
        kvt_relrb(chain);
    chains.clear();
}

// Processor seconds of this thread that the call takes.
template <class Call> double ThreadSecondsOf(Call&& call) {
    const auto start = FxThreadCpuTime();
    call();
    return std::chrono::duration<double>(FxThreadCpuTime() - start).count();
}

// The lines made by kvt_entmake; false when it refused one.
bool EntMake(const std::vector<kvt_resbufA*>& chains) {
    int made = 0;
    for (kvt_resbufA* chain : chains)
        made += kvt_entmake(chain) == 5100;
    return made == kLines;
}

// The same lines made with the database calls; the model space is handed back still open, closed
// by the caller after the clock stops.
OdDbBlockTableRecordPtr DatabaseAppend(OdDbDatabase* db) {
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    for (int i = 0; i < kLines; ++i) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setDatabaseDefaults(db);
        line->setStartPoint(OdGePoint3d(i, 0, 0));
        line->setEndPoint(OdGePoint3d(i, 1, 0));
        benchmark::DoNotOptimize(model->appendOdDbEntity(line));
    }
    return model;
}

// Per round, the maker's processor time over the database calls'.
std::vector<double> g_makeRatios;
std::vector<double> g_entMakeSeconds, g_appendSeconds;

// One round: both makers one after the other, which goes first changing each round, each on a new
// empty drawing with its chains built before the clock runs, so that the two meet the same moment
// of the machine (random interleaving could put them minutes apart, and the rounds' ratios then
// had a middle half of 1.43 to 1.85 around a goal of 1.5).
void BM_MakeRound(benchmark::State& state) {
    std::vector<kvt_resbufA*> chains;
    for (auto _ : state) {
        double seconds[2] = {0, 0}; // entmake, database calls
        bool refused = false;
        for (int k = 0; k < 2; ++k) {
            const int which = (int(g_makeRatios.size()) + k) % 2;
            OdDbDatabase* db = NewMakeDrawing();
            MakeChains(chains);
            OdDbBlockTableRecordPtr model;
            seconds[which] = which == 0 ? ThreadSecondsOf([&] { refused = !EntMake(chains) || refused; })
                                        : ThreadSecondsOf([&] { model = DatabaseAppend(db); });
            model.release();
            FreeChains(chains);
        }
        if (refused) {
            state.SkipWithError("the maker refused lines");
            break;
        }
        state.SetIterationTime(seconds[0] + seconds[1]);
        g_entMakeSeconds.push_back(seconds[0]);
        g_appendSeconds.push_back(seconds[1]);
        g_makeRatios.push_back(seconds[0] / seconds[1]);
    }
}

BENCHMARK(BM_IteratorWalk)->Iterations(3)->Repetitions(kWalkRepetitions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntNextWalk)->Iterations(3)->Repetitions(kWalkRepetitions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntNextEntGetWalk)->Iterations(3)->Repetitions(kWalkRepetitions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeRound)->UseManualTime()->Iterations(kMakeRepetitions)->Unit(benchmark::kMillisecond);

// The processor times of two benchmarks and their ratio, the median of the repetitions' own
// ratios with their spread; a goal of 0 prints none.
void PrintCpuRatio(const FxTimingReporter& reporter, const char* what, const char* name, const char* baseline,
                   double goal) {
    std::printf("  %s %.3f s, %s %.3f s (processor time, medians)\n", name,
                FxMedian(reporter.Repetitions(name, true)), baseline,
                FxMedian(reporter.Repetitions(baseline, true)));
    reporter.PrintRatio(what, name, baseline, goal, true);
}

} // namespace

int main(int argc, char** argv) {
    return FxRunBenchmarks(
        argc, argv,
        [](const FxTimingReporter& reporter) {
            std::printf("%d lines:\n", kLines);
            PrintCpuRatio(reporter, "entnext walk / iterator walk", "BM_EntNextWalk/iterations:3",
                          "BM_IteratorWalk/iterations:3", 0);
            PrintCpuRatio(reporter, "entnext + entget walk / iterator walk",
                          "BM_EntNextEntGetWalk/iterations:3", "BM_IteratorWalk/iterations:3", 10.0);
            std::printf("  entmake %.3f s, database calls %.3f s (processor time, medians of %zu rounds)\n",
                        FxMedian(g_entMakeSeconds), FxMedian(g_appendSeconds), g_makeRatios.size());
            reporter.PrintGoal("entmake / database calls", FxRatioOfRounds(g_makeRatios), 1.5);
        },
        true);
}
