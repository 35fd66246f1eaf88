/*
 * Runs the entity hooks with the reason and id recorded for the call, and holds back notifications
 * about an entity while a MakingScope is open for it.
 */
#include "CKVTDatabaseReactor.h"

int CKVTDatabaseReactor::FireHooks(int reason, const OdDbObjectId& id) {
    if (m_making) {
        // The first append in the scope fixes the id; later changes to that entity match it and
        // are swallowed, while other entities still reach the hooks.
        if (reason == 4 && m_entityInMaking.isNull())
            m_entityInMaking = id;
        if (id == m_entityInMaking)
            return kRtNorm;
    }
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

CKVTDatabaseReactor::MakingScope::MakingScope(CKVTDatabaseReactor& reactor)
    : m_reactor(reactor), m_outerMaking(reactor.m_making), m_outerEntity(reactor.m_entityInMaking) {
    m_reactor.m_making = true;
    m_reactor.m_entityInMaking = OdDbObjectId();
}

CKVTDatabaseReactor::MakingScope::~MakingScope() {
    const OdDbObjectId made = m_reactor.m_entityInMaking;
    m_reactor.m_making = m_outerMaking;
    m_reactor.m_entityInMaking = m_outerEntity;
    // The outer state is restored first: with this scope's id still in place FireHooks would
    // swallow the append.
    if (m_made && !made.isNull())
        m_reactor.FireHooks(4, made);
}
