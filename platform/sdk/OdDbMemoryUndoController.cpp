/*
 * Keeps undo blocks in a vector used as a stack: a push copies bytes out of the caller's stream,
 * and a pop writes the newest block to a stream and returns its type. The record iterator walks
 * its own list of type numbers, collected when it is made, so later pushes and pops do not change
 * what it shows.
 */
#include "OdDbMemoryUndoController.h"

#include "OdRxObjectImpl.h"

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdRxIterator, OdRxObject)
ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdDbUndoController, OdRxObject)
ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdDbUndoControllerRecord, OdRxObject)
ODRX_BUILTIN_CONS_DEFINE_MEMBERS(OdDbMemoryUndoController, OdDbUndoController,
                                 OdRxObjectImpl<OdDbMemoryUndoController>::createObject())

namespace {
class TypeRecord : public OdDbUndoControllerRecord {
public:
    explicit TypeRecord(int type) : m_type(type) {}
    int type() const override { return m_type; }

private:
    int m_type;
};

class TypeIterator : public OdRxIterator {
public:
    explicit TypeIterator(std::vector<int> types) : m_types(std::move(types)) {}
    bool done() const override { return m_pos >= m_types.size(); }
    bool next() override {
        if (done())
            return false;
        ++m_pos;
        // Tells whether the new position holds a type: with two types, the first call gives true
        // and the second false.
        return !done();
    }
    OdRxObjectPtr object() const override {
        if (done())
            throw OdError(eIteratorDone);
        return OdRxObjectImpl<TypeRecord>::createObject(m_types[m_pos]);
    }

private:
    std::vector<int> m_types;
    size_t m_pos = 0;
};
} // namespace

void OdDbMemoryUndoController::pushData(OdStreamBuf* source, OdUInt32 size, OdUInt8 type) {
    std::vector<OdUInt8> block(size);
    if (size)
        source->getBytes(block.data(), size);
    m_blocks.emplace_back(type, std::move(block));
}

OdUInt8 OdDbMemoryUndoController::popData(OdStreamBuf* target) {
    if (m_blocks.empty())
        throw OdError(eEndOfFile);
    auto block = std::move(m_blocks.back());
    m_blocks.pop_back();
    // An empty block writes nothing to the target; its type is still returned.
    if (!block.second.empty())
        target->putBytes(block.second.data(), static_cast<OdUInt32>(block.second.size()));
    return block.first;
}

OdRxIteratorPtr OdDbMemoryUndoController::newRecordIterator() {
    std::vector<int> types;
    // Newest first, the order in which popData gives blocks back: types pushed as 1, 2, 3 are
    // listed as 3, 2, 1.
    for (auto it = m_blocks.rbegin(); it != m_blocks.rend(); ++it)
        types.push_back(it->first);
    return OdRxObjectImpl<TypeIterator>::createObject(std::move(types));
}
