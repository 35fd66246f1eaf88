#pragma once
// The database hooks of one extension-API object: called with the name of every entity of the
// document's drawing that is appended (reason 4), modified (1) or erased (2). While they run, the
// reason and the entity are readable; outside they read 0 and none.

#include "CKVTHookReactorT.h"
#include "OdDbObjectId.h"

class CKVTDatabaseReactor : public CKVTHookReactorT<kvt_entity_hook> {
public:
    // Runs the hooks for the entity with the reason recorded. A hook that changes an entity
    // fires a nested notification; the outer one's reason and entity are given back after it.
    int FireHooks(int reason, const OdDbObjectId& id);

    int GetReason() const { return m_reason; }
    const OdDbObjectId& GetObjectId() const { return m_objectId; }

private:
    int m_reason = 0;
    OdDbObjectId m_objectId;
};
