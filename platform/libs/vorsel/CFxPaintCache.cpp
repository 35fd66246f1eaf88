#include "CFxPaintCache.h"

#include "OdDbAttribute.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbEntity.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbStub.h"
#include "OdDbViewportTableRecord.h"
#include "OdGeAngles.h"
#include "OdGiSinkWorldDraw.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this many entities a space is scanned whole: a grid would not pay for itself.
const size_t kGridMinimum = 2048;
// Entities per grid cell, about.
const size_t kPerCell = 8;

// Records what an entity or a block draws into the cache's arrays. Block references are kept
// by reference. A block's drawing keeps its arcs whole, since its inserts see it at many scales;
// an entity's arcs are cut into chords for the pixel size.
class Recorder : public OdGiGeometrySink {
public:
    Recorder(std::vector<CFxPaintCache::Primitive>& primitives, std::vector<OdGePoint3d>& points,
             std::vector<CFxPaintCache::Text>& texts, std::vector<CFxPaintCache::Arc>& arcs,
             std::vector<CFxPaintCache::Reference>& references, double pixelSize, bool block,
             CFxPaintBudget* budget)
        : m_primitives(primitives), m_points(points), m_texts(texts), m_arcs(arcs), m_references(references),
          m_pixelSize(pixelSize), m_block(block), m_budget(budget) {}

    void polyline(const OdGePoint3d* points, OdUInt32 count, const Traits& traits) override {
        m_work += count;
        if (count == 0 || !Room(m_points, count))
            return;
        Push(traits, OdUInt32(m_points.size()), count);
        m_points.insert(m_points.end(), points, points + count);
    }
    void arc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
             const OdGeVector3d& startVector, double sweep, const Traits& traits) override {
        if (!(radius > 0.0) || !std::isfinite(radius))
            return;
        if (m_block) {
            if (!Room(m_arcs, 1))
                return;
            Push(traits, OdUInt32(m_arcs.size()), 1, CFxPaintCache::kArc);
            m_arcs.push_back({center, normal, startVector, radius, sweep});
            return;
        }
        m_scaled = true;
        m_chords.clear();
        CFxPaintCache::ArcPoints(center, radius, normal, startVector, sweep, m_pixelSize, m_chords);
        polyline(m_chords.data(), OdUInt32(m_chords.size()), traits);
    }
    void text(const OdGePoint3d& position, const OdGeVector3d& direction, const OdGeVector3d& normal,
              double height, double widthFactor, double oblique, const OdString& msg,
              const Traits& traits) override {
        if (!Room(m_texts, 1))
            return;
        Push(traits, OdUInt32(m_texts.size()), 1, CFxPaintCache::kText);
        m_texts.push_back({position, direction, normal, height, widthFactor, oblique, msg, nullptr});
    }
    void fill(const OdGePoint3d* points, const OdUInt32* counts, OdUInt32 loops,
              const Traits& traits) override {
        m_work += loops;
        OdUInt8 kind = CFxPaintCache::kFillFirst;
        for (OdUInt32 i = 0; i < loops; points += counts[i], ++i) {
            if (counts[i] == 0)
                continue;
            m_work += counts[i];
            if (!Room(m_points, counts[i]))
                return;
            Push(traits, OdUInt32(m_points.size()), counts[i], CFxPaintCache::kPoints, kind);
            m_points.insert(m_points.end(), points, points + counts[i]);
            kind = CFxPaintCache::kFillMore;
        }
    }
    void ray(const OdGePoint3d& basePoint, const OdGePoint3d& throughPoint, bool bothWays,
             const Traits& traits) override {
        Push(traits, OdUInt32(m_points.size()), 2, bothWays ? CFxPaintCache::kXline : CFxPaintCache::kRay);
        m_points.push_back(basePoint);
        m_points.push_back(throughPoint);
    }
    bool reference(OdDbStub* block, const OdGeExtents3d&, OdUInt64, const OdGeMatrix3d& xform,
                   const Traits& traits) override {
        if (!Room(m_references, 1))
            return true;
        Push(traits, OdUInt32(m_references.size()), 1, CFxPaintCache::kReference);
        m_references.push_back({block, xform});
        m_hasReferences = true;
        return true;
    }
    // What is drawn stops once the arrays, reserved for the cache's cap, are full, and once the
    // part of the picture being painted is over: an entity that takes longer to record than a
    // part is not kept, and is drawn from the drawing in parts.
    bool aborted() const override {
        Charge();
        if (m_budget && !m_cut && m_charged >= kLeastCut)
            m_cut = m_budget->PartOver();
        return m_full || m_cut;
    }
    // An entity's recording is made for the pixel size (again at another), a block's for all.
    double pixelSize() const override {
        if (m_block)
            return 0.0;
        m_scaled = true;
        return m_pixelSize;
    }
    void simplified(unsigned what) override { m_simplified |= what; }
    void work(OdUInt64 units) override { m_work += units; }
    // The work of what was recorded: its points and what the drawing reported beyond them.
    OdUInt64 Work() const { return m_work + m_primitives.size() - m_firstPrimitive; }
    // Counts the work done since the last call against the budget.
    void Charge() const {
        if (m_budget)
            m_budget->Spend(Work() - m_charged);
        m_charged = Work();
    }
    // Whether the recording was cut short at the end of a part.
    bool Cut() const { return m_cut; }
    // Whether a primitive depends on the pixel size.
    bool Scaled() const { return m_scaled; }
    bool HasReferences() const { return m_hasReferences; }
    // Whether some primitive did not fit: the recording is incomplete.
    bool Full() const { return m_full; }
    unsigned Simplified() const { return m_simplified; }

