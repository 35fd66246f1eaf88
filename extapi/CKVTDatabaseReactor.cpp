#include "CKVTDatabaseReactor.h"

int CKVTDatabaseReactor::FireHooks(int reason, const OdDbObjectId& id) {
    struct Restore {
        CKVTDatabaseReactor& reactor;
        int reason;
        OdDbObjectId id;
        ~Restore() {
            reactor.m_reason = reason;
            reactor.m_objectId = id;
        }
    } restore{*this, m_reason, m_objectId};
    m_reason = reason;
    m_objectId = id;
    return CallHooks(id);
}
