/*
 * Keeps a polyline's vertices as two runs, the ids of the resident ones and then the waiting
 * objects, and a copy of what the owner draws from them. Vertices enter by append(), adopt() or
 * copyFrom(), and makeResident() turns the waiting run into ids. kept() makes the copy by walking
 * both runs with visit(), and forgetKept() drops it. The free functions lead from an owner, or
 * from a changed vertex, to the list concerned.
 */
#include "OdDbVertexList.h"

#include "OdWorkAnswer.h"

#include "OdDb2dPolyline.h"
#include "OdDb3dPolyline.h"
#include "OdDbDatabase.h"
#include "OdDbDrawnCount.h"
#include "OdDbStub.h"
#include "OdDbVertexListEntity.h"
#include "OdRxObjectImpl.h"

namespace {
// The vertex objects a 2D or 3D polyline, a polyface mesh (its face records too) or a polygon
// mesh owns.
const OdDbDrawnCount kVertices("POLYLINE", "vertices and face records");
} // namespace

OdDbObjectId OdDbVertexList::append(OdDbObject* owner, OdDbVertex* vertex) {
    // Both refusals come before anything is changed, so a throw leaves list and vertex as they
    // were.
    if (!vertex)
        throw OdError(eNullObjectPointer);
    if (vertex->isDBRO())
        throw OdError(eAlreadyInDb);
    OdDbDatabase* db = owner->isDBRO() ? owner->database() : nullptr;
    if (!db) {
        m_pending.push_back(vertex);
        return OdDbObjectId();
    }
    // Earlier waiting vertices must get their ids before this one: with A and B waiting, appending
    // C gives the order A, B, C.
    makeResident(owner);
    vertex->setPropertiesFrom(OdDbEntity::cast(owner).get());
    OdDbObjectId id = db->addOdDbObject(vertex, owner->objectId());
    m_ids.push_back(id);
    forgetKept();
    return id;
}

void OdDbVertexList::adopt(OdDbObject* sub) {
    // The marker stays out of m_ids, and once it is set makeResident() does not create a second
    // one.
    if (sub->isKindOf(OdDbSequenceEnd::desc())) {
        m_seqend = sub->objectId();
        return;
    }
    m_ids.push_back(sub->objectId());
    forgetKept();
}

void OdDbVertexList::makeResident(OdDbObject* owner) {
    OdDbDatabase* db = owner->database();
    if (!owner->isDBRO() || !db)
        return;
    std::vector<OdDbVertexPtr> pending;
    // The waiting run is emptied before the first vertex joins, so a call that came back here
    // meanwhile would find no vertex to add twice.
    pending.swap(m_pending);
    for (const OdDbVertexPtr& v : pending)
        m_ids.push_back(db->addOdDbObject(v, owner->objectId()));
    if (!pending.empty())
        forgetKept();
    // Makes repeated calls harmless: the marker is created once.
    if (m_seqend.isNull()) {
        OdDbSequenceEndPtr end = OdDbSequenceEnd::createObject();
        end->setPropertiesFrom(OdDbEntity::cast(owner).get());
        m_seqend = db->addOdDbObject(end, owner->objectId());
    }
}

std::vector<OdDbVertexPtr> OdDbVertexList::vertices(OdDb::OpenMode mode) const {
    std::vector<OdDbVertexPtr> out;
    // An erased vertex leaves no gap: of five ids with the third erased, the result has four
    // entries and its index 2 is the fourth vertex.
    for (const OdDbObjectId& id : m_ids)
        if (OdDbVertexPtr v = OdDbVertex::cast(id.openObject(mode)))
            out.push_back(v);
    out.insert(out.end(), m_pending.begin(), m_pending.end());
    return out;
}

void OdDbVertexList::visit(const std::function<bool(const OdDbVertex&, size_t place)>& visit,
                           size_t first) const {
    for (size_t i = first; i < m_ids.size(); ++i) {
        odWorkStep();
        if (OdDbVertexPtr v = OdDbVertex::cast(m_ids[i].openObject()))
            if (!visit(*v, i))
                return;
    }
    // Places run on across both runs: with 3 ids and 2 waiting, first = 4 starts at m_pending[1].
    // The maximum keeps i - m_ids.size() from going below zero.
    for (size_t i = std::max(first, m_ids.size()); i < m_ids.size() + m_pending.size(); ++i)
        if (!visit(*m_pending[i - m_ids.size()], i))
            return;
}

