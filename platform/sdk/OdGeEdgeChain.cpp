#include "OdGeEdgeChain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

namespace {

const size_t kNone = std::numeric_limits<size_t>::max();

// The ends of the edges not yet used, by the cell of a grid, one tolerance wide, that each lies
// in: an end within the tolerance of a point lies in the point's cell or one next to it. End 2e
// is the first point of edge e, end 2e + 1 its last.
class EndIndex {
public:
    EndIndex(const std::vector<std::vector<OdGePoint2d>>& edges, double cell) : m_edges(edges), m_cell(cell) {
        for (size_t e = 0; e < edges.size(); ++e)
            if (!edges[e].empty()) {
                m_cells[keyOf(edges[e].front(), 0, 0)].push_back(2 * e);
                m_cells[keyOf(edges[e].back(), 0, 0)].push_back(2 * e + 1);
            }
    }

    // The end of an edge not used yet nearest the point, within the tolerance; kNone without one.
    // Ends of used edges met on the way leave the index.
    size_t nearest(const OdGePoint2d& point, const std::vector<bool>& used, double tolerance) {
        size_t best = kNone;
        double bestDistance = tolerance;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const auto found = m_cells.find(keyOf(point, dx, dy));
                if (found == m_cells.end())
                    continue;
                std::vector<size_t>& ends = found->second;
                for (size_t i = 0; i < ends.size();) {
                    if (used[ends[i] / 2]) {
                        ends[i] = ends.back();
                        ends.pop_back();
                        continue;
                    }
                    const double distance = point.distanceTo(endPoint(ends[i]));
                    if (distance <= bestDistance) {
                        bestDistance = distance;
                        best = ends[i];
                    }
                    ++i;
                }
            }
        return best;
    }

    const OdGePoint2d& endPoint(size_t end) const {
        const std::vector<OdGePoint2d>& edge = m_edges[end / 2];
        return end % 2 ? edge.back() : edge.front();
    }

private:
    struct Key {
        std::int64_t x, y;
        bool operator==(const Key& other) const { return x == other.x && y == other.y; }
    };
    struct KeyHash {
        size_t operator()(const Key& key) const {
            return std::hash<std::int64_t>()(key.x) ^
                   (std::hash<std::int64_t>()(key.y) * 0x9E3779B97F4A7C15ull);
        }
    };
    // Cells far out (or of a point that is no number) are clamped: they only hold more ends.
    std::int64_t cellOf(double v, int step) const {
        const double cell = std::floor(v / m_cell);
        const double limit = 4e15;
        return std::int64_t(std::isfinite(cell) ? std::clamp(cell, -limit, limit) : limit) + step;
    }
    Key keyOf(const OdGePoint2d& p, int dx, int dy) const { return {cellOf(p.x, dx), cellOf(p.y, dy)}; }

    const std::vector<std::vector<OdGePoint2d>>& m_edges;
    double m_cell;
    std::unordered_map<Key, std::vector<size_t>, KeyHash> m_cells;
};

// Appends the edge's points after its first (turned round, after its last) to the loop, whose
// last point stands for that one.
void append(std::vector<OdGePoint2d>& loop, const std::vector<OdGePoint2d>& edge, bool reversed) {
    if (reversed)
        loop.insert(loop.end(), edge.rbegin() + 1, edge.rend());
    else
        loop.insert(loop.end(), edge.begin() + 1, edge.end());
}

bool headToTail(const std::vector<std::vector<OdGePoint2d>>& edges, double tolerance) {
    for (size_t e = 0; e < edges.size(); ++e)
        if (edges[e].empty() || (e > 0 && edges[e - 1].back().distanceTo(edges[e].front()) > tolerance))
            return false;
    return true;
}

void closeLoop(std::vector<OdGePoint2d>& loop, double tolerance) {
    if (loop.size() > 1 && loop.back().distanceTo(loop.front()) <= tolerance)
        loop.pop_back();
}

} // namespace

std::vector<std::vector<OdGePoint2d>> odGeChainEdges(const std::vector<std::vector<OdGePoint2d>>& edges,
                                                     double tolerance) {
    std::vector<std::vector<OdGePoint2d>> loops;
    if (edges.empty())
        return loops;
    tolerance = std::isfinite(tolerance) && tolerance > 0.0 ? tolerance : 0.0;
    // Most boundaries come head to tail already: one loop, as given.
    if (headToTail(edges, tolerance)) {
        loops.emplace_back(edges.front());
        for (size_t e = 1; e < edges.size(); ++e)
            append(loops.back(), edges[e], false);
        closeLoop(loops.back(), tolerance);
        return loops;
    }
    EndIndex index(edges, tolerance > 0.0 ? tolerance : 1.0);
    std::vector<bool> used(edges.size(), false);
    for (size_t first = 0; first < edges.size(); ++first) {
        if (used[first] || edges[first].empty())
            continue;
        used[first] = true;
        std::vector<OdGePoint2d> loop = edges[first];
        while (loop.size() < 3 || loop.back().distanceTo(loop.front()) > tolerance) {
            const size_t end = index.nearest(loop.back(), used, tolerance);
            if (end == kNone)
                break;
            used[end / 2] = true;
            append(loop, edges[end / 2], end % 2 == 1);
        }
        closeLoop(loop, tolerance);
        loops.push_back(std::move(loop));
    }
    return loops;
}