private:
    std::vector<CFxPaintCache::Primitive>& m_primitives;
    std::vector<OdGePoint3d>& m_points;
    std::vector<CFxPaintCache::Text>& m_texts;
    std::vector<CFxPaintCache::Arc>& m_arcs;
    std::vector<CFxPaintCache::Reference>& m_references;
    double m_pixelSize;
    bool m_block;
    CFxPaintBudget* m_budget;
    mutable OdUInt64 m_charged = 0;
    mutable bool m_cut = false;
    // A recording is cut at the end of a part only once it took this much itself: one that
    // merely starts late in a part is kept.
    static constexpr OdUInt64 kLeastCut = OdUInt64(1) << 16;
    mutable bool m_scaled = false;
    bool m_hasReferences = false;
    bool m_full = false;
    unsigned m_simplified = 0;
    OdUInt64 m_work = 0;
    const size_t m_firstPrimitive = m_primitives.size();
    std::vector<OdGePoint3d> m_chords;

    void Push(const Traits& traits, OdUInt32 first, OdUInt32 count, OdUInt8 shape = CFxPaintCache::kPoints,
              OdUInt8 fill = CFxPaintCache::kStroke) {
        m_primitives.push_back(
            {traits.layer, traits.font, first, count, traits.color, shape, fill, traits.trueColor});
    }

    // Whether the array has room for that many more and for a primitive, within what was
    // reserved: growing past it would move the arrays and hold them twice.
    template <class T> bool Room(const std::vector<T>& array, size_t more) {
        m_full = m_full || array.size() + more > array.capacity() ||
                 m_primitives.size() + 1 > m_primitives.capacity();
        return !m_full;
    }
};

// Floats that hold the double between them.
float Below(double v) {
    const float f = static_cast<float>(v);
    return double(f) <= v ? f : std::nextafter(f, -INFINITY);
}
float Above(double v) {
    const float f = static_cast<float>(v);
    return double(f) >= v ? f : std::nextafter(f, INFINITY);
}

bool TouchesBox(const CFxPaintCache::Window& w, const float* low, const float* high) {
    const double a[3] = {low[0], low[1], low[2]}, b[3] = {high[0], high[1], high[2]};
    return w.Touches(a, b);
}

} // namespace

// The rectangle the view maps a box to: the box's centre goes to the centre of its picture, and
// the picture's half-size is the half-size of the box through the matrix's absolute values.
void CFxPaintCache::Window::Picture(const double a[3], const double b[3], double mid[2],
                                    double reach[2]) const {
    const double centre[3] = {(a[0] + b[0]) * 0.5, (a[1] + b[1]) * 0.5, (a[2] + b[2]) * 0.5};
    const double half[3] = {(b[0] - a[0]) * 0.5, (b[1] - a[1]) * 0.5, (b[2] - a[2]) * 0.5};
    for (int r = 0; r < 2; ++r) {
        mid[r] = m[r][0] * centre[0] + m[r][1] * centre[1] + m[r][2] * centre[2] + m[r][3];
        reach[r] = std::fabs(m[r][0]) * half[0] + std::fabs(m[r][1]) * half[1] + std::fabs(m[r][2]) * half[2];
    }
}

bool CFxPaintCache::Window::Touches(const double a[3], const double b[3]) const {
    double mid[2], reach[2];
    Picture(a, b, mid, reach);
    // A pen is a pixel wide: what lies within a pixel of the window may still colour it.
    return mid[0] + reach[0] >= rect.left() - 1.0 && mid[0] - reach[0] <= rect.right() + 1.0 &&
           mid[1] + reach[1] >= rect.top() - 1.0 && mid[1] - reach[1] <= rect.bottom() + 1.0;
}

bool CFxPaintCache::Window::Contains(const double a[3], const double b[3]) const {
    double mid[2], reach[2];
    Picture(a, b, mid, reach);
    return mid[0] - reach[0] >= rect.left() && mid[0] + reach[0] <= rect.right() &&
           mid[1] - reach[1] >= rect.top() && mid[1] + reach[1] <= rect.bottom();
}

CFxPaintCache::CFxPaintCache() {
    m_reactor.owner = this;
}

CFxPaintCache::~CFxPaintCache() {
    Watch(nullptr);
}

void CFxPaintCache::ArcPoints(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                              const OdGeVector3d& startVector, double sweep, double pixelSize,
                              std::vector<OdGePoint3d>& points) {
    const double radiusPixels = pixelSize > 0.0 ? radius / pixelSize : radius;
    const OdGeVector3d x = startVector.normal();
    const OdGeVector3d y = normal.normal().crossProduct(x);
    int chords = 1;
    if (radiusPixels > 0.5) {
        const double step = 2.0 * std::acos(std::max(-1.0, 1.0 - 0.25 / radiusPixels));
        chords = OdGeAngles::pieces(sweep, OdGeAngles::kTwoPi / std::max(step, 1e-3), 1, 2048);
    }
    for (int i = 0; i <= chords; ++i) {
        const double a = sweep * i / chords;
        points.push_back(center + x * (radius * std::cos(a)) + y * (radius * std::sin(a)));
    }
}

