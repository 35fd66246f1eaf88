/*
 * Maps each registered object to one owned context, keyed by its id's stub, or by the object's own
 * address while the id is null. InsertObj, ResetObj and FindObj share keyOf, so an object must be
 * looked up with the same id it was registered under.
 */
#include "CFxObjectManager.h"

#include "OdDbObject.h"

namespace {
CFxObjectManager* g_objectManager = nullptr;
} // namespace

CFxObjectManager* CFxObjectManager::GetObjectManager() {
    return g_objectManager;
}

void CFxObjectManager::SetObjectManager(CFxObjectManager* manager) {
    g_objectManager = manager;
}

// Ids outlive their objects' loads and unloads, so resident objects are known by id; the record
// of an id stays put for the database's life.
const void* CFxObjectManager::keyOf(const OdDbObject* object, const OdDbObjectId& id) {
    return id.isNull() ? static_cast<const void*>(object) : static_cast<const void*>(id.stub());
}

CFxObjectCtx* CFxObjectManager::InsertObj(const OdDbObject* object, const OdDbObjectId& id,
                                          CFxObjectCtx* context, bool* inserted) {
    // Owned from here on: if the key is null or the object is already registered, the given
    // context is deleted on return.
    std::unique_ptr<CFxObjectCtx> given(context);
    const void* key = keyOf(object, id);
    if (!key) {
        if (inserted)
            *inserted = false;
        return nullptr;
    }
    // A new key yields an empty slot, which marks the object as not yet registered.
    std::unique_ptr<CFxObjectCtx>& slot = m_contexts[key];
    const bool isNew = !slot;
    if (isNew)
        slot = given ? std::move(given) : std::make_unique<CFxObjectCtx>();
    if (inserted)
        *inserted = isNew;
    return slot.get();
}

bool CFxObjectManager::ResetObj(const OdDbObject* object, const OdDbObjectId& id, OdInt32 mask,
                                OdUInt32* oldFlags) {
    auto it = m_contexts.find(keyOf(object, id));
    if (it == m_contexts.end())
        return false;
    CFxObjectCtx& context = *it->second;
    if (oldFlags)
        *oldFlags = context.GetFlags();
    const uint32_t bits = static_cast<uint32_t>(mask);
    if (bits & CFxObjectCtx::kHasExtentsCache)
        *context.GetExtentsCache() = CFxExtentsCacheRecord();
    // With flags 1, mask 1 keeps the context with flags 0; mask -1 deletes it, so pointers to it
    // dangle.
    if (mask == -1)
        m_contexts.erase(it);
    else
        context.SetFlags(context.GetFlags() & ~bits);
    return true;
}

CFxObjectCtx* CFxObjectManager::FindObj(const OdDbObject* object, const OdDbObjectId& id) const {
    auto it = m_contexts.find(keyOf(object, id));
    return it == m_contexts.end() ? nullptr : it->second.get();
}

void CFxObjectManager::RemoveObj(const OdDbObject* object) {
    if (!object || m_contexts.empty())
        return;
    // The object may have been registered before it had an id, so both keys are tried; erasing an
    // absent key does nothing.
    m_contexts.erase(object);
    const OdDbObjectId id = object->objectId();
    if (!id.isNull())
        m_contexts.erase(id.stub());
}
