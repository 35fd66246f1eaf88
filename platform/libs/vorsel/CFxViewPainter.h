#pragma once
// Paints what entities draw into a geometry sink onto a QPainter through one view: world points
// go to window pixels, colours come by index, by layer or by block, and what lies on a layer
// that is off or frozen is left out. Line types are drawn solid. Lines and points are gathered per
// pen (one per colour, plain or dashed) and drawn together; texts and filled areas are drawn as
// they come.
//
// Block references are drawn through their blocks' drawings, recorded once per block in the
// paint cache: each insert paints that recording through its transform. An insert whose box
// misses the window is left out, and one that would cover less than a pixel is drawn as a dot.
// The recording keeps each primitive's own layer and colour; the insert's layer and colour are
// given to what lies on layer "0" or is coloured ByBlock as it is painted, so that one recording
// serves inserts on any layer. An insert on a frozen layer shows nothing.
// The work references take is bounded: before a paint, a walk level by level over the inserts
// the window shows finds how deep they can be drawn within a budget of primitives, and deeper
// inserts are left undrawn (LeftUndrawn).
//
// Everything drawn counts against the picture's budget (CFxPaintBudget), piece by piece: a line,
// a run of a long polyline, a fill, a text, a block's dot or outline. An item of the picture (an
// entity, or what the cache recorded of it) is drawn in parts: the pieces an earlier part drew
// are counted again but not drawn, and the part ends where its deadline finds it, also inside a
// long polyline or deep in a block's replay; an entity drawn from the drawing is told to stop
// there (aborted). Past the budget, an item stops and its outline stands for it.

#include "CFxPaintBudget.h"
#include "CFxPaintCache.h"
#include "CFxPaintDeadline.h"
#include "OdGiGeometrySink.h"
#include "OdGiSinkWorldDraw.h"

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPen>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CFxView;
class OdFont;
class OdDbEntity;
class QPainter;

class CFxViewPainter : public OdGiGeometrySink {
public:
    // The painter's clipping and transform are the caller's; foreground is the colour of index 7,
    // and the painter's background brush the colour a wipeout covers with.
    CFxViewPainter(QPainter* painter, const CFxView* view, const QColor& foreground);
    // Draws what is still gathered.
    ~CFxViewPainter() override;