size_t CFxPaintCache::GetMemoryUse() const {
    return m_primitives.size() * sizeof(Primitive) + m_points.size() * sizeof(OdGePoint3d) +
           m_texts.size() * sizeof(Text) + m_arcs.size() * sizeof(Arc) +
           m_references.size() * sizeof(Reference) + m_recordingRuns.size() * sizeof(Recording);
}

// Growing an array by doubling would copy it, and near the cap hold it twice while it does;
// reserved for the whole cap at once, an array stays where it is and costs only what is filled.
void CFxPaintCache::ReserveRecordings() {
    if (m_recordingRuns.capacity() > 0)
        return;
    m_recordingRuns.reserve(m_cap / sizeof(Recording) + 1);
    m_primitives.reserve(m_cap / sizeof(Primitive) + 1);
    m_points.reserve(m_cap / sizeof(OdGePoint3d) + 1);
    m_texts.reserve(m_cap / sizeof(Text) + 1);
    m_arcs.reserve(m_cap / sizeof(Arc) + 1);
    m_references.reserve(m_cap / sizeof(Reference) + 1);
}

void CFxPaintCache::BeginPaint(bool whole) {
    if (!whole)
        return;
    // Recordings dropped one by one leave holes; once they are most of the arrays, or the cap
    // is reached while the last picture used few of them (the view moved elsewhere), all go and
    // what shows now is recorded again.
    const size_t use = GetMemoryUse();
    const bool holey = m_wasted > use / 2 && m_wasted > (size_t(1) << 20);
    const bool stuck = use >= m_cap && m_usedThisPaint < m_recorded / 2;
    if (holey || stuck)
        DropAll();
    m_usedThisPaint = 0;
}

void CFxPaintCache::Clear() {
    DropAll();
    m_spaces.clear();
    m_space = nullptr;
    m_ids = nullptr;
}

void CFxPaintCache::DropAll() {
    ++m_changes;
    for (auto& s : m_spaces)
        for (Slot& slot : s.second.entries)
            slot.recording = kNone;
    m_recordingRuns.clear();
    m_primitives.clear();
    m_points.clear();
    m_texts.clear();
    m_arcs.clear();
    m_references.clear();
    m_freeRuns.clear();
    m_definitions.clear();
    m_recordingRuns.shrink_to_fit();
    m_primitives.shrink_to_fit();
    m_points.shrink_to_fit();
    m_texts.shrink_to_fit();
    m_arcs.shrink_to_fit();
    m_references.shrink_to_fit();
    m_recorded = 0;
    m_wasted = 0;
}

CFxPaintCache::Sizes CFxPaintCache::SizesNow() const {
    return {m_primitives.size(), m_points.size(), m_texts.size(), m_arcs.size(), m_references.size()};
}

void CFxPaintCache::TruncateTo(const Sizes& sizes) {
    m_primitives.resize(sizes.primitives);
    m_points.resize(sizes.points);
    m_texts.resize(sizes.texts);
    m_arcs.resize(sizes.arcs);
    m_references.resize(sizes.references);
}

unsigned CFxPaintCache::TakeSimplified() {
    const unsigned simplified = m_simplified;
    m_simplified = 0;
    return simplified;
}

void CFxPaintCache::Drop(Slot& slot) {
    ++m_changes;
    if (slot.recording >= kTooLarge) {
        slot.recording = kNone;
        return;
    }
    const Recording& run = m_recordingRuns[slot.recording];
    for (OdUInt32 i = run.first; i < run.first + run.count; ++i) {
        const Primitive& p = m_primitives[i];
        static const size_t kShapeSize[] = {sizeof(OdGePoint3d), sizeof(Text),        sizeof(Arc),
                                            sizeof(Reference),   sizeof(OdGePoint3d), sizeof(OdGePoint3d)};
        m_wasted += sizeof(Primitive) + p.count * kShapeSize[p.shape];
        if (p.shape == kText)
            m_texts[p.first].layout.reset();
    }
    m_freeRuns.push_back(slot.recording);
    slot.recording = kNone;
    --m_recorded;
}

void CFxPaintCache::Index(Space& space, const std::vector<OdDbObjectId>& ids) {
    // The entity list only grows; a list that does not start as the one indexed is indexed anew.
    const size_t known = space.indexed;
    if (known > ids.size() || (known > 0 && ids[known - 1].stub() != space.last)) {
        for (Slot& slot : space.entries)
            Drop(slot);
        space.indexed = 0;
        space.last = nullptr;
        space.entries.clear();
        space.where.clear();
        space.ascending = true;
    }
    if (space.indexed == ids.size())
        return;
    ++m_changes;
    for (size_t i = space.indexed; i < ids.size(); ++i) {
        if (i > 0 && space.ascending && !(ids[i - 1].getHandle() < ids[i].getHandle()))
            space.ascending = false;
        if (!space.where.empty())
            space.where.emplace(ids[i].stub(), OdUInt32(i));
    }
    space.indexed = OdUInt32(ids.size());
    space.last = ids.back().stub();
    space.entries.resize(ids.size());
    space.stale = true;
}

