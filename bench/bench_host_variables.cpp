// One load plus one save of all 354 host variables on an open profile store, against reading and
// writing 354 keys of the same kinds directly through the same store, in the same run: the cost
// the host variables add to start-up and to a profile switch. Prints the ratio last.
#include "CFxHostAppServicesImpl.h"
#include "CFxSettingsImpl.h"
#include "FxHostVariableAccessors.h"
#include "OdRxInit.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include "FxBenchTimings.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kKeyCount = 354;
const CFxString kSection(u"variables");

struct Fixture {
    Fixture() {
        odInitialize(nullptr);
        InstallHostVariableImpls();
        host = std::make_unique<OdStaticRxObject<CFxHostAppServicesImpl>>();
        store = std::make_unique<CFxSettingsImpl>(0, CFxString(dir.filePath("profile.xml")), false);
        store->Open();
        // A profile as a saved one holds it: every variable's key present.
        host->LoadHostVariables(store.get());
        host->SaveHostVariables(store.get());
        for (int i = 0; i < kKeyCount; ++i)
            keys.push_back(CFxString(QStringLiteral("BENCHKEY%1").arg(i)));
    }
    ~Fixture() { store->Close(); }
    QTemporaryDir dir;
    std::unique_ptr<OdStaticRxObject<CFxHostAppServicesImpl>> host;
    std::unique_ptr<CFxSettingsImpl> store;
    std::vector<CFxString> keys;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_LoadAndSaveHostVariables(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        f.host->LoadHostVariables(f.store.get());
        f.host->SaveHostVariables(f.store.get());
    }
}

// The same number of keys, of the kinds the variables mostly have: integers and texts.
void BM_ReadAndWriteKeysDirectly(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        for (int i = 0; i < kKeyCount; ++i) {
            if (i % 4 == 0)
                benchmark::DoNotOptimize(f.store->GetString(kSection, f.keys[i]));
            else
                benchmark::DoNotOptimize(f.store->GetInt(kSection, f.keys[i]));
        }
        for (int i = 0; i < kKeyCount; ++i) {
            if (i % 4 == 0)
                f.store->SetString(kSection, f.keys[i], CFxString(u"standard.dwt"));
            else
                f.store->SetInt(kSection, f.keys[i], i);
        }
    }
}

BENCHMARK(BM_LoadAndSaveHostVariables)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadAndWriteKeysDirectly)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        FxTimingReporter::Times variables, direct;
        if (reporter.Find("BM_LoadAndSaveHostVariables", variables) &&
            reporter.Find("BM_ReadAndWriteKeysDirectly", direct) && direct.cpu > 0)
            std::printf(
                "load + save of 354 host variables / 354 direct keys = %.2f (real time), %.2f (CPU time)\n",
                variables.real / direct.real, variables.cpu / direct.cpu);
    });
}
