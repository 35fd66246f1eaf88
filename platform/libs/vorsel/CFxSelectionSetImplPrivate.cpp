/*
 * Keeps the set of selected object ids of one drawing and fills it from picks, rectangles,
 * polygons, fences, groups, whole spaces or the previous selection. Geometric selections walk the
 * drawing's pointer index in the view's plane, the others read ids directly; either way the found
 * ids go to Take, which adds, removes or toggles them by mode and offers newcomers to the
 * selection hooks. Membership is held twice, in an ordered list and in a lookup set; the list lags
 * behind after a removal, so it is compacted through Ids() before use. A watcher on the database
 * drops erased objects and lights changed ones again.
 */
#include "CFxSelectionSetImplPrivate.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxGsModel.h"
#include "CFxKVTDocumentLink.h"
#include "CFxPointerIndex.h"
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
#include "OdWorkAnswer.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// The previous selection of each drawing (a document has one drawing). A drawing's entry goes
// with the drawing, so that a later drawing never sees ids of one that is gone.
class PreviousSelections : public OdDbDatabaseReactor {
public:
    // The reactor is attached only with a drawing's first entry; a later selection replaces the
    // ids without registering this object a second time.
    void Keep(OdDbDatabase* database, const std::vector<OdDbObjectId>& ids) {
        if (m_previous.find(database) == m_previous.end())
            database->addReactor(this);
        m_previous[database] = ids;
    }
    // The result points into the map, so it holds only until the next Keep for that drawing or its
    // goodbye. Null means nothing was kept for the drawing.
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

// Built at the first call and shared by the selection sets of the process, so one set can recall
// what another one selected. OdStaticRxObject keeps reference counting from deleting an object
// that is not on the heap.
PreviousSelections& previousSelections() {
    static OdStaticRxObject<PreviousSelections> previous;
    return previous;
}

OdDbDatabase* databaseOf(CFxDocument* document) {
    return document ? document->GetFxDatabase() : nullptr;
}

// Without a view the identity matrix stands in, so points and shapes are then judged by their
// world coordinates.
OdGeMatrix3d planeOf(const CFxView* view) {
    return view ? view->worldToEye() : OdGeMatrix3d();
}

OdGePoint2d flatten(const OdGeMatrix3d& toPlane, const OdGePoint3d& point) {
    return FxPlaneGeometry::Flatten(toPlane, point);
}

std::vector<OdGePoint2d> flatten(const OdGeMatrix3d& toPlane, const std::vector<OdGePoint3d>& points) {
    std::vector<OdGePoint2d> flat;
    flat.reserve(points.size());
    for (const OdGePoint3d& p : points)
        flat.push_back(flatten(toPlane, p));
    return flat;
}

// Null when the layer does not open; callers test for that before asking whether it is locked or
// frozen.
OdDbLayerTableRecordPtr layerOf(const OdDbEntity* entity) {
    return OdDbLayerTableRecord::cast(entity->layerId().openObject());
}

} // namespace

CFxSelectionSetImplPrivate::CFxSelectionSetImplPrivate(CFxDocument* document, bool flag)
    : m_document(document), m_flag(flag) {
    // The watcher reaches the set through owner, so this must be set before Watch can attach it to
    // a database.
    m_watcher.owner = this;
}

// The watcher is a member of this object: left attached, the database would call into freed memory
// at its next notice.
CFxSelectionSetImplPrivate::~CFxSelectionSetImplPrivate() {
    Watch(nullptr);
}

// Blocks come from the drawing library's heap; operator delete must stay paired with this, as a
// block has to go back to the heap it came from.
void* CFxSelectionSetImplPrivate::operator new(std::size_t size) {
    return odrxAlloc(size);
}

void CFxSelectionSetImplPrivate::operator delete(void* block) {
    odrxFree(block);
}

// Adds one id without lighting it. Membership is tested before the hooks, so they are not asked
// about an object already in the set; a null, present or refused id gives false.
bool CFxSelectionSetImplPrivate::Append(const OdDbObjectId& id, bool) {
    if (id.isNull() || IsMember(id))
        return false;
    if (CFxKVTDocumentLink* hooks = SelectHooks())
        if (!hooks->OfferToSelectHooks(id))
            return false;
    AddIds({id});
    return true;
}

