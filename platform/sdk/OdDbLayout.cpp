/*
 * Works out which viewport of a layout's block shows the sheet itself and which look into model
 * space, and numbers the latter. Nothing is cached: the block is walked anew when its viewports
 * are needed. visitModelViewports holds the numbering rule, and modelViewportNumbered and
 * activeModelViewport build on it, so their numbers agree. The activity iterator combines the
 * active viewport, the sheet's own and the block's list.
 */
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

namespace {
// A viewport that a file numbers above 1 is one of the sheet's model viewports.
bool NumberedForModel(const OdDbViewport& viewport) {
    return viewport.number() > 1;
}
} // namespace

OdDbObjectId OdDbLayout::overallVportId() const {
    if (modelType())
        return OdDbObjectId();
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(getBlockTableRecordId().openObject());
    if (block.isNull())
        return OdDbObjectId();
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
        OdDbViewportPtr viewport = OdDbViewport::cast(it->objectId().openObject());
        // The loop ends at the first viewport either way: one numbered above 1 means that the
        // sheet has no viewport of its own.
        if (!viewport.isNull())
            return NumberedForModel(*viewport) ? OdDbObjectId() : it->objectId();
    }
    return OdDbObjectId();
}

void OdDbLayout::visitModelViewports(const std::function<bool(const OdDbViewport&, long)>& visit) const {
    if (modelType())
        return;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(getBlockTableRecordId().openObject());
    if (block.isNull())
        return;
    bool first = true;
    long next = 2;
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
        OdDbViewportPtr viewport = OdDbViewport::cast(it->objectId().openObject());
        if (viewport.isNull())
            continue;
        // The first viewport is the sheet's own unless numbered for the model.
        const bool own = first && !NumberedForModel(*viewport);
        // Cleared before the skips below, so a first viewport that is off still keeps the second
        // from counting as the sheet's own.
        first = false;
        if (own || !viewport->isOn() || viewport->number() == 1)
            continue;
        const long number = NumberedForModel(*viewport) ? viewport->number() : next;
        // Viewports without a number follow the highest so far: after the sheet's own, an
        // unnumbered one, one numbered 5 and another unnumbered one get 2, 5 and 6. Skipped
        // viewports use up no number.
        next = std::max(next, number) + 1;
        if (!visit(*viewport, number))
            return;
    }
}

OdDbObjectId OdDbLayout::modelViewportNumbered(long number) const {
    OdDbObjectId found;
    visitModelViewports([&](const OdDbViewport& viewport, long numbered) {
        if (numbered == number)
            found = viewport.objectId();
        // False on a match ends the walk, so the first of two viewports with the same number wins.
        return found.isNull();
    });
    return found;
}

OdDbObjectId OdDbLayout::activeModelViewport(long* number) const {
    // Set first, so that every null return below leaves the number at 1.
    if (number)
        *number = 1;
    const OdDbObjectId active = activeViewportId();
    OdDbViewportPtr viewport = OdDbViewport::cast(active.openObject());
    if (viewport.isNull() || viewport->ownerId() != getBlockTableRecordId() || !viewport->isOn())
        return OdDbObjectId();
    // A viewport numbered by its file is found at once, without a walk of a sheet of many.
    if (NumberedForModel(*viewport)) {
        if (number)
            *number = viewport->number();
        return active;
    }
    // The walk passes over the sheet's own viewport, so when that is the active one the result
    // stays null.
    OdDbObjectId found;
    visitModelViewports([&](const OdDbViewport& model, long numbered) {
        if (model.objectId() != active)
            return true;
        found = active;
        if (number)
            *number = numbered;
        return false;
    });
    return found;
}

OdDbObjectIteratorPtr oddbNewViewportsActivityIterator(const OdDbLayout* layout) {
    OdDbObjectIteratorPtr it = OdRxObjectImpl<OdDbObjectIterator>::createObject();
    const OdDbObjectIdArray viewports = layout->getViewportArray();
    std::vector<OdDbObjectId> ids;
    auto add = [&](const OdDbObjectId& id) {
        const bool listed = std::find(ids.begin(), ids.end(), id) != ids.end();
        const bool live = std::find(viewports.begin(), viewports.end(), id) != viewports.end();
        // With viewports A, B and C, A the sheet's own and B active, the order becomes B, A, C. An
        // active id from another block fails the live test, and a null id is dropped.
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
