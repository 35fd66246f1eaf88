#include "CFxObjectCache.h"

#include "CFxAPI.h"
#include "FxKvtChains.h"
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

void CFxObjectCache::Reset(const OdDbObject* object) {
    if (!object || object->objectId().isNull())
        return;
    auto it = caches().find(object->objectId());
    if (it != caches().end())
        it->second->m_kvt.Reset();
}

namespace {
void Replace(kvt_resbufW*& slot, kvt_resbufW* chain) {
    if (slot != chain)
        FxFreeChainW(slot);
    slot = chain;
}
} // namespace

void CFxKVTCache::SetEntget(kvt_resbufW* chain, CFxAPI* api) {
    Replace(m_entget, chain);
    m_api = api;
}

void CFxKVTCache::SetEntgetWithDefaults(kvt_resbufW* chain, CFxAPI* api) {
    Replace(m_entgetWithDefaults, chain);
    m_api = api;
}

kvt_resbufW* CFxKVTCache::CopyOf(const kvt_resbufW* chain) const {
    kvt_resbufW* copy = nullptr;
    if (chain && m_api)
        m_api->CopyResbufW(chain, &copy);
    return copy;
}

void CFxKVTCache::Reset() {
    Replace(m_entget, nullptr);
    Replace(m_entgetWithDefaults, nullptr);
}
