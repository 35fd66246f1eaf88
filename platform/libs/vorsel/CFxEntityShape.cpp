#include "CFxEntityShape.h"

#include "OdDbBlockReference.h"
#include "OdDbCurve.h"
#include "OdDbUnboundedLine.h"
#include "OdDbEntity.h"
#include "OdDbKeptEntities.h"
#include "OdDbPolyFaceMesh.h"
#include "OdDbPolygonMesh.h"
#include "OdGiSinkWorldDraw.h"

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace FxPlaneGeometry;

namespace {
const double kPi = 3.14159265358979323846;
// Chords per full turn: a chord strays from its arc by less than 0.0004 of the radius.
const int kChordsPerTurn = 128;
// How far a ray or construction line reaches from its base point: beyond any window a selection
// draws, near enough for distances to stay exact to a fraction of a pixel.
const double kUnboundedReach = 1e10;
} // namespace

// Records what an entity draws into a shape, as the geometry sink of one step of its drawing: the
// draw begins at the piece the last step stopped at, spends from the look's budget as it records,
// and stops at the first piece it begins once the budget is cut.
class CFxShapeRecorder : public OdGiGeometrySink {
public:
    CFxShapeRecorder(CFxEntityShape& shape, CFxPointerBudget* budget, const CFxEntityShape::Mark& from)
        : m_shape(shape), m_budget(budget), m_mark(from), m_first(from.piece) {}
    // Measures the box the shape would have into `box`, keeping nothing, and stops once the
    // entity drew more than `most` units.
    CFxShapeRecorder(CFxEntityShape& scratch, CFxPointerBudget* budget, OdGeExtents3d& box, size_t most)
        : m_shape(scratch), m_budget(budget), m_first(0), m_box(&box), m_most(most) {}

    // Work of what is recorded, in units of about a point: an arc is made of several.
    static constexpr size_t kArcWork = 8;
    static constexpr size_t kTextWork = 16;

