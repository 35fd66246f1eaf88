#include "OdDbViewportTableRecord.h"
#include "OdDbFieldIo.h"

#include <cmath>

ODDB_DEFINE_MEMBERS(OdDbViewportTableRecord, OdDbSymbolTableRecord)

namespace {
// Files keep the view mode (group 71) and the UCS icon (group 74) as bits; the bits this record
// has no flag for are kept as they came.
enum ViewMode { kPerspective = 1, kFrontClip = 2, kBackClip = 4, kUcsFollow = 8 };
const OdInt16 kViewModeFlags = kPerspective | kFrontClip | kBackClip | kUcsFollow;
enum IconMode { kIconOn = 1, kIconAtOrigin = 2 };
const OdInt16 kIconFlags = kIconOn | kIconAtOrigin;

// Codes of the flags that travel packed in 71 and 74. In files 290 to 293 are other values (292
// is the default lighting), which the record keeps unread and so written back as they came.
bool isPackedFlag(int code) {
    return code == 71 || code == 74 || (code >= 290 && code <= 293);
}

// Drawing files carry the view's aspect ratio (width / height) under 41, not its width.
const int kAspectCode = 41;
bool isFile(const OdDbDxfFiler* filer) {
    return filer->filerType() == OdDbDwgFiler::kFileFiler;
}
} // namespace

void OdDbViewportTableRecord::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbSymbolTableRecord::dxfOutFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbViewportTableRecord"));
#define ODDB_VPORT_OUT(Type, get, set, code, dflt)                                                           \
    if (code == kAspectCode && isFile(filer))                                                                \
        filer->wrDouble(code, m_height > 0.0 ? m_width / m_height : 1.0);                                    \
    else if (!isPackedFlag(code))                                                                            \
        odDbDxfWrite(filer, code, m_##get);
    ODDB_VPORT_FIELDS(ODDB_VPORT_OUT)
#undef ODDB_VPORT_OUT
    filer->wrInt16(71, static_cast<OdInt16>(
                           (m_otherViewModes & ~kViewModeFlags) | (m_perspectiveEnabled ? kPerspective : 0) |
                           (m_frontClipEnabled ? kFrontClip : 0) | (m_backClipEnabled ? kBackClip : 0) |
                           (m_ucsFollowMode ? kUcsFollow : 0)));
    filer->wrInt16(74, static_cast<OdInt16>((m_otherIconModes & ~kIconFlags) | (m_iconEnabled ? kIconOn : 0) |
                                            (m_iconAtOrigin ? kIconAtOrigin : 0)));
}

OdResult OdDbViewportTableRecord::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbSymbolTableRecord::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(ODDB_MARKER("AcDbViewportTableRecord"));
    double aspect = 0.0;
    bool haveAspect = false;
    while (!filer->atEndOfObject()) {
        int code = filer->nextItem();
        if (code == kAspectCode && isFile(filer)) {
            aspect = filer->rdDouble();
            haveAspect = true;
        } else if (code == 71) {
            OdInt16 mode = filer->rdInt16();
            m_perspectiveEnabled = (mode & kPerspective) != 0;
            m_frontClipEnabled = (mode & kFrontClip) != 0;
            m_backClipEnabled = (mode & kBackClip) != 0;
            m_ucsFollowMode = (mode & kUcsFollow) != 0;
            m_otherViewModes = static_cast<OdInt16>(mode & ~kViewModeFlags);
        } else if (code == 74) {
            OdInt16 icon = filer->rdInt16();
            m_iconEnabled = (icon & kIconOn) != 0;
            m_iconAtOrigin = (icon & kIconAtOrigin) != 0;
            m_otherIconModes = static_cast<OdInt16>(icon & ~kIconFlags);
        } else if (isPackedFlag(code)) {
            // Not this record's flags: left unread.
        } else {
            switch (code) {
                ODDB_VPORT_FIELDS(ODDB_FIELD_IN)
            default:
                break;
            }
        }
    }
    // The height may follow the ratio in the file; an unusable ratio keeps the width it had.
    if (haveAspect && aspect > 0.0 && std::isfinite(aspect) && m_height > 0.0)
        m_width = m_height * aspect;
    return eOk;
}
