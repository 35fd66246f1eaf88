#pragma once
// What the entities of a drawing draw, kept between paints.
//
// For each space painted, a flat array parallel to the space's entity list holds each entity's
// extents, and a grid over them finds the entities a zoomed-in window shows without visiting the
// others: a repaint skips entities whose extents miss the window without opening them. What an
// entity drew (its primitives, in world coordinates) is recorded the first time it is painted,
// so that repaints draw it without asking it again. Recordings share a few arrays and are capped
// in memory; beyond the cap an entity is drawn from the drawing each time. Arcs are kept as
// chords for the view scale they were made at and made again when the scale changes. An
// entity's recording goes when the entity changes or is erased, and all go when something that
// entities draw through (a block, a style) changes.
//
// Block references are kept by reference: an entity's recording holds the block and the
// transform, and each block's own drawing is recorded once, in its own coordinates (arcs as
// arcs, nested references again by reference), for every insert of it to paint through its
// transform.

#include "CFxPaintBudget.h"

#include "OdDbDatabaseReactor.h"
#include "OdDbObjectId.h"
#include "OdGeExtents3d.h"
#include "OdGeMatrix3d.h"
#include "OdGiGeometrySink.h"
#include "OdRxObjectImpl.h"
#include "OdString.h"

#include <QFont>
#include <QRectF>
#include <QStaticText>
#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

class OdDbBlockTableRecord;
class OdDbDatabase;

class CFxPaintCache {
public:
    // How a text is painted: its characters and measures, made at its first paint, and its glyphs
    // laid out for one view scale. Kept with the text until the entity changes (its recording
    // goes) and laid out again only when the view scale changes.
    struct TextLayout {
        bool measured = false;
        double width = 0.0; // the font's advances of the text, in letter heights
        bool shaped = false;
        QFont font; // drawn with, 100 pixels high
        QString characters;
        double advance = 0.0;  // of the characters in the painting font
        double ascent = 0.0;   // of the glyphs' line in that font
        double capitals = 0.0; // how high its capitals reach: one letter height of the text
        QStaticText glyphs;
        double pixelSize = -1; // of the view the glyphs were laid out for
        int layouts = 0;       // times the glyphs were laid out
        // A text of many characters is laid out in chunks of kChunk characters, those around the
        // characters the view shows: where every chunk begins along the baseline (in letter
        // heights), and the chunks laid out last. Each chunk is stretched to its own length in the
        // font, so that a letter stands where it stands whichever chunks a view lays out.
        static constexpr size_t kChunk = 256;
        std::vector<double> marks;
        struct Chunk {
            size_t index = 0;
            double start = 0.0, width = 0.0, advance = 0.0, ascent = 0.0;
            QStaticText glyphs;
            double pixelSize = -1;
        };
        std::vector<Chunk> chunks;
    };
    struct Text {
        OdGePoint3d position;
        OdGeVector3d direction, normal;
        double height, widthFactor, oblique;
        OdString message;
        // Made by the painter; a copy of the text shares it.
        mutable std::shared_ptr<TextLayout> layout;
        // The layout's width once measured (negative before), kept beside the text too: a text
        // drawn as its baseline, as most are in a view of a whole drawing, reads nothing more.
        mutable double width = -1.0;
    };
    // A circular arc of a block's drawing, kept whole: each insert cuts it into chords for its
    // own scale.
    struct Arc {
        OdGePoint3d center;
        OdGeVector3d normal, start;
        double radius, sweep;
    };
    // A block reference: the block, and the transform from its coordinates to those of what
    // holds the reference.
    struct Reference {
        OdDbStub* block;
        OdGeMatrix3d xform;
    };
    // How a run of points is drawn: as a polyline, or as a loop of a filled area (the first loop
    // of an area, or one of the loops that follow it, which the area fills by the even-odd rule).
    enum Fill : OdUInt8 { kStroke, kFillFirst, kFillMore };
    // What a primitive is: a run of the cache's points, or an index into its texts, arcs or
    // references. A ray (and a construction line, which runs on both ways) is the two points of
    // its base and a point it passes, drawn to the edge of the view.
    enum Shape : OdUInt8 { kPoints, kText, kArc, kReference, kRay, kXline };
    // A primitive with what the painter needs of the traits it was drawn with.
    struct Primitive {
        OdDbStub* layer;
        const OdFont* font;
        OdUInt32 first, count;
        OdUInt16 color;
        OdUInt8 shape = kPoints;
        OdUInt8 fill = kStroke;
        OdUInt32 trueColor = 0; // drawn in place of the index where not 0
        OdGiGeometrySink::Traits Traits() const {
            OdGiGeometrySink::Traits traits;
            traits.color = color;
            traits.trueColor = trueColor;
            traits.layer = layer;
            traits.font = font;
            return traits;
        }
    };
    static_assert(sizeof(Primitive) == 32, "a primitive per line drawn: keep it small");
    // What one entity drew: a run of the cache's primitives, and the pixel size its arcs were
    // made for (0 when no primitive depends on it).
    struct Recording {
        OdUInt32 first;
        OdUInt32 count : 31;
        OdUInt32 references : 1; // some primitive is a block reference
        double pixelSize;
    };
    static_assert(sizeof(Recording) == 16, "a recording per entity shown: keep it small");
    // A block's drawing: its recording, the box of its entities and how many of its primitives
    // are no references.
    struct Definition {
        Recording run;
        double low[3], high[3];
        OdUInt32 own;
    };
    // Where a view looks: its world-to-window rows and the window rectangle it paints.
    struct Window {
        double m[2][4];
        QRectF rect;
        // Whether world extents, seen through the view, touch the window (within a pixel), and
        // whether they lie inside it.
        bool Touches(const double low[3], const double high[3]) const;
        bool Contains(const double low[3], const double high[3]) const;
        // The window rectangle the box maps to: its centre and its half-sizes, in pixels.
        void Picture(const double low[3], const double high[3], double mid[2], double reach[2]) const;
    };