    void polyline(const OdGePoint3d* points, OdUInt32 count, const Traits& traits) override {
        Spend(count);
        if (count == 0 || !Room(count))
            return;
        Begin(points[0], traits.layer, -1);
        for (OdUInt32 i = 1; i < count; ++i)
            To(points[i], CFxEntityShape::kLine);
    }
    void arc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
             const OdGeVector3d& startVector, double sweep, const Traits& traits) override {
        // The world draw hands only finite sweeps of at most a turn; a sink called otherwise
        // keeps nothing rather than an arc whose box and distances are not numbers.
        Spend(kArcWork);
        if (!std::isfinite(sweep) || !std::isfinite(radius) || !Room(2))
            return;
        // Kept whole, counter-clockwise about its normal, its angles from the x axis of its
        // plane; the looks that measure distances take it as chords.
        const OdGeVector3d up = (sweep < 0 ? -normal : normal).normal();
        CFxEntityShape::Arc whole{center, up,  OdGeMatrix3d::arbitraryXAxis(up),
                                  radius, 0.0, std::min(std::fabs(sweep), 2 * kPi)};
        whole.startAngle = whole.Segment().angleOf(center + startVector);
        const OdGeCurveSegment frame = whole.Segment();
        if (m_box) {
            // As the chunk that holds the arc measures it.
            m_box->addPoint(frame.startPoint());
            m_box->addPoint(frame.endPoint());
            whole.Segment().addExtents(*m_box);
            return;
        }
        m_shape.m_arcs.push_back(whole);
        Begin(frame.startPoint(), traits.layer, -1);
        To(frame.endPoint(), uint32_t(m_shape.m_arcs.size() - 1));
    }
    void text(const OdGePoint3d& position, const OdGeVector3d& direction, const OdGeVector3d& normal,
              double height, double widthFactor, double oblique, const OdString& msg,
              const Traits& traits) override {
        // The area of the letters: the outline of the frame they are painted in.
        OdGePoint3d corners[4];
        odGiTextFrame(position, direction, normal, height, widthFactor, oblique, msg, traits.font)
            .outline(corners);
        Spend(kTextWork);
        if (!Room(5))
            return;
        Begin(corners[0], traits.layer, NewArea(traits.layer, true));
        for (int i = 1; i <= 4; ++i)
            To(corners[i % 4], CFxEntityShape::kLine);
    }
    void fill(const OdGePoint3d* points, const OdUInt32* counts, OdUInt32 loops,
              const Traits& traits) override {
        // The loops fill together by the even-odd rule: a hole is no part of the area.
        const int32_t area = NewArea(traits.layer, false);
        for (OdUInt32 i = 0; i < loops; points += counts[i], ++i) {
            Spend(counts[i] + 1);
            if (counts[i] == 0 || !Room(counts[i] + 1))
                continue;
            Begin(points[0], traits.layer, counts[i] > 2 ? area : -1);
            for (OdUInt32 k = 1; k <= counts[i]; ++k)
                To(points[k % counts[i]], CFxEntityShape::kLine);
        }
    }
    void ray(const OdGePoint3d& basePoint, const OdGePoint3d& throughPoint, bool bothWays,
             const Traits& traits) override {
        const OdGeVector3d along = throughPoint - basePoint;
        const double length = along.length();
        Spend(2);
        if (!Room(2))
            return;
        if (!(length > 1e-12)) {
            Begin(basePoint, traits.layer, -1);
            return;
        }
        // Each way from the base point, so that the line lies exactly where it is near there.
        const OdGeVector3d reach = along * (kUnboundedReach / length);
        Begin(basePoint, traits.layer, -1);
        To(basePoint + reach, CFxEntityShape::kLine);
        if (bothWays) {
            Begin(basePoint, traits.layer, -1);
            To(basePoint - reach, CFxEntityShape::kLine);
        }
    }
    bool reference(OdDbStub* block, const OdGeExtents3d& blockExtents, OdUInt64, const OdGeMatrix3d& xform,
                   const Traits& traits) override {
        Spend(1);
        OdGeExtents3d box;
        if (blockExtents.isValidExtents()) {
            box = blockExtents;
            box.transformBy(xform);
        }
        if (m_box) {
            if (box.isValidExtents())
                m_box->addExt(box);
            return true;
        }
        m_shape.m_references.push_back({block, xform, traits.layer, box});
        return true;
    }
    // The draw stops at the cap, when Escape ends the look that asked for the shape, and once the
    // look's budget is spent and a piece after the first of the step has begun: every step gets
    // on, and the next goes on from that piece. A draw that names no pieces is not stopped for
    // the budget.
    bool aborted() const override {
        if (m_box)
            return m_work > m_most;
        if (m_shape.m_cut || m_escaped)
            return true;
        if (!m_budget)
            return false;
        if (++m_checks % CFxPointerBudget::kCheckEvery == 0)
            m_budget->Escaped();
        m_escaped = m_budget->WasEscaped();
        m_paused = m_paused || (m_budget->IsCut() && m_mark.piece > m_first);
        return m_escaped || m_paused;
    }
    OdUInt64 firstPiece() const override { return m_first; }
    void beginPiece(OdUInt64 piece) override {
        if (m_box || piece <= m_first || m_paused || m_escaped)
            return;
        m_mark.piece = piece;
        m_mark.points = m_shape.m_points.size();
        m_mark.runs = m_shape.m_runs.size();
        m_mark.areas = m_shape.m_areaLayers.size();
        m_mark.arcs = m_shape.m_arcs.size();
        m_mark.references = m_shape.m_references.size();
        m_mark.lastRunCount = m_shape.m_runs.empty() ? 0 : m_shape.m_runs.back().count;
    }
    // Whether the draw came to its end; else the next step begins at Mark, the last piece begun
    // (what was recorded of it is given up).
    bool Ended() const { return !m_paused && !m_escaped && !(m_box && m_work > m_most); }
    const CFxEntityShape::Mark& Mark() const { return m_mark; }

