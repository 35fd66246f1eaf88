/*
 * Finds what a drawing shows near the pointer, through nested blocks, and keeps the entities'
 * shapes from one look to the next. Run starts a look, WalkBlock takes candidates from the space's
 * index and hands each with its shape to the caller's visit, and Descend follows the references in
 * a shape back into WalkBlock. Changed drops what is kept of one entity, Refresh drops the shapes
 * together when the drawing's version has moved. An index lives until its database says goodbye.
 */
#include "CFxPointerIndex.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbEntity.h"
#include "OdDbLayerTableRecord.h"
#include "OdGiSinkWorldDraw.h"

#include <algorithm>

namespace {
// Keyed by address, so an entry has to go with its database: a later one at the same address would
// otherwise be given the old index.
std::unordered_map<OdDbDatabase*, std::unique_ptr<CFxPointerIndex>>& indexes() {
    static std::unordered_map<OdDbDatabase*, std::unique_ptr<CFxPointerIndex>> all;
    return all;
}
} // namespace

// The index sits on the heap, so the reference survives a rehash of the map, but not the
// database's goodbye. A null database gets an index too, one without a reactor.
CFxPointerIndex& CFxPointerIndex::Of(OdDbDatabase* database) {
    std::unique_ptr<CFxPointerIndex>& index = indexes()[database];
    if (!index)
        index.reset(new CFxPointerIndex(database));
    return *index;
}

CFxPointerIndex::CFxPointerIndex(OdDbDatabase* database) : m_database(database) {
    m_reactor.owner = this;
    if (m_database) {
        m_database->addReactor(&m_reactor);
        m_blockVersion = m_database->blockDrawingVersion();
    }
}

CFxPointerIndex::~CFxPointerIndex() {
    if (m_database)
        m_database->removeReactor(&m_reactor);
}

void CFxPointerIndex::Reactor::goodbye(const OdDbDatabase* database) {
    // The index goes with its drawing; nothing of it is touched after this.
    auto& all = indexes();
    const auto found = all.find(const_cast<OdDbDatabase*>(database));
    if (found == all.end())
        return;
    found->second->m_database->removeReactor(this);
    // Nulled so that the destructor, which the erase runs, does not remove the reactor a second
    // time.
    found->second->m_database = nullptr;
    // The reactor is a member of the index, so this destroys the object whose method is running
    // and has to come last.
    all.erase(found);
}

// Drops the spaces as well, which Refresh only marks as changed. WalkBlock holds a reference into
// m_spaces, so this must not run during a walk.
void CFxPointerIndex::Clear() {
    m_shapes.clear();
    m_spaces.clear();
    m_layers.clear();
    m_building.clear();
    m_shapeBytes = 0;
    m_lastBuilt = {nullptr, nullptr};
}

size_t CFxPointerIndex::MemoryUse() const {
    size_t bytes = m_shapeBytes;
    for (const auto& space : m_spaces)
        bytes += space.second.MemoryUse();
    for (const auto& building : m_building)
        bytes += building.second->MemoryUse();
    return bytes;
}

void CFxPointerIndex::Changed(const OdDbObject* object) {
    if (!object->isKindOf(OdDbEntity::desc()))
        return; // what entities draw through counts by the drawing's version (Refresh)
    OdDbStub* id = object->objectId().stub();
    const auto kept = m_shapes.find(id);
    if (kept != m_shapes.end()) {
        // The sizes are unsigned; the min keeps the total from wrapping below zero.
        m_shapeBytes -= std::min(m_shapeBytes, kept->second.bytes);
        m_shapes.erase(kept);
    }
    // Otherwise Build would answer with the shape from before the change.
    if (m_lastBuilt.first == id)
        m_lastBuilt = {nullptr, nullptr};
    m_building.erase(id);
    const auto space = m_spaces.find(object->ownerId().stub());
    // A space that was never walked has no index to tell, and its block need not be opened.
    if (space == m_spaces.end())
        return;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(object->ownerId().openObject());
    const long position = block.isNull() ? -1 : block->entityPosition(object->objectId());
    if (position >= 0)
        space->second.Changed(uint32_t(position));
}

