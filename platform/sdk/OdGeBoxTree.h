#pragma once
// A tree of boxes over a set of items (the pieces of a curve, the runs of an outline, the
// entities of a block), built once over the items' boxes: a query that concerns a small part of
// space finds the items whose boxes may matter through the boxes of the tree's nodes, without
// looking at the others. The tree keeps no item boxes of its own: the caller hands them in, by
// item number, when it builds the tree, and tests its items itself when a query reaches them.
// Every query spends work (a node or an item looked at is one unit) through a callable the caller
// gives, `bool spend(size_t units)`, and ends, cut, once that says no: what a query costs is
// bounded whatever the items are.

#include "OdGeExtents3d.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

class OdGeBoxTree {
public:
    // A budget of work to spend from: `OdGeBoxTree::Work work{n}; tree.visit(..., work)`; by default
    // as much as a query needs.
    struct Work {
        size_t left = size_t(-1);
        bool operator()(size_t units) {
            if (units > left) {
                left = 0;
                return false;
            }
            left -= units;
            return true;
        }
    };
    // Items per leaf at most.
    static constexpr unsigned kLeafSize = 8;

    using ItemBox = std::function<OdGeExtents3d(uint32_t item)>;

    // Builds the tree over items 0 to count - 1; an item whose box is invalid is left out.
    void build(uint32_t count, const ItemBox& boxOf);
    void clear();
    bool isEmpty() const { return m_nodes.empty(); }
    // Items in the tree.
    size_t size() const { return m_order.size(); }
    // The box of every item in the tree.
    OdGeExtents3d bounds() const;
    size_t memoryUse() const {
        return m_nodes.capacity() * sizeof(Node) + m_order.capacity() * sizeof(uint32_t);
    }

    // Visits the items in leaves whose every enclosing box `accept` lets through; the visitor
    // tests the item itself and returns false to end the query. False when the work ran out
    // (the query is cut) or the visitor ended it.
    template <class Accept, class Visit, class Spend>
    bool visit(const Accept& accept, const Visit& visitItem, Spend& spend) const;

    // The items nearest by a distance, nearest first: `boxDistance` gives a lower bound of the
    // distance of anything in a box, `itemDistance` an item's own distance. At most `count`
    // items within `reach`. False when the work ran out: the items found are then the nearest of
    // those looked at.
    template <class BoxDistance, class ItemDistance, class Spend>
    bool nearest(const BoxDistance& boxDistance, const ItemDistance& itemDistance, double reach, size_t count,
                 std::vector<std::pair<double, uint32_t>>& found, Spend& spend) const;

    // Every pair of items, one of this tree (a) and one of `other` (b), in leaves whose nodes'
    // boxes overlap by `overlaps`; with other == this each unordered pair of two items once, an
    // item never with itself. The visitor tests the pair's own boxes and returns false to end.
    // False when cut or ended.
    template <class Overlaps, class Visit, class Spend>
    bool pairs(const OdGeBoxTree& other, const Overlaps& overlaps, const Visit& visitPair,
               Spend& spend) const;

    // Whether two boxes share a point.
    static bool overlap(const OdGeExtents3d& a, const OdGeExtents3d& b) {
        return a.minPoint().x <= b.maxPoint().x && b.minPoint().x <= a.maxPoint().x &&
               a.minPoint().y <= b.maxPoint().y && b.minPoint().y <= a.maxPoint().y &&
               a.minPoint().z <= b.maxPoint().z && b.minPoint().z <= a.maxPoint().z;
    }

private:
    // A node: its box, and either the run of its items in m_order (a leaf, count > 0) or two
    // children, the first right after it and the second at `second`.
    struct Node {
        OdGeExtents3d box;
        uint32_t first = 0;
        uint32_t count = 0;
        uint32_t second = 0;
    };
    struct Entry {
        OdGeExtents3d box;
        OdGePoint3d centre;
        uint32_t item;
    };
    // Builds the nodes over the entries, which it reorders; leaves take their items in the order
    // the entries end in, from m_built on.
    uint32_t buildRange(Entry* begin, Entry* end);

    std::vector<Node> m_nodes;
    std::vector<uint32_t> m_order;
    size_t m_built = 0;
};

