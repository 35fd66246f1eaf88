/*
 * Gives polylines with vertex entities their geometry from the list's kept copy, without opening
 * the vertices each time. The point summary and the box made from that copy are stored with its
 * generation and made again once that has moved. Changes go the other way, to the vertices
 * themselves opened for write. Closing the curve brings waiting vertices into the database, and
 * erasing it takes its sub-entities along.
 */
#include "OdDbVertexListCurve.h"

#include "OdGeCurveSegment.h"
#include "OdWorkAnswer.h"

OdDbObjectIteratorPtr OdDbVertexListCurve::vertexIterator() const {
    assertReadEnabled();
    return m_vertices.newIterator();
}

OdDbObjectPtr OdDbVertexListCurve::openSequenceEnd(OdDb::OpenMode mode) const {
    assertReadEnabled();
    return m_vertices.sequenceEndId().openObject(mode, true);
}

bool OdDbVertexListCurve::isClosed() const {
    assertReadEnabled();
    return (m_flags & kClosedFlag) != 0;
}
void OdDbVertexListCurve::makeClosed() {
    assertWriteEnabled();
    m_flags |= kClosedFlag;
}
void OdDbVertexListCurve::makeOpen() {
    assertWriteEnabled();
    // The complement is an int, so the result is cast back to the 16 bits of the field.
    m_flags = static_cast<OdInt16>(m_flags & ~kClosedFlag);
}
OdInt16 OdDbVertexListCurve::flags() const {
    assertReadEnabled();
    return m_flags;
}

// The cast is unchecked: `other` must be an OdDbVertexListCurve.
void OdDbVertexListCurve::copyFrom(const OdRxObject* other) {
    OdDbCurve::copyFrom(other);
    m_vertices.copyFrom(static_cast<const OdDbVertexListCurve*>(other)->m_vertices);
}

OdDbObjectId OdDbVertexListCurve::appendVertexEntity(OdDbVertex* vertex) {
    assertWriteEnabled();
    return m_vertices.append(this, vertex);
}

// Indices count the vertices that are not erased. They are checked one by one as the moves go on:
// {0, 9} on four vertices moves vertex 0 and then answers eInvalidIndex. An index given twice is
// moved twice.
OdResult OdDbVertexListCurve::moveVerticesAt(const OdIntArray& indices,
                                             const std::function<void(OdDbVertex*)>& move) {
    assertWriteEnabled();
    std::vector<OdDbVertexPtr> verts = m_vertices.vertices(OdDb::kForWrite);
    for (unsigned i = 0; i < indices.size(); ++i) {
        if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= verts.size())
            return eInvalidIndex;
        move(verts[static_cast<size_t>(indices[i])].get());
    }
    return eOk;
}

void OdDbVertexListCurve::subClose() {
    m_vertices.makeResident(this);
}

OdResult OdDbVertexListCurve::subErase(bool erasing) {
    // Lives until the function returns, so it covers the base's part of the erasing too.
    const OdDbVertexList::KeepScope keep(m_vertices);
    eraseOwnedEntities(m_vertices.subEntityIds(), erasing);
    return OdDbCurve::subErase(erasing);
}

const OdDbVertexListCurve::KeptSummary& OdDbVertexListCurve::keptSummary() const {
    // Must come before the generation is compared, because making the copy can move it.
    const std::vector<OdDbKeptVertex>& kept = m_vertices.kept();
    KeptSummary& k = m_keptSummary;
    if (k.generation == m_vertices.keptGeneration())
        return k;
    k = KeptSummary();
    k.generation = m_vertices.keptGeneration();
    // Three entries of which the first is a frame vertex give points = 2, first = 1, last = 2 and
    // allPoints = false.
    for (size_t i = 0; i < kept.size(); ++i) {
        const OdDbKeptVertex& v = kept[i];
        if (!isOwnVertex(v) || (v.flags & kFrameVertexFlag)) {
            k.allPoints = false;
            continue;
        }
        if (k.points++ == 0)
            k.first = i;
        k.last = i;
        // A vertex has widths of its own as soon as one of the two is not zero: 0 and 0.5 count, 0
        // and 0 do not.
        const bool own = v.startWidth != 0.0 || v.endWidth != 0.0;
        k.anyWidth = k.anyWidth || v.startWidth > 0.0 || v.endWidth > 0.0;
        k.anyWithoutOwnWidth = k.anyWithoutOwnWidth || !own;
    }
    return k;
}