// Leaves the id in m_ids and only counts it in m_stale, so removing many ids costs one later pass
// over the list instead of one pass each. The lookup set is changed before OnObjectRemoved, so
// IsMember is already false when that runs.
bool CFxSelectionSetImplPrivate::Remove(const OdDbObjectId& id) {
    if (!IsMember(id))
        return false;
    ++m_stale;
    m_members.erase(id);
    m_paths.erase(id);
    InvalidateIdArray();
    OnObjectRemoved(id);
    return true;
}

// Drops the ids that Remove left behind. With A, B, C listed, Remove(B) leaves the list as it is
// with m_stale at 1, and the next call here gives A, C. The call may shift elements, so do not
// call it again inside a loop over its result if that loop removes members.
std::vector<OdDbObjectId>& CFxSelectionSetImplPrivate::Ids() {
    if (m_stale > 0) {
        m_ids.erase(std::remove_if(m_ids.begin(), m_ids.end(),
                                   [this](const OdDbObjectId& id) { return !IsMember(id); }),
                    m_ids.end());
        m_stale = 0;
    }
    return m_ids;
}

void CFxSelectionSetImplPrivate::Clear() {
    // Compacting first keeps departed ids out of both loops below: each pop then meets a real
    // member, none is reported twice, and m_stale is zero when the list runs empty.
    Ids();
    // The highlight goes from all at once; each leaving object is reported after it is gone from
    // the set.
    if (!m_highlighted.empty()) {
        std::vector<OdDbObjectId> lit;
        lit.reserve(m_highlighted.size());
        for (const OdDbObjectId& id : m_ids)
            if (IsHighlighted(id))
                lit.push_back(id);
        SetHighlights(lit, false);
    }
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

// Copies the list at the first call after a change and hands out the same copy until the next one.
// The reference therefore shows new contents once a later call rebuilds it.
const std::vector<OdDbObjectId>& CFxSelectionSetImplPrivate::GetIdArray() {
    if (!m_idArrayValid) {
        m_idArray = Ids();
        m_idArrayValid = true;
    }
    return m_idArray;
}

void CFxSelectionSetImplPrivate::AddReactor(CFxSelectionSetReactor* reactor) {
    // Null and reactors already listed are ignored, so a reactor is called once per event however
    // often it was added.
    if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
        m_reactors.push_back(reactor);
}

void CFxSelectionSetImplPrivate::RemoveReactor(CFxSelectionSetReactor* reactor) {
    m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}

void CFxSelectionSetImplPrivate::OnSelectionStarted(int method, const std::vector<OdGePoint3d>& points,
                                                    CFxView* view) {
    // The loop runs over a copy, so a reactor may add or remove reactors while it is being called.
    // One taken off midway is still called in this round and has to live until it ends.
    const auto reactors = m_reactors;
    for (CFxSelectionSetReactor* reactor : reactors)
        reactor->OnSelectionStarted(this, method, points, view);
}

void CFxSelectionSetImplPrivate::OnSelectionEnded() {
    // Calling Ids() here also compacts m_ids, which is why the list can be handed on directly two
    // lines below. An empty result keeps the older previous selection in place.
    if (!Ids().empty())
        if (OdDbDatabase* database = GetDatabase())
            previousSelections().Keep(database, m_ids);
    const auto reactors = m_reactors;
    for (CFxSelectionSetReactor* reactor : reactors)
        reactor->OnSelectionEnded(this);
}

void CFxSelectionSetImplPrivate::OnObjectAppended(const OdDbObjectId&) {
    InvalidateIdArray();
}

// Clear has already put the highlights out by the time it gets here, so the single redraw below
// serves objects that leave one at a time, through Remove.
void CFxSelectionSetImplPrivate::OnObjectRemoved(const OdDbObjectId& id) {
    InvalidateIdArray();
    if (IsHighlighted(id))
        SetHighlight(id, false);
}

// The id is already recorded as highlighted; setting it again is done for the redraw, which shows
// the changed entity lit.
void CFxSelectionSetImplPrivate::OnObjectModified(const OdDbObjectId& id) {
    if (IsHighlighted(id))
        SetHighlight(id, true);
}

// Puts ids in without asking the hooks or lighting anything; callers see to both. An id listed
// twice joins once, since the first pass makes it a member.
void CFxSelectionSetImplPrivate::AddIds(const std::vector<OdDbObjectId>& ids) {
    // An id that left and comes back is listed once, at its new place.
    Ids();
    for (const OdDbObjectId& id : ids) {
        if (id.isNull() || IsMember(id))
            continue;
        // A set that was given no space and has run no selection still needs erase notices, so it
        // starts watching the database of the first id it receives.
        if (!m_watched)
            Watch(id.database());
        m_ids.push_back(id);
        m_members.insert(id);
        OnObjectAppended(id);
    }
}

// Null means there is nobody to ask, whether because asking is switched off, there is no document
// or link, or no hook is registered. Callers take null as every id being let in.
CFxKVTDocumentLink* CFxSelectionSetImplPrivate::SelectHooks() const {
    CFxKVTDocumentLink* link = m_asksSelectHooks && m_document ? m_document->GetKVTLink() : nullptr;
    return link && link->HasSelectHooks() ? link : nullptr;
}

// Trims ids in place and returns how many were refused: of 10 ids with 3 refused, 7 stay in their
// order and 3 is returned. Without hooks nothing changes and the result is 0.
size_t CFxSelectionSetImplPrivate::KeepOffered(std::vector<OdDbObjectId>& ids) const {
    CFxKVTDocumentLink* hooks = SelectHooks();
    if (!hooks)
        return 0;
    // The hooks are the extensions' code, called once per entity: the work answers between two.
    const size_t before = ids.size();
    ids.erase(std::remove_if(ids.begin(), ids.end(),
                             [hooks](const OdDbObjectId& id) {
                                 odWorkStep();
                                 return !hooks->OfferToSelectHooks(id);
                             }),
              ids.end());
    return before - ids.size();
}

// ---- where selections look ----

void CFxSelectionSetImplPrivate::SetSpace(OdDbDatabase* database, const OdDbObjectId& spaceId) {
    m_database = database;
    m_spaceId = spaceId;
    // Watches what GetDatabase resolves to rather than the argument, so a null database falls back
    // to the document's drawing.
    Watch(GetDatabase());
}

OdDbDatabase* CFxSelectionSetImplPrivate::GetDatabase() const {
    if (m_database)
        return m_database;
    return m_document ? m_document->GetFxDatabase() : nullptr;
}

// The space set for the selection, else the one worked in: model space, or a sheet's paper while
// no viewport of it is worked in through.
OdDbObjectId CFxSelectionSetImplPrivate::GetSpaceId() const {
    if (!m_spaceId.isNull())
        return m_spaceId;
    OdDbDatabase* database = GetDatabase();
    if (auto* drawing = dynamic_cast<CFxDatabase*>(database))
        return drawing->GetActiveBlockId();
    return database ? database->getModelSpaceId() : OdDbObjectId();
}

// Picks and outlines look in the space the view shows, where their points were taken.
OdDbObjectId CFxSelectionSetImplPrivate::GetSpaceId(const CFxView* view) const {
    // The view's block counts only when no space was set and the view shows this same drawing;
    // otherwise the walk would be given a block id belonging to another database.
    if (m_spaceId.isNull() && view && !view->GetBlockId().isNull() && view->GetDatabase() == GetDatabase())
        return view->GetBlockId();
    return GetSpaceId();
}

// One database is watched at a time. The early return lets selections call this every time without
// registering the watcher twice.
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
    // The notice also comes with erased false when an erase is undone; the object does not rejoin
    // the set then. Remove ignores objects that are not members.
    if (erased)
        owner->Remove(object->objectId());
}

