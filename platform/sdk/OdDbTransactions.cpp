// Transactions of a database: the state of each object before its first change in a
// transaction is kept, so that an abort can give it back.

#include "OdDbDatabase.h"
#include "OdDbMemoryDxfFiler.h"

void OdDbDatabase::startTransaction() {
    m_transactions.emplace_back();
}

void OdDbDatabase::endTransaction() {
    if (m_transactions.empty())
        throw OdError(eInvalidOpenState);
    std::vector<TransactionState> ended = std::move(m_transactions.back());
    m_transactions.pop_back();
    // An enclosing transaction must still be able to give back what this one changed.
    if (!m_transactions.empty())
        for (TransactionState& state : ended) {
            std::vector<TransactionState>& outer = m_transactions.back();
            const bool known = std::any_of(outer.begin(), outer.end(),
                                           [&](const TransactionState& s) { return s.id == state.id; });
            if (!known)
                outer.push_back(std::move(state));
        }
}

void OdDbDatabase::abortTransaction() {
    if (m_transactions.empty())
        throw OdError(eInvalidOpenState);
    std::vector<TransactionState> aborted = std::move(m_transactions.back());
    m_transactions.pop_back();
    // Restoring is itself a change: no transaction may note it.
    std::vector<std::vector<TransactionState>> outer;
    outer.swap(m_transactions);
    for (auto it = aborted.rbegin(); it != aborted.rend(); ++it) {
        OdDbObjectPtr object = it->id.openObject(OdDb::kForWrite, true);
        if (!object)
            continue;
        OdDbMemoryDxfFiler* groups = static_cast<OdDbMemoryDxfFiler*>(it->groups.get());
        groups->rewind();
        object->dxfInFields(groups);
        object->readXData(groups);
        object->m_erased = it->erased;
        object->dropCachedState();
    }
    m_transactions.swap(outer);
}

void OdDbDatabase::noteTransactionChange(OdDbObject* object) {
    if (m_transactions.empty() || !object || !object->isDBRO())
        return;
    std::vector<TransactionState>& top = m_transactions.back();
    const OdDbObjectId id = object->objectId();
    for (const TransactionState& state : top)
        if (state.id == id)
            return;
    OdDbMemoryDxfFilerPtr groups = OdDbMemoryDxfFiler::createNew(this, OdDbDwgFiler::kUndoFiler);
    object->dxfOutFields(groups);
    object->writeXData(groups);
    TransactionState state;
    state.id = id;
    state.groups = groups;
    state.erased = object->isErased();
    top.push_back(std::move(state));
}
