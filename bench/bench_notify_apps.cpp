// Message 9 to loaded extensions: 10^4 modifications of a line in a document whose LISP engine
// lists three extension libraries that export the notification entry, against the same
// modifications with none listed, in the same run. The added time is the goal (at most 0.2 s):
// the entries are looked up once while the engine's list stays the same.
#include "CDaVIRIModule.h"
#include "CKVTWrapper.h"
#include "CQuollEngine.h"
#include "FxBenchServices.h"
#include "FxExtApiParts.h"
#include "OdDbLine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <dlfcn.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int kModifications = 10000;

// An engine that lists the libraries the benchmark loaded.
class ListingEngine final : public CQuollEngine {
public:
    void Attach(CDaVIRIKernel*) override {}
    void Evaluate(const CFxString&, OdResBufPtr&, int) override {}
    void Start() override {}
    void Stop() override {}
    bool LoadFile(const CFxString&) override { return false; }
    bool IsStarted() const override { return true; }
    void GetLoadedApplications(std::vector<CFxString>* names) override { *names = listed; }
    std::vector<CFxString> listed;
};

class ListingModule : public CDaVIRIModule {
public:
    CQuollEngine* CreateEngine() override { return &engine; }
    void DeleteEngine(CQuollEngine*) override {}
    ListingEngine engine;
};

// Three copies of the test extension, loaded into the process as three libraries.
struct Extensions {
    Extensions() {
        // The copies sit in a folder of their own, where the library they need is not found
        // beside them: it is loaded from the program folder first, and the copies use it.
        kit = dlopen(FX_BIN_DIR "/libKVT.so", RTLD_NOW | RTLD_GLOBAL);
        for (int i = 0; i < 3; ++i) {
            const QString path = folder.filePath(QStringLiteral("notify%1.so").arg(i));
            QFile::copy(QStringLiteral(FX_KVTPROBE), path);
            if (void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL)) {
                handles.push_back(handle);
                paths.push_back(CFxString(path));
            }
        }
    }
    ~Extensions() {
        for (void* handle : handles)
            dlclose(handle);
        if (kit)
            dlclose(kit);
    }
    void* kit = nullptr;
    QTemporaryDir folder;
    std::vector<void*> handles;
    std::vector<CFxString> paths;
};

struct NotifyBench {
    NotifyBench() {
        FxRegisterExtApiParts();
        services.lispModule = &module;
        SetFxSystemServices(&services);
        bench = std::make_unique<FxBenchDocument>(false);
        services.documents.documents = {bench->document.get()};
        services.documents.active = bench->document.get();
        line = FxAppendLines(bench->db.get(), 1, [](int, OdGePoint3d& start, OdGePoint3d& end) {
            start = OdGePoint3d(0, 0, 0);
            end = OdGePoint3d(1, 1, 0);
        })[0];
    }
    void Modify(int count) {
        for (int i = 0; i < count; ++i) {
            OdDbLinePtr entity = OdDbLine::cast(line.openObject(OdDb::kForWrite));
            entity->setEndPoint(OdGePoint3d(i % 7, 1, 0));
        }
    }
    FxBenchSystemServices services;
    ListingModule module;
    std::unique_ptr<FxBenchDocument> bench;
    OdDbObjectId line;
};

NotifyBench& Bench() {
    static NotifyBench bench;
    return bench;
}

Extensions& Loaded() {
    static Extensions extensions;
    return extensions;
}

void BM_ThreeExtensions(benchmark::State& state) {
    NotifyBench& bench = Bench();
    bench.module.engine.listed = Loaded().paths;
    if (Loaded().paths.size() != 3)
        state.SkipWithError("the test extension could not be loaded three times");
    for (auto _ : state)
        bench.Modify(kModifications);
    // Each copy counts the notifications it received.
    for (void* handle : Loaded().handles) {
        const int* count = static_cast<const int*>(dlsym(handle, "kvtprobe_notice_count"));
        if (!count || *count < kModifications)
            state.SkipWithError("an extension missed its notifications");
    }
}

void BM_NoExtension(benchmark::State& state) {
    NotifyBench& bench = Bench();
    bench.module.engine.listed.clear();
    for (auto _ : state)
        bench.Modify(kModifications);
}

BENCHMARK(BM_ThreeExtensions)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoExtension)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        FxTimingReporter::Times three, none;
        if (!reporter.Find("BM_ThreeExtensions/iterations:5", three) ||
            !reporter.Find("BM_NoExtension/iterations:5", none))
            return;
        const double added = three.real - none.real;
        std::printf("%d modifications: three extensions %.3f s, none %.3f s, added %.3f s (cpu %.3f s), "
                    "ratio %.2f (goal: added at most 0.2 s)%s\n",
                    kModifications, three.real, none.real, added, three.cpu - none.cpu,
                    three.real / none.real, added > 0.2 ? "  OVER" : "");
    });
}
