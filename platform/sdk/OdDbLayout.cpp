#include "OdDbLayout.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbObjectIterator.h"
#include "OdDbViewport.h"
#include "OdRxObjectImpl.h"

#include <algorithm>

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

OdDbObjectId OdDbLayout::overallVportId() const {
    if (modelType())
        return OdDbObjectId();
    const OdDbObjectIdArray viewports = getViewportArray();
    return viewports.empty() ? OdDbObjectId() : viewports[0];
}

OdDbObjectIteratorPtr oddbNewViewportsActivityIterator(const OdDbLayout* layout) {
    OdDbObjectIteratorPtr it = OdRxObjectImpl<OdDbObjectIterator>::createObject();
    const OdDbObjectIdArray viewports = layout->getViewportArray();
    std::vector<OdDbObjectId> ids;
    auto add = [&](const OdDbObjectId& id) {
        const bool listed = std::find(ids.begin(), ids.end(), id) != ids.end();
        const bool live = std::find(viewports.begin(), viewports.end(), id) != viewports.end();
        if (!id.isNull() && live && !listed)
            ids.push_back(id);
    };
    add(layout->activeViewportId());
    add(layout->overallVportId());
    for (const OdDbObjectId& id : viewports)
        add(id);
    it->setIds(std::move(ids));
    it->start();
    return it;
}
