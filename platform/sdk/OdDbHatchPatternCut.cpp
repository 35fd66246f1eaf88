#include "OdDbHatchPatternCut.h"

#include <algorithm>
#include <cmath>

namespace {
// Row numbers past 2^50 no longer step by one in a double.
constexpr double kMaxRow = 1e15;
// How near a row, as a part of the rows' spacing, an edge's end may lie and still be tested
// against it: a row's place and an end's are rounded apart.
constexpr double kNearRow = 1e-6;
// A family crosses a closed boundary at least twice a row: more crossings than this are more
// rows than a hatch draws.
constexpr size_t kMaxCrossings = 2 * OdDbHatchPatternCut::kMaxPieces + 2;
} // namespace

void OdDbHatchPatternCut::step(const Loops& loops, const std::vector<OdDbHatchPatternLine>& lines) {
    const std::uint64_t until = m_work + kStepWork;
    while (m_phase != Phase::kOver && m_work < until) {
        switch (m_phase) {
        case Phase::kFamily:
            if (m_family < lines.size()) {
                beginFamily(loops, lines[m_family]);
            } else {
                m_phase = Phase::kOver;
                m_crossings = std::vector<Crossing>();
            }
            break;
        case Phase::kCrossings:
            findCrossings(loops, until);
            break;
        case Phase::kSort: {
            std::sort(m_crossings.begin(), m_crossings.end());
            const double count = double(m_crossings.size());
            if (spend(std::uint64_t(count * std::ceil(std::log2(count + 2.0)) / 2.0))) {
                m_row = 0;
                m_phase = Phase::kPieces;
            }
            break;
        }
        case Phase::kPieces:
            cutRows(until);
            break;
        case Phase::kOver:
            break;
        }
    }
}

void OdDbHatchPatternCut::beginFamily(const Loops& loops, const OdDbHatchPatternLine& line) {
    if (m_extent < 0.0) {
        double low[2] = {HUGE_VAL, HUGE_VAL}, high[2] = {-HUGE_VAL, -HUGE_VAL};
        size_t points = 0;
        for (const auto& loop : loops) {
            points += loop.size();
            for (const OdGePoint2d& p : loop) {
                low[0] = std::min(low[0], p.x), high[0] = std::max(high[0], p.x);
                low[1] = std::min(low[1], p.y), high[1] = std::max(high[1], p.y);
            }
        }
        const double extent = std::max(high[0] - low[0], high[1] - low[1]);
        m_extent = std::isfinite(extent) ? extent : 0.0;
        if (!spend(points))
            return;
    }
    if (!spend(1 + line.dashes.size()))
        return;
    Family& f = m_current;
    f.c = std::cos(line.angle), f.s = std::sin(line.angle);
    f.spacing = f.across(OdGePoint2d(line.offset.x, line.offset.y));
    f.shift = f.along(OdGePoint2d(line.offset.x, line.offset.y));
    // Lines that do not move across from one to the next draw nothing.
    if (!(std::fabs(f.spacing) > 1e-9 * std::max(1.0, m_extent))) {
        nextFamily();
        return;
    }
    f.base = f.across(line.base);
    f.baseAlong = f.along(line.base);
    // A run of gaps is one gap: it makes no piece, and stepping over its items one by one would
    // cost as much as drawing them.
    f.dashes.clear();
    for (const double d : line.dashes)
        if (d < 0.0 && !f.dashes.empty() && f.dashes.back() < 0.0)
            f.dashes.back() += d;
        else
            f.dashes.push_back(d);
    f.starts.clear();
    f.period = 0.0;
    for (const double d : f.dashes) {
        f.starts.push_back(f.period);
        f.period += std::fabs(d);
    }
    if (!(f.period > 0.0) || !std::isfinite(f.period))
        f.dashes.clear();
    m_crossings.clear();
    m_loop = m_vertex = 0;
    m_phase = Phase::kCrossings;
}

