// Binding every system variable by name, and reading variables by name, each against a baseline
// measured in the same run:
//   - BindSystemVariables (MENUNAME, 354 host rows, 65 drawing rows) into a fresh copy of the SDK's
//     seeded dictionary, against inserting as many new entries into an equal dictionary;
//   - a by-name read of PICKBOX, CIRCLERAD and VIEWSIZE (look-up, getter, buffer, conversion back
//     to the value) against their typed getters.
// Prints microseconds per bound row and nanoseconds per read, with the ratios, last.
#include "../tests/documents/FakeSystemServices.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxResBufVariant.h"
#include "FxHostVariableAccessors.h"
#include "OdDbSysVarTable.h"

#include "FxBenchDrawing.h"
#include "FxBenchTimings.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 420;
constexpr int kReads = 100000;

class HostServicesOnly : public FakeSystemServices {
public:
    CFxHostAppServicesImpl* GetHostAppServices() override { return host; }
    CFxHostAppServicesImpl* host = nullptr;
};

struct Setup {
    Setup() {
        InstallHostVariableImpls();
        services.host = &host;
        SetFxSystemServices(&services);
        BindSystemVariables();
    }
    FxBenchDrawing drawing; // brings the SDK up first
    OdStaticRxObject<CFxHostAppServicesImpl> host;
    HostServicesOnly services;
};

Setup& setup() {
    static Setup s;
    return s;
}

// A dictionary as the SDK seeds its own at start-up.
OdRxDictionaryPtr SeededDictionary() {
    OdRxDictionaryPtr dictionary = odrxCreateRxDictionary(false);
    OdDbSysVarTable::registerEntries(dictionary.get());
    return dictionary;
}

void BM_BindSystemVariables(benchmark::State& state) {
    setup();
    for (auto _ : state) {
        state.PauseTiming();
        OdRxDictionaryPtr dictionary = SeededDictionary();
        state.ResumeTiming();
        BindSystemVariables(dictionary.get());
        state.PauseTiming();
        dictionary.release();
        state.ResumeTiming();
    }
}

void BM_InsertNewEntries(benchmark::State& state) {
    setup();
    std::vector<OdString> keys;
    for (int i = 0; i < kRows; ++i)
        keys.push_back(OdString(("NEWVARIABLE" + std::to_string(i)).c_str()));
    for (auto _ : state) {
        state.PauseTiming();
        OdRxDictionaryPtr dictionary = SeededDictionary();
        state.ResumeTiming();
        for (const OdString& key : keys) {
            OdSysVarInfoPtr entry = NewSysVarInfo();
            entry->getFn = &SysVarGetter<FxSysVarRow_PICKBOX>;
            dictionary->putAt(key, entry.get());
        }
        state.PauseTiming();
        dictionary.release();
        state.ResumeTiming();
    }
}

void BM_ReadByName(benchmark::State& state) {
    CFxDatabaseImpl* db = setup().drawing.db.get();
    const OdString names[3] = {OdString("PICKBOX"), OdString("CIRCLERAD"), OdString("VIEWSIZE")};
    for (auto _ : state) {
        for (int i = 0; i < kReads; ++i) {
            const short pickbox = CFxResBufVariant(db->getSysVar(names[0])).toShort();
            const double circlerad = CFxResBufVariant(db->getSysVar(names[1])).toDouble();
            const double viewsize = CFxResBufVariant(db->getSysVar(names[2])).toDouble();
            benchmark::DoNotOptimize(pickbox);
            benchmark::DoNotOptimize(circlerad);
            benchmark::DoNotOptimize(viewsize);
        }
    }
}

void BM_ReadTyped(benchmark::State& state) {
    Setup& s = setup();
    CFxDatabaseImpl* db = s.drawing.db.get();
    for (auto _ : state) {
        for (int i = 0; i < kReads; ++i) {
            const short pickbox = s.host.getPICKBOX();
            const double circlerad = db->getCIRCLERAD();
            const double viewsize = db->getVIEWSIZE();
            benchmark::DoNotOptimize(pickbox);
            benchmark::DoNotOptimize(circlerad);
            benchmark::DoNotOptimize(viewsize);
        }
    }
}

BENCHMARK(BM_BindSystemVariables)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertNewEntries)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTyped)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        FxTimingReporter::Times bind, insert;
        if (reporter.Find("BM_BindSystemVariables", bind) && reporter.Find("BM_InsertNewEntries", insert))
            std::printf("binding %d rows: %.1f us (%.3f us per row); inserting %d new entries: %.1f us; "
                        "ratio %.2f\n",
                        kRows, bind.real * 1e6, bind.real * 1e6 / kRows, kRows, insert.real * 1e6,
                        bind.real / insert.real);
        FxTimingReporter::Times byName, typed;
        if (reporter.Find("BM_ReadByName", byName) && reporter.Find("BM_ReadTyped", typed))
            std::printf("reading PICKBOX, CIRCLERAD and VIEWSIZE: by name %.1f ns, typed %.1f ns per three "
                        "reads, ratio %.1f\n",
                        byName.real * 1e9 / kReads, typed.real * 1e9 / kReads, byName.real / typed.real);
    });
}