void CFxSelectionSetImplPrivate::Watcher::objectModified(const OdDbDatabase*, const OdDbObject* object) {
    if (owner->IsMember(object->objectId()))
        owner->OnObjectModified(object->objectId());
}

// Forgets the database while it still exists, so the destructor's Watch(nullptr) does not touch
// one that is gone. Clearing m_database as well makes GetDatabase fall back to the document's.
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
    // A new filter replaces the whole old one. It also stays in force for later selections that
    // pass a null filter, until it is replaced or cleared.
    m_filters.clear();
    for (OdResBufPtr rb(const_cast<OdResBuf*>(filter)); !rb.isNull(); rb = rb->next()) {
        // The try stands inside the loop, so a value that cannot be read as its group expects
        // loses only its own entry and the rest of the chain still counts.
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

// Drops both kinds of filter; SetObjectFilters leaves m_entityFilter alone, so this is the call
// here that takes that one out.
void CFxSelectionSetImplPrivate::ClearObjectFilters() {
    m_filters.clear();
    m_entityFilter = nullptr;
}

// A set m_entityFilter decides alone and the groups are not looked at. Otherwise every entry must
// match: group 0 "LINE" with group 62 value 1 passes only lines whose own colour index is 1, and
// two different names in group 0 pass nothing. No entries pass everything. Text is compared
// without regard to case.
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
            // This is the entity's own index: one coloured by its layer reports 256 and does not
            // match the layer's colour.
            if (entity->colorIndex() != filter.number)
                return false;
            break;
        }
    }
    return true;
}