// The version does not say which shapes drew through the changed record, so all of them go,
// finished or not.
void CFxPointerIndex::Refresh() {
    if (!m_database || m_database->blockDrawingVersion() == m_blockVersion)
        return;
    m_blockVersion = m_database->blockDrawingVersion();
    m_shapes.clear();
    m_building.clear();
    m_shapeBytes = 0;
    m_lastBuilt = {nullptr, nullptr};
    for (auto& space : m_spaces)
        space.second.AllChanged();
}

// Makes room for that many more bytes. With a cap of 400, 390 held and 20 more, the sum of 410 is
// too much, so shapes go until it is at most 300; the spare quarter saves sorting again for each
// new shape.
void CFxPointerIndex::KeepWithinCap(size_t more) {
    if (m_shapeBytes + more <= kShapeBytes)
        return;
    // The least recently used go first, down to three quarters of the cap; those the look in
    // progress used stay, so that a look at more than the cap holds keeps what it can rather
    // than dropping what it is about to use again.
    std::vector<std::pair<uint64_t, OdDbStub*>> byUse;
    byUse.reserve(m_shapes.size());
    for (const auto& kept : m_shapes)
        if (kept.second.used < m_lookStart)
            byUse.emplace_back(kept.second.used, kept.first);
    std::sort(byUse.begin(), byUse.end());
    for (const auto& entry : byUse) {
        if (m_shapeBytes + more <= kShapeBytes / 4 * 3)
            break;
        const auto kept = m_shapes.find(entry.second);
        m_shapeBytes -= std::min(m_shapeBytes, kept->second.bytes);
        m_shapes.erase(kept);
    }
}

// Builds across looks: when the budget is cut, the half-made shape stays in m_building and the
// next call goes on with it. Null means unfinished or not an entity; m_leftUnfinished is set for
// the first only.
std::shared_ptr<const CFxEntityShape> CFxPointerIndex::Build(OdDbStub* id, CFxPointerBudget* budget) {
    // Measuring in WalkBlock builds a large entity without keeping it, and the visit that follows
    // asks for the same one; this hands it over instead of building twice.
    if (m_lastBuilt.first == id)
        return m_lastBuilt.second;
    OdDbEntityPtr entity = OdDbEntity::cast(OdDbObjectId(id).openObject());
    if (entity.isNull())
        return nullptr;
    std::shared_ptr<CFxEntityShape>& building = m_building[id];
    if (!building) {
        building = std::make_shared<CFxEntityShape>();
        // Past the most kept unfinished, another one goes (it begins again when next asked).
        if (m_building.size() > kMaxBuilding)
            for (auto it = m_building.begin(); it != m_building.end(); ++it)
                if (it->first != id) {
                    m_building.erase(it);
                    // The erase has invalidated the iterator, so the loop must not step on.
                    break;
                }
    }
    CFxPointerBudget whole(size_t(-1));
    std::shared_ptr<CFxEntityShape>& shape = m_building[id];
    if (!shape->Build(*entity, budget ? *budget : whole)) {
        m_leftUnfinished = true;
        return nullptr;
    }
    // Moved out first, as `shape` refers into the entry that the next line erases.
    std::shared_ptr<const CFxEntityShape> built = std::move(shape);
    m_building.erase(id);
    m_lastBuilt = {id, built};
    return built;
}

std::shared_ptr<const CFxEntityShape> CFxPointerIndex::ShapeOf(OdDbStub* id, CFxPointerBudget* budget) {
    const auto found = m_shapes.find(id);
    if (found != m_shapes.end()) {
        // Numbers given during a look are above m_lookStart, which protects the shape from
        // KeepWithinCap until the next look.
        found->second.used = ++m_uses;
        return found->second.shape;
    }
    std::shared_ptr<const CFxEntityShape> shape = Build(id, budget);
    if (!shape)
        return shape;
    const size_t bytes = shape->MemoryUse();
    KeepWithinCap(bytes);
    // Past the cap a shape serves the look that made it and goes.
    if (m_shapeBytes + bytes > kShapeBytes)
        return shape;
    Kept& kept = m_shapes[id];
    kept.shape = shape;
    kept.bytes = bytes;
    kept.used = ++m_uses;
    m_shapeBytes += kept.bytes;
    return shape;
}