private:
    void Spend(size_t units) {
        m_work += units;
        if (m_budget && !m_box)
            m_budget->Spend(units);
    }
    // Whether that many points more fit; past the cap the shape is cut and the draw stops. A
    // measure has room for all.
    bool Room(size_t count) {
        if (m_box)
            return true;
        if (m_shape.m_points.size() + count <= CFxEntityShape::kMaxPoints)
            return !m_shape.m_cut;
        m_shape.m_cut = true;
        return false;
    }
    int32_t NewArea(OdDbStub* layer, bool text) {
        if (m_box)
            return -1;
        m_shape.m_areaLayers.push_back(layer);
        m_shape.m_textAreas.push_back(text);
        return int32_t(m_shape.m_areaLayers.size() - 1);
    }
    // Starts a run at the point, or goes on with the last one where it ends there on that layer
    // (a curve draws its lines and arcs one after the other).
    void Begin(const OdGePoint3d& p, OdDbStub* layer, int32_t area) {
        if (m_box) {
            m_box->addPoint(p);
            return;
        }
        std::vector<CFxEntityShape::Run>& runs = m_shape.m_runs;
        const std::vector<OdGePoint3d>& points = m_shape.m_points;
        if (area < 0 && !runs.empty() && runs.back().area < 0 && runs.back().layer == layer &&
            Joins(points.back(), p))
            return;
        runs.push_back({uint32_t(points.size()), 1, layer, area});
        m_shape.m_points.push_back(p);
        m_shape.m_joins.push_back(CFxEntityShape::kBreak);
    }
    // Whether a piece that starts at b goes on from a: the end an arc reaches by its angles
    // strays from the point the curve gives by a rounding error.
    static bool Joins(const OdGePoint3d& a, const OdGePoint3d& b) {
        const double size = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(a.z), 1.0});
        return a.distanceTo(b) <= 1e-12 * size;
    }
    void To(const OdGePoint3d& p, uint32_t join) {
        if (m_box) {
            m_box->addPoint(p);
            return;
        }
        m_shape.m_joins.back() = join;
        m_shape.m_points.push_back(p);
        m_shape.m_joins.push_back(CFxEntityShape::kBreak);
        ++m_shape.m_runs.back().count;
    }

    CFxEntityShape& m_shape;
    CFxPointerBudget* m_budget;
    CFxEntityShape::Mark m_mark;
    const OdUInt64 m_first;
    mutable size_t m_checks = 0;
    mutable bool m_paused = false;
    mutable bool m_escaped = false;
    OdGeExtents3d* m_box = nullptr;
    size_t m_most = 0;
    size_t m_work = 0;
};

std::shared_ptr<CFxEntityShape> CFxEntityShape::Of(const OdDbEntity& entity, CFxPointerBudget* budget) {
    auto shape = std::make_shared<CFxEntityShape>();
    // Without a budget, as much as the shape takes.
    CFxPointerBudget whole(size_t(-1));
    shape->Build(entity, budget ? *budget : whole);
    return shape;
}

bool CFxEntityShape::MeasureSmall(const OdDbEntity& entity, OdGeExtents3d& box) {
    box = OdGeExtents3d();
    CFxEntityShape scratch;
    CFxShapeRecorder measure(scratch, nullptr, box, kSmallWork);
    OdGiSinkWorldDraw draw(&measure);
    draw.drawAll(&entity);
    return measure.Ended();
}

bool CFxEntityShape::Build(const OdDbEntity& entity, CFxPointerBudget& budget) {
    // Each stage that ends with the budget cut leaves the next to the next step: the arrays of a
    // curve of a million pieces take a while to copy into their size.
    if (m_stage == kDrawing) {
        if (!DrawSome(entity, budget))
            return false;
        // A curve draws its pieces as lines and arcs, unless widths make it fill areas, and a
        // polyface or polygon mesh its edges as lines: those are its pieces for the snaps, which
        // need not be made again (a million of them cost seconds). (The kinds of unbounded line
        // share no class of their own below the curve's.)
        const bool curve =
            (entity.isKindOf(OdDbCurve::desc()) && !dynamic_cast<const OdDbUnboundedLine*>(&entity)) ||
            entity.isKindOf(OdDbPolyFaceMesh::desc()) || entity.isKindOf(OdDbPolygonMesh::desc());
        m_plainCurve = curve && !m_cut && m_areaLayers.empty() && m_references.empty();
        m_hatch = entity.isKindOf(OdDbKeptHatch::desc());
        m_endless = dynamic_cast<const OdDbUnboundedLine*>(&entity) != nullptr;
        m_stage = kChunking;
        if (budget.IsCut())
            return false;
    }
    if (m_stage == kChunking) {
        MakeChunks();
        m_stage = kBoxing;
        if (budget.IsCut())
            return false;
    }
    if (m_stage == kBoxing) {
        if (!BoxSome(budget))
            return false;
        m_stage = kIndexing;
    }
    if (m_stage == kIndexing) {
        Index();
        m_stage = kBuilt;
    }
    return true;
}