// ---- selections ----

bool CFxSelectionSetImplPrivate::Takes(const OdDbEntity* entity) const {
    if (!entity || !PassesFilters(entity))
        return false;
    // The layer is opened only if a flag asks about it, which spares an open per entity. An entity
    // whose layer does not open is taken.
    if (m_removeFlags & (kRemoveLockedLayers | kRemoveFrozenLayers)) {
        OdDbLayerTableRecordPtr layer = layerOf(entity);
        if (!layer.isNull() && (((m_removeFlags & kRemoveLockedLayers) && layer->isLocked()) ||
                                ((m_removeFlags & kRemoveFrozenLayers) && layer->isFrozen())))
            return false;
    }
    return true;
}

template <class Test>
std::vector<OdDbObjectId> CFxSelectionSetImplPrivate::Scan(const CFxView*, const OdResBuf* filter,
                                                           Test test) {
    if (filter)
        SetObjectFilters(filter);
    std::vector<OdDbObjectId> found;
    // A space that does not open gives an empty result, though the filter passed in has already
    // replaced the old one.
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(GetSpaceId().openObject());
    if (space.isNull())
        return found;
    Watch(GetDatabase());
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
        odWorkStep();
        OdDbEntityPtr entity = it->entity();
        if (Takes(entity) && test(entity.get()))
            found.push_back(it->objectId());
    }
    return found;
}

// Fills in what picks and outlines share; the caller adds accept and visit, and for some outlines
// passedBy and byBox. The take function holds this set's pointer, so the walk must not outlive the
// set.
CFxPointerIndex::Walk CFxSelectionSetImplPrivate::WalkOf(const CFxView* view, const OdResBuf* filter) {
    if (filter)
        SetObjectFilters(filter);
    Watch(GetDatabase());
    CFxPointerIndex::Walk walk;
    walk.spaceId = GetSpaceId(view);
    walk.toPlane = planeOf(view);
    walk.take = [this](const OdDbObjectId& id) {
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
        return Takes(entity.get());
    };
    return walk;
}

// Applies found ids by m_mode and returns how many were found, not how many changed the set.
// Toggling A and C in a set holding A removes A, adds C and returns 2. When adding 5 ids of which
// 2 are members and 1 newcomer is refused, the result is 4. Pass offered as true only if the hooks
// have already been asked.
int CFxSelectionSetImplPrivate::Take(const std::vector<OdDbObjectId>& found, bool offered) {
    m_found = static_cast<int>(found.size());
    // Those that join, joined and lit together once the others left.
    std::vector<OdDbObjectId> joining;
    for (const OdDbObjectId& id : found) {
        odWorkStep();
        const bool remove = m_mode == kRemove || (m_mode == kToggle && IsMember(id));
        if (remove)
            Remove(id);
        else if (!IsMember(id))
            joining.push_back(id);
    }
    // What a selection hook refuses is not found: it neither joins nor counts.
    if (!offered)
        m_found -= static_cast<int>(KeepOffered(joining));
    // Joined and lit a run at a time, the work answering between two runs: a step of one id
    // would answer inside the set's changes that an erase's notices make, where Escape would end
    // the erase halfway through one object.
    constexpr size_t kRun = 4096;
    // For 10000 joining ids the runs are 4096, 4096 and 1808 long; min cuts the last one to what
    // is left.
    for (size_t at = 0; at < joining.size(); at += kRun) {
        odWorkLook();
        const std::vector<OdDbObjectId> run(joining.begin() + std::ptrdiff_t(at),
                                            joining.begin() +
                                                std::ptrdiff_t(std::min(joining.size(), at + kRun)));
        AddIds(run);
        // With redraw disabled the ids join unlit; SetDisableRedraw(false) lights them later.
        if (!m_redrawDisabled)
            SetHighlights(run, true);
    }
    return m_found;
}

