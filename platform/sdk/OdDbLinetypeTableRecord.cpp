#include "OdDbLinetypeTableRecord.h"
#include "OdDbFieldIo.h"

ODDB_DEFINE_MEMBERS(OdDbLinetypeTableRecord, OdDbSymbolTableRecord)

int OdDbLinetypeTableRecord::numDashes() const {
    assertReadEnabled();
    return static_cast<int>(m_dashes.size());
}

void OdDbLinetypeTableRecord::setNumDashes(int count) {
    if (count < 0 || count > 12)
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    m_dashes.resize(static_cast<size_t>(count), 0.0);
}

double OdDbLinetypeTableRecord::dashLengthAt(int index) const {
    assertReadEnabled();
    if (index < 0 || index >= static_cast<int>(m_dashes.size()))
        throw OdError(eInvalidIndex);
    return m_dashes[static_cast<size_t>(index)];
}

void OdDbLinetypeTableRecord::setDashLengthAt(int index, double length) {
    if (index < 0 || index >= static_cast<int>(m_dashes.size()))
        throw OdError(eInvalidIndex);
    assertWriteEnabled();
    m_dashes[static_cast<size_t>(index)] = length;
}

void OdDbLinetypeTableRecord::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbSymbolTableRecord::dxfOutFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbLinetypeTableRecord"));
    ODDB_LTYPE_FIELDS(ODDB_FIELD_OUT)
    filer->wrInt16(72, 65); // the alignment code every line type of files has
    filer->wrInt16(73, static_cast<OdInt16>(m_dashes.size()));
    for (double dash : m_dashes)
        filer->wrDouble(49, dash);
}

OdResult OdDbLinetypeTableRecord::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbSymbolTableRecord::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(ODDB_MARKER("AcDbLinetypeTableRecord"));
    m_dashes.clear();
    while (!filer->atEndOfObject()) {
        switch (filer->nextItem()) {
            ODDB_LTYPE_FIELDS(ODDB_FIELD_IN)
        case 72:
        case 73:
            filer->rdInt16(); // alignment and dash count: fixed or given by the dashes
            break;
        case 49:
            if (m_dashes.size() < 12)
                m_dashes.push_back(filer->rdDouble());
            break;
        default:
            break;
        }
    }
    return eOk;
}
