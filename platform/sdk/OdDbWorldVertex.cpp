/*
 * Reads and writes a vertex's position and flags, in memory and as DXF groups 10 and 70 under the
 * marker that m_marker points to. Filing runs the base class first in both directions, so the
 * groups here follow the base's data.
 */
#include "OdDbWorldVertex.h"

OdGePoint3d OdDbWorldVertex::position() const {
    assertReadEnabled();
    return m_position;
}

void OdDbWorldVertex::setPosition(const OdGePoint3d& position) {
    assertWriteEnabled();
    m_position = position;
}

OdDbKeptVertex OdDbWorldVertex::kept() const {
    assertReadEnabled();
    OdDbKeptVertex k;
    k.kind = isA();
    k.position = m_position;
    k.flags = m_flags;
    return k;
}

void OdDbWorldVertex::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbVertex::dxfOutFields(filer);
    filer->wrSubclassMarker(*m_marker);
    filer->wrPoint3d(10, m_position);
    filer->wrInt16(70, m_flags);
}

OdResult OdDbWorldVertex::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbVertex::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(*m_marker);
    // An object without group 70 thus ends with exactly the required flags, whatever the vertex
    // held before.
    m_flags = m_requiredFlags;
    while (!filer->atEndOfObject()) {
        switch (filer->nextItem()) {
        case 10:
            m_position = filer->rdPoint3d();
            break;
        case 70: {
            OdInt16 flags = filer->rdInt16();
            // With required flags 32, a file value of 1 is kept as 33.
            if (m_readsFlags)
                m_flags = static_cast<OdInt16>(flags | m_requiredFlags);
            break;
        }
        default:
            break;
        }
    }
    return eOk;
}