void CFxPointerIndex::NearPieces(const Placed& placed, const OdGeMatrix3d& toPlane, const OdGePoint2d& point,
                                 double reach, size_t count, CFxPointerBudget& budget,
                                 std::vector<std::pair<uint32_t, OdGeCurveSegment>>& found) {
    OdDbEntityPtr entity = OdDbEntity::cast(placed.Id().openObject());
    if (entity.isNull() || !placed.shape)
        return;
    // A shape may make its pieces only when asked and grow by it, so its size is taken before and
    // after to keep the total right.
    const size_t before = placed.shape->MemoryUse();
    placed.shape->NearPieces(*entity, toPlane, point, reach, count, budget, found);
    m_leftUnfinished = m_leftUnfinished || !placed.shape->HasPieces();
    const size_t after = placed.shape->MemoryUse();
    const auto kept = m_shapes.find(placed.Id().stub());
    // The entry may be gone or hold a newer shape by now; only the one that grew is counted. Kept
    // at 100 bytes and now 160, it adds 60. This can pass the cap, which the next KeepWithinCap
    // sees to.
    if (after != before && kept != m_shapes.end() && kept->second.shape == placed.shape) {
        m_shapeBytes += after - std::min(after, kept->second.bytes);
        kept->second.bytes = after;
    }
}

// States are kept for one look, as Run clears them. An id that opens no layer counts as shown and
// not as "0".
const CFxPointerIndex::Layer& CFxPointerIndex::LayerOf(OdDbStub* layer) {
    const auto found = m_layers.find(layer);
    if (found != m_layers.end())
        return found->second;
    Layer state{kShownLayer, false};
    OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::cast(OdDbObjectId(layer).openObject());
    if (!record.isNull()) {
        // Frozen is asked first, so a layer both frozen and off has its references left out by
        // Descend.
        state.state = record->isFrozen() ? kFrozenLayer : record->isOff() ? kOffLayer : kShownLayer;
        state.zero = record->getName() == OdString("0");
    }
    return m_layers.emplace(layer, state).first->second;
}

// What lies on "0" in a block takes the layer of the reference that draws it: under a reference on
// WALLS, an entity on "0" counts as on WALLS and one on DOORS stays on DOORS.
OdDbStub* CFxPointerIndex::Effective(OdDbStub* layer, const Placed& placed) {
    return layer && placed.layerZero && LayerOf(layer).zero ? placed.layerZero : layer;
}

bool CFxPointerIndex::Shown(OdDbStub* layer, const Placed& placed) {
    layer = Effective(layer, placed);
    return !layer || LayerOf(layer).state == kShownLayer;
}

// Makes an index for a block at its first walk; Changed uses find, so an edit alone makes none.
CFxSpaceIndex& CFxPointerIndex::SpaceOf(const OdDbBlockTableRecord& block) {
    CFxSpaceIndex& space = m_spaces[block.objectId().stub()];
    space.Follow(block);
    return space;
}

void CFxPointerIndex::Run(const Walk& walk, CFxPointerBudget& budget) {
    Refresh();
    m_leftUnfinished = false;
    // Takes a number of its own before any shape is used, so that "used before this look" is a
    // plain comparison.
    m_lookStart = ++m_uses;
    // Trims what NearPieces let grow past the cap; no shape belongs to this look yet, so any may
    // go.
    KeepWithinCap(0);
    m_layers.clear();
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(walk.spaceId.openObject());
    if (space.isNull() || !walk.accept || !walk.visit)
        return;
    Placed top;
    WalkBlock(walk, *space, top, 0, budget);
}

