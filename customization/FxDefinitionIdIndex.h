// A hash index over the entries of a definitions map, for look-ups by id without a tree search:
// a large customization file resolves some hundred thousand references to its definitions. The
// map keeps the id order; the index points at the map's entries, which stay where they are until
// they are erased, so the map's owner inserts and erases each entry in both.
#pragma once

#include "CFxString.h"

#include <cstddef>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

class CFxUIItemDefinition;

class FxDefinitionIdIndex {
public:
    using Map = std::map<CFxString, CFxUIItemDefinition*>;
    using Entry = Map::value_type;

    bool IsBuilt() const { return !m_slots.empty(); }
    // Indexes every entry of the map.
    void Build(const Map& map);
    void Clear();
    void Insert(const Entry& entry);
    void Erase(const Entry& entry);
    // The entry of that id, or null.
    const Entry* Find(std::u16string_view id) const;

private:
    struct Slot {
        const Entry* entry = nullptr;
        size_t hash = 0;
    };

    static size_t Hash(std::u16string_view id);
    size_t Mask() const { return m_slots.size() - 1; }
    // Sizes the table for count entries, at most three quarters full, and puts the entries back.
    void Reserve(size_t count);
    void Place(const Slot& slot);

    std::vector<Slot> m_slots;
    size_t m_count = 0;
};