    // Draws one entity and what it nests (gathered with the rest until Flush).
    void DrawEntity(const OdDbEntity* entity);
    // Counts what is drawn against the picture's budget, whose part ends the items drawn in
    // parts; without one, everything is drawn at once.
    void SetBudget(CFxPaintBudget* budget) { m_budget = budget; }
    // Where an item drawn in parts (a recording replayed, an entity drawn from the drawing) goes
    // on: the units of its work that earlier parts drew, and the piece of an entity of many pieces
    // it begins at (OdGiWorldDraw::firstPiece) with the units visited before that piece.
    struct Resume {
        size_t skip = 0;
        OdUInt64 piece = 0;
        size_t visitedAtPiece = 0;
    };
    // Starts an item. Paused tells that the part ended inside it, ResumeAfterPause where the next
    // part goes on; Stopped that the budget ran out inside it and the rest of it was left undrawn.
    void BeginItem(const Resume& resume);
    Resume ResumeAfterPause() const { return {m_visited, m_markPiece, m_markVisited}; }
    bool Stopped() const { return m_stopped; }
    // The outline of a box of world points (an item past the budget), with the traits given.
    void DrawBox(const double low[3], const double high[3], const Traits& traits);
    // Whether some item was drawn as its outline for the budget.
    bool LeftOverBudget() const { return m_overBudget; }
    // An entity drawn from the drawing stops once its part is over or the budget is spent.
    bool aborted() const override { return m_paused || m_stopped; }
    void work(OdUInt64 units) override;
    OdUInt64 firstPiece() const override { return m_firstPiece; }
    void beginPiece(OdUInt64 piece) override;
    // Draws transient geometry (a tracker's drawable) the same way.
    void DrawDrawable(const OdGiDrawable* drawable);
    // Draws what an entity drew before, as the paint cache keeps it; its block references are
    // drawn through the cache's recordings of their blocks.
    void Replay(CFxPaintCache& cache, const CFxPaintCache::Recording& recording);
    bool Paused() const { return m_paused; }
    // The part of the window that is painted, which references are culled against (all of it
    // by default), and the cache the blocks' drawings come from; without one, a reference draws
    // its block's entities from the drawing.
    void SetWindow(const QRectF& rect) { m_windowRect = rect; }
    const QRectF& GetWindowRect() const { return m_windowRect; }
    void SetCache(CFxPaintCache* cache) { m_cache = cache; }
    // Sets how deep the block references of the recordings about to be replayed are drawn: as
    // deep as the primitives they show, culled as painting culls them, stay within the budget.
    void PlanReferences(const std::vector<const CFxPaintCache::Recording*>& recordings);
    // The same in parts: a plan that is not made by the deadline keeps where it got in `plan`
    // (false), and the next call with the same plan goes on from there; the recordings are looked
    // at by the first call only.
    struct Plan {
        struct Placed {
            OdDbStub* block;
            double m[2][4];
        };
        std::vector<Placed> level, next; // the inserts placed at this level and at the next
        size_t index = 0;                // of the next insert of this level to expand
        size_t spent = 0;
        // What expanding the inserts placed at this level and at the next costs, and what is spent
        // once this level is expanded: a level the budget cannot take is known before it is
        // expanded, and the next one while this one is.
        size_t levelCost = 0, nextCost = 0, levelEnd = 0;
        int depth = 0;
        bool started = false, done = false;
        int depthLimit = 0;
    };
    bool PlanReferences(const std::vector<const CFxPaintCache::Recording*>& recordings, Plan& plan,
                        const CFxPaintDeadline& deadline);
    // Whether some block reference was left undrawn for the budget, and how many levels of
    // nesting were drawn in full.
    bool LeftUndrawn() const { return m_undrawn; }
    // What entities drawn drew in a simpler form than they are (OdGiSimplification flags).
    unsigned DrewSimplified() const { return m_simplified; }
    void simplified(unsigned what) override { m_simplified |= what; }
    int GetDrawnDepth() const { return m_depthLimit + 1; }
    // How deep references are drawn, as PlanReferences set it: kept by a picture painted in parts
    // for the painters of its later parts.
    int GetDepthLimit() const { return m_depthLimit; }
    void SetDepthLimit(int depth) { m_depthLimit = depth; }
    // Primitives that block references may paint in one picture.
    static constexpr size_t kReferenceBudget = 400000;
    // The view's mapping and a rectangle of the window, to cull extents against.
    CFxPaintCache::Window GetWindow(const QRectF& rect) const;
    // Draws the gathered lines and points now.
    void Flush();
    // Highlighted geometry is drawn with dashed lines.
    void SetDashed(bool dashed);
    // The colour of an index of the standard 256-colour table (1 to 255; 7 is the foreground).
    static QColor IndexColor(int index, const QColor& foreground);