// Collects the distance of every piece near the pick, merges them per entity of the space, sorts
// by nearness and passes the result to Take. In nested mode the ids are those of the inner
// entities, with their paths noted in m_paths.
int CFxSelectionSetImplPrivate::SelectByPoint(const OdGePoint3d& point, double pickbox, const CFxView* view,
                                              const OdResBuf* filter, bool single) {
    OdDbDatabase* database = GetDatabase();
    if (!database)
        return Take({});
    CFxPointerIndex::Walk walk = WalkOf(view, filter);
    const OdGePoint2d at = flatten(walk.toPlane, point);
    // The sign of pickbox is dropped; a negative reach would let nothing through the distance
    // tests.
    const double reach = std::fabs(pickbox);
    // Per entity of the space: how near it comes, and its nested entity that comes nearest.
    struct Hit {
        uint32_t position = 0;
        double distance = HUGE_VAL;
        double nestedDistance = HUGE_VAL;
        OdDbObjectIdArray chain;
        OdGeMatrix3d xform;
    };
    // Keyed by the first entity of the chain, the one lying in the space itself, so all pieces
    // drawn through one reference end up in a single hit.
    std::unordered_map<OdDbStub*, Hit> hits;
    CFxPointerIndex& index = CFxPointerIndex::Of(database);
    CFxPointerBudget budget = CFxPointerBudget::ForPick();
    // References are gone into only where their boxes come within reach of the pick: the work
    // follows the pick, not how deep the references nest or how many copies they make.
    walk.accept = [&](const FxPlaneGeometry::Box& box) { return box.DistanceTo(at) <= reach; };
    walk.visit = [&](const CFxPointerIndex::Placed& placed) {
        const double distance =
            placed.shape->DistanceTo(walk.toPlane * placed.xform, at, reach, index.ShownOn(placed), budget);
        Hit& hit = hits[placed.chain[0].stub()];
        hit.position = placed.position;
        // The nearest piece speaks for the entity: pieces at 3 and then 1 leave a distance of 1.
        // The nested distance is kept apart because a shape with references counts for the first
        // but not for the second.
        hit.distance = std::min(hit.distance, distance);
        // A nested pick takes an entity, not the reference that draws it.
        if (distance < hit.nestedDistance && !placed.shape->HasReferences()) {
            hit.nestedDistance = distance;
            hit.chain = placed.chain;
            hit.xform = placed.xform;
        }
        // Every piece is measured, since a later one of the same entity may come nearer.
        return true;
    };
    index.Run(walk, budget);
    // Leaves before Take, so an escaped pick leaves the set as it was. Callers must tell this code
    // apart from a count of found entities.
    if (budget.WasEscaped()) {
        m_found = 0;
        return CFxSelectionSet::kPickEscaped;
    }
    // Holds pointers into hits, so nothing may be added to or taken from that map from here on.
    std::vector<std::pair<OdDbStub*, const Hit*>> near;
    for (const auto& hit : hits)
        if (hit.second.distance <= reach)
            near.emplace_back(hit.first, &hit.second);
    // The nearest first; of two at the same distance the one first in the drawing.
    std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) {
        return a.second->distance != b.second->distance ? a.second->distance < b.second->distance
                                                        : a.second->position < b.second->position;
    });
    std::vector<OdDbObjectId> found;
    for (const auto& [id, hit] : near) {
        if (!m_nested) {
            found.push_back(OdDbObjectId(id));
            continue;
        }
        // The chain is empty when the only shapes measured were ones with references, which leaves
        // no inner entity to take.
        if (hit->chain.isEmpty())
            continue;
        CFxSubentPathPtr path = OdRxObjectImpl<CFxSubentPath>::createObject();
        // A chain of one lies in the space itself and needs no transform; a longer one takes along
        // the placement of its nearest piece.
        const bool nested = hit->chain.size() > 1;
        path->set(OdDbFullSubentPath(hit->chain, OdDbSubentId()), nullptr, nested ? &hit->xform : nullptr, 0);
        const OdDbObjectId inner = path->objectId(2);
        // Noted before Take runs; GetEntityData hands the path out only once the id is a member.
        m_paths[inner] = path;
        found.push_back(inner);
    }
    // A pick of one takes the nearest entity the selection hooks let in: one they refuse is
    // passed over for the next nearest, as if it were not there.
    bool offered = false;
    CFxKVTDocumentLink* hooks = single && m_mode == kAdd ? SelectHooks() : nullptr;
    if (hooks) {
        // With A, B, C by nearness and A refused, A is erased, the resize below leaves B, and C is
        // never offered. A member stops the search too, unasked. If all are refused, the list ends
        // up empty.
        const auto taken = std::find_if(found.begin(), found.end(), [&](const OdDbObjectId& id) {
            odWorkStep();
            return IsMember(id) || hooks->OfferToSelectHooks(id);
        });
        found.erase(found.begin(), taken);
        // Tells Take that the hooks have answered, so the one entity left is not offered a second
        // time.
        offered = true;
    }
    if (single && found.size() > 1)
        found.resize(1);
    return Take(found, offered);
}