bool CFxEntityShape::DrawSome(const OdDbEntity& entity, CFxPointerBudget& budget) {
    CFxShapeRecorder recorder(*this, &budget, m_next);
    OdGiSinkWorldDraw draw(&recorder);
    try {
        draw.drawAll(&entity);
    } catch (...) {
        // Work ended inside the draw (Escape): what this step recorded goes, and the next step
        // draws from where this one began.
        BackTo(m_next);
        throw;
    }
    if (recorder.Ended() || m_cut)
        return true;
    // What the piece the draw stopped in recorded goes; the next step draws it again.
    m_next = recorder.Mark();
    BackTo(m_next);
    return false;
}

void CFxEntityShape::BackTo(const Mark& mark) {
    m_points.resize(mark.points);
    m_joins.resize(mark.points);
    m_runs.resize(mark.runs);
    m_areaLayers.resize(mark.areas);
    m_textAreas.resize(mark.areas);
    m_arcs.resize(mark.arcs);
    m_references.resize(mark.references);
    if (!m_runs.empty())
        m_runs.back().count = mark.lastRunCount;
    if (!m_joins.empty())
        m_joins.back() = kBreak;
}

OdGeCurveSegment CFxEntityShape::Arc::Segment() const {
    OdGeCurveSegment s = OdGeCurveSegment::arc(center, normal, radius, startAngle, sweep, 0.0, 1.0);
    s.xAxis = xAxis;
    s.extendsBefore = s.extendsAfter = false;
    return s;
}

// Gives back what the array holds beyond its size where that is much: a copy of a million
// points or arcs costs more than the little room left over at its end.
template <class T> void Fit(std::vector<T>& array) {
    if (array.capacity() - array.size() > array.size() / 4)
        array.shrink_to_fit();
}

void CFxEntityShape::MakeChunks() {
    Fit(m_points);
    Fit(m_joins);
    Fit(m_runs);
    Fit(m_arcs);
    // Chunks of the joins in their order, across runs: a run of a single point still gets one.
    for (uint32_t r = 0, at = 0; at < m_points.size();) {
        const uint32_t count = std::min<uint32_t>(kChunkJoins, uint32_t(m_points.size()) - at);
        m_chunks.push_back({r, at, count});
        for (uint32_t p = at; p < at + count; ++p)
            r += m_joins[p] == kBreak ? 1 : 0;
        at += count;
    }
    for (uint32_t i = 0; i < m_references.size(); ++i)
        m_chunks.push_back({kReference, i, 0});
    m_chunks.shrink_to_fit();
    m_chunkBoxes.reserve(m_chunks.size());
}

bool CFxEntityShape::BoxSome(CFxPointerBudget& budget) {
    // At least one chunk a step, so that every step gets on.
    while (m_chunkBoxes.size() < m_chunks.size()) {
        const Chunk& chunk = m_chunks[m_chunkBoxes.size()];
        m_chunkBoxes.push_back(ChunkBox(chunk));
        size_t work = 1;
        for (uint32_t p = chunk.first; chunk.run != kReference && p < chunk.first + chunk.count; ++p)
            work += m_joins[p] == kLine || m_joins[p] == kBreak ? 1 : CFxShapeRecorder::kArcWork;
        budget.Spend(work);
        if (budget.IsCut() && m_chunkBoxes.size() < m_chunks.size())
            return false;
    }
    return true;
}

void CFxEntityShape::Index() {
    m_tree.build(uint32_t(m_chunks.size()), [this](uint32_t i) { return m_chunkBoxes[i]; });
    m_box = m_tree.bounds();
    m_chunkBoxes.clear();
    m_chunkBoxes.shrink_to_fit();
}

OdGeExtents3d CFxEntityShape::ChunkBox(const Chunk& chunk) const {
    if (chunk.run == kReference)
        return m_references[chunk.first].box;
    OdGeExtents3d box;
    for (uint32_t p = chunk.first; p < chunk.first + chunk.count; ++p) {
        box.addPoint(m_points[p]);
        if (m_joins[p] == kLine)
            box.addPoint(m_points[p + 1]);
        else if (m_joins[p] != kBreak)
            m_arcs[m_joins[p]].Segment().addExtents(box);
    }
    return box;
}

size_t CFxEntityShape::MemoryUse() const {
    return sizeof(*this) + m_points.capacity() * sizeof(OdGePoint3d) + m_joins.capacity() * sizeof(uint32_t) +
           m_runs.capacity() * sizeof(Run) + m_areaLayers.capacity() * sizeof(OdDbStub*) +
           m_textAreas.capacity() / 8 + m_arcs.capacity() * sizeof(Arc) +
           m_references.capacity() * sizeof(Reference) + m_chunks.capacity() * sizeof(Chunk) +
           m_chunkBoxes.capacity() * sizeof(OdGeExtents3d) + m_tree.memoryUse() + m_pieces.MemoryUse();
}

