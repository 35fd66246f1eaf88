// The kernel's register of drawing objects it keeps data about between calls. Each registered
// object has one context: a flags word naming what the context holds, and the records it hands
// out. Objects are known by their id, or by themselves when they are in no database.
#pragma once

#include "CFxObjectCtx.h"

#include "OdDbObjectId.h"

#include <memory>
#include <unordered_map>

class OdDbObject;

class CFxObjectManager {
public:
    // The object manager the system services made, or null before start-up and after shutdown.
    static CFxObjectManager* GetObjectManager();
    // Installs the process's object manager (not owned); null withdraws it.
    static void SetObjectManager(CFxObjectManager* manager);

    // Registers the object and answers its context. A registered object keeps its context; a new
    // one gets the given context (taken over) or a fresh one. inserted says which happened.
    CFxObjectCtx* InsertObj(const OdDbObject* object, const OdDbObjectId& id, CFxObjectCtx* context,
                            bool* inserted);
    // Clears the flag bits of mask in the object's context (and the records they name); -1
    // removes the registration altogether. oldFlags receives the flags before the call. False
    // when the object was not registered.
    bool ResetObj(const OdDbObject* object, const OdDbObjectId& id, OdInt32 mask, OdUInt32* oldFlags);
    // The object's context, or null when it is not registered.
    CFxObjectCtx* FindObj(const OdDbObject* object, const OdDbObjectId& id) const;
    // Forgets the object under its id and under itself (it is going away).
    void RemoveObj(const OdDbObject* object);
    size_t Count() const { return m_contexts.size(); }

private:
    static const void* keyOf(const OdDbObject* object, const OdDbObjectId& id);

    std::unordered_map<const void*, std::unique_ptr<CFxObjectCtx>> m_contexts;
};
