#pragma once
// The properties of one class as the palette lists them, in display order.

#include "CFxPropertyDescription.h"

#include <utility>
#include <vector>

class CFxPropertyCollection {
public:
    explicit CFxPropertyCollection(std::vector<const CFxPropertyDescription*> properties)
        : m_properties(std::move(properties)) {}

    int GetCount() const { return static_cast<int>(m_properties.size()); }
    // Null outside 0 to GetCount() - 1.
    const CFxPropertyDescription* GetAt(int index) const {
        return index >= 0 && index < GetCount() ? m_properties[index] : nullptr;
    }
    // Appends (category, number of properties in it) in the order the categories first appear.
    void GetCategories(std::vector<std::pair<CFxString, int>>& categories) const;

private:
    std::vector<const CFxPropertyDescription*> m_properties;
};