    CFxPaintCache();
    ~CFxPaintCache();
    CFxPaintCache(const CFxPaintCache&) = delete;
    CFxPaintCache& operator=(const CFxPaintCache&) = delete;

    // Starts painting a picture; a picture painted in strips (a pan) passes false, so that what
    // it leaves out does not count as unused.
    void BeginPaint(bool whole);
    // Measures the entities of the block appended or changed since the last paint, until the
    // budget's part is over; true once all are measured. Each counts against the budget.
    bool Measure(const OdDbBlockTableRecord& block, CFxPaintBudget& budget);
    // The positions in the block's entity list of the entities that may show in the window, in
    // drawing order: those whose extents touch it and those without extents. Entities appended
    // or changed since the last paint are measured first.
    void Visible(const OdDbBlockTableRecord& block, const Window& window, std::vector<OdUInt32>& positions);
    // The extents the entity at that position of the block Visible looked at last was measured
    // with; false when it has none.
    bool Extents(OdUInt32 position, double low[3], double high[3]) const;
    // Goes back to the block Visible looked at before (a picture painted in parts goes on with
    // the positions it listed): Kept and Recorded speak of its entities again.
    void Resume(const OdDbBlockTableRecord& block);
    // What the entity at that position of the block Visible looked at last has recorded now,
    // without recording it; null when nothing is.
    const Recording* Kept(OdUInt32 position) const {
        if (!m_space || position >= m_space->entries.size())
            return nullptr;
        const OdUInt32 kept = m_space->entries[position].recording;
        return kept >= kTooLarge ? nullptr : &m_recordingRuns[kept];
    }

    // What the entity at that position of the block Visible looked at last drew, recorded now
    // when it was not (or its arcs were made for another pixel size). Null when it is no entity
    // or the cap leaves no room for it: the caller then draws the entity itself.
    // What recording takes counts against the budget, when one is given.
    const Recording* Recorded(OdUInt32 position, double pixelSize, CFxPaintBudget* budget = nullptr) {
        // A recording at hand, made for this pixel size or for any, is the common case.
        const Recording* kept = Kept(position);
        if (kept && (kept->pixelSize == 0.0 || kept->pixelSize == pixelSize)) {
            ++m_usedThisPaint;
            return kept;
        }
        return RecordedNow(position, pixelSize, budget);
    }

    // A count that moves whenever an entity's slot changes (measured, recorded, dropped).
    OdUInt64 Changes() const { return m_changes; }
    // Notes that a pass of Recorded over the entities the space Visible looked at last lists
    // found each one kept, for that pixel size, none holding a block reference: AllKept may then
    // look whether the same holds for all of the space's entities.
    void NoteAllFound(double pixelSize, OdUInt64 changesBefore);
    // Whether every entity a window may list in the space Visible looked at last has a recording
    // for that pixel size and none holds a block reference, so that Recorded would only return
    // each one as it is. False where no pass noted so since the last change; once looked at, the
    // answer is kept until something changes.
    bool AllKept(double pixelSize);
    // Counts that many entities as used by this paint, as Recorded counts each one it returns.
    void UsedKept(size_t count) { m_usedThisPaint += count; }

    // The drawing of a block, recorded now when it was not; null when the block is gone or the
    // cap leaves no room for it (the caller then draws the block's entities itself). Recording
    // counts against the budget set for the paint (SetBudget).
    const Definition* FindDefinition(OdDbStub* block);
    void SetBudget(CFxPaintBudget* budget) { m_budget = budget; }

