#pragma once
// What one entity draws, kept for the looks near the pointer (object snaps, picks, selections):
// its lines and arcs in the entity's own coordinates, which are those of the block that holds
// it; its filled areas (text boxes, fills), each with the loops it fills by the even-odd rule;
// and the block references it draws through, each a block and the transform from the block's
// coordinates, not expanded: what a block holds is kept once, per entity of the block, and every
// insert of it looks there. A tree over chunks of the lines and arcs and over the references
// finds what lies near a point, a window or a fence seen in a view's plane without looking at
// the rest. For object snaps the shape also keeps the entity's curve pieces (lines and arcs) with
// a tree of their own: a curve's pieces are read from what it drew, another kind's made from the
// entity when a snap first asks for them, or, for a kind without curves of its own, read from the
// lines and outlines it drew; those of an ellipse or a spline are chords of the smooth curve kept
// with them, on which its snaps find their points.
//
// A shape describes the entity as it was when it was made: whoever keeps it drops it when the
// entity changes. Every query spends from a budget and answers with what it found when that is
// spent.
//
// Making a shape is bounded work too: a shape is built in steps (what the entity draws, from the
// piece where the last step stopped; the boxes of its chunks; the tree), each spending from the
// budget of the look that asks, so that a curve of a million pieces is made over several looks,
// each of which answers in its time, rather than in one piece that holds the window. The pieces
// for snaps are made in steps the same way.

#include "CFxPointerBudget.h"
#include "FxPlaneGeometry.h"

#include "OdGeBoxTree.h"
#include "OdGeCurveSegment.h"
#include "OdGeSmoothCurve.h"

#include <functional>
#include <memory>
#include <vector>

class OdDbEntity;
class OdDbStub;

class CFxEntityShape {
public:
    // A block reference the entity draws: the block, the transform from its coordinates to the
    // entity's, the layer the reference lies on and the box of what it draws there.
    struct Reference {
        OdDbStub* block;
        OdGeMatrix3d xform;
        OdDbStub* layer;
        OdGeExtents3d box;
    };
    // Whether what lies on the layer is shown; the caller knows what layer "0" stands for.
    using Shown = std::function<bool(OdDbStub* layer)>;
    // Points a shape keeps at most; an entity that draws more is kept in part (IsCut).
    static constexpr size_t kMaxPoints = size_t(1) << 21;

    // What the entity draws now, made as far as the budget goes (whole without one): see Build.
    static std::shared_ptr<CFxEntityShape> Of(const OdDbEntity& entity, CFxPointerBudget* budget = nullptr);
    // Goes on making the shape of the entity (the same entity, unchanged, at every step) where the
    // last step ended, spending from the budget: true once it is whole. A step ends once the budget
    // is cut, at the next piece of what the entity draws, so that every step gets on; an entity
    // that draws in no pieces is drawn whole in one step. Escape ends a step at once; the next step
    // goes on from the last piece begun.
    bool Build(const OdDbEntity& entity, CFxPointerBudget& budget);
    // The box the shape of a small entity has (Bounds), measured without making the shape: false
    // for an entity that draws more than kSmallWork, whose shape is then made to measure it.
    static constexpr size_t kSmallWork = 4096;
    static bool MeasureSmall(const OdDbEntity& entity, OdGeExtents3d& box);
    bool IsBuilt() const { return m_stage == kBuilt; }
    // Goes on making the pieces for snaps (NearPieces), in steps as Build does: true once made.
    bool MakePieces(const OdDbEntity& entity, CFxPointerBudget& budget) const;
    bool HasPieces() const { return m_pieces.stage == kBuilt; }

    // The box of what the entity draws, its references as their blocks' boxes; invalid when it
    // draws nothing.
    const OdGeExtents3d& Bounds() const { return m_box; }
    // Whether the entity drew more than a shape keeps.
    bool IsCut() const { return m_cut; }
    bool HasReferences() const { return !m_references.empty(); }
    // Whether the entity is a hatch, which snaps pass by unless asked not to (OSOPTIONS).
    bool IsHatch() const { return m_hatch; }
    // Whether the entity is a line without end (a ray, a construction line): its pieces run as far
    // as the looks reach, and their far ends are no points of it.
    bool IsEndless() const { return m_endless; }
    size_t MemoryUse() const;