// The direction of the drag, seen in the view's plane, picks the kind: from x 0 to x 5 only
// enclosed entities are taken, from 5 to 0 touched ones too. Equal x counts as crossing.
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
    // The empty list fails the point count in SelectByOutline, so a rectangle of no size finds
    // nothing. One with only width or only height still gives four corners.
    if (p.x == q.x && p.y == q.y)
        return {};
    const OdGeMatrix3d back = toPlane.inverse();
    const double depth = (toPlane * a).z;
    // The two missing corners are made in plane coordinates and carried back to the world. Seen
    // straight on, a (0,0) and b (4,2) give (0,0), (4,0), (4,2), (0,2); this order goes round the
    // rectangle, whereas another one would cross itself.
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

// Kept apart from kWindow although both ask for full enclosure: a polygon's bounding box can hold
// things that lie outside the polygon, so the box shortcuts are valid for rectangles alone.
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
    OdDbDatabase* database = GetDatabase();
    // A fence is a line and needs two points, an area needs three. Going through Take with nothing
    // still resets the found count.
    if (points.size() < (outline == Outline::kFence ? 2u : 3u) || !database)
        return Take({});
    CFxPointerIndex::Walk walk = WalkOf(view, filter);
    const std::vector<OdGePoint2d> flat = flatten(walk.toPlane, points);
    const FxPlaneGeometry::Box bounds = FxPlaneGeometry::BoxOf(flat);
    CFxPointerIndex& index = CFxPointerIndex::Of(database);
    CFxPointerBudget budget = CFxPointerBudget::ForPick();
    // Per entity of the space: whether it is found, or (inside an outline) whether something of
    // it lies outside and something of it is shown.
    struct State {
        uint32_t position;
        bool found = false, outside = false, shows = false;
    };
    std::unordered_map<OdDbStub*, State> states;
    // The first piece of an entity creates its state and later pieces get the same one, since
    // emplace leaves an existing entry alone.
    auto stateOf = [&](const CFxPointerIndex::Placed& placed) -> State& {
        return states.emplace(placed.chain[0].stub(), State{placed.position}).first->second;
    };
    // A coarse test against the outline's bounding box; the exact test against the outline itself
    // follows in visit.
    walk.accept = [&](const FxPlaneGeometry::Box& box) { return box.Overlaps(bounds); };
    // A part that the walk passes by lies outside the bounds, so its owner cannot be wholly
    // enclosed. Crossing and fence selections need no such note, as one touching part is enough
    // for them.
    if (enclosing)
        walk.passedBy = [&](const CFxPointerIndex::Placed& owner) { stateOf(owner).outside = true; };
    // Inside a window's own box is inside the window: the box the index keeps (a little larger
    // than what the entity draws) tells so without the entity's shape, for every entity of a
    // window drawn round a whole drawing.
    if (outline == Outline::kWindow)
        walk.byBox = [&](const CFxPointerIndex::Placed& placed, const OdGeExtents3d& box) {
            // False leaves the entity to the exact test in visit: a box that sticks out, or is not
            // valid, proves nothing yet.
            if (!box.isValidExtents() || !bounds.Contains(FxPlaneGeometry::BoxOf(walk.toPlane, box)))
                return false;
            stateOf(placed).found = true;
            return true;
        };
    walk.visit = [&](const CFxPointerIndex::Placed& placed) {
        State& state = stateOf(placed);
        // The entity is already decided, so its remaining pieces need no test.
        if (state.found || state.outside)
            return false;
        const OdGeMatrix3d toPlane = walk.toPlane * placed.xform;
        const CFxEntityShape::Shown shown = index.ShownOn(placed);
        const CFxEntityShape& shape = *placed.shape;
        if (!enclosing) {
            // One touched piece settles the whole entity, so the result asks for more pieces only
            // while none has been hit.
            state.found = outline == Outline::kFence ? shape.IsCutBy(toPlane, flat, shown, budget)
                                                     : shape.Touches(toPlane, flat, shown, budget);
            return !state.found;
        }
        const FxPlaneGeometry::Box box = FxPlaneGeometry::BoxOf(toPlane, shape.Bounds());
        // A shape whose box leaves the bounds cannot be inside the outline. Shapes with references
        // are excepted, their boxes being possibly larger than what is drawn.
        if (!bounds.Contains(box) && !shape.HasReferences()) {
            state.outside = true;
            return false;
        }
        // Inside a window's own box is inside the window; a reference's box, made of its
        // blocks' boxes, may be larger than what it draws.
        if (!placed.IsNested() && outline == Outline::kWindow && bounds.Contains(box)) {
            state.found = true;
            return false;
        }
        // A piece that shows nothing neither qualifies nor disqualifies its entity. If one piece
        // is inside, shows is set; if the next sticks out, outside is set as well and the entity
        // is not found.
        if (shape.ShowsAnything(shown)) {
            state.shows = true;
            state.outside = !shape.IsInside(toPlane, flat, shown, budget);
        }
        return !state.outside;
    };
    index.Run(walk, budget);
    // Enclosure can be claimed only after all pieces were seen, so when the budget was cut short
    // those entities are left out, while ones already marked found stand. Sorting by position
    // restores drawing order, which the hash map does not keep.
    std::vector<std::pair<uint32_t, OdDbStub*>> found;
    for (const auto& state : states)
        if (state.second.found ||
            (enclosing && state.second.shows && !state.second.outside && !budget.IsCut()))
            found.emplace_back(state.second.position, state.first);
    std::sort(found.begin(), found.end());
    std::vector<OdDbObjectId> ids;
    for (const auto& entry : found)
        ids.push_back(OdDbObjectId(entry.second));
    return Take(ids);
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
    // The iterator starts at the end of the space, which makes its first entity the last one.
    // Filters and layer flags are not consulted here.
    OdDbObjectIteratorPtr it = space->newIterator(false);
    if (it->done())
        return Take({});
    return Take({it->objectId()});
}

