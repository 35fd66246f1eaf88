#pragma once
// The record iterator of the undo store: walks the store's live list of type codes from the newest
// entry present when it was made down to the oldest, one record per entry. The iterator keeps the
// store alive; entries added later are not visited, and when the store loses the entry under the
// position the walk is done.

#include "CFxUndoControllerImpl.h"
#include "OdRxIterator.h"

class CFxUndoControllerRecord : public OdDbUndoControllerRecord {
public:
    explicit CFxUndoControllerRecord(OdUInt8 type) : m_type(type) {}
    int type() const override { return m_type; }

private:
    OdInt32 m_type;
};

class CFxUndoControllerIterator : public OdRxIterator {
public:
    explicit CFxUndoControllerIterator(CFxUndoControllerImpl* store)
        : m_store(store), m_next(store->GetTypes().size()) {}

    bool done() const override { return m_next == 0 || m_next > m_store->GetTypes().size(); }
    bool next() override;
    // A new CFxUndoControllerRecord; raises eIteratorDone (129) past the end.
    OdRxObjectPtr object() const override;

private:
    OdSmartPtr<CFxUndoControllerImpl> m_store;
    // One past the index, oldest first, of the entry under the position; 0 when done.
    size_t m_next;
};
