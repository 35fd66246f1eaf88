#include "OdDbLayout.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbObjectIterator.h"
#include "OdDbViewport.h"

ODDB_DEFINE_MEMBERS(OdDbLayout, OdDbPlotSettings)
ODDB_DEFINE_FIELD_FILING(OdDbLayout, OdDbPlotSettings, "AcDbLayout", ODDB_LAYOUT_FIELDS)

OdDbObjectIdArray OdDbLayout::getViewportArray() const {
    OdDbObjectIdArray viewports;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(getBlockTableRecordId().openObject());
    if (block.isNull())
        return viewports;
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
        if (!OdDbViewport::cast(it->entity()).isNull())
            viewports.push_back(it->objectId());
    }
    return viewports;
}