    // The distance in the plane from the point to what the entity draws itself (its references
    // left out): 0 inside a filled area, HUGE_VAL when nothing shown lies within reach.
    double DistanceTo(const OdGeMatrix3d& toPlane, const OdGePoint2d& point, double reach, const Shown& shown,
                      CFxPointerBudget& budget) const;
    // Visits the references whose boxes in the plane `accept` lets through; the visitor returns
    // false to end.
    void ForReferences(const OdGeMatrix3d& toPlane,
                       const std::function<bool(const FxPlaneGeometry::Box&)>& accept,
                       const std::function<bool(const Reference&)>& visit, CFxPointerBudget& budget) const;
    // The relations of what the entity draws itself to an outline in the plane: some of it lies
    // in the polygon or a filled area of it covers the polygon; all of it lies in the polygon
    // (false when it draws nothing or the look was cut); some of it meets the open chain.
    bool Touches(const OdGeMatrix3d& toPlane, const std::vector<OdGePoint2d>& polygon, const Shown& shown,
                 CFxPointerBudget& budget) const;
    bool IsInside(const OdGeMatrix3d& toPlane, const std::vector<OdGePoint2d>& polygon, const Shown& shown,
                  CFxPointerBudget& budget) const;
    bool IsCutBy(const OdGeMatrix3d& toPlane, const std::vector<OdGePoint2d>& chain, const Shown& shown,
                 CFxPointerBudget& budget) const;
    // Whether the entity draws something it shows: the caller asks before it counts an entity
    // as inside an outline.
    bool ShowsAnything(const Shown& shown) const;

    // The entity's curve pieces nearest the point in the plane, within reach, at most `count`,
    // nearest first, each with its number in the entity's chain of pieces. A curve that draws
    // its pieces as they are (no widths, no fills) has them read from what it drew; another
    // kind has them made from the entity the first time. A block reference has none (its
    // block's entities have theirs). Pieces not made yet are made first, within the budget:
    // none are found while they are not whole.
    void NearPieces(const OdDbEntity& entity, const OdGeMatrix3d& toPlane, const OdGePoint2d& point,
                    double reach, size_t count, CFxPointerBudget& budget,
                    std::vector<std::pair<uint32_t, OdGeCurveSegment>>& found) const;
    // Whether two pieces follow each other in the chain (a closed chain's last and first too):
    // the point they share is no crossing.
    bool AreNeighbours(uint32_t a, uint32_t b) const;
    // The smooth curve (an ellipse, a spline) whose chords the pieces are, in the entity's
    // coordinates, each piece then carrying its parameters on it; null for other kinds, and
    // until the pieces are made.
    const OdGeSmoothCurve* SmoothCurve() const {
        return m_pieces.smooth.isNull() ? nullptr : &m_pieces.smooth;
    }
    // The smooth curve the piece (one NearPieces found) is a chord of: the entity's one, or, for an
    // entity of several (a hatch's boundary), the one the piece names; null for a piece of its own.
    const OdGeSmoothCurve* SmoothCurveOf(const OdGeCurveSegment& piece) const {
        if (piece.curve >= 0 && size_t(piece.curve) < m_pieces.curves.size())
            return &m_pieces.curves[size_t(piece.curve)];
        return SmoothCurve();
    }

private:
    friend class CFxShapeRecorder;
    // How far a shape or its pieces are made: what the entity draws, its chunks, the boxes of the
    // chunks, the tree over them, whole.
    enum Stage : uint8_t { kDrawing, kChunking, kBoxing, kIndexing, kBuilt };
    // The sizes of the arrays where a piece of the entity's drawing began: a step that stops
    // there goes back to them, and the next begins at that piece.
    struct Mark {
        uint64_t piece = 0;
        size_t points = 0, runs = 0, areas = 0, arcs = 0, references = 0;
        uint32_t lastRunCount = 0;
    };
    // A run of points drawn one after the other; the loop of a filled area when `area` names
    // one. Runs that go on where the one before ended, on its layer, are one run.
    struct Run {
        uint32_t first, count;
        OdDbStub* layer;
        int32_t area;
    };
    // An arc whole, its angles from its x axis, counter-clockwise about its normal.
    struct Arc {
        OdGePoint3d center;
        OdGeVector3d normal, xAxis;
        double radius, startAngle, sweep;
        OdGeCurveSegment Segment() const;
        static Arc Of(const OdGeCurveSegment& s) {
            return {s.center, s.normal, s.xAxis, s.radius, s.startAngle, s.sweep};
        }
    };
    // What joins a point to the next: nothing (the run ends there), a line, or an arc (its index).
    static constexpr uint32_t kBreak = 0xFFFFFFFFu;
    static constexpr uint32_t kLine = 0xFFFFFFFEu;
    // Items of the tree: the joins from point `first` on, `count` of them (at most kChunkJoins),
    // `run` being the run of the first; or a reference (`run` is kReference, `first` its index).
    struct Chunk {
        uint32_t run, first, count;
    };
    static constexpr uint32_t kReference = 0xFFFFFFFFu;
    static constexpr uint32_t kChunkJoins = 16;

