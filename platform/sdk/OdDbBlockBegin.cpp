/*
 * Writes and reads the drawing-file groups of a block's start and end markers. The start marker
 * has no fields of its own: on output it opens its owner, the block record, and writes what that
 * holds, and on input it passes the values back. The owner therefore has to be set first; without
 * one, output is blank values and input is read and dropped. The end marker adds just its subclass
 * marker to the entity's groups.
 */
#include "OdDbBlockBegin.h"
#include "OdDbFieldIo.h"

#include "OdDbBlockTableRecord.h"

ODDB_DEFINE_MEMBERS(OdDbBlockBegin, OdDbEntity)
ODDB_DEFINE_MEMBERS(OdDbBlockEnd, OdDbEntity)

namespace {
// Flags of the BLOCK group 70.
constexpr OdInt16 kAnonymous = 1, kExternal = 4, kOverlay = 8;
} // namespace

void OdDbBlockBegin::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbBlockBegin"));
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(ownerId().openObject());
    const OdString name = block ? block->getName() : OdString();
    OdInt16 flags = 0;
    // The bits add up: an attached overlay gives 4 + 8 = 12, and 8 does not occur without 4, since
    // an overlay is also an external reference.
    if (block)
        flags = static_cast<OdInt16>((block->isAnonymous() ? kAnonymous : 0) |
                                     (block->isFromExternalReference() ? kExternal : 0) |
                                     (block->isFromOverlayReference() ? kOverlay : 0));
    filer->wrString(2, name);
    filer->wrInt16(70, flags);
    filer->wrPoint3d(10, block ? block->origin() : OdGePoint3d());
    filer->wrString(3, name);
    filer->wrString(1, block ? block->pathName() : OdString());
    filer->wrString(4, block ? block->comments() : OdString());
}

OdResult OdDbBlockBegin::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbEntity::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(ODDB_MARKER("AcDbBlockBegin"));
    // Undo gives the record its own state back; only other filers change it through here.
    OdDbBlockTableRecordPtr block;
    if (filer->filerType() != OdDbDwgFiler::kUndoFiler)
        block = OdDbBlockTableRecord::cast(ownerId().openObject(OdDb::kForWrite));
    // Each value is read even when there is no record to take it, and a setter is called only for
    // a value that differs. Name and flags (2, 3, 70) fall to the default case.
    while (!filer->atEndOfObject()) {
        switch (filer->nextItem()) {
        case 10: {
            const OdGePoint3d origin = filer->rdPoint3d();
            if (block && block->origin() != origin)
                block->setOrigin(origin);
            break;
        }
        case 1: {
            const OdString path = filer->rdString();
            if (block && block->pathName() != path)
                block->setPathName(path);
            break;
        }
        case 4: {
            const OdString comments = filer->rdString();
            if (block && block->comments() != comments)
                block->setComments(comments);
            break;
        }
        default:
            break;
        }
    }
    return eOk;
}

void OdDbBlockEnd::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbBlockEnd"));
}

OdResult OdDbBlockEnd::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbEntity::dxfInFields(filer);
    if (res == eOk)
        filer->atSubclassData(ODDB_MARKER("AcDbBlockEnd"));
    return res;
}