    const Primitive& PrimitiveAt(OdUInt32 i) const { return m_primitives[i]; }
    const OdGePoint3d* Points() const { return m_points.data(); }
    const Text& TextAt(OdUInt32 i) const { return m_texts[i]; }
    const Arc& ArcAt(OdUInt32 i) const { return m_arcs[i]; }
    const Reference& ReferenceAt(OdUInt32 i) const { return m_references[i]; }

    // Drops every recording and every measure.
    void Clear();
    // What entities recorded since the last call drew in a simpler form (OdGiSimplification
    // flags: each too costly to draw in full); clears the marks.
    unsigned TakeSimplified();
    // Entities recorded now.
    size_t GetCount() const { return m_recorded; }
    // How many recordings were made (entities asked to draw) since the cache was made.
    long GetRecordings() const { return m_recordings; }
    // The first text the entity's recording holds; null when there is none.
    const Text* FindText(const OdDbObjectId& id) const;
    // Memory the recordings may take, in bytes, and what they take now. The arrays are reserved
    // for the cap at the first recording (address space only: pages are touched as recordings
    // fill them), so that they never move and never outgrow the cap.
    void SetMemoryCap(size_t bytes) { m_cap = bytes; }
    size_t GetMemoryUse() const;

    // The chords of an arc for a pixel size: none strays more than about a quarter pixel.
    static void ArcPoints(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                          const OdGeVector3d& startVector, double sweep, double pixelSize,
                          std::vector<OdGePoint3d>& points);

private:
    class Reactor : public OdDbDatabaseReactor {
    public:
        CFxPaintCache* owner = nullptr;
        void objectModified(const OdDbDatabase*, const OdDbObject* object) override;
        void objectErased(const OdDbDatabase*, const OdDbObject* object, bool) override;
        // Undo and redo of an added entity take it out of the drawing and put it back.
        void objectUnAppended(const OdDbDatabase*, const OdDbObject* object) override;
        void objectReAppended(const OdDbDatabase*, const OdDbObject* object) override;
        void goodbye(const OdDbDatabase* database) override;
    };

    static constexpr OdUInt32 kNone = 0xFFFFFFFFu;
    // In a slot: the entity draws more than the cap holds, and is drawn from the drawing.
    static constexpr OdUInt32 kTooLarge = 0xFFFFFFFEu;
    enum State : OdUInt8 { kStale, kMeasured, kNoExtents, kGone };
    // Grid cells are numbered in 24 bits; this one is none.
    static constexpr OdUInt32 kNoCell = 0xFFFFFFu;
    static constexpr int kMaxGridSide = 4095;
    // One entity of a space: its extents (rounded outwards), its recording, the grid cell it was
    // placed in and its state. A space holds one per entity, so it is kept to 32 bytes.
    struct Slot {
        float low[3], high[3];
        OdUInt32 recording = kNone;
        OdUInt32 cell : 24;
        OdUInt32 state : 8;
        Slot() : cell(kNoCell), state(kStale) {}
    };
    static_assert(sizeof(Slot) == 32, "a slot per entity: keep it small");
    static_assert(OdUInt32(kMaxGridSide) * kMaxGridSide < kNoCell, "cells fit in 24 bits");
    // Entities by the cell of a regular grid their extents' centre falls in, with each cell's
    // extents: a window visits only the cells it may touch. Each entity's cell is in its slot.
    // Entities much larger than a cell are kept out of the cells and tested one by one, so that
    // one long line does not widen what every window has to visit.
    struct Grid {
        int columns = 0, rows = 0;
        double x0 = 0, y0 = 0, cellWidth = 1, cellHeight = 1;
        double reach[3] = {0, 0, 0};          // half-sizes no member exceeds
        double zLow = 0, zHigh = 0;           // the range of the members' centres' heights
        double whole[6] = {0, 0, 0, 0, 0, 0}; // the extents of every entity with extents
        std::vector<OdUInt32> start;          // of each cell's run in `members`
        std::vector<OdUInt32> members;
        std::vector<float> boxes;       // six per cell
        std::vector<OdUInt32> unplaced; // entities without extents
        std::vector<OdUInt32> large;    // entities too large for the cells
        // The first and last column and row of the cells whose members may touch the window.
        void Range(const Window& window, int range[4]) const;
    };
    struct Space {
        // How much of the block's entity list is indexed (the list only grows), and the last
        // entity indexed, which tells a list made anew from one that grew. The list itself is
        // the block's: a copy would cost a pointer per entity.
        OdUInt32 indexed = 0;
        OdDbStub* last = nullptr;
        std::vector<Slot> entries;
        bool ascending = true; // handles ascend: a changed entity is found by its handle
        bool stale = false;    // some slot waits to be measured
        bool gridStale = true;
        Grid grid;
        mutable std::unordered_map<OdDbStub*, OdUInt32> where; // made when first needed
    };

