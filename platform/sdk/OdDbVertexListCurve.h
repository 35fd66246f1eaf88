#pragma once
// What the polylines whose vertices are entities of their own share: the vertex list, the
// polyline flags with their closed bit, the curve-fit type, and copying and closing the vertices
// along with the polyline. Not a class of its own in the class tree: the polylines are
// registered as curves.

#include "OdDbCurve.h"
#include "OdDbObjectIterator.h"
#include "OdDbVertexList.h"

#include <functional>

class OdDbVertexListCurve : public OdDbCurve {
public:
    // The resident vertices in order.
    OdDbObjectIteratorPtr vertexIterator() const;
    // The end marker after the vertices; null while the polyline is not in a database.
    OdDbObjectPtr openSequenceEnd(OdDb::OpenMode mode = OdDb::kForRead) const;

    bool isClosed() const override;
    void makeClosed();
    void makeOpen();
    OdInt16 flags() const;

    // Copies the vertices along (into waiting copies).
    void copyFrom(const OdRxObject* other) override;

protected:
    static constexpr OdInt16 kClosedFlag = 1;

    explicit OdDbVertexListCurve(OdInt16 flags) : m_flags(flags) {}
    // A line or an arc for each segment.
    OdResult subExplode(OdRxObjectPtrArray& entitySet) const override { return explodeToPieces(entitySet); }
    // Adds the vertex after the others; a polyline in a database adds it to the database too.
    OdDbObjectId appendVertexEntity(OdDbVertex* vertex);
    // The resident vertices of one kind, in order.
    template <class Vertex> std::vector<OdSmartPtr<Vertex>> verticesOf() const {
        assertReadEnabled();
        std::vector<OdSmartPtr<Vertex>> out;
        for (const OdDbVertexPtr& v : m_vertices.vertices())
            if (OdSmartPtr<Vertex> typed = Vertex::cast(v))
                out.push_back(typed);
        return out;
    }
    // Calls move on the vertex at each index in turn, opened for write; eInvalidIndex at the
    // first index that names no vertex.
    OdResult moveVerticesAt(const OdIntArray& indices, const std::function<void(OdDbVertex*)>& move);
    void subClose() override;
    // The vertices and their end marker are erased and unerased with the polyline.
    OdResult subErase(bool erasing) override;

    OdDbVertexList m_vertices;
    OdInt16 m_flags;
    OdInt16 m_curveType = 0;
};
