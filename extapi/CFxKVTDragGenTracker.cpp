/*
 * Shows a selection moving with the cursor while a callback decides how. Update hands the callback
 * the current point and keeps the matrix it gives back; DrawDDTracker then passes the tracker
 * itself as a drawable, and worldDraw draws the selected entities through that matrix. The
 * entities are only read, so the drag changes the display and not the drawing.
 */
#include "CFxKVTDragGenTracker.h"

#include "CFxAPI.h"
#include "CFxDatabase.h"
#include "CFxDisplayDevice.h"
#include "CFxDocument.h"
#include "CFxInputPointManager.h"
#include "CFxSelectionSet.h"
#include "CFxTrackerContext.h"
#include "FxSysVarByName.h"
#include "OdDbEntity.h"
#include "OdGiWorldDraw.h"

CFxKVTDragGenTracker::CFxKVTDragGenTracker(CFxSelectionSet* set, kvt_drag_callback callback)
    : CFxTracker(CFxString("CFxKVTDragGenTracker")), m_set(set), m_callback(callback) {}

void CFxKVTDragGenTracker::Update(CFxTrackerContext* context, CFxHitTestInfo*) {
    if (!context)
        return;
    CFxDocument* document = m_set ? m_set->GetFxDocument() : nullptr;
    if (m_regen && document && document->GetFxDisplayDevice())
        document->GetFxDisplayDevice()->Regen(context->GetView());
    CFxInputPointManager* manager = context->GetInputPointManager();
    if (!manager || !m_callback)
        return;
    double point[3];
    double matrix[4][4];
    CFxAPI::GetPointKVT(manager->GetPrimaryPoint(), point);
    // The callback starts from the identity each time, so its matrix is the whole move from the
    // entities' stored place, not a step from the last one. If it leaves the matrix alone, the
    // selection shows unmoved.
    CFxAPI::GetMatrixKVT(OdGeMatrix3d::kIdentity, matrix);
    m_result = m_callback(point, matrix);
    CFxAPI::GetPoint3D(point, m_point);
    CFxAPI::GetMatrix3D(matrix, m_matrix);
}

void CFxKVTDragGenTracker::DrawDDTracker(CFxTrackerContext* context, const CFxHitTestInfo*) const {
    if (!context)
        return;
    CFxInputPointManager* manager = context->GetInputPointManager();
    if (manager && manager->CheckRegenAbort())
        return;
    CFxDocument* document = m_set ? m_set->GetFxDocument() : nullptr;
    const OdDbDatabase* drawing = document ? document->GetFxDatabase() : nullptr;
    if (FxSysVarInteger(OdString("DRAGMODE"), 2, drawing) == 0)
        return;
    context->DrawDrawable(this, true, false);
}

// Nesting is declared because worldDraw draws other drawables, the entities of the set.
OdUInt32 CFxKVTDragGenTracker::setAttributes(OdGiDrawableTraits*) const {
    return kDrawableUsesNesting;
}

bool CFxKVTDragGenTracker::worldDraw(OdGiWorldDraw* worldDraw) const {
    if (!worldDraw || !m_set)
        return true;
    OdGiWorldGeometry& geometry = worldDraw->geometry();
    // Each push needs its pop, so nothing may return between the two.
    geometry.pushModelTransform(m_matrix);
    for (const OdDbObjectId& id : m_set->GetIdArray()) {
        const OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForRead));
        if (!entity.isNull())
            geometry.draw(entity.get());
    }
    geometry.popModelTransform();
    return true;
}