template <class Line>
bool CFxEntityShape::Lines(const OdGeMatrix3d& toPlane, const Chunk& chunk, const Line& line) const {
    if (chunk.run == kReference)
        return true;
    uint32_t run = chunk.run;
    OdGePoint2d a = At(toPlane, chunk.first);
    for (uint32_t p = chunk.first; p < chunk.first + chunk.count; ++p) {
        const uint32_t join = m_joins[p];
        if (join == kBreak) {
            // A run of one point is a dot.
            if (m_runs[run].count == 1 && !line(a, a, run))
                return false;
            ++run;
            if (p + 1 < m_points.size())
                a = At(toPlane, p + 1);
            continue;
        }
        const OdGePoint2d b = At(toPlane, p + 1);
        if (join == kLine) {
            if (!line(a, b, run))
                return false;
        } else {
            OdGePoint2d from = a;
            for (const OdGeCurveSegment& chord : m_arcs[join].Segment().tessellate()) {
                const OdGePoint2d to = FxPlaneGeometry::Flatten(toPlane, chord.p1);
                if (!line(from, to, run))
                    return false;
                from = to;
            }
        }
        a = b;
    }
    return true;
}

template <class Accept, class Visitor>
void CFxEntityShape::Query(const OdGeMatrix3d& toPlane, const Accept& accept, const Visitor& visit,
                           CFxPointerBudget& budget) const {
    m_tree.visit([&](const OdGeExtents3d& box) { return accept(BoxOf(toPlane, box)); },
                 [&](uint32_t item) { return visit(m_chunks[item]); }, budget);
}

double CFxEntityShape::ChunkDistance(const OdGeMatrix3d& toPlane, const Chunk& chunk,
                                     const OdGePoint2d& point, const Shown& shown) const {
    double best = HUGE_VAL;
    Lines(toPlane, chunk, [&](const OdGePoint2d& a, const OdGePoint2d& b, uint32_t run) {
        if (shown(m_runs[run].layer))
            best = std::min(best, DistanceToSegment(point, a, b));
        return true;
    });
    return best;
}

bool CFxEntityShape::InsideArea(const OdGeMatrix3d& toPlane, const OdGePoint2d& point, const Shown& shown,
                                CFxPointerBudget& budget) const {
    if (m_areaLayers.empty())
        return false;
    // The crossings of each area's loops with the ray from the point towards +x.
    std::vector<bool> odd(m_areaLayers.size(), false);
    Query(
        toPlane,
        [&](const Box& box) {
            return box.low.y <= point.y && point.y <= box.high.y && box.high.x >= point.x;
        },
        [&](const Chunk& chunk) {
            Lines(toPlane, chunk, [&](const OdGePoint2d& a, const OdGePoint2d& b, uint32_t run) {
                const int32_t area = m_runs[run].area;
                if (area >= 0 && CrossesRay(point, a, b))
                    odd[size_t(area)] = !odd[size_t(area)];
                return true;
            });
            return budget.Spend(chunk.count);
        },
        budget);
    if (budget.IsCut())
        return false;
    for (size_t area = 0; area < odd.size(); ++area)
        if (odd[area] && shown(m_areaLayers[area]))
            return true;
    return false;
}

double CFxEntityShape::DistanceTo(const OdGeMatrix3d& toPlane, const OdGePoint2d& point, double reach,
                                  const Shown& shown, CFxPointerBudget& budget) const {
    if (InsideArea(toPlane, point, shown, budget))
        return 0.0;
    std::vector<std::pair<double, uint32_t>> found;
    m_tree.nearest([&](const OdGeExtents3d& box) { return BoxOf(toPlane, box).DistanceTo(point); },
                   [&](uint32_t item) { return ChunkDistance(toPlane, m_chunks[item], point, shown); }, reach,
                   1, found, budget);
    return found.empty() ? HUGE_VAL : found.front().first;
}