    ODGI_DECLARE_SINK_CALLS
    // A reference drawn into the painter (an entity the cache does not keep, a tracker's
    // drawable) is drawn through its block as a recorded one is.
    bool reference(OdDbStub* block, const OdGeExtents3d& blockExtents, OdUInt64 size,
                   const OdGeMatrix3d& xform, const Traits& traits) override;
    // Curves are cut for the pixel size in the coordinates drawn now.
    double pixelSize() const override { return m_arcPixel; }
    // A ray or construction line is drawn across the painted part of the window.
    void ray(const OdGePoint3d& basePoint, const OdGePoint3d& throughPoint, bool bothWays,
             const Traits& traits) override;

private:
    // Draws the line from a through b on to the window's edge (and behind a where bothWays) with
    // the pen picked last.
    void StrokeRay(const OdGePoint3d& a, const OdGePoint3d& b, bool bothWays);
    // What a block reference shows through a view: nothing, a dot, or its block's drawing.
    enum Look { kMissed, kDot, kWhole };
    Look LookAt(const double low[3], const double high[3], const double m[2][4], double mid[2]) const;
    // The view's rows through a transform from block to world coordinates.
    void Compose(const double m[2][4], const OdGeMatrix3d& xform, double out[2][4]) const;
    // Draws a block through the transform, with the reference's traits; the box of the block's
    // entities is the definition's or, without one, the one given.
    void DrawReference(OdDbStub* block, const OdGeExtents3d* blockExtents, const OdGeMatrix3d& xform,
                       const Traits& traits);
    // Counts a piece of the item of that much work: true when it is drawn now; false when an
    // earlier part drew it, when the part ends here (Paused) or when the budget is spent (Stopped).
    // The pieces of an item come in the same order at every part (the painter set up alike), so
    // that a count of their work tells which ones earlier parts drew. A paused or stopped item
    // unwinds at once; a paused one goes on from here at its next part.
    bool Take(size_t work) {
        if (m_paused || m_stopped)
            return false;
        if (m_visited + work <= m_skip) {
            m_visited += work;
            return false;
        }
        if (m_budget) {
            if (m_budget->Exhausted()) {
                m_stopped = true;
                m_overBudget = true;
                return false;
            }
            if (m_budget->PartOver()) {
                m_paused = true;
                return false;
            }
            m_budget->Spend(work);
        }
        m_visited += work;
        return true;
    }
    // Ends the plan with that depth limit.
    bool Finish(Plan& plan, int depthLimit);
    // The outline of a block's box through the rows, with the pen in use.
    void DrawOutline(const double low[3], const double high[3], const double m[2][4]);
    // Whether an outline at these window points lies in the pen's gathered lines already, and
    // adding it again would change no pixel; else it is noted as gathered.
    bool OutlineGathered(const QPointF* points);
    // Draws the block's entities from the drawing, through the painter's present rows.
    void DrawBlock(OdDbStub* block);
    void ReplayRun(OdUInt32 first, OdUInt32 count);
    // The traits of a recorded primitive, its colour by block taken from the reference drawn.
    Traits TraitsOf(const CFxPaintCache::Primitive& primitive) const {
        Traits traits = primitive.Traits();
        if (traits.color == 0 && !traits.trueColor) {
            traits.color = m_byBlock;
            traits.trueColor = m_byBlockTrue;
        }
        return traits;
    }
    struct LayerLook {
        bool visible = true;
        bool frozen = false;
        bool zero = false; // layer "0": inside a block it stands for the reference's layer
        int color = 7;
        OdUInt32 trueColor = 0; // in place of the index where not 0
    };
    const LayerLook& Layer(OdDbStub* layer);
    // Picks the pen for the traits; false when the primitive is not drawn.
    bool UsePen(const Traits& traits) { return UsePen(traits.layer, traits.color, traits.trueColor); }
    // The same from the traits a pen depends on, as a recorded primitive holds them: no traits
    // are put together for the commonest primitive.
    bool UsePen(OdDbStub* layer, OdUInt16 color, OdUInt32 trueColor) {
        // Most primitives come on the layer of the one before with a colour of their own: that
        // index's pen, when it was picked before, is found at once.
        if (m_look && layer == m_lookLayer && m_look->visible && !trueColor && color > kColorByBlock &&
            color < kColorByLayer) {
            const int key = int(color) * 2 + (m_dashed ? 1 : 0);
            if (m_batchOf[key] >= 0) {
                m_batch = &m_batches[size_t(m_batchOf[key])];
                if (!m_batch->pending) {
                    m_batch->pending = true;
                    m_pending.push_back(key);
                }
                m_lastLayer = layer;
                m_lastColor = color;
                m_lastTrueColor = 0;
                return true;
            }
        }
        return PickPen(layer, color, trueColor);
    }
    // UsePen for any traits.
    bool PickPen(OdDbStub* layer, OdUInt16 color, OdUInt32 trueColor);
    // The colour indices that stand for the block's and the layer's colour.
    static constexpr OdUInt16 kColorByBlock = 0, kColorByLayer = 256;
    // The next primitive picks its pen and its layer's look afresh.
    void ForgetPen() {
        m_lastLayer = nullptr;
        m_lastColor = kNoColor;
        m_look = nullptr;
    }
    QPointF ToScreen(const OdGePoint3d& p) const {
        return QPointF(m_m[0][0] * p.x + m_m[0][1] * p.y + m_m[0][2] * p.z + m_m[0][3],
                       m_m[1][0] * p.x + m_m[1][1] * p.y + m_m[1][2] * p.z + m_m[1][3]);
    }
    // Paints a text with the layout kept for it, making what the layout lacks.
    void PaintText(const CFxPaintCache::Text& text, CFxPaintCache::TextLayout& layout, const Traits& traits);
    // Makes the text's font (the style's family, or the painter's, at the 100 pixels texts are
    // drawn with before they are scaled), its characters and the measures of its glyphs.
    void Shape(const OdString& message, const OdFont* textFont, CFxPaintCache::TextLayout& layout);
    // The baseline of a text drawn as a line, the part of it near the window.
    void AddBaseline(QPointF start, const QPointF& length);
    // The font alone, and how high its capitals stand.
    void MakeFont(const OdFont* textFont, CFxPaintCache::TextLayout& layout);
    // The text's length in the font, and for a long text where every so many characters begin.
    static void Measure(const OdString& message, const OdFont* textFont, CFxPaintCache::TextLayout& layout);
    // A text longer than this is laid out and painted as the window of its characters the view
    // shows: shaping a million characters to paint the few dozen seen held the window seconds.
    static constexpr int kWholeTextLength = 512;
    // How far glyphs may reach past their advances and below or above their letters, in letter
    // heights.
    static constexpr double kGlyphReach = 2.0;
    // The part of the text's baseline the painted part of the window shows, in letter heights
    // from its start (the text at that origin, along and up the letters a letter height as
    // given): false when the window misses the band of its letters.
    bool SeenAlong(const QPointF& origin, const QPointF& along, const QPointF& upward, double& from,
                   double& to) const;
    // Paints the chunks of a long text whose characters the view shows, laying out those not
    // kept from an earlier paint.
    void PaintTextWindow(const CFxPaintCache::Text& t, CFxPaintCache::TextLayout& layout,
                         const OdFont* textFont, const QPointF& origin, const QPointF& along,
                         const QPointF& upward);
    // Lays out the chunk of that index of a long text.
    static CFxPaintCache::TextLayout::Chunk ChunkOf(const std::u16string& text, const OdFont* textFont,
                                                    const CFxPaintCache::TextLayout& layout, size_t index);
    // Draws window points with the pen picked last; `allNear` tells that none needs clipping.
    void DrawPoints(const QPointF* points, size_t count, bool allNear);
    // Draws a polyline in world points with the pen picked last, in runs of kRun segments that
    // each count as a piece, so that a part may end inside it.
    void Stroke(const OdGePoint3d* points, OdUInt32 count);
    void StrokeRun(const OdGePoint3d* points, OdUInt32 count);
    static constexpr size_t kRun = 1024;
    // What a text counts for: its glyphs cost as much as many lines.
    static constexpr size_t kTextWork = 64;
    // A filled area is gathered loop by loop into one path, which is drawn when the area ends.
    void AddFillLoop(const OdGePoint3d* points, OdUInt32 count);
    void EndFill();

