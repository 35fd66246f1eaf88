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
    m_dashShapes.resize(m_dashes.size());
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

namespace {
// The groups that describe a dash beyond its length, in the order files give them.
bool isDashShapeCode(int code) {
    switch (code) {
    case 74:  // element flags
    case 75:  // shape number
    case 340: // text style of the text or shape
    case 46:  // scale
    case 50:  // rotation
    case 44:  // x offset
    case 45:  // y offset
    case 9:   // text
        return true;
    default:
        return false;
    }
}
} // namespace

// In the order files have: description, alignment, dash count, pattern length, then each dash
// with what describes it.
void OdDbLinetypeTableRecord::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbSymbolTableRecord::dxfOutFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbLinetypeTableRecord"));
    filer->wrString(3, m_comments);
    filer->wrInt16(72, 65); // the alignment code every line type of files has
    filer->wrInt16(73, static_cast<OdInt16>(m_dashes.size()));
    filer->wrDouble(40, m_patternLength);
    for (size_t i = 0; i < m_dashes.size(); ++i) {
        filer->wrDouble(49, m_dashes[i]);
        if (i < m_dashShapes.size())
            for (const OdResBufPtr& rb : m_dashShapes[i])
                filer->writeRb(rb.get());
    }
}

OdResult OdDbLinetypeTableRecord::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbSymbolTableRecord::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(ODDB_MARKER("AcDbLinetypeTableRecord"));
    m_dashes.clear();
    m_dashShapes.clear();
    bool dashKept = false; // the last dash read was kept (the first 12 are)
    while (!filer->atEndOfObject()) {
        const int code = filer->nextItem();
        switch (code) {
            ODDB_LTYPE_FIELDS(ODDB_FIELD_IN)
        case 72:
        case 73:
            filer->rdInt16(); // alignment and dash count: fixed or given by the dashes
            break;
        case 49:
            dashKept = m_dashes.size() < 12;
            if (dashKept) {
                m_dashes.push_back(filer->rdDouble());
                m_dashShapes.emplace_back();
            }
            break;
        default:
            if (dashKept && isDashShapeCode(code))
                m_dashShapes.back().push_back(odDbReadResBufGroup(filer, code));
            break;
        }
    }
    return eOk;
}