void CFxEntityShape::ForReferences(const OdGeMatrix3d& toPlane, const std::function<bool(const Box&)>& accept,
                                   const std::function<bool(const Reference&)>& visit,
                                   CFxPointerBudget& budget) const {
    if (m_references.empty())
        return;
    Query(
        toPlane, accept,
        [&](const Chunk& chunk) {
            if (chunk.run != kReference)
                return true;
            const Reference& reference = m_references[chunk.first];
            return !accept(BoxOf(toPlane, reference.box)) || visit(reference);
        },
        budget);
}

bool CFxEntityShape::Touches(const OdGeMatrix3d& toPlane, const std::vector<OdGePoint2d>& polygon,
                             const Shown& shown, CFxPointerBudget& budget) const {
    if (polygon.size() < 3)
        return false;
    const Box bounds = BoxOf(polygon);
    bool touches = false;
    Query(
        toPlane, [&](const Box& box) { return box.Overlaps(bounds); },
        [&](const Chunk& chunk) {
            Lines(toPlane, chunk, [&](const OdGePoint2d& a, const OdGePoint2d& b, uint32_t run) {
                touches = shown(m_runs[run].layer) &&
                          (InPolygon(a, polygon) || InPolygon(b, polygon) || CrossesBorder(a, b, polygon));
                return !touches;
            });
            return !touches && budget.Spend(chunk.count);
        },
        budget);
    return touches || InsideArea(toPlane, polygon.front(), shown, budget);
}

bool CFxEntityShape::IsInside(const OdGeMatrix3d& toPlane, const std::vector<OdGePoint2d>& polygon,
                              const Shown& shown, CFxPointerBudget& budget) const {
    if (polygon.size() < 3 || m_points.empty())
        return false;
    bool inside = true;
    Query(
        // A node whose box lies inside holds nothing outside.
        toPlane, [&](const Box& box) { return !BoxInside(box, polygon); },
        [&](const Chunk& chunk) {
            Lines(toPlane, chunk, [&](const OdGePoint2d& a, const OdGePoint2d& b, uint32_t run) {
                if (!shown(m_runs[run].layer))
                    return true;
                inside = InPolygon(a, polygon) && InPolygon(b, polygon);
                // A concave polygon may cut between two points that both lie inside it.
                for (size_t k = 0, j = polygon.size() - 1; k < polygon.size() && inside; j = k++)
                    inside = !SegmentsCross(a, b, polygon[j], polygon[k]);
                return inside;
            });
            return inside && budget.Spend(chunk.count);
        },
        budget);
    return inside && !budget.IsCut();
}

bool CFxEntityShape::IsCutBy(const OdGeMatrix3d& toPlane, const std::vector<OdGePoint2d>& chain,
                             const Shown& shown, CFxPointerBudget& budget) const {
    if (chain.size() < 2)
        return false;
    const Box bounds = BoxOf(chain);
    bool cut = false;
    Query(
        toPlane, [&](const Box& box) { return box.Overlaps(bounds); },
        [&](const Chunk& chunk) {
            Lines(toPlane, chunk, [&](const OdGePoint2d& a, const OdGePoint2d& b, uint32_t run) {
                for (size_t k = 1; k < chain.size() && !cut && shown(m_runs[run].layer); ++k)
                    cut = SegmentsMeet(a, b, chain[k - 1], chain[k]);
                return !cut;
            });
            return !cut && budget.Spend(chunk.count);
        },
        budget);
    return cut;
}

bool CFxEntityShape::ShowsAnything(const Shown& shown) const {
    for (const Run& run : m_runs)
        if (shown(run.layer))
            return true;
    return false;
}

// ---- curve pieces for snaps ----

size_t CFxEntityShape::Pieces::MemoryUse() const {
    return points.capacity() * sizeof(OdGePoint3d) + refs.capacity() * sizeof(uint32_t) +
           arcs.capacity() * sizeof(Arc) + tree.memoryUse() + boxes.capacity() * sizeof(OdGeExtents3d) +
           params.capacity() * sizeof(double) + smooth.memoryUse() + curveOf.capacity() * sizeof(int32_t) +
           std::accumulate(curves.begin(), curves.end(), curves.capacity() * sizeof(OdGeSmoothCurve),
                           [](size_t sum, const OdGeSmoothCurve& curve) { return sum + curve.memoryUse(); });
}

