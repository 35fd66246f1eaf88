#include "CFxObjectCache.h"

#include "OdDbObject.h"

#include <map>
#include <memory>

namespace {
std::map<OdDbObjectId, std::unique_ptr<CFxObjectCache>>& caches() {
    static std::map<OdDbObjectId, std::unique_ptr<CFxObjectCache>> all;
    return all;
}
} // namespace

CFxObjectCache* CFxObjectCache::Get(const OdDbObject* object) {
    return object ? Get(object->objectId()) : nullptr;
}

CFxObjectCache* CFxObjectCache::Get(const OdDbObjectId& id) {
    if (id.isNull())
        return nullptr;
    std::unique_ptr<CFxObjectCache>& slot = caches()[id];
    if (!slot)
        slot = std::make_unique<CFxObjectCache>();
    return slot.get();
}

void CFxObjectCache::Forget(const OdDbDatabase* database) {
    auto& all = caches();
    for (auto it = all.begin(); it != all.end();)
        it = it->first.database() == database ? all.erase(it) : std::next(it);
}

void CFxObjectCache::Reset(const OdDbObject*) {
    // The cache holds nothing but its zombie part yet, which a change keeps.
}
