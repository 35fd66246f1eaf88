#include "CFxAbstractViewPE.h"

#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbLine.h"
#include "OdDbObjectIterator.h"
#include "OdDbText.h"
#include "OdDbViewport.h"
#include "OdRxClass.h"

#include <algorithm>

ODRX_NO_CONS_DEFINE_MEMBERS(CFxAbstractViewPE, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(CFxAbstractViewportPE, CFxAbstractViewPE)
ODRX_NO_CONS_DEFINE_MEMBERS(CFxAbstractViewportTableRecordPE, CFxAbstractViewportPE)
ODRX_NO_CONS_DEFINE_MEMBERS(CFxAbstractViewTableRecordPE, CFxAbstractViewportPE)

namespace {

struct Box {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    bool isEmpty() const { return minX > maxX; }
    void add(const OdGePoint3d& p) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
};

// The box of model space: the points of its entities, else the extents the drawing records.
Box modelExtents(OdDbDatabase* db) {
    Box box;
    OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    if (model) {
        for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step()) {
            OdDbEntityPtr entity = it->entity();
            if (OdDbLine* line = OdDbLine::cast(entity).get()) {
                box.add(line->startPoint());
                box.add(line->endPoint());
            } else if (OdDbText* text = OdDbText::cast(entity).get()) {
                box.add(text->position());
            } else if (OdDbBlockReference* ref = OdDbBlockReference::cast(entity).get()) {
                box.add(ref->position());
            }
        }
    }
    if (box.isEmpty() && db->getEXTMIN().x <= db->getEXTMAX().x) {
        box.add(db->getEXTMIN());
        box.add(db->getEXTMAX());
    }
    return box;
}

} // namespace

bool CFxAbstractViewPE::zoomExtents(OdRxObject*, double) const {
    return false;
}

bool CFxAbstractViewportPE::zoomExtents(OdRxObject* view, double factor) const {
    OdDbViewport* viewport = OdDbViewport::cast(view).get();
    if (!viewport || !viewport->database())
        return false;
    const Box box = modelExtents(viewport->database());
    if (box.isEmpty())
        return false;
    const double width = box.maxX - box.minX, height = box.maxY - box.minY;
    const double aspect = viewport->height() > 0.0 ? viewport->width() / viewport->height() : 1.0;
    double viewHeight = std::max(height, aspect > 0.0 ? width / aspect : width) * factor;
    if (viewHeight <= 0.0)
        viewHeight = 1.0; // a single point: any scale shows it
    viewport->setViewTarget(OdGePoint3d(0.0, 0.0, 0.0));
    viewport->setViewCenter(OdGePoint2d((box.minX + box.maxX) / 2.0, (box.minY + box.maxY) / 2.0));
    viewport->setViewHeight(viewHeight);
    return true;
}