bool CFxEntityShape::MakePieces(const OdDbEntity& entity, CFxPointerBudget& budget) const {
    Pieces& pieces = m_pieces;
    if (pieces.stage == kDrawing) {
        // The chords of a smooth curve are made with their parameters, which what it drew lacks.
        const bool smooth = entity.getSmoothCurve(pieces.smooth);
        if (!smooth)
            entity.getSmoothCurves(pieces.curves);
        if (m_plainCurve && !smooth && pieces.curves.empty())
            ReadPieces();
        else
            MakeOwnPieces(entity, smooth || !pieces.curves.empty());
        const uint32_t n = uint32_t(pieces.refs.size());
        pieces.refs.shrink_to_fit();
        pieces.closed = n > 2 && Piece(0).startPoint().isEqualTo(Piece(n - 1).endPoint(), OdGeTol(1e-9));
        budget.Spend(n / 16 + 1);
        pieces.boxes.reserve((n + kChunkPieces - 1) / kChunkPieces);
        pieces.stage = kBoxing;
    }
    if (pieces.stage == kBoxing) {
        if (!BoxSomePieces(budget))
            return false;
        pieces.stage = kIndexing;
    }
    if (pieces.stage == kIndexing) {
        IndexPieces();
        pieces.stage = kBuilt;
    }
    return true;
}

bool CFxEntityShape::BoxSomePieces(CFxPointerBudget& budget) const {
    Pieces& pieces = m_pieces;
    const uint32_t n = uint32_t(pieces.refs.size());
    const size_t chunks = (n + kChunkPieces - 1) / kChunkPieces;
    // At least one run of pieces a step, so that every step gets on.
    while (pieces.boxes.size() < chunks) {
        const uint32_t c = uint32_t(pieces.boxes.size());
        OdGeExtents3d box;
        size_t work = 1;
        for (uint32_t i = c * kChunkPieces; i < std::min(n, (c + 1) * kChunkPieces); ++i) {
            box.addExt(PieceBox(i));
            work += pieces.refs[i] & kArcPiece ? CFxShapeRecorder::kArcWork : 1;
        }
        pieces.boxes.push_back(box);
        budget.Spend(work);
        if (budget.IsCut() && pieces.boxes.size() < chunks)
            return false;
    }
    return true;
}

void CFxEntityShape::ReadPieces() const {
    for (uint32_t p = 0; p < m_joins.size(); ++p)
        if (m_joins[p] == kLine)
            m_pieces.refs.push_back(p);
        else if (m_joins[p] != kBreak)
            m_pieces.refs.push_back(kArcPiece | m_joins[p]);
}

void CFxEntityShape::ReadLineWork() const {
    for (const Run& run : m_runs) {
        if (run.area >= 0 && m_textAreas[size_t(run.area)])
            continue;
        for (uint32_t p = run.first; p + 1 < run.first + run.count; ++p)
            if (m_joins[p] == kLine)
                m_pieces.refs.push_back(p);
            else if (m_joins[p] != kBreak)
                m_pieces.refs.push_back(kArcPiece | m_joins[p]);
    }
}

void CFxEntityShape::MakeOwnPieces(const OdDbEntity& entity, bool keepParams) const {
    // A reference's pieces are those of its block's entities, which snap as entities of their own.
    if (entity.isKindOf(OdDbBlockReference::desc()))
        return;
    OdGeCurveSegments segments;
    if (!m_endless)
        entity.getCurveSegments(segments);
    if (segments.empty()) {
        ReadLineWork();
        return;
    }
    Pieces& pieces = m_pieces;
    pieces.own = true;
    pieces.refs.reserve(segments.size());
    bool lastWasLine = false;
    for (const OdGeCurveSegment& s : segments) {
        if (!pieces.curves.empty())
            pieces.curveOf.push_back(s.curve);
        if (s.kind == OdGeCurveSegment::kArc) {
            pieces.refs.push_back(kArcPiece | uint32_t(pieces.arcs.size()));
            pieces.arcs.push_back(Arc::Of(s));
            lastWasLine = false;
            continue;
        }
        // A line that starts where the one before ended shares its point.
        const bool joined = lastWasLine && pieces.points.back().x == s.p0.x &&
                            pieces.points.back().y == s.p0.y && pieces.points.back().z == s.p0.z &&
                            (!keepParams || pieces.params.back() == s.param0) &&
                            (pieces.curveOf.empty() || pieces.curveOf[pieces.curveOf.size() - 2] == s.curve);
        if (!joined) {
            pieces.points.push_back(s.p0);
            if (keepParams)
                pieces.params.push_back(s.param0);
        }
        pieces.refs.push_back(uint32_t(pieces.points.size() - 1));
        pieces.points.push_back(s.p1);
        if (keepParams)
            pieces.params.push_back(s.param1);
        lastWasLine = true;
    }
    pieces.points.shrink_to_fit();
    pieces.params.shrink_to_fit();
    pieces.arcs.shrink_to_fit();
    pieces.curveOf.shrink_to_fit();
}

