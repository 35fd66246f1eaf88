#include "OdDbViewportTableRecord.h"

ODDB_DEFINE_MEMBERS(OdDbViewportTableRecord, OdDbSymbolTableRecord)

namespace {
// Files keep the view mode (group 71) and the UCS icon (group 74) as bits.
enum ViewMode { kPerspective = 1, kFrontClip = 2, kBackClip = 4, kUcsFollow = 8 };
enum IconMode { kIconOn = 1, kIconAtOrigin = 2 };

bool isPackedFlag(int code) {
    return code == 71 || code == 74 || (code >= 290 && code <= 293);
}
} // namespace

void OdDbViewportTableRecord::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbSymbolTableRecord::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString("AcDbViewportTableRecord"));
#define ODDB_VPORT_OUT(Type, get, set, code, dflt)                                                           \
    if (!isPackedFlag(code))                                                                                 \
        odDbDxfWrite(filer, code, m_##get);
    ODDB_VPORT_FIELDS(ODDB_VPORT_OUT)
#undef ODDB_VPORT_OUT
    filer->wrInt16(71, static_cast<OdInt16>(
                           (m_perspectiveEnabled ? kPerspective : 0) | (m_frontClipEnabled ? kFrontClip : 0) |
                           (m_backClipEnabled ? kBackClip : 0) | (m_ucsFollowMode ? kUcsFollow : 0)));
    filer->wrInt16(
        74, static_cast<OdInt16>((m_iconEnabled ? kIconOn : 0) | (m_iconAtOrigin ? kIconAtOrigin : 0)));
}

OdResult OdDbViewportTableRecord::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbSymbolTableRecord::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(OdString("AcDbViewportTableRecord"));
    while (!filer->atEndOfObject()) {
        int code = filer->nextItem();
        if (code == 71) {
            OdInt16 mode = filer->rdInt16();
            m_perspectiveEnabled = (mode & kPerspective) != 0;
            m_frontClipEnabled = (mode & kFrontClip) != 0;
            m_backClipEnabled = (mode & kBackClip) != 0;
            m_ucsFollowMode = (mode & kUcsFollow) != 0;
        } else if (code == 74) {
            OdInt16 icon = filer->rdInt16();
            m_iconEnabled = (icon & kIconOn) != 0;
            m_iconAtOrigin = (icon & kIconAtOrigin) != 0;
        } else {
            switch (code) {
                ODDB_VPORT_FIELDS(ODDB_FIELD_IN)
            default:
                break;
            }
        }
    }
    return eOk;
}
