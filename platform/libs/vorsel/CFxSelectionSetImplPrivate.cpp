#include "CFxSelectionSetImplPrivate.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxGsModel.h"
#include "CFxSelectionGeometry.h"
#include "CFxString.h"
#include "CFxUserIO.h"
#include "CFxView.h"

#include "OdAlloc.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbEntity.h"
#include "OdDbGroup.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbObjectIterator.h"
#include "OdGiExtentsSink.h"
#include "OdDbUnboundedLine.h"
#include "OdGiSinkWorldDraw.h"
#include "OdResBuf.h"

#include <QString>
#include <algorithm>
#include <cmath>

namespace {

// The previous selection of each drawing (a document has one drawing). A drawing's entry goes
// with the drawing, so that a later drawing never sees ids of one that is gone.
class PreviousSelections : public OdDbDatabaseReactor {
public:
    void Keep(OdDbDatabase* database, const std::vector<OdDbObjectId>& ids) {
        if (m_previous.find(database) == m_previous.end())
            database->addReactor(this);
        m_previous[database] = ids;
    }
    const std::vector<OdDbObjectId>* Find(const OdDbDatabase* database) const {
        const auto it = m_previous.find(database);
        return it == m_previous.end() ? nullptr : &it->second;
    }
    void goodbye(const OdDbDatabase* database) override {
        if (m_previous.erase(database))
            const_cast<OdDbDatabase*>(database)->removeReactor(this);
    }

private:
    std::map<const OdDbDatabase*, std::vector<OdDbObjectId>> m_previous;
};

PreviousSelections& previousSelections() {
    static OdStaticRxObject<PreviousSelections> previous;
    return previous;
}

OdDbDatabase* databaseOf(CFxDocument* document) {
    return document ? document->GetFxDatabase() : nullptr;
}

OdGeMatrix3d planeOf(const CFxView* view) {
    return view ? view->worldToEye() : OdGeMatrix3d();
}

OdGePoint2d flatten(const OdGeMatrix3d& toPlane, const OdGePoint3d& point) {
    const OdGePoint3d p = toPlane * point;
    return OdGePoint2d(p.x, p.y);
}

std::vector<OdGePoint2d> flatten(const OdGeMatrix3d& toPlane, const std::vector<OdGePoint3d>& points) {
    std::vector<OdGePoint2d> flat;
    flat.reserve(points.size());
    for (const OdGePoint3d& p : points)
        flat.push_back(flatten(toPlane, p));
    return flat;
}

// The entity's box in the plane; false when it has none.
bool planeBox(const OdDbEntity* entity, const OdGeMatrix3d& toPlane, OdGePoint2d& low, OdGePoint2d& high) {
    OdGeExtents3d box;
    if (entity->getGeomExtents(box) != eOk || !box.isValidExtents()) {
        // A ray or construction line has no box but reaches everywhere: its outline decides.
        if (!dynamic_cast<const OdDbUnboundedLine*>(entity))
            return false;
        low.set(-HUGE_VAL, -HUGE_VAL);
        high.set(HUGE_VAL, HUGE_VAL);
        return true;
    }
    const OdGePoint3d& a = box.minPoint();
    const OdGePoint3d& b = box.maxPoint();
    low.set(HUGE_VAL, HUGE_VAL);
    high.set(-HUGE_VAL, -HUGE_VAL);
    for (int corner = 0; corner < 8; ++corner) {
        const OdGePoint2d p = flatten(
            toPlane, OdGePoint3d(corner & 1 ? b.x : a.x, corner & 2 ? b.y : a.y, corner & 4 ? b.z : a.z));
        low.set(std::min(low.x, p.x), std::min(low.y, p.y));
        high.set(std::max(high.x, p.x), std::max(high.y, p.y));
    }
    return true;
}

bool boxesOverlap(const OdGePoint2d& lowA, const OdGePoint2d& highA, const OdGePoint2d& lowB,
                  const OdGePoint2d& highB) {
    return lowA.x <= highB.x && lowB.x <= highA.x && lowA.y <= highB.y && lowB.y <= highA.y;
}

void boundsOf(const std::vector<OdGePoint2d>& points, OdGePoint2d& low, OdGePoint2d& high) {
    low.set(HUGE_VAL, HUGE_VAL);
    high.set(-HUGE_VAL, -HUGE_VAL);
    for (const OdGePoint2d& p : points) {
        low.set(std::min(low.x, p.x), std::min(low.y, p.y));
        high.set(std::max(high.x, p.x), std::max(high.y, p.y));
    }
}

OdDbLayerTableRecordPtr layerOf(const OdDbEntity* entity) {
    return OdDbLayerTableRecord::cast(entity->layerId().openObject());
}

} // namespace

