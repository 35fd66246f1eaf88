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

private:
    std::vector<OdDbObjectId> m_ids;
    std::vector<OdDbVertexPtr> m_pending;
    OdDbObjectId m_seqend;
};

// The entities a complex entity owns in file order (a polyline's vertices and end marker);
// none for other entities.
std::vector<OdDbObjectId> odDbSubEntityIds(const OdDbObject* entity);
// Makes an entity read from a file a sub-entity of the polyline it follows; false when it is not
// a vertex or end marker, or the owner is no such polyline.
bool odDbAdoptSubEntity(OdDbObject* owner, OdDbObject* sub);
