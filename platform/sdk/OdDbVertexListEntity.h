#pragma once
// What the meshes share with the polylines that keep their vertices as entities of their own:
// the vertex list, the flags of drawing files, and copying, closing and erasing the vertices
// along with the mesh. Not a class of its own in the class tree: the meshes are registered as
// entities.

#include "OdDbEntity.h"
#include "OdDbObjectIterator.h"
#include "OdDbVertexList.h"

class OdDbVertexListEntity : public OdDbEntity {
public:
    // The resident vertices (and face records) in order.
    OdDbObjectIteratorPtr vertexIterator() const;
    // The end marker after the vertices; null while the mesh is not in a database.
    OdDbObjectPtr openSequenceEnd(OdDb::OpenMode mode = OdDb::kForRead) const;
    OdInt16 flags() const;

    // Copies the vertices along (into waiting copies).
    void copyFrom(const OdRxObject* other) override;
    // Grips: the vertex positions.
    OdResult getGripPoints(OdGePoint3dArray& gripPoints) const override;
    OdResult transformBy(const OdGeMatrix3d& xform) override;
    // The edges as line segments.
    void getCurveSegments(OdGeCurveSegments& segments, OdGsMarker gsMarker = 0) const override;
    bool worldDraw(OdGiWorldDraw* worldDraw) const override;
    // The box of its edges, made from the kept copy of its vertices and kept with it.
    OdResult getGeomExtents(OdGeExtents3d& extents) const override;

protected:
    explicit OdDbVertexListEntity(OdInt16 flags) : m_flags(flags) {}
    OdDbObjectId appendVertexEntity(OdDbVertex* vertex);
    // The positions of the vertices that carry one, in order.
    std::vector<OdGePoint3d> positions() const;
    // The kept copy of the vertices and face records (OdDbVertexList::kept), and the places in it
    // of the vertices that carry a position, which faces and grids name by their order; both kept
    // until a vertex changes.
    const std::vector<OdDbKeptVertex>& kept() const { return m_vertices.kept(); }
    const std::vector<OdUInt32>& pointPlaces() const;
    // Hands the visible edges, as pairs of world points with the piece each belongs to, to
    // `visit` one at a time until it answers false, beginning at piece `first`: a mesh of a
    // million faces is drawn from the kept copy of its vertices without holding its edges, and
    // begun again at a piece at once. A piece is a face record's place in the kept copy, or an
    // edge of a grid.
    using EdgeVisitor = std::function<bool(const OdGePoint3d&, const OdGePoint3d&, size_t piece)>;
    virtual void visitEdges(const EdgeVisitor& visit, size_t first = 0) const = 0;
    void subClose() override;
    OdResult subErase(bool erasing) override;
    // Reads the flags of a drawing file's group 70 and keeps the bits that make the kind.
    void readFlags(OdInt16 value, OdInt16 kindBits) { m_flags = static_cast<OdInt16>(value | kindBits); }

    friend const OdDbVertexList* odDbVertexListOf(const OdDbObject*);
    OdDbVertexList m_vertices;
    OdInt16 m_flags;

private:
    // What is made from the kept copy, with the copy's generation it was made from.
    struct FromKept {
        OdUInt64 placesOf = ~OdUInt64(0), boxOf = ~OdUInt64(0);
        std::vector<OdUInt32> places;
        OdResult boxResult = eInvalidExtents;
        OdGeExtents3d box;
    };
    mutable FromKept m_fromKept;
};