template <class Accept, class Visit, class Spend>
bool OdGeBoxTree::visit(const Accept& accept, const Visit& visitItem, Spend& spend) const {
    if (m_nodes.empty())
        return true;
    std::vector<uint32_t> stack{0};
    while (!stack.empty()) {
        const Node& node = m_nodes[stack.back()];
        const uint32_t at = stack.back();
        stack.pop_back();
        if (!spend(1))
            return false;
        if (!accept(node.box))
            continue;
        if (node.count == 0) {
            stack.push_back(node.second);
            stack.push_back(at + 1);
            continue;
        }
        for (uint32_t i = node.first; i < node.first + node.count; ++i) {
            if (!spend(1))
                return false;
            if (!visitItem(m_order[i]))
                return false;
        }
    }
    return true;
}

template <class BoxDistance, class ItemDistance, class Spend>
bool OdGeBoxTree::nearest(const BoxDistance& boxDistance, const ItemDistance& itemDistance, double reach,
                          size_t count, std::vector<std::pair<double, uint32_t>>& found, Spend& spend) const {
    found.clear();
    if (m_nodes.empty() || count == 0)
        return true;
    // Nodes by the least distance anything in them may have; the best items so far, worst on top.
    using Entry = std::pair<double, uint32_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    std::priority_queue<Entry> best;
    auto limit = [&] { return best.size() < count ? reach : std::min(reach, best.top().first); };
    open.emplace(boxDistance(m_nodes[0].box), 0u);
    bool complete = true;
    while (!open.empty()) {
        const Entry entry = open.top();
        open.pop();
        if (entry.first > limit())
            break;
        if (!spend(1)) {
            complete = false;
            break;
        }
        const Node& node = m_nodes[entry.second];
        if (node.count == 0) {
            for (const uint32_t child : {entry.second + 1, node.second}) {
                const double d = boxDistance(m_nodes[child].box);
                if (d <= limit())
                    open.emplace(d, child);
            }
            continue;
        }
        for (uint32_t i = node.first; i < node.first + node.count && complete; ++i) {
            if (!spend(1)) {
                complete = false;
                break;
            }
            const double d = itemDistance(m_order[i]);
            if (!(d <= limit()))
                continue;
            best.emplace(d, m_order[i]);
            if (best.size() > count)
                best.pop();
        }
        if (!complete)
            break;
    }
    found.resize(best.size());
    for (size_t i = found.size(); i-- > 0; best.pop())
        found[i] = best.top();
    return complete;
}

template <class Overlaps, class Visit, class Spend>
bool OdGeBoxTree::pairs(const OdGeBoxTree& other, const Overlaps& overlaps, const Visit& visitPair,
                        Spend& spend) const {
    if (m_nodes.empty() || other.m_nodes.empty())
        return true;
    const bool self = &other == this;
    std::vector<std::pair<uint32_t, uint32_t>> stack{{0u, 0u}};
    while (!stack.empty()) {
        const auto [ia, ib] = stack.back();
        stack.pop_back();
        if (!spend(1))
            return false;
        const Node& a = m_nodes[ia];
        const Node& b = other.m_nodes[ib];
        if (!overlaps(a.box, b.box))
            continue;
        const bool same = self && ia == ib;
        if (a.count > 0 && b.count > 0) {
            for (uint32_t i = a.first; i < a.first + a.count; ++i)
                for (uint32_t j = same ? i + 1 : b.first; j < b.first + b.count; ++j) {
                    if (!spend(1))
                        return false;
                    if (!visitPair(m_order[i], other.m_order[j]))
                        return false;
                }
            continue;
        }
        if (same) {
            // Both halves of one node: each with itself, and the two with each other once.
            stack.push_back({ia + 1, ia + 1});
            stack.push_back({a.second, a.second});
            stack.push_back({ia + 1, a.second});
            continue;
        }
        // The node of the larger box goes down a level (a leaf stays).
        const auto volume = [](const OdGeExtents3d& e) {
            const OdGeVector3d d = e.maxPoint() - e.minPoint();
            return d.x + d.y + d.z;
        };
        if (b.count > 0 || (a.count == 0 && volume(a.box) >= volume(b.box))) {
            stack.push_back({ia + 1, ib});
            stack.push_back({a.second, ib});
        } else {
            stack.push_back({ia, ib + 1});
            stack.push_back({ia, b.second});
        }
    }
    return true;
}
