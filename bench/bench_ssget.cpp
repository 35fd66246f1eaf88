// Selection of all entities through a filter, as an extension or LISP asks for it: "X" with the
// filter (8 . "L*") over 10^5 lines, half of them on layer L1. The first run makes every entity's
// data chain (caches dropped first), the second finds them in the object caches, in the same run.
// Goals: first at most 2 s, cached at most half of the first; prints the ratio last.
#include "CFxObjectCache.h"
#include "CKVTWrapper.h"
#include "FxBenchExtApi.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbEntity.h"
#include "OdDbSymbolTable.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int kLines = 100000;

// The object-chain bench's drawing, with every second line on a layer of its own.
struct SsGetBench : FxBenchDocument {
    SsGetBench() : FxBenchDocument(false) {
        OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
        layer->setName(OdString("L1"));
        OdDbSymbolTable::cast(db->getLayerTableId().openObject(OdDb::kForWrite))->add(layer);
        ids = FxAppendUnitLines(db.get(), kLines);
        for (size_t i = 1; i < ids.size(); i += 2)
            OdDbEntity::cast(ids[i].openObject(OdDb::kForWrite))->setLayer(OdString("L1"));
    }
    std::vector<OdDbObjectId> ids;
};

SsGetBench& Bench() {
    return FxActiveBenchDocument<SsGetBench>();
}

void Select(bool dropCaches) {
    CFxAPI* api = Bench().document->GetFxAPI();
    if (dropCaches)
        for (const OdDbObjectId& id : Bench().ids)
            CFxObjectCache::Reset(id.openObject());
    kvt_resbufW filter{};
    char16_t layer[] = u"L*";
    filter.restype = 8;
    filter.value.string = layer;
    int64_t name[2] = {0, 0};
    if (api->SsGetW(u"X", nullptr, nullptr, &filter, name) != 5100)
        std::fprintf(stderr, "selection failed\n");
    api->SsFree(name);
}

} // namespace

int main(int argc, char** argv) {
    return FxRunColdAndCached<SsGetBench>(argc, argv, "BM_FirstSelection", "BM_CachedSelection", Select,
                                          {kLines, "first", ", goal 2", "", " (goal 0.5)"});
}