void CFxPaintCache::Measure(Space& space, OdDbStub* id, OdUInt32 position) {
    ++m_changes;
    m_staleWhole = nullptr;
    Slot& slot = space.entries[position];
    OdDbEntityPtr entity = OdDbEntity::cast(OdDbObjectId(id).openObject());
    if (entity.isNull()) {
        slot.state = kGone;
        return;
    }
    OdGeExtents3d extents;
    if (entity->getGeomExtents(extents) != eOk || !extents.isValidExtents()) {
        slot.state = kNoExtents;
        return;
    }
    const OdGePoint3d& a = extents.minPoint();
    const OdGePoint3d& b = extents.maxPoint();
    const double low[3] = {a.x, a.y, a.z}, high[3] = {b.x, b.y, b.z};
    for (int i = 0; i < 3; ++i) {
        slot.low[i] = Below(low[i]);
        slot.high[i] = Above(high[i]);
    }
    slot.state =
        std::isfinite(slot.low[0] + slot.low[1] + slot.low[2] + slot.high[0] + slot.high[1] + slot.high[2])
            ? kMeasured
            : kNoExtents;
}

void CFxPaintCache::BuildGrid(Space& space) {
    Grid& g = space.grid;
    g = Grid();
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    std::vector<double> halves[2];
    for (const Slot& s : space.entries)
        if (s.state == kMeasured) {
            x0 = std::min(x0, 0.5 * (double(s.low[0]) + s.high[0]));
            x1 = std::max(x1, 0.5 * (double(s.low[0]) + s.high[0]));
            y0 = std::min(y0, 0.5 * (double(s.low[1]) + s.high[1]));
            y1 = std::max(y1, 0.5 * (double(s.low[1]) + s.high[1]));
            halves[0].push_back(0.5 * (double(s.high[0]) - s.low[0]));
            halves[1].push_back(0.5 * (double(s.high[1]) - s.low[1]));
        }
    const size_t measured = halves[0].size();
    const double width = std::max(x1 - x0, 1e-9), height = std::max(y1 - y0, 1e-9);
    const double cells = std::max(1.0, double(measured) / kPerCell);
    g.columns = std::clamp(int(std::sqrt(cells * width / height)), 1, kMaxGridSide);
    g.rows = std::clamp(int(cells / g.columns), 1, kMaxGridSide);
    g.x0 = x0;
    g.y0 = y0;
    g.cellWidth = width / g.columns * (1.0 + 1e-9);
    g.cellHeight = height / g.rows * (1.0 + 1e-9);
    // An entity is too large for the cells beyond twice a cell, or beyond what all but one in a
    // hundred stay within where more are larger than that (a column of long lines).
    double largest[2];
    for (int k = 0; k < 2; ++k) {
        const double cell = k == 0 ? g.cellWidth : g.cellHeight;
        largest[k] = 2.0 * cell;
        if (measured > 0) {
            const auto at = halves[k].begin() + std::ptrdiff_t((measured - 1) * 99 / 100);
            std::nth_element(halves[k].begin(), at, halves[k].end());
            largest[k] = std::max(largest[k], *at);
        }
    }
    const size_t count = size_t(g.columns) * size_t(g.rows);
    auto cellOf = [&g](const Slot& s) {
        const int c =
            std::clamp(int((0.5 * (double(s.low[0]) + s.high[0]) - g.x0) / g.cellWidth), 0, g.columns - 1);
        const int r =
            std::clamp(int((0.5 * (double(s.low[1]) + s.high[1]) - g.y0) / g.cellHeight), 0, g.rows - 1);
        return size_t(r) * size_t(g.columns) + size_t(c);
    };
    // A counting sort keeps each cell's members in drawing order.
    g.start.assign(count + 1, 0);
    g.boxes.assign(count * 6, 0.0f);
    g.zLow = INFINITY;
    g.zHigh = -INFINITY;
    std::fill(g.whole, g.whole + 3, INFINITY);
    std::fill(g.whole + 3, g.whole + 6, -INFINITY);
    std::vector<bool> empty(count, true);
    size_t placed = 0;
    for (OdUInt32 i = 0; i < space.entries.size(); ++i) {
        Slot& s = space.entries[i];
        s.cell = kNoCell;
        if (s.state == kNoExtents)
            g.unplaced.push_back(i);
        if (s.state != kMeasured)
            continue;
        for (int k = 0; k < 3; ++k) {
            g.whole[k] = std::min(g.whole[k], double(s.low[k]));
            g.whole[k + 3] = std::max(g.whole[k + 3], double(s.high[k]));
        }
        double half[3];
        for (int k = 0; k < 3; ++k)
            half[k] = 0.5 * (double(s.high[k]) - s.low[k]);
        if (half[0] > largest[0] || half[1] > largest[1]) {
            g.large.push_back(i);
            continue;
        }
        for (int k = 0; k < 3; ++k)
            g.reach[k] = std::max(g.reach[k], half[k]);
        g.zLow = std::min(g.zLow, 0.5 * (double(s.low[2]) + s.high[2]));
        g.zHigh = std::max(g.zHigh, 0.5 * (double(s.low[2]) + s.high[2]));
        const size_t cell = cellOf(s);
        s.cell = OdUInt32(cell);
        ++placed;
        ++g.start[cell + 1];
        float* box = &g.boxes[cell * 6];
        for (int k = 0; k < 3; ++k) {
            box[k] = empty[cell] ? s.low[k] : std::min(box[k], s.low[k]);
            box[k + 3] = empty[cell] ? s.high[k] : std::max(box[k + 3], s.high[k]);
        }
        empty[cell] = false;
    }
    for (size_t c = 0; c < count; ++c)
        g.start[c + 1] += g.start[c];
    g.members.resize(placed);
    std::vector<OdUInt32> next(g.start.begin(), g.start.end() - 1);
    for (OdUInt32 i = 0; i < space.entries.size(); ++i)
        if (space.entries[i].cell != kNoCell)
            g.members[next[space.entries[i].cell]++] = i;
    space.gridStale = false;
}