CFxSelectionSetImplPrivate::CFxSelectionSetImplPrivate(CFxDocument* document, bool flag)
    : m_document(document), m_flag(flag) {
    m_watcher.owner = this;
}

CFxSelectionSetImplPrivate::~CFxSelectionSetImplPrivate() {
    Watch(nullptr);
}

void* CFxSelectionSetImplPrivate::operator new(std::size_t size) {
    return odrxAlloc(size);
}

void CFxSelectionSetImplPrivate::operator delete(void* block) {
    odrxFree(block);
}

bool CFxSelectionSetImplPrivate::Append(const OdDbObjectId& id, bool) {
    if (id.isNull() || IsMember(id))
        return false;
    AddIds({id});
    return true;
}

bool CFxSelectionSetImplPrivate::Remove(const OdDbObjectId& id) {
    if (!IsMember(id))
        return false;
    const auto it = std::find(m_ids.begin(), m_ids.end(), id);
    if (it == m_ids.end())
        return false;
    m_ids.erase(it);
    m_members.erase(id);
    m_paths.erase(id);
    InvalidateIdArray();
    OnObjectRemoved(id);
    return true;
}

void CFxSelectionSetImplPrivate::Clear() {
    // Each leaving object is reported after it is gone from the set.
    while (!m_ids.empty()) {
        const OdDbObjectId id = m_ids.back();
        m_ids.pop_back();
        m_members.erase(id);
        m_paths.erase(id);
        OnObjectRemoved(id);
    }
    InvalidateIdArray();
}

bool CFxSelectionSetImplPrivate::IsMember(const OdDbObjectId& id) const {
    return m_members.count(id) != 0;
}

const std::vector<OdDbObjectId>& CFxSelectionSetImplPrivate::GetIdArray() {
    if (!m_idArrayValid) {
        m_idArray = m_ids;
        m_idArrayValid = true;
    }
    return m_idArray;
}

void CFxSelectionSetImplPrivate::AddReactor(CFxSelectionSetReactor* reactor) {
    if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
        m_reactors.push_back(reactor);
}

void CFxSelectionSetImplPrivate::RemoveReactor(CFxSelectionSetReactor* reactor) {
    m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}

void CFxSelectionSetImplPrivate::OnSelectionStarted(int method, const std::vector<OdGePoint3d>& points,
                                                    CFxView* view) {
    const auto reactors = m_reactors;
    for (CFxSelectionSetReactor* reactor : reactors)
        reactor->OnSelectionStarted(this, method, points, view);
}

void CFxSelectionSetImplPrivate::OnSelectionEnded() {
    if (!m_ids.empty())
        if (OdDbDatabase* database = GetDatabase())
            previousSelections().Keep(database, m_ids);
    const auto reactors = m_reactors;
    for (CFxSelectionSetReactor* reactor : reactors)
        reactor->OnSelectionEnded(this);
}

void CFxSelectionSetImplPrivate::OnObjectAppended(const OdDbObjectId&) {
    InvalidateIdArray();
}

void CFxSelectionSetImplPrivate::OnObjectRemoved(const OdDbObjectId& id) {
    InvalidateIdArray();
    if (IsHighlighted(id))
        SetHighlight(id, false);
}

void CFxSelectionSetImplPrivate::OnObjectModified(const OdDbObjectId& id) {
    if (IsHighlighted(id))
        SetHighlight(id, true);
}

