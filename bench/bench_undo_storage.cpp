// The program's undo store against the SDK's all-in-memory store, in the same run: 10^5 steps of
// 1 KiB pushed and popped, and 200 MiB in 64 KiB blocks, which makes the program's store swap to
// its file and read back. Prints the throughput of each and their ratio, and the store's peak
// accounted memory, which must stay below its budget plus one block.
#include "CFxDatabaseEnvironment.h"
#include "CFxUndoControllerImpl.h"
#include "FxBenchTimings.h"
#include "OdDbMemoryUndoController.h"
#include "OdFlatMemStream.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr size_t kSmallBlock = 1024;
constexpr int kSmallSteps = 100000;
constexpr size_t kLargeBlock = 64 * 1024;
constexpr size_t kLargeTotal = 200u * 1024 * 1024;

// Swap files go to a folder of the benchmark's own.
class BenchEnvironment : public CFxDatabaseEnvironment {
public:
    BenchEnvironment() { CFxDatabaseEnvironment::Install(this); }
    ~BenchEnvironment() override { CFxDatabaseEnvironment::Install(nullptr); }
    QString TempFilesPath() const override { return folder.path(); }
    QTemporaryDir folder;
};

struct SdkStore {
    static OdDbUndoControllerPtr Make() { return OdRxObjectImpl<OdDbMemoryUndoController>::createObject(); }
};
struct ProgramStore {
    static OdDbUndoControllerPtr Make() {
        return OdDbUndoControllerPtr(CFxUndoControllerImpl::create().get());
    }
};

OdUInt64 g_peakUsed = 0;

// Pushes `steps` blocks of `size` bytes, then pops them all; false when a block came back wrong.
bool PushAndPop(OdDbUndoController* store, size_t size, size_t steps) {
    std::vector<OdUInt8> payload(size);
    OdFlatMemStreamPtr source = OdFlatMemStream::createNew(payload.data(), payload.size());
    for (size_t i = 0; i < steps; ++i) {
        payload[0] = static_cast<OdUInt8>(i);
        source->seek(0, OdDb::kSeekFromStart);
        store->pushData(source, static_cast<OdUInt32>(size), 1);
        if (auto* own = dynamic_cast<CFxUndoControllerImpl*>(store))
            g_peakUsed = std::max(g_peakUsed, own->GetUsed());
    }
    OdFlatMemStreamPtr target = OdFlatMemStream::createNew();
    for (size_t i = steps; i-- > 0;) {
        target->seek(0, OdDb::kSeekFromStart);
        store->popData(target);
        if (target->data()[0] != static_cast<OdUInt8>(i))
            return false;
    }
    return !store->hasData();
}

template <class Store> void BM_Steps(benchmark::State& state, size_t size, size_t steps) {
    BenchEnvironment environment;
    for (auto _ : state) {
        OdDbUndoControllerPtr store = Store::Make();
        if (!PushAndPop(store, size, steps))
            state.SkipWithError("a block came back wrong");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size * steps * 2));
}

template <class Store> void BM_Small(benchmark::State& state) {
    BM_Steps<Store>(state, kSmallBlock, kSmallSteps);
}
template <class Store> void BM_Large(benchmark::State& state) {
    BM_Steps<Store>(state, kLargeBlock, kLargeTotal / kLargeBlock);
}

// Several iterations each, so that the first touch of fresh memory does not decide the ratio.
BENCHMARK_TEMPLATE(BM_Small, SdkStore)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_TEMPLATE(BM_Small, ProgramStore)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_TEMPLATE(BM_Large, SdkStore)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK_TEMPLATE(BM_Large, ProgramStore)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void PrintRatio(const FxTimingReporter& reporter, const char* what, const std::string& sdk,
                const std::string& program, double megabytes) {
    FxTimingReporter::Times sdkTimes, programTimes;
    if (!reporter.Find(sdk, sdkTimes) || !reporter.Find(program, programTimes))
        return;
    std::printf("%s: memory store %.0f MB/s, program store %.0f MB/s, program/memory %.2f\n", what,
                megabytes / sdkTimes.real, megabytes / programTimes.real, sdkTimes.real / programTimes.real);
}

} // namespace

int main(int argc, char** argv) {
    odInitialize(nullptr);
    const int result = FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        PrintRatio(reporter, "10^5 steps of 1 KiB", "BM_Small<SdkStore>/min_time:2.000",
                   "BM_Small<ProgramStore>/min_time:2.000", 2.0 * kSmallBlock * kSmallSteps / 1e6);
        PrintRatio(reporter, "200 MiB in 64 KiB steps", "BM_Large<SdkStore>/min_time:3.000",
                   "BM_Large<ProgramStore>/min_time:3.000", 2.0 * kLargeTotal / 1e6);
        const OdUInt64 bound =
            CFxUndoControllerImpl::kDefaultBudget + kLargeBlock + 1 + CFxUndoControllerImpl::kBlockOverhead;
        std::printf("peak accounted memory of the program store: %.1f MiB (bound %.1f MiB)%s\n",
                    g_peakUsed / 1048576.0, bound / 1048576.0, g_peakUsed <= bound ? "" : " EXCEEDED");
    });
    odUninitialize();
    return result;
}
