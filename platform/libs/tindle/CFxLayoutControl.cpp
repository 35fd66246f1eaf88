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
    if (layoutId.isNull())
        return false;
    database->setCurrentLayout(layoutId);
    return true;
}

namespace {

// Whether the sheet block holds a viewport onto model space besides the sheet's own view (the
// first viewport, number 1).
bool HasModelViewport(const OdDbBlockTableRecord* block) {
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
        OdDbViewportPtr viewport = OdDbViewport::cast(it->entity());
        if (viewport && viewport->number() != 1)
            return true;
    }
    return false;
}

} // namespace

OdDbObjectId CFxLayoutControl::FixEmptyLayout(const CFxString& layoutName, CFxDatabase* database, bool,
                                              CFxUserIO*) {
    if (!database)
        return OdDbObjectId();
    const OdDbObjectId layoutId = database->findLayoutNamed(layoutName.toOdString());
    OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject());
    if (!layout || layout->getBlockTableRecordId() == database->getModelSpaceId())
        return OdDbObjectId();
    OdDbBlockTableRecordPtr block =
        OdDbBlockTableRecord::cast(layout->getBlockTableRecordId().openObject(OdDb::kForWrite));
    if (!block || HasModelViewport(block))
        return OdDbObjectId();
    const OdGePoint2d low = layout->getLimMin(), high = layout->getLimMax();
    const double width = high.x - low.x, height = high.y - low.y;
    if (width <= 0.0 || height <= 0.0)
        return OdDbObjectId();
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    viewport->setDatabaseDefaults(database);
    viewport->setCenterPoint(OdGePoint3d((low.x + high.x) / 2.0, (low.y + high.y) / 2.0, 0.0));
    viewport->setWidth(width * 0.9);
    viewport->setHeight(height * 0.9);
    viewport->setNumber(2);
    return block->appendOdDbEntity(viewport);
}
