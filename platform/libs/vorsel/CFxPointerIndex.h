#pragma once
// What the looks near the pointer (object snaps, picks, window and fence selections) keep about
// one drawing: for each block they looked into (model space, a sheet, a block that inserts
// draw) its entities by their boxes, and for each entity they looked at its shape (what it
// draws, with a tree over it). A look walks from a space's entities near what it looks at into
// the blocks that nearby references draw, through their transforms, so that the work follows
// what lies near the pointer, not how many entities, copies or inserts the drawing holds.
//
// An entity's shape and box go when it changes; everything goes when something that entities
// draw through changes (a block's entity, a block, a style). Shapes are kept within a memory cap,
// the least recently used going first.
//
// A shape is made in steps (CFxEntityShape::Build), each within the budget of the look that asks:
// a look cut short while it makes one leaves the shape here, unfinished, and the next look goes on
// with it. The first look at a curve of a million pieces then answers in its time and finds the
// curve once later looks have made it (LeftUnfinished tells the looker to look again).

#include "CFxEntityShape.h"
#include "CFxPointerBudget.h"
#include "CFxSpaceIndex.h"

#include "OdDbDatabaseReactor.h"
#include "OdDbObjectId.h"
#include "OdRxObjectImpl.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class OdDbDatabase;
class OdDbBlockTableRecord;
class OdDbEntity;

class CFxPointerIndex {
public:
    // Memory the kept shapes may take.
    static constexpr size_t kShapeBytes = size_t(160) << 20;

    // An entity a look found: the ids from the space's entity down to it (one for an entity of
    // the space), its position in the space's entity list, the transform from its coordinates to
    // the world, the layer that layer "0" stands for on it (null in the space itself), and its
    // shape.
    struct Placed {
        OdDbObjectIdArray chain;
        uint32_t position = 0;
        OdGeMatrix3d xform;
        OdDbStub* layerZero = nullptr;
        std::shared_ptr<const CFxEntityShape> shape;
        bool IsNested() const { return chain.size() > 1; }
        OdDbObjectId Id() const { return chain[chain.size() - 1]; }
    };
    // What a walk asks: which entities of the space to look at (filters), which boxes in the
    // plane to go into, and what to do with each entity found (false: not into its references).
    struct Walk {
        OdDbObjectId spaceId;
        OdGeMatrix3d toPlane;
        std::function<bool(const FxPlaneGeometry::Box&)> accept;
        std::function<bool(const OdDbObjectId& id)> take; // entities of the space; null takes all
        std::function<bool(const Placed&)> visit;
        bool nested = true; // into the blocks that references draw
        // Told of each reference of a placed entity that `accept` left out (not of one on a
        // frozen layer, which draws nothing): a look at what lies wholly inside an outline
        // learns so that something lies outside it.
        std::function<void(const Placed& owner)> passedBy;
        // Decides an entity of the space by the box its block keeps for it, in its block's
        // coordinates, before its shape is made: true when that is enough (a window holds the box
        // whole); the entity is then not visited, and its shape neither made nor kept.
        std::function<bool(const Placed& placed, const OdGeExtents3d& box)> byBox;
    };

    // The index of the database's looks, made when first asked for; it goes with the database.
    static CFxPointerIndex& Of(OdDbDatabase* database);

    // Walks the entities whose boxes the walk accepts, and, into the blocks of references it
    // accepts, theirs, as long as the budget lasts.
    void Run(const Walk& walk, CFxPointerBudget& budget);
    // Whether what lies on the layer shows on an entity placed so: layer "0" stands for the
    // layer of the reference that nests it; off and frozen layers are not shown.
    bool Shown(OdDbStub* layer, const Placed& placed);
    CFxEntityShape::Shown ShownOn(const Placed& placed) {
        return [this, &placed](OdDbStub* layer) { return Shown(layer, placed); };
    }