namespace {
// A cell index for a position along the grid, in cell widths from its start.
int CellIndex(double cells, int count) {
    return cells <= 0.0 ? 0 : cells >= count - 1 ? count - 1 : int(cells);
}
} // namespace

void CFxPaintCache::Grid::Range(const Window& window, int range[4]) const {
    range[0] = 0;
    range[1] = columns - 1;
    range[2] = 0;
    range[3] = rows - 1;
    // A member is seen when the picture of its box, a box within `reach` of its centre, comes
    // within a pixel of the window: its centre then lies where the plan part of the view maps
    // into the window grown by that much. A view along the plan sees every cell.
    const double(&m)[2][4] = window.m;
    const double det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    if (!(std::fabs(det) > 1e-9 * (std::fabs(m[0][0] * m[1][1]) + std::fabs(m[0][1] * m[1][0]))))
        return;
    const double zMid = 0.5 * (zLow + zHigh), zHalf = 0.5 * (zHigh - zLow);
    const QPointF middle = window.rect.center();
    double centre[2] = {middle.x(), middle.y()};
    double half[2] = {0.5 * window.rect.width(), 0.5 * window.rect.height()};
    for (int r = 0; r < 2; ++r) {
        centre[r] -= m[r][2] * zMid + m[r][3];
        half[r] += 1.0 + std::fabs(m[r][0]) * reach[0] + std::fabs(m[r][1]) * reach[1] +
                   std::fabs(m[r][2]) * (reach[2] + zHalf);
    }
    // The plan part inverted: the box around the parallelogram the grown window maps back to.
    const double x = (m[1][1] * centre[0] - m[0][1] * centre[1]) / det;
    const double y = (m[0][0] * centre[1] - m[1][0] * centre[0]) / det;
    const double dx = (std::fabs(m[1][1]) * half[0] + std::fabs(m[0][1]) * half[1]) / std::fabs(det);
    const double dy = (std::fabs(m[1][0]) * half[0] + std::fabs(m[0][0]) * half[1]) / std::fabs(det);
    if (!std::isfinite(x + y + dx + dy))
        return;
    // A cell more on each side absorbs rounding.
    range[0] = CellIndex((x - dx - x0) / cellWidth - 1.0, columns);
    range[1] = CellIndex((x + dx - x0) / cellWidth + 1.0, columns);
    range[2] = CellIndex((y - dy - y0) / cellHeight - 1.0, rows);
    range[3] = CellIndex((y + dy - y0) / cellHeight + 1.0, rows);
}

size_t CFxPaintCache::TouchCells(const Grid& g, const Window& window) {
    m_cells.clear();
    size_t members = 0;
    int range[4];
    g.Range(window, range);
    for (int r = range[2]; r <= range[3]; ++r)
        for (int column = range[0]; column <= range[1]; ++column) {
            const size_t c = size_t(r) * size_t(g.columns) + size_t(column);
            if (g.start[c + 1] == g.start[c])
                continue;
            const double low[3] = {g.boxes[c * 6], g.boxes[c * 6 + 1], g.boxes[c * 6 + 2]};
            const double high[3] = {g.boxes[c * 6 + 3], g.boxes[c * 6 + 4], g.boxes[c * 6 + 5]};
            if (!window.Touches(low, high))
                continue;
            m_cells.push_back({OdUInt32(c), window.Contains(low, high)});
            members += g.start[c + 1] - g.start[c];
        }
    return members;
}

void CFxPaintCache::VisibleFew(const Space& space, const Window& window, std::vector<OdUInt32>& positions) {
    // A bit per entity puts them back in drawing order, which costs less than sorting them; the
    // words are cleared as they are read, so that the next paint finds them clear.
    const Grid& g = space.grid;
    const size_t words = (space.entries.size() + 63) / 64;
    if (m_marks.size() < words)
        m_marks.resize(words, 0);
    size_t first = words, last = 0;
    const auto mark = [&](OdUInt32 i) {
        m_marks[i >> 6] |= OdUInt64(1) << (i & 63);
        first = std::min(first, size_t(i >> 6));
        last = std::max(last, size_t(i >> 6));
    };
    const auto shows = [&](OdUInt32 i) {
        return TouchesBox(window, space.entries[i].low, space.entries[i].high);
    };
    for (OdUInt32 i : g.unplaced)
        mark(i);
    for (OdUInt32 i : g.large)
        if (shows(i))
            mark(i);
    for (const TouchedCell& t : m_cells) {
        const OdUInt32* member = g.members.data() + g.start[t.cell];
        const OdUInt32* end = g.members.data() + g.start[t.cell + 1];
        for (; member != end; ++member)
            if (t.inside || shows(*member))
                mark(*member);
    }
    for (size_t w = first; w <= last && w < words; ++w) {
        for (OdUInt64 bits = m_marks[w]; bits != 0; bits &= bits - 1)
            positions.push_back(OdUInt32(w * 64 + __builtin_ctzll(bits)));
        m_marks[w] = 0;
    }
}

