/*
 * Keeps one cache per object id in a single table. Get makes an entry on demand, Reset empties
 * only the chains of an entry that exists, and Forget erases a whole database's entries. Chains
 * are packed on the way in and unpacked into a new chain on the way out.
 */
#include "CFxObjectCache.h"

#include "CFxPackedChain.h"
#include "OdDbObject.h"

#include <unordered_map>

namespace {
// Looked up for every object whose chain is asked for, so by hash; each object's cache lives in
// its node, which stays where it is while the table grows.
struct IdHash {
    std::size_t operator()(const OdDbObjectId& id) const { return std::hash<OdDbStub*>()(id.stub()); }
};
std::unordered_map<OdDbObjectId, CFxObjectCache, IdHash>& caches() {
    static std::unordered_map<OdDbObjectId, CFxObjectCache, IdHash> all;
    return all;
}
} // namespace

CFxObjectCache* CFxObjectCache::Get(const OdDbObject* object) {
    return object ? Get(object->objectId()) : nullptr;
}

CFxObjectCache* CFxObjectCache::Get(const OdDbObjectId& id) {
    if (id.isNull())
        return nullptr;
    // An existing entry is left untouched; the pointer holds until Forget erases the entry.
    return &caches().try_emplace(id).first->second;
}

void CFxObjectCache::Forget(const OdDbDatabase* database) {
    auto& all = caches();
    for (auto it = all.begin(); it != all.end();)
        it = it->first.database() == database ? all.erase(it) : std::next(it);
}

void CFxObjectCache::Reset(const OdDbObject* object) {
    if (!object || object->objectId().isNull())
        return;
    // Uses find, not Get, so that a change to an uncached object adds no entry.
    auto it = caches().find(object->objectId());
    if (it != caches().end())
        it->second.m_kvt.Reset();
}

CFxKVTCache::~CFxKVTCache() = default;

void CFxKVTCache::SetEntget(const kvt_resbufW* chain) {
    // Pack gives null for an empty chain or when memory runs out; the old copy goes either way.
    m_entget = CFxPackedChain::Pack(chain);
}

void CFxKVTCache::SetEntgetWithDefaults(const kvt_resbufW* chain) {
    m_entgetWithDefaults = CFxPackedChain::Pack(chain);
}

kvt_resbufW* CFxKVTCache::CopyOf(const CFxPackedChain* chain) {
    return chain ? chain->Unpack() : nullptr;
}

void CFxKVTCache::Reset() {
    m_entget.reset();
    m_entgetWithDefaults.reset();
}