    void Watch(OdDbDatabase* database);
    void Changed(const OdDbObject* object);
    // Marks the entity of that space stale, to be measured and recorded again; false when the
    // space was not painted or the entity is none of its.
    bool MarkStale(OdDbStub* spaceId, OdDbStub* id);
    void Index(Space& space, const std::vector<OdDbObjectId>& ids);
    void Measure(Space& space, OdDbStub* id, OdUInt32 position);
    void BuildGrid(Space& space);
    // Lists the entities of the measured space the window shows, in drawing order.
    void ListInto(const Space& space, const Window& window, std::vector<OdUInt32>& positions);
    // Lists the cells of the grid the window touches; returns how many entities they hold.
    size_t TouchCells(const Grid& grid, const Window& window);
    // The entities the window shows when it touches few of the space's cells, in drawing order.
    void VisibleFew(const Space& space, const Window& window, std::vector<OdUInt32>& positions);
    // The same when it touches many: every entity is looked at in turn.
    void VisibleMany(const Space& space, const Window& window, std::vector<OdUInt32>& positions);
    // The position of the entity in the space of the block; kNone when it was not indexed.
    OdUInt32 PositionOf(OdDbStub* block, const Space& space, OdDbStub* id) const;
    void ReserveRecordings();
    // The arrays' sizes, to cut back a recording that did not fit.
    struct Sizes {
        size_t primitives, points, texts, arcs, references;
    };
    Sizes SizesNow() const;
    void TruncateTo(const Sizes& sizes);
    void Drop(Slot& slot);
    void DropAll();
    bool Record(OdDbStub* id, double pixelSize, Slot& slot, CFxPaintBudget* budget);
    // Appends a recording run; its index.
    OdUInt32 AddRun(const Recording& run);
    // Recorded for an entity without a recording for the pixel size: records it now.
    const Recording* RecordedNow(OdUInt32 position, double pixelSize, CFxPaintBudget* budget);

    std::unordered_map<OdDbStub*, Space> m_spaces;
    Space* m_space = nullptr; // the one Visible looked at last
    // Its block's entity list, good until the block changes (while the caller paints it).
    const std::vector<OdDbObjectId>* m_ids = nullptr;
    // The recordings' primitives, points and texts, one run of primitives per entity.
    std::vector<Recording> m_recordingRuns;
    std::vector<Primitive> m_primitives;
    std::vector<OdGePoint3d> m_points;
    std::vector<Text> m_texts;
    std::vector<Arc> m_arcs;
    std::vector<Reference> m_references;
    std::vector<OdUInt32> m_freeRuns;
    // The blocks recorded, by block.
    std::unordered_map<OdDbStub*, Definition> m_definitions;
    size_t m_recorded = 0;
    size_t m_wasted = 0; // bytes of recordings dropped but still in the arrays
    size_t m_usedThisPaint = 0;
    OdUInt64 m_changes = 0;
    // The entity last marked stale for a change of one of its parts, until it is measured again.
    OdDbStub* m_staleWhole = nullptr;
    // What NoteAllFound noted last, and what AllKept found for it.
    struct AllFound {
        const Space* space = nullptr;
        double pixelSize = 0;
        OdUInt64 changes = ~OdUInt64(0);
        int kept = -1; // not looked at yet
    } m_allFound;
    // The list Visible made last: for which space, change count and window, into which vector
    // and what that held after.
    struct Listed {
        const Space* space = nullptr;
        OdUInt64 changes = ~OdUInt64(0);
        const std::vector<OdUInt32>* into = nullptr;
        const OdUInt32* data = nullptr;
        size_t count = 0;
        Window window{};
        bool operator==(const Listed& other) const;
    } m_listed;
    size_t m_cap = size_t(16) << 20;
    // The cells the window touches, and whether it holds each whole, reused between paints.
    struct TouchedCell {
        OdUInt32 cell;
        bool inside;
    };
    std::vector<TouchedCell> m_cells;
    enum Seen : OdUInt8 { kOutside, kPartly, kInside };
    std::vector<Seen> m_seen;      // of each cell by the window, reused between paints
    std::vector<OdUInt64> m_marks; // a bit per entity the window shows, all clear between paints
    OdStaticRxObject<Reactor> m_reactor;
    OdDbDatabase* m_watched = nullptr;
    long m_recordings = 0;
    unsigned m_simplified = 0;
    CFxPaintBudget* m_budget = nullptr;
};
