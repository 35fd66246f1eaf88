/*
 * Stores the four signed corner numbers of a mesh face, hands them out singly or together as a
 * kept vertex, and files them in groups 71 to 74. Signs are carried through unchanged, since they
 * hold the edge visibility.
 */
#include "OdDbFaceRecord.h"
#include "OdDbFieldIo.h"

ODDB_DEFINE_MEMBERS(OdDbFaceRecord, OdDbVertex)

namespace {
constexpr int kFirstCornerCode = 71;
}

OdResult OdDbFaceRecord::getVertexAt(OdUInt16 corner, OdInt16& vertexNumber) const {
    assertReadEnabled();
    if (corner > 3)
        return eInvalidIndex;
    vertexNumber = m_corners[corner];
    return eOk;
}

OdResult OdDbFaceRecord::setVertexAt(OdUInt16 corner, OdInt16 vertexNumber) {
    // The range is checked before write access is asserted, so a bad corner changes nothing.
    if (corner > 3)
        return eInvalidIndex;
    assertWriteEnabled();
    m_corners[corner] = vertexNumber;
    return eOk;
}

bool OdDbFaceRecord::isEdgeVisibleAt(OdUInt16 corner) const {
    assertReadEnabled();
    // A corner of 0 counts as not visible, just like a negative one or an index above 3.
    return corner <= 3 && m_corners[corner] > 0;
}

// Drawing files give a face record no vertex section of its own; its point is always the origin.
OdDbKeptVertex OdDbFaceRecord::kept() const {
    assertReadEnabled();
    OdDbKeptVertex k;
    k.kind = isA();
    k.flags = kFlags;
    for (int i = 0; i < 4; ++i)
        k.corners[i] = m_corners[i];
    return k;
}

void OdDbFaceRecord::dxfOutFields(OdDbDxfFiler* filer) const {
    // Goes straight to OdDbEntity, passing over the parent OdDbVertex, so that no vertex section
    // is written; dxfInFields has to match.
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbFaceRecord"));
    filer->wrPoint3d(10, OdGePoint3d(0.0, 0.0, 0.0));
    filer->wrInt16(70, kFlags);
    for (int i = 0; i < 4; ++i)
        filer->wrInt16(kFirstCornerCode + i, m_corners[i]);
}

OdResult OdDbFaceRecord::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbEntity::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(ODDB_MARKER("AcDbFaceRecord"));
    while (!filer->atEndOfObject()) {
        const int code = filer->nextItem();
        // The code gives the index: 73 fills m_corners[2].
        if (code >= kFirstCornerCode && code < kFirstCornerCode + 4)
            m_corners[code - kFirstCornerCode] = filer->rdInt16();
        else if (code == 10)
            filer->rdPoint3d();
        else if (code == 70)
            filer->rdInt16();
    }
    return eOk;
}
