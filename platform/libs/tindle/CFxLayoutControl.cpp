/*
 * Looks layouts up by name, either to make one current or to find a viewport on a sheet that still
 * needs a view. Both methods answer failure by their return value: false or a null id.
 */
#include "CFxLayoutControl.h"

#include "CFxDatabase.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbObjectIterator.h"
#include "OdDbViewport.h"

bool CFxLayoutControl::DoActivate(CFxUserIO*, OdDbDatabase* database, const CFxString& layoutName, bool) {
    if (!database)
        return false;
    const OdDbObjectId layoutId = database->findLayoutNamed(layoutName.toOdString());
    // Checked first, so an unknown name leaves the current layout unchanged.
    if (layoutId.isNull())
        return false;
    database->setCurrentLayout(layoutId);
    return true;
}

namespace {

// The first viewport onto model space (any but the sheet's own view, number 1) that has no view.
OdDbObjectId ViewportWithoutView(const OdDbBlockTableRecord* block) {
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
        OdDbViewportPtr viewport = OdDbViewport::cast(it->entity());
        // Written as "not greater than zero" so that a height that is not a number counts as
        // missing too.
        if (viewport && viewport->number() != 1 && !(viewport->viewHeight() > 0.0))
            return viewport->objectId();
    }
    return OdDbObjectId();
}

} // namespace

OdDbObjectId CFxLayoutControl::FixEmptyLayout(const CFxString& layoutName, CFxDatabase* database, bool,
                                              CFxUserIO*) {
    if (!database)
        return OdDbObjectId();
    const OdDbObjectId layoutId = database->findLayoutNamed(layoutName.toOdString());
    OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject());
    // An unknown name ends here too, as its null id opens no layout. Model space is recognised by
    // its block, not by the layout's name.
    if (!layout || layout->getBlockTableRecordId() == database->getModelSpaceId())
        return OdDbObjectId();
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(layout->getBlockTableRecordId().openObject());
    return block ? ViewportWithoutView(block) : OdDbObjectId();
}
