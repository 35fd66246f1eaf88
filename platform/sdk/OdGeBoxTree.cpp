#include "OdGeBoxTree.h"

void OdGeBoxTree::clear() {
    std::vector<Node>().swap(m_nodes);
    std::vector<uint32_t>().swap(m_order);
    m_built = 0;
}

void OdGeBoxTree::build(uint32_t count, const ItemBox& boxOf) {
    clear();
    std::vector<Entry> entries;
    entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const OdGeExtents3d box = boxOf(i);
        if (box.isValidExtents())
            entries.push_back({box, box.center(), i});
    }
    if (entries.empty())
        return;
    m_nodes.reserve(2 * (entries.size() / kLeafSize + 1));
    buildRange(entries.data(), entries.data() + entries.size());
    m_order.reserve(entries.size());
    for (const Entry& entry : entries)
        m_order.push_back(entry.item);
}

OdGeExtents3d OdGeBoxTree::bounds() const {
    return m_nodes.empty() ? OdGeExtents3d() : m_nodes[0].box;
}

// The entries from begin to end under one node: split at the median of their centres along the
// axis they spread most, until a leaf holds few enough. The split by the median keeps the tree
// balanced, and so its depth and the cost of a query bounded, whatever the items are.
uint32_t OdGeBoxTree::buildRange(Entry* begin, Entry* end) {
    const uint32_t at = uint32_t(m_nodes.size());
    m_nodes.emplace_back();
    OdGeExtents3d box, spread;
    for (const Entry* e = begin; e != end; ++e) {
        box.addExt(e->box);
        spread.addPoint(e->centre);
    }
    m_nodes[at].box = box;
    const uint32_t count = uint32_t(end - begin);
    if (count <= kLeafSize) {
        m_nodes[at].first = uint32_t(m_built);
        m_nodes[at].count = count;
        m_built += count;
        return at;
    }
    const OdGeVector3d size = spread.maxPoint() - spread.minPoint();
    const int axis = size.x >= size.y && size.x >= size.z ? 0 : size.y >= size.z ? 1 : 2;
    Entry* middle = begin + count / 2;
    std::nth_element(begin, middle, end, [axis](const Entry& a, const Entry& b) {
        return axis == 0   ? a.centre.x < b.centre.x
               : axis == 1 ? a.centre.y < b.centre.y
                           : a.centre.z < b.centre.z;
    });
    buildRange(begin, middle);
    const uint32_t second = buildRange(middle, end);
    m_nodes[at].second = second;
    return at;
}