int CFxSelectionSetImplPrivate::SelectGroup(const OdDbObjectId& groupId, const OdResBuf* filter) {
    if (filter)
        SetObjectFilters(filter);
    // Members are tested by PassesFilters and not by Takes, so the flags for locked and frozen
    // layers do not hold back a group. An id that is no group finds nothing.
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

// Reads the list kept by the last selection that ended with something in it, whichever set made
// it. Entities erased since then do not open and are skipped; layer flags are not applied.
int CFxSelectionSetImplPrivate::SelectPrevious(CFxDocument* document, const OdResBuf* filter) {
    if (filter)
        SetObjectFilters(filter);
    OdDbDatabase* database = document ? databaseOf(document) : GetDatabase();
    const std::vector<OdDbObjectId>* previous = database ? previousSelections().Find(database) : nullptr;
    if (!previous)
        return Take({});
    std::vector<OdDbObjectId> found;
    for (const OdDbObjectId& id : *previous) {
        odWorkStep();
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
        if (!entity.isNull() && PassesFilters(entity))
            found.push_back(id);
    }
    return Take(found);
}

// A nested pick returns the path noted at that time. Any other member gets a new path with a chain
// of one, made at each call, and an id outside the set gives null.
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
    // A copy, because the ids are needed again after SetIdArrayImpl has run the hooks. A null
    // source acts as an empty list, which empties this set unless merging.
    const std::vector<OdDbObjectId> ids = source ? source->GetIdArray() : std::vector<OdDbObjectId>();
    SetIdArrayImpl(ids, merge, highlight);
    // Paths follow after the ids, because Clear wipes m_paths and only ids that really joined
    // should get one.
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

// Unlike Take, this counts only ids that newly joined: merging A, B, C into a set holding A gives
// a found count of 2. Null, erased, unopenable and refused ids are skipped. The mode plays no
// part; ids are added in any case.
void CFxSelectionSetImplPrivate::SetIdArrayImpl(const std::vector<OdDbObjectId>& ids, bool merge,
                                                bool highlight) {
    if (!merge)
        Clear();
    // What was handed over counts as found, as for any other selection: the report that follows
    // names it.
    m_found = 0;
    CFxKVTDocumentLink* hooks = SelectHooks();
    for (const OdDbObjectId& id : ids) {
        odWorkStep();
        if (id.isNull() || id.isErased() || id.openObject().isNull() || IsMember(id))
            continue;
        if (hooks && !hooks->OfferToSelectHooks(id))
            continue;
        AddIds({id});
        ++m_found;
        if (highlight && !m_redrawDisabled)
            SetHighlight(id, true);
    }
}

// ---- pruning, highlighting, reports ----

void CFxSelectionSetImplPrivate::RemoveByFlags(int flags, CFxUserIO*, bool redraw) {
    // Pruning at the end of a selection brings in the set's standing flags and also drops objects
    // that no longer open.
    if (flags & kRemoveAtEnd)
        flags |= m_removeFlags | kRemoveErased;
    const OdDbObjectId space = GetSpaceId();
    // A copy, so that removing members does not disturb the loop.
    const std::vector<OdDbObjectId> ids = Ids();
    for (const OdDbObjectId& id : ids) {
        odWorkStep();
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
        // An object that does not open is judged by kRemoveErased alone, as it has no layer or
        // owner to look at.
        bool prune = entity.isNull() ? (flags & kRemoveErased) != 0 : false;
        if (!entity.isNull()) {
            OdDbLayerTableRecordPtr layer = layerOf(entity);
            // Nested here means owned by another block than the selection's space, which is how
            // entities inside a reference are told from the reference itself.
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
    // Only the change from disabled to enabled lights the set, catching up on what joined in
    // between. It is a plain flag and does not count: one enabling call ends any number of
    // disabling ones.
    const bool enabling = m_redrawDisabled && !disable;
    m_redrawDisabled = disable;
    if (enabling)
        Highlight();
}

void CFxSelectionSetImplPrivate::Highlight() {
    for (const OdDbObjectId& id : Ids())
        SetHighlight(id, true);
}

void CFxSelectionSetImplPrivate::UnHighlight() {
    for (const OdDbObjectId& id : Ids())
        SetHighlight(id, false);
}

bool CFxSelectionSetImplPrivate::IsHighlighted(const OdDbObjectId& id) const {
    return m_highlighted.count(id) != 0;
}

// Records the state before drawing, so IsHighlighted is right even for a drawing without a model.
// The ids go to the model in one call, which is why callers with many ids should use this and not
// SetHighlight in a loop.
void CFxSelectionSetImplPrivate::SetHighlights(const std::vector<OdDbObjectId>& ids, bool on) {
    if (ids.empty())
        return;
    for (const OdDbObjectId& id : ids)
        if (on)
            m_highlighted.insert(id);
        else
            m_highlighted.erase(id);
    auto* database = dynamic_cast<CFxDatabase*>(GetDatabase());
    if (CFxGsModel* model = database ? database->GetGsModel() : nullptr)
        model->RedrawEntities(ids, on ? 1 : 0, on ? 0 : 1);
}

void CFxSelectionSetImplPrivate::SetHighlight(const OdDbObjectId& id, bool on) {
    SetHighlights({id}, on);
}

CFxString CFxSelectionSetImplPrivate::FormatResults(int found) {
    return CFxString(QString("%1 found").arg(found));
}

// Reports the count of the latest selection, not the size of the set; after 3 found entities the
// text is a new line with "3 found".
void CFxSelectionSetImplPrivate::PrintResults(CFxUserIO* userIO) const {
    if (userIO)
        userIO->Write(CFxString(QString("\n")) + FormatResults(m_found));
}

// Keeps the order of arrival and ignores null and repeated ids.
void CFxTemporarySet::AddEntity(const OdDbObjectId& id, const std::vector<long>&) {
    if (!id.isNull() && std::find(m_ids.begin(), m_ids.end(), id) == m_ids.end())
        m_ids.push_back(id);
}

// A null target means the set's own m_target. KeepOffered trims m_ids in place first, because
// AddIds does not ask the hooks itself. The ids are dropped afterwards even if there was no
// target, and nothing is lit.
void CFxTemporarySet::Merge(CFxSelectionSetImplPrivate* target) {
    if (!target)
        target = m_target;
    if (target) {
        target->KeepOffered(m_ids);
        target->AddIds(m_ids);
    }
    m_ids.clear();
}
