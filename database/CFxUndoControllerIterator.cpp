/*
 * Moves the walk backward and builds records on demand, with done() guarding both the step and the
 * read.
 */
#include "CFxUndoControllerIterator.h"

#include "OdRxObjectImpl.h"

bool CFxUndoControllerIterator::next() {
    if (done())
        return false;
    --m_next;
    return !done();
}

OdRxObjectPtr CFxUndoControllerIterator::object() const {
    if (done())
        throw OdError(eIteratorDone);
    // With three entries, the first call reads index 2.
    return OdRxObjectImpl<CFxUndoControllerRecord>::createObject(m_store->GetTypes()[m_next - 1]);
}