void CFxPaintCache::VisibleMany(const Space& space, const Window& window, std::vector<OdUInt32>& positions) {
    m_seen.assign(space.grid.start.size() - 1, kOutside);
    for (const TouchedCell& t : m_cells)
        m_seen[t.cell] = t.inside ? kInside : kPartly;
    for (OdUInt32 i = 0; i < space.entries.size(); ++i) {
        const Slot& s = space.entries[i];
        const Seen seen = s.cell == kNoCell ? (s.state == kMeasured ? kPartly : kOutside) : m_seen[s.cell];
        if (seen == kInside || (seen == kPartly && TouchesBox(window, s.low, s.high)) ||
            (s.cell == kNoCell && s.state == kNoExtents))
            positions.push_back(i);
    }
}

void CFxPaintCache::Resume(const OdDbBlockTableRecord& block) {
    Watch(block.database());
    m_space = &m_spaces[block.objectId().stub()];
    m_ids = &block.entityIds();
    // Entities appended since the list was made get slots; the positions listed stay theirs.
    Index(*m_space, *m_ids);
}

bool CFxPaintCache::Measure(const OdDbBlockTableRecord& block, CFxPaintBudget& budget) {
    Watch(block.database());
    Space& space = m_spaces[block.objectId().stub()];
    m_space = &space;
    m_ids = &block.entityIds();
    Index(space, *m_ids);
    if (!space.stale)
        return true;
    // Where the last part stopped is not kept: the slots measured since keep their state, and a
    // look over the rest costs little beside measuring one.
    for (OdUInt32 i = 0; i < space.entries.size(); ++i) {
        if (space.entries[i].state != kStale)
            continue;
        if (budget.PartOverBetween())
            return false;
        Measure(space, (*m_ids)[i].stub(), i);
        budget.Spend(1);
    }
    space.stale = false;
    space.gridStale = true;
    return true;
}

bool CFxPaintCache::Extents(OdUInt32 position, double low[3], double high[3]) const {
    if (!m_space || position >= m_space->entries.size() || m_space->entries[position].state != kMeasured)
        return false;
    const Slot& slot = m_space->entries[position];
    for (int k = 0; k < 3; ++k) {
        low[k] = slot.low[k];
        high[k] = slot.high[k];
    }
    return true;
}

void CFxPaintCache::Visible(const OdDbBlockTableRecord& block, const Window& window,
                            std::vector<OdUInt32>& positions) {
    Watch(block.database());
    Space& space = m_spaces[block.objectId().stub()];
    m_space = &space;
    m_ids = &block.entityIds();
    Index(space, *m_ids);
    if (space.stale) {
        for (OdUInt32 i = 0; i < space.entries.size(); ++i)
            if (space.entries[i].state == kStale)
                Measure(space, (*m_ids)[i].stub(), i);
        space.stale = false;
        space.gridStale = true;
    }
    if (space.entries.size() >= kGridMinimum && space.gridStale)
        BuildGrid(space);
    // The list made last for the same window over an unchanged space, still held by the caller.
    const Listed listed{&space, m_changes, &positions, positions.data(), positions.size(), window};
    if (listed == m_listed)
        return;
    positions.clear();
    ListInto(space, window, positions);
    m_listed = Listed{&space, m_changes, &positions, positions.data(), positions.size(), window};
}

bool CFxPaintCache::Listed::operator==(const Listed& other) const {
    return space == other.space && changes == other.changes && into == other.into && data == other.data &&
           count == other.count && window.rect == other.window.rect &&
           std::equal(&window.m[0][0], &window.m[0][0] + 8, &other.window.m[0][0]);
}

void CFxPaintCache::ListInto(const Space& space, const Window& window, std::vector<OdUInt32>& positions) {
    const size_t n = space.entries.size();
    if (n < kGridMinimum) {
        for (OdUInt32 i = 0; i < n; ++i) {
            const Slot& s = space.entries[i];
            if (s.state == kNoExtents || (s.state == kMeasured && TouchesBox(window, s.low, s.high)))
                positions.push_back(i);
        }
        return;
    }
    // A window holding the whole drawing shows every entity without looking at the cells; zoomed
    // in, only the members of the cells the window touches are looked at.
    const Grid& g = space.grid;
    if (window.Contains(g.whole, g.whole + 3)) {
        for (OdUInt32 i = 0; i < n; ++i)
            if (space.entries[i].state == kMeasured || space.entries[i].state == kNoExtents)
                positions.push_back(i);
    } else if (TouchCells(g, window) + g.large.size() < n / 3) {
        VisibleFew(space, window, positions);
    } else {
        VisibleMany(space, window, positions);
    }
}

void CFxPaintCache::NoteAllFound(double pixelSize, OdUInt64 changesBefore) {
    if (changesBefore != m_changes)
        return;
    if (m_allFound.space == m_space && m_allFound.pixelSize == pixelSize && m_allFound.changes == m_changes)
        return;
    m_allFound = AllFound{m_space, pixelSize, m_changes, -1};
}