void CFxSelectionSetImplPrivate::AddIds(const std::vector<OdDbObjectId>& ids) {
    for (const OdDbObjectId& id : ids) {
        if (id.isNull() || IsMember(id))
            continue;
        if (!m_watched)
            Watch(id.database());
        m_ids.push_back(id);
        m_members.insert(id);
        OnObjectAppended(id);
    }
}

// ---- where selections look ----

void CFxSelectionSetImplPrivate::SetSpace(OdDbDatabase* database, const OdDbObjectId& spaceId) {
    m_database = database;
    m_spaceId = spaceId;
    Watch(GetDatabase());
}

OdDbDatabase* CFxSelectionSetImplPrivate::GetDatabase() const {
    if (m_database)
        return m_database;
    return m_document ? m_document->GetFxDatabase() : nullptr;
}

OdDbObjectId CFxSelectionSetImplPrivate::GetSpaceId() const {
    if (!m_spaceId.isNull())
        return m_spaceId;
    OdDbDatabase* database = GetDatabase();
    return database ? database->getModelSpaceId() : OdDbObjectId();
}

void CFxSelectionSetImplPrivate::Watch(OdDbDatabase* database) {
    if (database == m_watched)
        return;
    if (m_watched)
        m_watched->removeReactor(&m_watcher);
    m_watched = database;
    if (m_watched)
        m_watched->addReactor(&m_watcher);
}

void CFxSelectionSetImplPrivate::Watcher::objectErased(const OdDbDatabase*, const OdDbObject* object,
                                                       bool erased) {
    if (erased)
        owner->Remove(object->objectId());
}

void CFxSelectionSetImplPrivate::Watcher::objectModified(const OdDbDatabase*, const OdDbObject* object) {
    if (owner->IsMember(object->objectId()))
        owner->OnObjectModified(object->objectId());
}

void CFxSelectionSetImplPrivate::Watcher::goodbye(const OdDbDatabase* database) {
    if (owner->m_watched == database) {
        owner->m_watched->removeReactor(this);
        owner->m_watched = nullptr;
    }
    if (owner->m_database == database)
        owner->m_database = nullptr;
}

// ---- filters ----

void CFxSelectionSetImplPrivate::SetObjectFilters(const OdResBuf* filter) {
    m_filters.clear();
    for (OdResBufPtr rb(const_cast<OdResBuf*>(filter)); !rb.isNull(); rb = rb->next()) {
        try {
            switch (rb->restype()) {
            case 0:
            case 8:
                m_filters.push_back({rb->restype(), rb->getString(), 0});
                break;
            case 62:
                m_filters.push_back({62, OdString(), rb->getInt16()});
                break;
            default:
                break; // groups not filtered on select as if absent
            }
        } catch (...) {
            // A value of the wrong kind filters nothing.
        }
    }
}

void CFxSelectionSetImplPrivate::ClearObjectFilters() {
    m_filters.clear();
    m_entityFilter = nullptr;
}

bool CFxSelectionSetImplPrivate::PassesFilters(const OdDbEntity* entity) const {
    if (m_entityFilter)
        return m_entityFilter(entity->objectId());
    for (const Filter& filter : m_filters) {
        switch (filter.group) {
        case 0:
            if (entity->dxfName().iCompare(filter.text) != 0)
                return false;
            break;
        case 8:
            if (entity->layer().iCompare(filter.text) != 0)
                return false;
            break;
        case 62:
            if (entity->colorIndex() != filter.number)
                return false;
            break;
        }
    }
    return true;
}

// ---- selections ----

template <class Test>
std::vector<OdDbObjectId> CFxSelectionSetImplPrivate::Scan(const CFxView*, const OdResBuf* filter,
                                                           Test test) {
    if (filter)
        SetObjectFilters(filter);
    std::vector<OdDbObjectId> found;
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(GetSpaceId().openObject());
    if (space.isNull())
        return found;
    Watch(GetDatabase());
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
        OdDbEntityPtr entity = it->entity();
        if (entity.isNull() || !PassesFilters(entity))
            continue;
        if (m_removeFlags & (kRemoveLockedLayers | kRemoveFrozenLayers)) {
            OdDbLayerTableRecordPtr layer = layerOf(entity);
            if (!layer.isNull() && (((m_removeFlags & kRemoveLockedLayers) && layer->isLocked()) ||
                                    ((m_removeFlags & kRemoveFrozenLayers) && layer->isFrozen())))
                continue;
        }
        if (test(entity.get()))
            found.push_back(it->objectId());
    }
    return found;
}