    // The shape of the entity, made now (as far as the budget goes) and kept when it is not kept;
    // null for no entity and for one whose shape is unfinished.
    std::shared_ptr<const CFxEntityShape> ShapeOf(OdDbStub* id, CFxPointerBudget* budget = nullptr);
    // The curve pieces of the placed entity near the point (CFxEntityShape::NearPieces), in its
    // own coordinates; what they take is counted against the cap.
    void NearPieces(const Placed& placed, const OdGeMatrix3d& toPlane, const OdGePoint2d& point, double reach,
                    size_t count, CFxPointerBudget& budget,
                    std::vector<std::pair<uint32_t, OdGeCurveSegment>>& found);
    size_t MemoryUse() const;
    // Drops everything kept (the memory cap, a test).
    void Clear();
    // Whether the look begun last (Run, and the pieces asked for after it) left a shape or its
    // pieces unfinished for its budget: looking again goes on with them.
    bool LeftUnfinished() const { return m_leftUnfinished; }

    ~CFxPointerIndex();

private:
    explicit CFxPointerIndex(OdDbDatabase* database);
    class Reactor : public OdDbDatabaseReactor {
    public:
        CFxPointerIndex* owner = nullptr;
        void objectModified(const OdDbDatabase*, const OdDbObject* object) override {
            owner->Changed(object);
        }
        void objectErased(const OdDbDatabase*, const OdDbObject* object, bool) override {
            owner->Changed(object);
        }
        void objectUnAppended(const OdDbDatabase*, const OdDbObject* object) override {
            owner->Changed(object);
        }
        void objectReAppended(const OdDbDatabase*, const OdDbObject* object) override {
            owner->Changed(object);
        }
        void goodbye(const OdDbDatabase* database) override;
    };
    struct Kept {
        std::shared_ptr<const CFxEntityShape> shape;
        size_t bytes = 0;
        uint64_t used = 0;
    };
    enum LayerState : uint8_t { kShownLayer, kOffLayer, kFrozenLayer };
    struct Layer {
        LayerState state;
        bool zero;
    };

    void Changed(const OdDbObject* object);
    // Drops what is kept when what entities draw through changed since the last look.
    void Refresh();
    // Drops shapes not used by the look in progress until that much more fits under the cap.
    void KeepWithinCap(size_t more);
    const Layer& LayerOf(OdDbStub* layer);
    // The layer that stands on an entity placed so: layer "0" stands for the nesting one's.
    OdDbStub* Effective(OdDbStub* layer, const Placed& placed);
    // The shape of the entity, made without keeping it; the last one made is at hand until the
    // next, since a walk measures an entity and then, when it is near, keeps its shape. Null
    // while the budget leaves it unfinished.
    std::shared_ptr<const CFxEntityShape> Build(OdDbStub* id, CFxPointerBudget* budget = nullptr);
    CFxSpaceIndex& SpaceOf(const OdDbBlockTableRecord& block);
    void WalkBlock(const Walk& walk, const OdDbBlockTableRecord& block, const Placed& outer, int depth,
                   CFxPointerBudget& budget);
    void Descend(const Walk& walk, const Placed& placed, int depth, CFxPointerBudget& budget);

    OdDbDatabase* m_database;
    OdStaticRxObject<Reactor> m_reactor;
    std::unordered_map<OdDbStub*, CFxSpaceIndex> m_spaces;
    std::unordered_map<OdDbStub*, Kept> m_shapes;
    std::unordered_map<OdDbStub*, Layer> m_layers; // for one look
    std::pair<OdDbStub*, std::shared_ptr<const CFxEntityShape>> m_lastBuilt;
    // Shapes being made in steps; at most kMaxBuilding, the others begin again when next asked.
    std::unordered_map<OdDbStub*, std::shared_ptr<CFxEntityShape>> m_building;
    static constexpr size_t kMaxBuilding = 8;
    bool m_leftUnfinished = false;
    size_t m_shapeBytes = 0;
    uint64_t m_uses = 0;
    uint64_t m_lookStart = 0; // the first use of the look in progress
    uint64_t m_blockVersion = 0;
};
