// Object data chains of 10^5 lines, as entget and selection filters ask for them: each line's
// chain made through its DXF output (its cache dropped first) against the same chains handed
// out again from the per-object cache, in the same run. Goals: cold at most 1.5 s, cached at
// most 0.2 s, cached/cold at most 0.15; prints the ratio last.
#include "CFxObjectCache.h"
#include "CKVTWrapper.h"
#include "FxBenchExtApi.h"
#include "FxObjectChains.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int kLines = 100000;

struct EntgetBench : FxBenchDocument {
    EntgetBench() : FxBenchDocument(false), ids(FxAppendUnitLines(db.get(), kLines)) {}
    std::vector<OdDbObjectId> ids;
};

EntgetBench& Bench() {
    return FxActiveBenchDocument<EntgetBench>();
}

CFxAPIImpl* Api() {
    return dynamic_cast<CFxAPIImpl*>(Bench().document->GetFxAPI());
}

void Chains(bool dropCaches) {
    CFxAPIImpl* api = Api();
    for (const OdDbObjectId& id : Bench().ids) {
        OdDbObjectPtr line = id.openObject();
        if (dropCaches)
            CFxObjectCache::Reset(line);
        kvt_resbufW* chain = ObjectToResbufChain(line, api);
        benchmark::DoNotOptimize(chain);
        api->RelRbW(chain);
    }
}

} // namespace

int main(int argc, char** argv) {
    return FxRunColdAndCached<EntgetBench>(argc, argv, "BM_ColdChains", "BM_CachedChains", Chains,
                                           {kLines, "cold", ", goal 1.5", ", goal 0.2", " (goal 0.15)"});
}