void OdDbVertexListCurve::visitSegments(const std::function<bool(const OdGeCurveSegment&)>& visit,
                                        size_t first) const {
    assertReadEnabled();
    const std::vector<OdDbKeptVertex>& kept = m_vertices.kept();
    const KeptSummary& summary = keptSummary();
    auto isPoint = [this](const OdDbKeptVertex& v) {
        return isOwnVertex(v) && (v.flags & kFrameVertexFlag) == 0;
    };
    if (summary.points < 2)
        return;
    const bool closed = (m_flags & kClosedFlag) != 0;
    // Four points make four segments when closed, the last one leading back to the first point,
    // and three when open.
    const size_t count = closed ? summary.points : summary.points - 1;
    if (first >= count)
        return;
    // The place of the point segment `first` starts at: found at once where every vertex is a
    // point, else counted.
    size_t at = first;
    // With points at places 0, 2 and 3, first = 2 steps from 0 to 2 to 3. The inner loop needs no
    // bound of its own, since first < count leaves enough points ahead.
    if (!summary.allPoints) {
        at = summary.first;
        for (size_t n = 0; n < first; ++n)
            for (++at; !isPoint(kept[at]); ++at) {
            }
    }
    const OdGeVector3d normal = bulgeNormal();
    OdGePoint3d p0 = worldPointOf(kept[at]);
    for (size_t n = first; n < count; ++n) {
        odWorkStep();
        size_t next = at + 1;
        while (next <= summary.last && !isPoint(kept[next]))
            ++next;
        // Reached by the closing segment alone: an open curve stops one segment earlier.
        if (next > summary.last)
            next = summary.first;
        const OdGePoint3d p1 = worldPointOf(kept[next]);
        // Segment n covers the parameters n to n + 1 wherever the walk began, so a walk from
        // `first` agrees with one from 0.
        OdGeCurveSegment s =
            OdGeCurveSegment::fromBulge(p0, p1, kept[at].bulge, normal, double(n), double(n + 1));
        // Just the two free ends of an open curve may be extended; a closed one has none.
        s.extendsBefore = !closed && n == 0;
        s.extendsAfter = !closed && n + 1 == count;
        if (!visit(s))
            return;
        at = next;
        p0 = p1;
    }
}

// Appends to what `segments` already holds. The number of kept vertices is an upper bound, as
// there are never more segments than points.
void OdDbVertexListCurve::buildSegments(OdGeCurveSegments& segments) const {
    // Made in place, as the lightweight polyline's: a list of a million segments grown by doubling
    // moved it whole between two steps of the walk, holding the window a second at a time.
    segments.reserve(segments.size() + m_vertices.kept().size());
    visitSegments(
        [&](const OdGeCurveSegment& s) {
            segments.push_back(s);
            return true;
        },
        0);
}

// Three sample points stand for the way worldPointOf() maps the plane, so getGeomExtents() can
// notice a changed mapping although no vertex changed.
void OdDbVertexListCurve::planeMarks(OdGePoint3d& origin, OdGePoint3d& stepX, OdGePoint3d& stepY) const {
    OdDbKeptVertex v;
    origin = worldPointOf(v);
    v.position = OdGePoint3d(1.0, 0.0, 0.0);
    stepX = worldPointOf(v);
    v.position = OdGePoint3d(0.0, 1.0, 0.0);
    stepY = worldPointOf(v);
}

OdResult OdDbVertexListCurve::getGeomExtents(OdGeExtents3d& extents) const {
    assertReadEnabled();
    if (drawsWide())
        return OdDbCurve::getGeomExtents(extents);
    OdGePoint3d origin, stepX, stepY;
    planeMarks(origin, stepX, stepY);
    // Compared exactly, without tolerance: the slightest shift makes the box anew, which costs
    // time but never leaves an old box in use.
    auto same = [](const OdGePoint3d& a, const OdGePoint3d& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    };
    // The copy is made (or found) first, so that the generation is the one the box is made from.
    m_vertices.kept();
    KeptBox& k = m_keptBox;
    // While vertices wait, each kept() call moves the generation, so the box is then made at every
    // ask.
    if (!(k.known && k.generation == m_vertices.keptGeneration() && same(k.origin, origin) &&
          same(k.stepX, stepX) && same(k.stepY, stepY))) {
        const OdGeExtents3d box = drawnBox();
        // A failure is stored like a box, so a curve without valid extents is not measured again
        // until something changes.
        k = {true,   m_vertices.keptGeneration(),
             origin, stepX,
             stepY,  box.isValidExtents() ? eOk : eInvalidExtents,
             box};
    }
    // On failure the caller's extents stay as they were.
    if (k.result == eOk)
        extents = k.box;
    return k.result;
}