void CFxEntityShape::IndexPieces() const {
    Pieces& pieces = m_pieces;
    pieces.tree.build(uint32_t(pieces.boxes.size()), [&](uint32_t c) { return pieces.boxes[c]; });
    pieces.boxes.clear();
    pieces.boxes.shrink_to_fit();
}

OdGeCurveSegment CFxEntityShape::Piece(uint32_t i) const {
    const uint32_t ref = m_pieces.refs[i];
    if (ref & kArcPiece)
        return PieceArcs()[ref & ~kArcPiece].Segment();
    const std::vector<OdGePoint3d>& points = PiecePoints();
    OdGeCurveSegment line = OdGeCurveSegment::line(points[ref], points[ref + 1]);
    if (m_pieces.own && !m_pieces.params.empty()) {
        line.param0 = m_pieces.params[ref];
        line.param1 = m_pieces.params[ref + 1];
    }
    line.extendsBefore = line.extendsAfter = false;
    if (!m_pieces.curveOf.empty())
        line.curve = m_pieces.curveOf[i];
    return line;
}

OdGeExtents3d CFxEntityShape::PieceBox(uint32_t i) const {
    OdGeExtents3d box;
    const uint32_t ref = m_pieces.refs[i];
    if (!(ref & kArcPiece))
        box.addPoint(PiecePoints()[ref]).addPoint(PiecePoints()[ref + 1]);
    else
        Piece(i).addExtents(box);
    return box;
}

double CFxEntityShape::PieceDistance(const OdGeMatrix3d& toPlane, uint32_t i,
                                     const OdGePoint2d& point) const {
    const uint32_t ref = m_pieces.refs[i];
    if (!(ref & kArcPiece))
        return DistanceToSegment(point, Flatten(toPlane, PiecePoints()[ref]),
                                 Flatten(toPlane, PiecePoints()[ref + 1]));
    double best = HUGE_VAL;
    for (const OdGeCurveSegment& chord : Piece(i).tessellate())
        best =
            std::min(best, DistanceToSegment(point, Flatten(toPlane, chord.p0), Flatten(toPlane, chord.p1)));
    return best;
}

void CFxEntityShape::NearPieces(const OdDbEntity& entity, const OdGeMatrix3d& toPlane,
                                const OdGePoint2d& point, double reach, size_t count,
                                CFxPointerBudget& budget,
                                std::vector<std::pair<uint32_t, OdGeCurveSegment>>& found) const {
    if (!MakePieces(entity, budget))
        return;
    const uint32_t n = uint32_t(m_pieces.refs.size());
    // The chunks that hold the nearest pieces are among the same number of nearest chunks.
    std::vector<std::pair<double, uint32_t>> chunks;
    m_pieces.tree.nearest([&](const OdGeExtents3d& box) { return BoxOf(toPlane, box).DistanceTo(point); },
                          [&](uint32_t c) {
                              double best = HUGE_VAL;
                              for (uint32_t i = c * kChunkPieces; i < std::min(n, (c + 1) * kChunkPieces);
                                   ++i)
                                  best = std::min(best, PieceDistance(toPlane, i, point));
                              return best;
                          },
                          reach, count, chunks, budget);
    std::vector<std::pair<double, uint32_t>> near;
    for (const auto& chunk : chunks)
        for (uint32_t i = chunk.second * kChunkPieces; i < std::min(n, (chunk.second + 1) * kChunkPieces);
             ++i) {
            const double d = PieceDistance(toPlane, i, point);
            if (d <= reach)
                near.emplace_back(d, i);
        }
    std::sort(near.begin(), near.end());
    if (near.size() > count)
        near.resize(count);
    for (const auto& piece : near)
        found.emplace_back(piece.second, Piece(piece.second));
}

bool CFxEntityShape::AreNeighbours(uint32_t a, uint32_t b) const {
    const uint32_t n = uint32_t(m_pieces.refs.size());
    if (a > b)
        std::swap(a, b);
    return a == b || b == a + 1 || (m_pieces.closed && a == 0 && b + 1 == n);
}