int CFxSelectionSetImplPrivate::Take(const std::vector<OdDbObjectId>& found) {
    m_found = static_cast<int>(found.size());
    for (const OdDbObjectId& id : found) {
        const bool remove = m_mode == kRemove || (m_mode == kToggle && IsMember(id));
        if (remove) {
            Remove(id);
        } else if (!IsMember(id)) {
            AddIds({id});
            if (!m_redrawDisabled)
                SetHighlight(id, true);
        }
    }
    return m_found;
}

int CFxSelectionSetImplPrivate::SelectByPoint(const OdGePoint3d& point, double pickbox, const CFxView* view,
                                              const OdResBuf* filter, bool single) {
    const OdGeMatrix3d toPlane = planeOf(view);
    const OdGePoint2d at = flatten(toPlane, point);
    const double reach = std::fabs(pickbox);
    const OdGePoint2d low(at.x - reach, at.y - reach), high(at.x + reach, at.y + reach);
    std::vector<std::pair<double, OdDbObjectId>> hits;
    CFxSelectionGeometry geometry(toPlane);
    // Nested references are gathered only across the edge of the pick: the work follows the
    // pick, not how deep the references nest.
    geometry.SetNestedFilter(CFxSelectionGeometry::NearPoint(at, reach));
    Scan(view, filter, [&](const OdDbEntity* entity) {
        OdGePoint2d boxLow, boxHigh;
        if (!planeBox(entity, toPlane, boxLow, boxHigh) || !boxesOverlap(low, high, boxLow, boxHigh))
            return false;
        geometry.Collect(entity);
        const double distance = geometry.DistanceTo(at);
        if (distance <= reach)
            hits.emplace_back(distance, entity->objectId());
        return false;
    });
    // The nearest first; of two at the same distance the newer, which is drawn on top.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (single && hits.size() > 1)
        hits.resize(1);
    std::vector<OdDbObjectId> found;
    for (const auto& hit : hits) {
        if (!m_nested) {
            found.push_back(hit.second);
            continue;
        }
        double best = HUGE_VAL;
        CFxSubentPathPtr path;
        size_t visits = 0;
        PickNested(hit.second, at, toPlane, OdDbObjectIdArray(), OdGeMatrix3d(), best, path, visits);
        if (path.isNull())
            continue;
        const OdDbObjectId inner = path->objectId(2);
        m_paths[inner] = path;
        found.push_back(inner);
    }
    return Take(found);
}

void CFxSelectionSetImplPrivate::PickNested(const OdDbObjectId& id, const OdGePoint2d& point,
                                            const OdGeMatrix3d& toPlane, OdDbObjectIdArray chain,
                                            const OdGeMatrix3d& xform, double& best, CFxSubentPathPtr& path,
                                            size_t& visits) const {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
    if (entity.isNull() || chain.size() >= static_cast<unsigned>(OdGiSinkWorldDraw::kMaxNesting) ||
        ++visits > CFxSelectionGeometry::kBudget)
        return;
    chain.append(id);
    OdDbBlockReferencePtr reference = OdDbBlockReference::cast(entity);
    if (!reference.isNull()) {
        OdGePoint2d boxLow, boxHigh;
        if (!planeBox(entity, toPlane * xform, boxLow, boxHigh) ||
            CFxSelectionGeometry::BoxDistance(point, boxLow, boxHigh) >= best)
            return;
        OdDbBlockTableRecordPtr block =
            OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject());
        if (block.isNull())
            return;
        const OdGeMatrix3d inner = xform * reference->blockTransform();
        for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
            PickNested(it->objectId(), point, toPlane, chain, inner, best, path, visits);
        return;
    }
    CFxSelectionGeometry geometry(toPlane * xform);
    geometry.Collect(entity);
    const double distance = geometry.DistanceTo(point);
    if (distance >= best)
        return;
    best = distance;
    path = OdRxObjectImpl<CFxSubentPath>::createObject();
    const bool nested = chain.size() > 1;
    path->set(OdDbFullSubentPath(chain, OdDbSubentId()), nullptr, nested ? &xform : nullptr, 0);
}