    QPainter* m_painter;
    const CFxView* m_view;
    QColor m_foreground;
    QColor m_background;
    // The rows from world (or, inside a reference, block) coordinates to window pixels.
    double m_m[2][4];
    double m_pixelSize;
    // The pixel size in the coordinates m_m takes, which arcs are cut into chords for.
    double m_arcPixel;
    // What references are drawn with: the cache, the window part, the colour their primitives
    // by block take, how deep the reference drawn now lies, how deep references are drawn, and
    // the primitives drawn through them so far.
    CFxPaintCache* m_cache = nullptr;
    QRectF m_windowRect{-1e300, -1e300, 2e300, 2e300};
    OdUInt16 m_byBlock = 0;
    OdUInt32 m_byBlockTrue = 0; // the true colour ByBlock takes, where not 0
    // The layer of the reference drawn now, which what lies on layer "0" in its block takes for
    // visibility and colour; null outside references.
    OdDbStub* m_blockLayer = nullptr;
    int m_referenceDepth = 0;
    int m_depthLimit;
    size_t m_referenceSpent = 0;
    bool m_undrawn = false;
    unsigned m_simplified = 0;
    // An item drawn in parts: the units of its work visited and those drawn by earlier parts,
    // whether this part ended inside it, and whether the budget ran out inside it.
    CFxPaintBudget* m_budget = nullptr;
    size_t m_visited = 0;
    size_t m_skip = 0;
    bool m_paused = false;
    bool m_stopped = false;
    // The piece the entity drawn now began at, and the last piece it began with the units
    // visited before it.
    OdUInt64 m_firstPiece = 0;
    OdUInt64 m_markPiece = 0;
    size_t m_markVisited = 0;
    bool m_overBudget = false;
    // The painter's font as it came: texts are shaped from it, and it is put back at the end.
    QFont m_font;
    bool m_fontChanged = false;
    std::unordered_map<OdDbStub*, LayerLook> m_layers;
    const LayerLook* m_look = nullptr; // of m_lookLayer, as the reference drawn now shows it
    OdDbStub* m_lookLayer = nullptr;
    bool m_dashed = false;
    // Reused for every entity and primitive, so that painting allocates little.
    OdGiSinkWorldDraw m_draw;
    std::vector<QPointF> m_points;
    // The outlines gathered into the pens' batches since a batch was last drawn. Nested references
    // left undrawn often lie exactly on one another (ten thousand copies in a few hundred places):
    // an outline drawn twice in one call of an opaque, solid, aliased pen sets the same pixels.
    struct Outline {
        int pen;
        double xy[10];
        bool operator==(const Outline& other) const;
    };
    struct OutlineHash {
        size_t operator()(const Outline& outline) const;
    };
    std::unordered_set<Outline, OutlineHash> m_outlines;
    size_t m_batchesDrawn = 0;    // DrawBatch calls so far
    size_t m_outlinesAtBatch = 0; // the count m_outlines was gathered at
    std::vector<OdGePoint3d> m_world;
    // The filled area being gathered, drawn with the pen picked for it.
    QPainterPath m_fillPath;
    bool m_filling = false;
    // The area covers what was drawn before it with the background: what is gathered goes first.
    bool m_fillMasks = false;

