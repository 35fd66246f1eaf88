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

    // An entity made from a chain is appended first and filled after. For that span the hooks
    // hear nothing of it (the first entity appended meanwhile); when it is whole they hear of it
    // once, as appended, so that a hook sees its data, extended data included.
    class MakingScope {
    public:
        explicit MakingScope(CKVTDatabaseReactor& reactor);
        ~MakingScope();
        MakingScope(const MakingScope&) = delete;
        MakingScope& operator=(const MakingScope&) = delete;
        // The entity is whole: the hooks hear of it when the scope ends.
        void Made() { m_made = true; }

    private:
        CKVTDatabaseReactor& m_reactor;
        bool m_outerMaking;
        OdDbObjectId m_outerEntity;
        bool m_made = false;
    };

private:
    int m_reason = 0;
    OdDbObjectId m_objectId;
    bool m_making = false;
    OdDbObjectId m_entityInMaking;
};