    // Draws the entity from the piece the last step stopped at; true once all is drawn.
    bool DrawSome(const OdDbEntity& entity, CFxPointerBudget& budget);
    void BackTo(const Mark& mark);
    // The chunks of the joins and of the references, their boxes made in steps, then the tree.
    void MakeChunks();
    bool BoxSome(CFxPointerBudget& budget);
    void Index();
    OdGePoint2d At(const OdGeMatrix3d& toPlane, uint32_t point) const {
        return FxPlaneGeometry::Flatten(toPlane, m_points[point]);
    }
    // Calls line(a, b, run) for each line the chunk draws in the plane (arcs as chords, a run of
    // one point as a line of no length) while it returns true; false when one returned false.
    template <class Line> bool Lines(const OdGeMatrix3d& toPlane, const Chunk& chunk, const Line& line) const;
    OdGeExtents3d ChunkBox(const Chunk& chunk) const;
    double ChunkDistance(const OdGeMatrix3d& toPlane, const Chunk& chunk, const OdGePoint2d& point,
                         const Shown& shown) const;
    // Whether the point lies inside a shown filled area (even-odd over the area's loops).
    bool InsideArea(const OdGeMatrix3d& toPlane, const OdGePoint2d& point, const Shown& shown,
                    CFxPointerBudget& budget) const;
    // Visits the chunks in leaves whose boxes in the plane `accept` lets through.
    template <class Accept, class Visitor>
    void Query(const OdGeMatrix3d& toPlane, const Accept& accept, const Visitor& visit,
               CFxPointerBudget& budget) const;

    // The curve pieces for snaps, in the chain's order: each a line from one point to the next
    // of a point array (the shape's own, or, for pieces made from the entity, one of their own),
    // or an arc whole.
    struct Pieces {
        Stage stage = kDrawing;
        bool own = false; // points and arcs of their own, made from the entity
        std::vector<OdGePoint3d> points;
        std::vector<uint32_t> refs; // a line's first point, or kArcPiece and the arc's index
        std::vector<Arc> arcs;
        // For the chords of a smooth curve: the curve, and the parameter of each point on it. An
        // entity of several smooth curves has them beside, and the number of the curve of each
        // piece (-1 for a piece of its own).
        OdGeSmoothCurve smooth;
        std::vector<double> params;
        std::vector<OdGeSmoothCurve> curves;
        std::vector<int32_t> curveOf;
        bool closed = false;
        OdGeBoxTree tree;                 // over runs of kChunkPieces pieces
        std::vector<OdGeExtents3d> boxes; // of those runs, while they are made
        size_t MemoryUse() const;
    };
    static constexpr uint32_t kArcPiece = 0x80000000u;
    static constexpr uint32_t kChunkPieces = 8;
    // The pieces read from what a plain curve drew: its lines and its arcs, in drawing order.
    void ReadPieces() const;
    // The pieces of another kind that has no curve of its own (a solid, a leader, a dimension
    // drawn from its points) or none of an end (a ray): the lines and arcs it drew and the
    // outlines of what it filled, the frames of its texts left out.
    void ReadLineWork() const;
    void MakeOwnPieces(const OdDbEntity& entity, bool keepParams) const;
    bool BoxSomePieces(CFxPointerBudget& budget) const;
    void IndexPieces() const;
    const std::vector<OdGePoint3d>& PiecePoints() const { return m_pieces.own ? m_pieces.points : m_points; }
    const std::vector<Arc>& PieceArcs() const { return m_pieces.own ? m_pieces.arcs : m_arcs; }
    OdGeCurveSegment Piece(uint32_t i) const;
    OdGeExtents3d PieceBox(uint32_t i) const;
    double PieceDistance(const OdGeMatrix3d& toPlane, uint32_t i, const OdGePoint2d& point) const;

    std::vector<OdGePoint3d> m_points;
    std::vector<uint32_t> m_joins; // per point: what joins it to the next
    std::vector<Run> m_runs;
    std::vector<OdDbStub*> m_areaLayers;
    std::vector<bool> m_textAreas; // per area: the frame of a text's letters
    std::vector<Arc> m_arcs;
    std::vector<Reference> m_references;
    std::vector<Chunk> m_chunks;
    OdGeBoxTree m_tree;
    OdGeExtents3d m_box;
    // While the shape is made: how far, where its drawing goes on, the chunks' boxes made so far.
    Stage m_stage = kDrawing;
    Mark m_next;
    std::vector<OdGeExtents3d> m_chunkBoxes;
    bool m_cut = false;
    // A curve that drew its pieces as lines and arcs, nothing else.
    bool m_plainCurve = false;
    bool m_hatch = false;
    bool m_endless = false;
    mutable Pieces m_pieces;
};