int CFxSelectionSetImplPrivate::SelectByBox(const OdGePoint3d& first, const OdGePoint3d& second,
                                            const CFxView* view, const OdResBuf* filter) {
    const OdGeMatrix3d toPlane = planeOf(view);
    if (flatten(toPlane, second).x > flatten(toPlane, first).x)
        return SelectByWindow(first, second, view, filter);
    return SelectByCrossingWindow(first, second, view, filter);
}

namespace {
// The four corners of the view-aligned rectangle with opposite corners a and b, at a's depth; none
// for a rectangle of no size.
std::vector<OdGePoint3d> rectangleCorners(const OdGeMatrix3d& toPlane, const OdGePoint3d& a,
                                          const OdGePoint3d& b) {
    const OdGePoint2d p = flatten(toPlane, a), q = flatten(toPlane, b);
    if (p.x == q.x && p.y == q.y)
        return {};
    const OdGeMatrix3d back = toPlane.inverse();
    const double depth = (toPlane * a).z;
    return {a, back * OdGePoint3d(q.x, p.y, depth), b, back * OdGePoint3d(p.x, q.y, depth)};
}
} // namespace

int CFxSelectionSetImplPrivate::SelectByWindow(const OdGePoint3d& a, const OdGePoint3d& b,
                                               const CFxView* view, const OdResBuf* filter) {
    return SelectByOutline(rectangleCorners(planeOf(view), a, b), view, filter, Outline::kWindow);
}

int CFxSelectionSetImplPrivate::SelectByCrossingWindow(const OdGePoint3d& a, const OdGePoint3d& b,
                                                       const CFxView* view, const OdResBuf* filter) {
    return SelectByOutline(rectangleCorners(planeOf(view), a, b), view, filter, Outline::kCrossing);
}

int CFxSelectionSetImplPrivate::SelectByPolygon(const std::vector<OdGePoint3d>& points, const CFxView* view,
                                                const OdResBuf* filter) {
    return SelectByOutline(points, view, filter, Outline::kPolygon);
}

int CFxSelectionSetImplPrivate::SelectByCrossingPolygon(const std::vector<OdGePoint3d>& points,
                                                        const CFxView* view, const OdResBuf* filter) {
    return SelectByOutline(points, view, filter, Outline::kCrossing);
}

int CFxSelectionSetImplPrivate::SelectByFence(const std::vector<OdGePoint3d>& points, const CFxView* view,
                                              const OdResBuf* filter) {
    return SelectByOutline(points, view, filter, Outline::kFence);
}