bool CFxPaintCache::AllKept(double pixelSize) {
    if (!m_space || m_allFound.space != m_space || m_allFound.pixelSize != pixelSize ||
        m_allFound.changes != m_changes)
        return false;
    if (m_allFound.kept < 0) {
        m_allFound.kept = 1;
        for (const Slot& slot : m_space->entries) {
            if (slot.state != kMeasured && slot.state != kNoExtents)
                continue;
            const Recording* run = slot.recording >= kTooLarge ? nullptr : &m_recordingRuns[slot.recording];
            if (!run || run->references || (run->pixelSize != 0.0 && run->pixelSize != pixelSize)) {
                m_allFound.kept = 0;
                break;
            }
        }
    }
    return m_allFound.kept == 1;
}

const CFxPaintCache::Recording* CFxPaintCache::RecordedNow(OdUInt32 position, double pixelSize,
                                                           CFxPaintBudget* budget) {
    if (!m_space || position >= m_space->entries.size())
        return nullptr;
    Space& space = *m_space;
    Slot& slot = space.entries[position];
    if (slot.recording == kTooLarge)
        return nullptr;
    if (slot.recording != kNone) {
        const double madeFor = m_recordingRuns[slot.recording].pixelSize;
        if (madeFor != 0 && madeFor != pixelSize)
            Drop(slot);
    }
    if (slot.recording == kNone && !Record((*m_ids)[position].stub(), pixelSize, slot, budget))
        return nullptr;
    ++m_usedThisPaint;
    return &m_recordingRuns[slot.recording];
}

bool CFxPaintCache::Record(OdDbStub* id, double pixelSize, Slot& slot, CFxPaintBudget* budget) {
    ++m_changes;
    if (GetMemoryUse() >= m_cap)
        return false;
    OdDbEntityPtr entity = OdDbEntity::cast(OdDbObjectId(id).openObject());
    if (entity.isNull())
        return false;
    ++m_recordings;
    ReserveRecordings();
    const Sizes before = SizesNow();
    Recording run{OdUInt32(m_primitives.size()), 0, false, 0.0};
    Recorder recorder(m_primitives, m_points, m_texts, m_arcs, m_references, pixelSize, false, budget);
    OdGiSinkWorldDraw draw(&recorder);
    draw.drawAll(entity.get());
    m_simplified |= recorder.Simplified();
    recorder.Charge();
    if (recorder.Cut() || recorder.Full()) {
        // More than the cap holds, or more than a part of a picture records: drawn from the
        // drawing at each paint, in parts, and not tried again until it changes.
        TruncateTo(before);
        slot.recording = kTooLarge;
        return false;
    }
    run.count = OdUInt32(m_primitives.size()) - run.first;
    run.pixelSize = recorder.Scaled() ? pixelSize : 0.0;
    run.references = recorder.HasReferences();
    slot.recording = AddRun(run);
    ++m_recorded;
    return true;
}

OdUInt32 CFxPaintCache::AddRun(const Recording& run) {
    if (m_freeRuns.empty()) {
        m_recordingRuns.push_back(run);
        return OdUInt32(m_recordingRuns.size() - 1);
    }
    const OdUInt32 at = m_freeRuns.back();
    m_freeRuns.pop_back();
    m_recordingRuns[at] = run;
    return at;
}

const CFxPaintCache::Definition* CFxPaintCache::FindDefinition(OdDbStub* blockId) {
    const auto found = m_definitions.find(blockId);
    if (found != m_definitions.end())
        return &found->second;
    if (GetMemoryUse() >= m_cap)
        return nullptr;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(OdDbObjectId(blockId).openObject());
    if (block.isNull())
        return nullptr;
    ++m_recordings;
    ReserveRecordings();
    Definition definition;
    const Sizes before = SizesNow();
    definition.run = Recording{OdUInt32(m_primitives.size()), 0, false, 0.0};
    Recorder recorder(m_primitives, m_points, m_texts, m_arcs, m_references, 0.0, true, nullptr);
    OdGiSinkWorldDraw draw(&recorder);
    // As an insert draws its block: its own attributes stand in for the definitions.
    for (const OdDbObjectId& id : block->entityIds()) {
        if (recorder.Full())
            break;
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
        if (!entity.isNull() && !entity->isErased() && !entity->isKindOf(OdDbAttributeDefinition::desc()))
            draw.drawAll(entity.get());
    }
    m_simplified |= recorder.Simplified();
    if (m_budget)
        m_budget->Spend(recorder.Work());
    if (recorder.Full()) {
        // Its inserts draw the block's entities from the drawing.
        TruncateTo(before);
        return nullptr;
    }
    definition.run.count = OdUInt32(m_primitives.size()) - definition.run.first;
    definition.run.references = recorder.HasReferences();
    definition.own = 0;
    for (OdUInt32 i = definition.run.first; i < definition.run.first + definition.run.count; ++i)
        definition.own += m_primitives[i].shape != kReference;
    const OdGeExtents3d box = block->summary().extents;
    const OdGePoint3d a = box.isValidExtents() ? box.minPoint() : OdGePoint3d(INFINITY, INFINITY, INFINITY);
    const OdGePoint3d b =
        box.isValidExtents() ? box.maxPoint() : OdGePoint3d(-INFINITY, -INFINITY, -INFINITY);
    definition.low[0] = a.x, definition.low[1] = a.y, definition.low[2] = a.z;
    definition.high[0] = b.x, definition.high[1] = b.y, definition.high[2] = b.z;
    return &m_definitions.emplace(blockId, definition).first->second;
}

