/*
 * Files a text style as DXF groups and reads it back, with its four booleans packed as bits of
 * groups 70 and 71. Both methods let the base class handle its part first and then work under the
 * same subclass marker. The undo history and the transactions restore objects through this pair,
 * so a field that one of the two leaves out would not survive an undo.
 */
#include "OdDbTextStyleTableRecord.h"
#include "OdDbFieldIo.h"

ODDB_DEFINE_MEMBERS(OdDbTextStyleTableRecord, OdDbSymbolTableRecord)

namespace {
// Group 70: shape file and vertical text; group 71 (text generation): backwards and upside down.
enum StyleFlags { kShapeFile = 1, kVertical = 4 };
enum GenerationFlags { kBackwards = 2, kUpsideDown = 4 };
} // namespace

void OdDbTextStyleTableRecord::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbSymbolTableRecord::dxfOutFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbTextStyleTableRecord"));
    // Each boolean adds its own bit, so a vertical style that is no shape file gives 4 and one
    // that is both gives 5.
    filer->wrInt16(70,
                   static_cast<OdInt16>((m_isShapeFile ? kShapeFile : 0) | (m_isVertical ? kVertical : 0)));
    filer->wrDouble(40, m_textSize);
    filer->wrDouble(41, m_xScale);
    filer->wrDouble(50, m_obliquingAngle);
    filer->wrInt16(
        71, static_cast<OdInt16>((m_isBackwards ? kBackwards : 0) | (m_isUpsideDown ? kUpsideDown : 0)));
    filer->wrDouble(42, m_priorSize);
    filer->wrString(3, m_fileName);
    filer->wrString(4, m_bigFontFileName);
}

OdResult OdDbTextStyleTableRecord::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbSymbolTableRecord::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(ODDB_MARKER("AcDbTextStyleTableRecord"));
    // Groups may come in any order, and codes without a case here are passed over. A field whose
    // group is absent keeps the value it had.
    while (!filer->atEndOfObject()) {
        switch (filer->nextItem()) {
        case 70: {
            OdInt16 flags = filer->rdInt16();
            m_isShapeFile = (flags & kShapeFile) != 0;
            m_isVertical = (flags & kVertical) != 0;
            break;
        }
        case 71: {
            OdInt16 flags = filer->rdInt16();
            m_isBackwards = (flags & kBackwards) != 0;
            m_isUpsideDown = (flags & kUpsideDown) != 0;
            break;
        }
        case 40:
            m_textSize = filer->rdDouble();
            break;
        case 41:
            m_xScale = filer->rdDouble();
            break;
        case 50:
            m_obliquingAngle = filer->rdDouble();
            break;
        case 42:
            m_priorSize = filer->rdDouble();
            break;
        case 3:
            m_fileName = filer->rdString();
            break;
        case 4:
            m_bigFontFileName = filer->rdString();
            break;
        default:
            break;
        }
    }
    return eOk;
}