// Where each row crosses the boundary, found edge by edge: an edge gives the rows over its span,
// so that the work is the edges plus the crossings, not the rows times the edges. Row k lies at
// y = base + k * spacing and crosses an edge from ya to yb when (ya <= y) != (yb <= y), half-open,
// so that a row through a vertex counts it once.
void OdDbHatchPatternCut::findCrossings(const Loops& loops, std::uint64_t until) {
    const Family& f = m_current;
    const auto rowY = [&f](double k) { return f.base + k * f.spacing; };
    for (; m_loop < loops.size(); ++m_loop, m_vertex = 0) {
        const std::vector<OdGePoint2d>& loop = loops[m_loop];
        while (m_vertex < loop.size()) {
            if (m_work >= until)
                return;
            const size_t i = m_vertex++, j = i ? i - 1 : loop.size() - 1;
            if (!spend(1))
                return;
            const double ya = f.across(loop[j]), yb = f.across(loop[i]);
            const double u0 = (ya - f.base) / f.spacing, u1 = (yb - f.base) / f.spacing;
            if (!std::isfinite(u0) || !std::isfinite(u1))
                continue;
            // Most edges of a fine boundary lie between two rows: no row number lies near their
            // span.
            const double low = std::min(u0, u1), high = std::max(u0, u1);
            if (std::floor(high + kNearRow) < low - kNearRow)
                continue;
            double from = std::floor(low) - 1.0, to = std::ceil(high) + 1.0;
            if (std::fabs(from) > kMaxRow || std::fabs(to) > kMaxRow) {
                endTooFine();
                return;
            }
            const auto crosses = [&](double k) { return (ya <= rowY(k)) != (yb <= rowY(k)); };
            while (from <= to && !crosses(from))
                ++from;
            while (to >= from && !crosses(to))
                --to;
            if (from > to)
                continue;
            const double count = to - from + 1.0;
            if (double(m_crossings.size()) + count > double(kMaxCrossings)) {
                endTooFine();
                return;
            }
            if (!spend(std::uint64_t(count)))
                return;
            const double xa = f.along(loop[j]), xb = f.along(loop[i]);
            for (double k = from; k <= to; ++k)
                m_crossings.push_back({std::int64_t(k), xa + (xb - xa) * (rowY(k) - ya) / (yb - ya)});
        }
    }
    m_phase = Phase::kSort;
}

void OdDbHatchPatternCut::cutRows(std::uint64_t until) {
    const Family& f = m_current;
    while (m_row < m_crossings.size()) {
        if (m_work >= until)
            return;
        size_t end = m_row;
        while (end < m_crossings.size() && m_crossings[end].row == m_crossings[m_row].row)
            ++end;
        if (!spend(end - m_row))
            return;
        const double k = double(m_crossings[m_row].row);
        for (size_t i = m_row; i + 1 < end; i += 2) {
            cutSpan(f.base + k * f.spacing, f.baseAlong + k * f.shift, m_crossings[i].x,
                    m_crossings[i + 1].x);
            if (m_phase == Phase::kOver)
                return;
        }
        m_row = end;
    }
    nextFamily();
}

// Dashes repeat from the row's origin on: the cut starts at the item of the period that holds x0,
// found by its start, and steps from item to item until x1.
void OdDbHatchPatternCut::cutSpan(double y, double origin, double x0, double x1) {
    const Family& f = m_current;
    const auto point = [&f, y](double x) { return OdGePoint2d(f.c * x - f.s * y, f.s * x + f.c * y); };
    const auto add = [this](const OdGePoint2d& a, const OdGePoint2d& b) {
        m_pieces.emplace_back(a, b);
        if (m_pieces.size() > kMaxPieces)
            endTooFine();
    };
    if (f.dashes.empty()) {
        add(point(x0), point(x1));
        return;
    }
    double x = origin + std::floor((x0 - origin) / f.period) * f.period;
    // The first of the items that start where the last one before x0 does: dots start where the
    // item after them does.
    const auto after = std::upper_bound(f.starts.begin(), f.starts.end(), x0 - x);
    const auto at =
        after == f.starts.begin() ? after : std::lower_bound(f.starts.begin(), after, *std::prev(after));
    size_t d = size_t(at - f.starts.begin());
    x += f.starts[d];
    // The steps are counted too, for a period too small to move x at its magnitude.
    const double steps = ((x1 - x0) / f.period + 2.0) * double(f.dashes.size());
    for (double step = 0.0; x < x1; d = (d + 1) % f.dashes.size()) {
        if (++step > steps) {
            endTooFine();
            return;
        }
        if (!spend(1))
            return;
        const double length = std::fabs(f.dashes[d]);
        const double a = std::max(x, x0), b = std::min(x + length, x1);
        if (f.dashes[d] >= 0.0 && a <= b && (length > 0.0 || x >= x0)) {
            add(point(a), point(b));
            if (m_phase == Phase::kOver)
                return;
        }
        x += length;
    }
}

void OdDbHatchPatternCut::nextFamily() {
    ++m_family;
    m_phase = Phase::kFamily;
}

void OdDbHatchPatternCut::endTooFine() {
    m_tooFine = true;
    m_phase = Phase::kOver;
    m_pieces = std::vector<Piece>();
    m_crossings = std::vector<Crossing>();
}

bool OdDbHatchPatternCut::spend(std::uint64_t units) {
    m_work += units;
    if (m_work <= kMaxWork)
        return true;
    endTooFine();
    return false;
}
