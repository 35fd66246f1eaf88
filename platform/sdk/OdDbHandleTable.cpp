/*
 * Places record pointers by linear probing, rebuilding the slot array before it passes half full.
 */
#include "OdDbHandleTable.h"

namespace {
// At most half the slots are used, which keeps the probe runs short.
size_t capacityFor(size_t count) {
    size_t capacity = 16;
    while (capacity < count * 2)
        capacity *= 2;
    return capacity;
}
} // namespace

void OdDbHandleTable::insert(OdDbStub* stub) {
    // An empty slot must remain, or the probe below would never end.
    if ((m_count + 1) * 2 > m_slots.size())
        rehash(capacityFor(m_count + 1));
    size_t i = slotOf(static_cast<std::uint64_t>(stub->handle));
    while (m_slots[i])
        i = (i + 1) & m_mask;
    m_slots[i] = stub;
    ++m_count;
}

void OdDbHandleTable::reserve(size_t count) {
    if (capacityFor(count) > m_slots.size())
        rehash(capacityFor(count));
}

void OdDbHandleTable::rehash(size_t capacity) {
    std::vector<OdDbStub*> old;
    old.swap(m_slots);
    m_slots.assign(capacity, nullptr);
    m_mask = capacity - 1;
    // Ends at 64 minus log2 of the capacity: 16 slots give 60, so slotOf keeps four bits.
    m_shift = 64;
    for (size_t c = capacity; c > 1; c /= 2)
        --m_shift;
    // Reset because insert counts each record again.
    m_count = 0;
    for (OdDbStub* stub : old)
        if (stub)
            insert(stub);
}