int CFxSelectionSetImplPrivate::SelectByOutline(const std::vector<OdGePoint3d>& points, const CFxView* view,
                                                const OdResBuf* filter, Outline outline) {
    const bool enclosing = outline == Outline::kWindow || outline == Outline::kPolygon;
    if (points.size() < (outline == Outline::kFence ? 2u : 3u))
        return Take({});
    const OdGeMatrix3d toPlane = planeOf(view);
    const std::vector<OdGePoint2d> flat = flatten(toPlane, points);
    OdGePoint2d low, high;
    boundsOf(flat, low, high);
    CFxSelectionGeometry geometry(toPlane);
    // A nested reference whose box lies apart from the outline, or inside it, answers as its box.
    geometry.SetNestedFilter([&](const OdGePoint2d& boxLow, const OdGePoint2d& boxHigh) {
        if (!boxesOverlap(low, high, boxLow, boxHigh))
            return enclosing ? CFxSelectionGeometry::Nested::kBox : CFxSelectionGeometry::Nested::kSkip;
        if (outline != Outline::kFence && CFxSelectionGeometry::BoxInside(boxLow, boxHigh, flat))
            return CFxSelectionGeometry::Nested::kBox;
        return CFxSelectionGeometry::Nested::kExpand;
    });
    return Take(Scan(view, filter, [&](const OdDbEntity* entity) {
        OdGePoint2d boxLow, boxHigh;
        if (!planeBox(entity, toPlane, boxLow, boxHigh))
            return false;
        if (enclosing) {
            if (boxLow.x < low.x || boxLow.y < low.y || boxHigh.x > high.x || boxHigh.y > high.y) {
                // A large reference is measured by its blocks' boxes, which a turn makes larger
                // than what it draws: its outline decides.
                OdDbBlockReferencePtr reference = OdDbBlockReference::cast(entity);
                if (reference.isNull() || reference->drawnSize() <= OdGiExtentsSink::kExactSize)
                    return false;
            } else if (outline == Outline::kWindow) {
                // Inside a window's own box is inside the window.
                return true;
            }
        } else if (!boxesOverlap(low, high, boxLow, boxHigh)) {
            return false;
        }
        geometry.Collect(entity);
        if (outline == Outline::kFence)
            return geometry.IsCutBy(flat);
        // Part of an outline cannot tell that all of it is inside.
        if (enclosing)
            return !geometry.IsCut() && geometry.IsInside(flat);
        return geometry.Touches(flat);
    }));
}

int CFxSelectionSetImplPrivate::SelectAll(const OdResBuf* filter) {
    return Take(Scan(nullptr, filter, [](const OdDbEntity*) { return true; }));
}

int CFxSelectionSetImplPrivate::SelectLast(CFxDocument* document) {
    // Another document's last entity comes from its model space.
    OdDbDatabase* other = document && document != m_document ? databaseOf(document) : nullptr;
    const OdDbObjectId spaceId = other ? other->getModelSpaceId() : GetSpaceId();
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(spaceId.openObject());
    if (space.isNull())
        return Take({});
    OdDbObjectIteratorPtr it = space->newIterator(false);
    if (it->done())
        return Take({});
    return Take({it->objectId()});
}

int CFxSelectionSetImplPrivate::SelectGroup(const OdDbObjectId& groupId, const OdResBuf* filter) {
    if (filter)
        SetObjectFilters(filter);
    OdDbGroupPtr group = OdDbGroup::cast(groupId.openObject());
    std::vector<OdDbObjectId> found;
    if (!group.isNull())
        for (const OdDbObjectId& id : group->allEntityIds()) {
            OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
            if (!entity.isNull() && PassesFilters(entity))
                found.push_back(id);
        }
    return Take(found);
}

int CFxSelectionSetImplPrivate::SelectPrevious(CFxDocument* document, const OdResBuf* filter) {
    if (filter)
        SetObjectFilters(filter);
    OdDbDatabase* database = document ? databaseOf(document) : GetDatabase();
    const std::vector<OdDbObjectId>* previous = database ? previousSelections().Find(database) : nullptr;
    if (!previous)
        return Take({});
    std::vector<OdDbObjectId> found;
    for (const OdDbObjectId& id : *previous) {
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
        if (!entity.isNull() && PassesFilters(entity))
            found.push_back(id);
    }
    return Take(found);
}

CFxSubentPathPtr CFxSelectionSetImplPrivate::GetEntityData(const OdDbObjectId& id) const {
    if (!IsMember(id))
        return CFxSubentPathPtr();
    const auto it = m_paths.find(id);
    if (it != m_paths.end())
        return it->second;
    CFxSubentPathPtr path = OdRxObjectImpl<CFxSubentPath>::createObject();
    OdDbObjectIdArray chain;
    chain.append(id);
    path->set(OdDbFullSubentPath(chain, OdDbSubentId()), nullptr, nullptr, 0);
    return path;
}

// ---- id arrays ----

void CFxSelectionSetImplPrivate::SetIdArray(CFxSelectionSet* source, bool merge, bool highlight) {
    if (source == this)
        return;
    auto* other = dynamic_cast<CFxSelectionSetImplPrivate*>(source);
    const std::vector<OdDbObjectId> ids = source ? source->GetIdArray() : std::vector<OdDbObjectId>();
    SetIdArrayImpl(ids, merge, highlight);
    if (other)
        for (const OdDbObjectId& id : ids) {
            const auto it = other->m_paths.find(id);
            if (it != other->m_paths.end() && IsMember(id))
                m_paths[id] = it->second;
        }
}