    // What is gathered for one pen, drawn kBatch lines at a time at most.
    struct Batch {
        QPen pen;
        std::vector<QLineF> lines;
        std::vector<QPointF> points;
        bool pending = false; // listed in m_pending
        int key = 0;          // the pen's: 2 per colour index, plain and dashed, then 2 per true colour
        int index = 0;        // in m_batches
    };
    // Batches are moved as more pens come: what they keep reserved must move with them.
    static_assert(std::is_nothrow_move_constructible<Batch>::value, "a batch keeps its lines when moved");
    static constexpr size_t kBatch = 4096;
    // Colour indices 0 to 256 and the background, plain and dashed.
    static constexpr int kPens = 2 * (OdGiSubEntityTraits::kColorBackground + 1);
    void AddLine(const QPointF& a, const QPointF& b) {
        m_batch->lines.emplace_back(a, b);
        // Batches stay small enough to be reused without growing.
        if (m_batch->lines.size() == kBatch)
            DrawBatch(*m_batch);
    }
    void DrawBatch(Batch& batch);
    // The batch of the pen of that colour index, or of that key (made with the colour given).
    Batch& IndexBatch(int color);
    Batch& BatchOf(int key, const QColor& color);
    std::vector<Batch> m_batches;
    int m_batchOf[kPens];                      // index pens, looked up most often
    std::unordered_map<int, int> m_batchOfKey; // every pen
    Batch* m_batch = nullptr;                  // of the pen picked last
    // The traits that pen was picked for: a line with the same goes to the batch at once.
    static constexpr OdUInt16 kNoColor = 0xFFFF;
    OdDbStub* m_lastLayer = nullptr;
    OdUInt16 m_lastColor = kNoColor;
    OdUInt32 m_lastTrueColor = 0;
    std::vector<int> m_pending; // keys of the pens with something gathered
};
