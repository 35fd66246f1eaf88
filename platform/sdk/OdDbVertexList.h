#pragma once
// The vertices a 2D or 3D polyline owns, and the end marker after them. Vertices of a polyline
// in a database are objects of that database owned by the polyline; those of a polyline that is
// not yet in one (new, or a clone) wait in the list and join the database when the polyline
// does (when it is first closed).

#include "OdDbObjectIterator.h"
#include "OdDbVertex.h"

#include <functional>
#include <vector>

class OdDbVertexList {
public:
    // Adds the vertex after the others; its id when the owner is in a database.
    OdDbObjectId append(OdDbObject* owner, OdDbVertex* vertex);
    // Takes a resident vertex or end marker (read from a file) as the next one.
    void adopt(OdDbObject* sub);
    // Moves waiting vertices into the owner's database and adds the end marker.
    void makeResident(OdDbObject* owner);
    // The vertices in order (erased ones left out), open for read, or for write when asked.
    std::vector<OdDbVertexPtr> vertices(OdDb::OpenMode mode = OdDb::kForRead) const;
    // Hands the vertices from the place `first` of the list on (erased ones left out), open for
    // read one at a time, with their place, to `visit` until it answers false: a list of a
    // million is gone through without holding it open.
    void visit(const std::function<bool(const OdDbVertex&, size_t place)>& visit, size_t first = 0) const;
    // The ids of the resident vertices (erased ones included).
    const std::vector<OdDbObjectId>& ids() const { return m_ids; }
    OdDbObjectIteratorPtr newIterator() const;
    // The end marker after the vertices; null before the owner joined a database.
    const OdDbObjectId& sequenceEndId() const { return m_seqend; }
    // Vertices, then the end marker: the entities that follow the polyline in a file.
    std::vector<OdDbObjectId> subEntityIds() const;
    // Copies of the other list's vertices, waiting.
    void copyFrom(const OdDbVertexList& other);

    // The vertices as the owner draws them (erased ones left out), in order. The copy is made from
    // the vertices the first time it is asked for, opening each once (odWorkStep lets the window
    // answer meanwhile), and kept until the list or one of its vertices changes: a polyline or
    // mesh of a million vertices is drawn, measured and begun at any vertex again without opening
    // its vertices. A list with waiting vertices is copied afresh at every ask.
    const std::vector<OdDbKeptVertex>& kept() const;
    // A count that moves whenever the copy is dropped: what the owner makes from the copy (its
    // box) holds while the count stays the one it was made at.
    OdUInt64 keptGeneration() const { return m_generation; }
    // The copy no longer describes the vertices (one of them changed).
    void forgetKept() const;
    // While the owner erases or unerases its vertices along with itself, they hold what they held:
    // the copy stays.
    class KeepScope {
    public:
        explicit KeepScope(const OdDbVertexList& list) : m_list(list) { ++m_list.m_holding; }
        ~KeepScope() { --m_list.m_holding; }
        KeepScope(const KeepScope&) = delete;
        KeepScope& operator=(const KeepScope&) = delete;

    private:
        const OdDbVertexList& m_list;
    };

private:
    std::vector<OdDbObjectId> m_ids;
    std::vector<OdDbVertexPtr> m_pending;
    OdDbObjectId m_seqend;
    mutable std::vector<OdDbKeptVertex> m_kept;
    mutable bool m_keptMade = false;
    mutable OdUInt64 m_generation = 0;
    mutable int m_holding = 0;
};

// The list of the polyline or mesh whose vertices those are; null for other objects.
const OdDbVertexList* odDbVertexListOf(const OdDbObject* owner);
// A vertex of a polyline or mesh changed, was erased, unerased, appended or taken back: its owner
// drops the copy of its vertices. Other objects are let be.
void odDbVertexChanged(const OdDbObject* object);

// The entities a complex entity owns in file order (a polyline's vertices and end marker);
// none for other entities.
std::vector<OdDbObjectId> odDbSubEntityIds(const OdDbObject* entity);
// Makes an entity read from a file a sub-entity of the polyline it follows; false when it is not
// a vertex or end marker, or the owner is no such polyline.
bool odDbAdoptSubEntity(OdDbObject* owner, OdDbObject* sub);
