#pragma once
// What the polylines whose vertices are entities of their own share: the vertex list, the
// polyline flags with their closed bit, the curve-fit type, and copying and closing the vertices
// along with the polyline. Not a class of its own in the class tree: the polylines are
// registered as curves.

#include "OdDbCurve.h"
#include "OdDbObjectIterator.h"
#include "OdRxClass.h"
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
    // The box of its segments, made from the kept copy of its vertices and kept with it: a
    // polyline of a million vertices is measured once, not at every zoom and paint. A polyline
    // drawn with widths is measured as it draws.
    OdResult getGeomExtents(OdGeExtents3d& extents) const override;

protected:
    static constexpr OdInt16 kClosedFlag = 1;
    // The vertex flag of a spline's frame point, which is no point of the curve.
    static constexpr OdInt16 kFrameVertexFlag = 16;

    // The class of the curve's vertices: a vertex of another kind in its list is not drawn.
    virtual const OdRxClass* vertexClass() const = 0;
    bool isOwnVertex(const OdDbKeptVertex& vertex) const {
        return vertex.kind == vertexClass() || (vertex.kind && vertex.kind->isDerivedFrom(vertexClass()));
    }
    // The point of a kept vertex in world coordinates, and the normal its bulge turns about.
    virtual OdGePoint3d worldPointOf(const OdDbKeptVertex& vertex) const { return vertex.position; }
    virtual OdGeVector3d bulgeNormal() const { return OdGeVector3d::kZAxis; }
    // Whether some segment is drawn with a width.
    virtual bool drawsWide() const { return false; }
    // What the kept copy of the vertices holds, looked over once per copy: the points of the curve
    // (its own vertices but a spline's frame points) and where the first and the last lie, and
    // which widths the points carry.
    struct KeptSummary {
        OdUInt64 generation = ~OdUInt64(0);
        size_t points = 0, first = 0, last = 0;
        bool allPoints = true;           // every kept vertex is a point: point n is vertex n
        bool anyWidth = false;           // a point with a width of its own above 0
        bool anyWithoutOwnWidth = false; // a point without widths of its own
    };
    const KeptSummary& keptSummary() const;
    // Segment n runs over the parameters n to n + 1 between the n-th and the next point of the
    // curve (frame vertices left out), made one by one from the kept copy of the vertices: a
    // polyline of a million vertices is begun at any segment without opening its vertices.
    void visitSegments(const std::function<bool(const OdGeCurveSegment&)>& visit,
                       size_t first) const override;
    void buildSegments(OdGeCurveSegments& segments) const override;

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

    friend const OdDbVertexList* odDbVertexListOf(const OdDbObject*);
    OdDbVertexList m_vertices;
    OdInt16 m_flags;
    OdInt16 m_curveType = 0;

private:
    // The box getGeomExtents found, with what it was measured from: the kept copy (its
    // generation) and the points' plane (the world points of the first kept vertex and of a unit
    // step from it), since the plane's setters leave the vertices as they are.
    struct KeptBox {
        bool known = false;
        OdUInt64 generation = 0;
        OdGePoint3d origin, stepX, stepY;
        OdResult result = eInvalidExtents;
        OdGeExtents3d box;
    };
    mutable KeptBox m_keptBox;
    mutable KeptSummary m_keptSummary;
    // The marks the box is kept with, for the plane as it is now.
    void planeMarks(OdGePoint3d& origin, OdGePoint3d& stepX, OdGePoint3d& stepY) const;
};
