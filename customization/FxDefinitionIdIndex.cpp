#include "FxDefinitionIdIndex.h"

#include <functional>
#include <string_view>

namespace {

constexpr size_t kSmallestTable = 16;

} // namespace

size_t FxDefinitionIdIndex::Hash(std::u16string_view id) {
    return std::hash<std::u16string_view>()(id);
}

void FxDefinitionIdIndex::Build(const Map& map) {
    Clear();
    Reserve(map.size());
    for (const Entry& entry : map)
        Place({&entry, Hash(entry.first.str())});
    m_count = map.size();
}

void FxDefinitionIdIndex::Clear() {
    std::vector<Slot>().swap(m_slots);
    m_count = 0;
}

void FxDefinitionIdIndex::Reserve(size_t count) {
    size_t size = kSmallestTable;
    while (size * 3 < (count + 1) * 4)
        size *= 2;
    if (size <= m_slots.size())
        return;
    std::vector<Slot> old(size);
    old.swap(m_slots);
    for (const Slot& slot : old)
        if (slot.entry)
            Place(slot);
}

// Linear probing: the first free slot at or after the hash's own.
void FxDefinitionIdIndex::Place(const Slot& slot) {
    size_t i = slot.hash & Mask();
    while (m_slots[i].entry)
        i = (i + 1) & Mask();
    m_slots[i] = slot;
}

void FxDefinitionIdIndex::Insert(const Entry& entry) {
    Reserve(m_count + 1);
    Place({&entry, Hash(entry.first.str())});
    ++m_count;
}

// Backward-shift deletion: the entries after the freed slot that probed past it move back, so
// that every entry stays reachable from its own slot without tombstones.
void FxDefinitionIdIndex::Erase(const Entry& entry) {
    if (!IsBuilt())
        return;
    size_t i = Hash(entry.first.str()) & Mask();
    while (m_slots[i].entry && m_slots[i].entry != &entry)
        i = (i + 1) & Mask();
    if (!m_slots[i].entry)
        return;
    m_slots[i] = Slot();
    --m_count;
    for (size_t j = (i + 1) & Mask(); m_slots[j].entry; j = (j + 1) & Mask()) {
        const size_t home = m_slots[j].hash & Mask();
        // The entry at j stays when its home lies cyclically in (i, j].
        const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (stays)
            continue;
        m_slots[i] = m_slots[j];
        m_slots[j] = Slot();
        i = j;
    }
}

const FxDefinitionIdIndex::Entry* FxDefinitionIdIndex::Find(std::u16string_view id) const {
    if (!IsBuilt())
        return nullptr;
    const size_t hash = Hash(id);
    for (size_t i = hash & Mask(); m_slots[i].entry; i = (i + 1) & Mask()) {
        const Slot& slot = m_slots[i];
        if (slot.hash == hash && std::u16string_view(slot.entry->first.str()) == id)
            return slot.entry;
    }
    return nullptr;
}
