/*
 * Draws the rubber rectangle between the anchor and the current rubber line point, both converted
 * to screen coordinates on each draw.
 */
#include "CFxRectTracker.h"

#include "CFxInputPointManager.h"
#include "CFxTrackerContext.h"
#include "CFxView.h"

#include <QPainter>

void CFxRectTracker::DrawTracker(CFxTrackerContext* context, const CFxHitTestInfo*) const {
    QPainter* painter = context ? context->GetPainter() : nullptr;
    const CFxView* view = context ? context->GetView() : nullptr;
    const CFxInputPointManager* manager = context ? context->GetInputPointManager() : nullptr;
    if (!painter || !view || !manager)
        return;
    const OdGePoint3d a = view->WorldToScreen(m_anchor);
    const OdGePoint3d b = view->WorldToScreen(manager->GetRubberLinePoint());
    painter->save();
    painter->setBrush(Qt::NoBrush);
    // Sorts the corners, since the cursor may be left of or above the anchor, which would give a
    // negative width or height.
    painter->drawRect(QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y)).normalized());
    painter->restore();
}
