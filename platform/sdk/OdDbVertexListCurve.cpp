#include "OdDbVertexListCurve.h"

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
    m_flags = static_cast<OdInt16>(m_flags & ~kClosedFlag);
}
OdInt16 OdDbVertexListCurve::flags() const {
    assertReadEnabled();
    return m_flags;
}

void OdDbVertexListCurve::copyFrom(const OdRxObject* other) {
    OdDbCurve::copyFrom(other);
    m_vertices.copyFrom(static_cast<const OdDbVertexListCurve*>(other)->m_vertices);
}

OdDbObjectId OdDbVertexListCurve::appendVertexEntity(OdDbVertex* vertex) {
    assertWriteEnabled();
    return m_vertices.append(this, vertex);
}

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
    eraseOwnedEntities(m_vertices.subEntityIds(), erasing);
    return OdDbCurve::subErase(erasing);
}