OdUInt32 CFxPaintCache::PositionOf(OdDbStub* block, const Space& space, OdDbStub* id) const {
    if (space.indexed == 0)
        return kNone;
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(OdDbObjectId(block).openObject());
    if (record.isNull() || record->entityIds().size() < space.indexed)
        return kNone;
    const auto first = record->entityIds().begin();
    const auto end = first + space.indexed;
    if (space.ascending) {
        const OdDbHandle handle = OdDbObjectId(id).getHandle();
        // An entity added after the space was painted has the newest handle: found without a
        // search through the space's entities.
        if ((end - 1)->getHandle() < handle)
            return kNone;
        const auto at = std::lower_bound(
            first, end, handle, [](const OdDbObjectId& s, const OdDbHandle& h) { return s.getHandle() < h; });
        return at != end && at->stub() == id ? OdUInt32(at - first) : kNone;
    }
    if (space.where.empty())
        for (auto it = first; it != end; ++it)
            space.where.emplace(it->stub(), OdUInt32(it - first));
    const auto it = space.where.find(id);
    return it == space.where.end() ? kNone : it->second;
}

const CFxPaintCache::Text* CFxPaintCache::FindText(const OdDbObjectId& id) const {
    for (const auto& s : m_spaces) {
        const OdUInt32 at = PositionOf(s.first, s.second, id.stub());
        if (at == kNone || s.second.entries[at].recording >= kTooLarge)
            continue;
        const Recording& run = m_recordingRuns[s.second.entries[at].recording];
        for (OdUInt32 i = run.first; i < run.first + run.count; ++i)
            if (m_primitives[i].shape == kText)
                return &m_texts[m_primitives[i].first];
    }
    return nullptr;
}

void CFxPaintCache::Watch(OdDbDatabase* database) {
    if (database == m_watched)
        return;
    if (m_watched)
        m_watched->removeReactor(&m_reactor);
    Clear();
    m_watched = database;
    if (m_watched)
        m_watched->addReactor(&m_reactor);
}

bool CFxPaintCache::MarkStale(OdDbStub* spaceId, OdDbStub* id) {
    const auto space = m_spaces.find(spaceId);
    if (space == m_spaces.end())
        return false;
    const OdUInt32 at = PositionOf(space->first, space->second, id);
    if (at == kNone)
        return false;
    Slot& slot = space->second.entries[at];
    Drop(slot);
    slot.state = kStale;
    space->second.stale = true;
    return true;
}

void CFxPaintCache::Changed(const OdDbObject* object) {
    // An entity of a space painted before is measured and recorded again at the next paint.
    const OdDbObjectId owner = object->ownerId();
    if (MarkStale(owner.stub(), object->objectId().stub()))
        return;
    // So is the entity of such a space that a changed part belongs to (a polyline's vertex, an
    // insert's attribute), not every entity: erasing a polyline of a million vertices changes a
    // million parts of one entity, which is found once.
    const bool entity = object->isKindOf(OdDbEntity::desc());
    const OdDbObject* whole = entity && owner.stub() ? owner.stub()->object : nullptr;
    if (whole && owner.stub() == m_staleWhole)
        return;
    if (whole && whole->isKindOf(OdDbEntity::desc()) && MarkStale(whole->ownerId().stub(), owner.stub())) {
        m_staleWhole = owner.stub();
        return;
    }
    // Entities of spaces not painted yet, layers (looked up at every paint) and view records
    // (written at every zoom and pan) leave the cache as it is; anything else may be what
    // entities draw through: a block's entity, a block, a text style. Model space, where most
    // changes happen, is asked first.
    if (entity && owner == m_watched->getModelSpaceId())
        return;
    if (object->isKindOf(OdDbLayerTableRecord::desc()) || object->isKindOf(OdDbViewportTableRecord::desc()))
        return;
    if (entity && owner == m_watched->getPaperSpaceId())
        return;
    DropAll();
    for (auto& s : m_spaces) {
        for (Slot& slot : s.second.entries)
            slot.state = kStale;
        s.second.stale = true;
    }
}

void CFxPaintCache::Reactor::objectModified(const OdDbDatabase*, const OdDbObject* object) {
    owner->Changed(object);
}

void CFxPaintCache::Reactor::objectErased(const OdDbDatabase*, const OdDbObject* object, bool) {
    owner->Changed(object);
}

void CFxPaintCache::Reactor::objectUnAppended(const OdDbDatabase*, const OdDbObject* object) {
    owner->Changed(object);
}

void CFxPaintCache::Reactor::objectReAppended(const OdDbDatabase*, const OdDbObject* object) {
    owner->Changed(object);
}

void CFxPaintCache::Reactor::goodbye(const OdDbDatabase* database) {
    if (database == owner->m_watched) {
        owner->Clear();
        owner->m_watched->removeReactor(this);
        owner->m_watched = nullptr;
    }
}