// Called again by Descend for each block drawn inside; `outer` carries the chain of ids, the
// transform and the layer for "0" down to it.
void CFxPointerIndex::WalkBlock(const Walk& walk, const OdDbBlockTableRecord& block, const Placed& outer,
                                int depth, CFxPointerBudget& budget) {
    CFxSpaceIndex& space = SpaceOf(block);
    const OdGeMatrix3d toPlane = walk.toPlane * outer.xform;
    // A small entity is measured without its shape: a look at a whole drawing measures every
    // entity, and makes the shapes of the few it comes near only.
    auto measure = [this, &budget](OdDbStub* id, OdGeExtents3d& box) {
        const auto kept = m_shapes.find(id);
        if (kept == m_shapes.end() && !m_building.count(id)) {
            OdDbEntityPtr entity = OdDbEntity::cast(OdDbObjectId(id).openObject());
            if (entity.isNull())
                return false;
            if (CFxEntityShape::MeasureSmall(*entity, box))
                return true;
        }
        // Not through ShapeOf: an entity that is only measured neither counts as used nor pushes
        // another shape out.
        std::shared_ptr<const CFxEntityShape> shape =
            kept != m_shapes.end() ? kept->second.shape : Build(id, &budget);
        if (!shape)
            return false;
        box = shape->Bounds();
        return true;
    };
    space.Near(
        block, toPlane, walk.accept, measure,
        [&](OdDbStub* id, uint32_t position) {
            // Only the outermost entities are filtered; what lies in a reference goes with it.
            if (depth == 0 && walk.take && !walk.take(OdDbObjectId(id)))
                return true;
            Placed placed = outer;
            placed.chain.append(OdDbObjectId(id));
            // Inside a block the position stays that of the outermost entity.
            if (depth == 0)
                placed.position = position;
            // The caller may settle an entity by its box alone, which spares making its shape.
            if (depth == 0 && walk.byBox && walk.byBox(placed, space.BoxAt(position)))
                return budget.Spend();
            placed.shape = ShapeOf(id, &budget);
            // A missing shape with budget left is merely skipped; a cut ends the walk.
            if (!placed.shape || !budget.Spend())
                return !budget.IsCut();
            if (walk.visit(placed) && walk.nested && placed.shape->HasReferences())
                Descend(walk, placed, depth, budget);
            return !budget.IsCut();
        },
        budget);
}

void CFxPointerIndex::Descend(const Walk& walk, const Placed& placed, int depth, CFxPointerBudget& budget) {
    // Also ends the recursion when a block contains itself. With a limit of 3, WalkBlock would run
    // at depths 0, 1 and 2.
    if (depth + 1 >= OdGiSinkWorldDraw::kMaxNesting)
        return;
    const std::shared_ptr<const CFxEntityShape> shape = placed.shape;
    const OdGeMatrix3d toPlane = walk.toPlane * placed.xform;
    // Told of the references left out, the walk looks at every one of them.
    const std::function<bool(const FxPlaneGeometry::Box&)> every = [](const FxPlaneGeometry::Box&) {
        return true;
    };
    shape->ForReferences(
        toPlane, walk.passedBy ? every : walk.accept,
        [&](const CFxEntityShape::Reference& reference) {
            // A reference on a frozen layer draws nothing; one on an off layer still draws
            // what lies on other layers than "0".
            OdDbStub* layer = Effective(reference.layer, placed);
            if (layer && LayerOf(layer).state == kFrozenLayer)
                return true;
            // ForReferences let all of them through, so the box test is made here. Frozen ones
            // have already left and are not reported.
            if (walk.passedBy && !walk.accept(FxPlaneGeometry::BoxOf(toPlane, reference.box))) {
                walk.passedBy(placed);
                return true;
            }
            OdDbBlockTableRecordPtr block =
                OdDbBlockTableRecord::cast(OdDbObjectId(reference.block).openObject());
            if (block.isNull())
                return true;
            Placed inner;
            inner.chain = placed.chain;
            inner.position = placed.position;
            // The reference's own transform applies first: moved by 5 in a block placed at 100, a
            // point at 1 lands at 106.
            inner.xform = placed.xform * reference.xform;
            // The effective layer is passed on, so "0" resolves through several levels of
            // references on "0".
            inner.layerZero = layer;
            WalkBlock(walk, *block, inner, depth + 1, budget);
            return !budget.IsCut();
        },
        budget);
}