void CFxSelectionSetImplPrivate::SetIdArray_obsolete(const std::vector<OdDbObjectId>& ids, bool merge,
                                                     bool highlight) {
    SetIdArrayImpl(ids, merge, highlight);
}

void CFxSelectionSetImplPrivate::SetIdArrayImpl(const std::vector<OdDbObjectId>& ids, bool merge,
                                                bool highlight) {
    if (!merge)
        Clear();
    // What was handed over counts as found, as for any other selection: the report that follows
    // names it.
    m_found = 0;
    for (const OdDbObjectId& id : ids) {
        if (id.isNull() || id.isErased() || id.openObject().isNull() || IsMember(id))
            continue;
        AddIds({id});
        ++m_found;
        if (highlight && !m_redrawDisabled)
            SetHighlight(id, true);
    }
}

// ---- pruning, highlighting, reports ----

void CFxSelectionSetImplPrivate::RemoveByFlags(int flags, CFxUserIO*, bool redraw) {
    if (flags & kRemoveAtEnd)
        flags |= m_removeFlags | kRemoveErased;
    const OdDbObjectId space = GetSpaceId();
    const std::vector<OdDbObjectId> ids = m_ids;
    for (const OdDbObjectId& id : ids) {
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
        bool prune = entity.isNull() ? (flags & kRemoveErased) != 0 : false;
        if (!entity.isNull()) {
            OdDbLayerTableRecordPtr layer = layerOf(entity);
            prune = ((flags & kRemoveLockedLayers) && !layer.isNull() && layer->isLocked()) ||
                    ((flags & kRemoveFrozenLayers) && !layer.isNull() && layer->isFrozen()) ||
                    ((flags & kRemoveNested) && entity->ownerId() != space);
        }
        if (prune)
            Remove(id);
    }
    if (redraw && m_document)
        m_document->Redraw();
}

void CFxSelectionSetImplPrivate::SetDisableRedraw(bool disable) {
    const bool enabling = m_redrawDisabled && !disable;
    m_redrawDisabled = disable;
    if (enabling)
        Highlight();
}

void CFxSelectionSetImplPrivate::Highlight() {
    for (const OdDbObjectId& id : m_ids)
        SetHighlight(id, true);
}

void CFxSelectionSetImplPrivate::UnHighlight() {
    for (const OdDbObjectId& id : m_ids)
        SetHighlight(id, false);
}

bool CFxSelectionSetImplPrivate::IsHighlighted(const OdDbObjectId& id) const {
    return m_highlighted.count(id) != 0;
}

void CFxSelectionSetImplPrivate::SetHighlight(const OdDbObjectId& id, bool on) {
    if (on)
        m_highlighted.insert(id);
    else
        m_highlighted.erase(id);
    auto* database = dynamic_cast<CFxDatabase*>(GetDatabase());
    if (CFxGsModel* model = database ? database->GetGsModel() : nullptr)
        model->RedrawEntity(id, on ? 1 : 0, on ? 0 : 1, -1);
}

CFxString CFxSelectionSetImplPrivate::FormatResults(int found) {
    return CFxString(QString("%1 found").arg(found));
}

void CFxSelectionSetImplPrivate::PrintResults(CFxUserIO* userIO) const {
    if (userIO)
        userIO->Write(CFxString(QString("\n")) + FormatResults(m_found));
}

void CFxTemporarySet::AddEntity(const OdDbObjectId& id, const std::vector<long>&) {
    if (!id.isNull() && std::find(m_ids.begin(), m_ids.end(), id) == m_ids.end())
        m_ids.push_back(id);
}

void CFxTemporarySet::Merge(CFxSelectionSetImplPrivate* target) {
    if (!target)
        target = m_target;
    if (target)
        target->AddIds(m_ids);
    m_ids.clear();
}