// Walks the resident vertices alone, as waiting ones have no id yet.
OdDbObjectIteratorPtr OdDbVertexList::newIterator() const {
    OdDbObjectIteratorPtr it = OdRxObjectImpl<OdDbObjectIterator>::createObject();
    it->setIds(m_ids);
    it->start();
    return it;
}

std::vector<OdDbObjectId> OdDbVertexList::subEntityIds() const {
    std::vector<OdDbObjectId> ids = m_ids;
    if (!m_seqend.isNull())
        ids.push_back(m_seqend);
    return ids;
}

void OdDbVertexList::copyFrom(const OdDbVertexList& other) {
    m_ids.clear();
    m_pending.clear();
    // The copies are new objects, so they all wait, even those cloned from resident vertices, and
    // makeResident() has to create a marker of their own.
    m_seqend.setNull();
    for (const OdDbVertexPtr& v : other.vertices())
        m_pending.push_back(OdDbVertex::cast(v->clone()));
    forgetKept();
}

const std::vector<OdDbKeptVertex>& OdDbVertexList::kept() const {
    if (m_keptMade)
        return m_kept;
    // Built aside and swapped in once whole: an exception during the walk leaves m_kept untouched.
    std::vector<OdDbKeptVertex> made;
    made.reserve(m_ids.size() + m_pending.size());
    visit([&](const OdDbVertex& v, size_t) {
        made.push_back(v.kept());
        return true;
    });
    m_kept.swap(made);
    kVertices.take(m_kept.size());
    // Waiting vertices change without their owner hearing of it: they are read again next time,
    // and what the owner made from this copy is made again too.
    m_keptMade = m_pending.empty();
    if (!m_keptMade)
        ++m_generation;
    // Callers get the list's own vector, not a snapshot: references to its elements end when the
    // copy is dropped or made afresh.
    return m_kept;
}

void OdDbVertexList::forgetKept() const {
    // A KeepScope is alive, so neither the copy nor the generation moves.
    if (m_holding > 0)
        return;
    ++m_generation;
    m_keptMade = false;
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<OdDbKeptVertex>().swap(m_kept);
}

// A null owner is allowed: dynamic_cast of null gives null, and so does this.
const OdDbVertexList* odDbVertexListOf(const OdDbObject* owner) {
    if (const OdDbVertexListCurve* p = dynamic_cast<const OdDbVertexListCurve*>(owner))
        return &p->m_vertices;
    if (const OdDbVertexListEntity* m = dynamic_cast<const OdDbVertexListEntity*>(owner))
        return &m->m_vertices;
    return nullptr;
}

void odDbVertexChanged(const OdDbObject* object) {
    if (!object || !object->isKindOf(OdDbVertex::desc()))
        return;
    // The owner is reached through its stub without being opened; one with no object in memory has
    // no copy to drop.
    const OdDbStub* owner = object->ownerId().stub();
    if (owner && OdDbStub::isRecord(owner) && owner->object)
        if (const OdDbVertexList* list = odDbVertexListOf(owner->object))
            list->forgetKept();
}

std::vector<OdDbObjectId> odDbSubEntityIds(const OdDbObject* entity) {
    const OdDbVertexList* list = odDbVertexListOf(entity);
    return list ? list->subEntityIds() : std::vector<OdDbObjectId>();
}

bool odDbAdoptSubEntity(OdDbObject* owner, OdDbObject* sub) {
    if (!owner || !sub || !(sub->isKindOf(OdDbVertex::desc()) || sub->isKindOf(OdDbSequenceEnd::desc())))
        return false;
    // The lookup answers a const list for its readers; the owner came in here as non-const, so its
    // list may be changed.
    OdDbVertexList* list = const_cast<OdDbVertexList*>(odDbVertexListOf(owner));
    if (!list)
        return false;
    // Set only after a list was found: when the answer is false, the entity keeps the owner it
    // had.
    sub->setOwnerId(owner->objectId());
    list->adopt(sub);
    return true;
}
