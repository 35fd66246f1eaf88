#pragma once
// The object records of a database by handle: one flat array of record pointers, open addressing
// with linear probing, so that a drawing of a million objects costs no allocation per object.
// Records are only ever added (a database never forgets a handle it gave out).

#include "OdDbStub.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class OdDbHandleTable {
public:
    // The record of the handle; null when there is none.
    OdDbStub* find(std::uint64_t handle) const {
        if (m_slots.empty())
            return nullptr;
        for (size_t i = slotOf(handle);; i = (i + 1) & m_mask) {
            OdDbStub* stub = m_slots[i];
            if (!stub || static_cast<std::uint64_t>(stub->handle) == handle)
                return stub;
        }
    }
    bool contains(std::uint64_t handle) const { return find(handle) != nullptr; }
    // Adds a record whose handle the table does not hold yet.
    void insert(OdDbStub* stub);
    // Makes room for that many records in all without growing again.
    void reserve(size_t count);
    size_t size() const { return m_count; }

private:
    size_t slotOf(std::uint64_t handle) const {
        // Fibonacci hashing spreads the runs of consecutive handles a drawing has.
        return static_cast<size_t>((handle * 0x9E3779B97F4A7C15ull) >> m_shift);
    }
    void rehash(size_t capacity);

    std::vector<OdDbStub*> m_slots;
    size_t m_mask = 0;
    unsigned m_shift = 64;
    size_t m_count = 0;
};
