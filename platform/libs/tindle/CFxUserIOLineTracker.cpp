/*
 * Adds a rubber band to the base tracker's drawing. The band's end is looked up anew from the
 * input point manager at each draw, so no cursor position is stored here.
 */
#include "CFxUserIOLineTracker.h"

#include "CFxCursor.h"
#include "CFxInputPointManager.h"
#include "CFxTrackerContext.h"
#include "FxTrackerDrawing.h"

CFxUserIOLineTracker::CFxUserIOLineTracker(CFxDWGDirectTracker* dragTracker, const OdGePoint3d& basePoint,
                                           bool dashed, bool toFinalPoint)
    : CFxUserIOTracker(dragTracker, "CFxUserIOLineTracker"), m_basePoint(basePoint), m_dashed(dashed),
      m_toFinalPoint(toFinalPoint) {}

OdGePoint3d CFxUserIOLineTracker::GetLineEnd(const CFxTrackerContext* context) const {
    const CFxInputPointManager* manager = context ? context->GetInputPointManager() : nullptr;
    // Without a manager the band shrinks to its base point, which gives callers a valid point in
    // any case.
    if (!manager)
        return m_basePoint;
    return m_toFinalPoint ? CFxCursor::GetFinalPoint(manager) : manager->GetRubberLinePoint();
}

void CFxUserIOLineTracker::DrawTracker(CFxTrackerContext* context, const CFxHitTestInfo* event) const {
    CFxUserIOTracker::DrawTracker(context, event);
    if (context)
        FxDrawWorldOutline(context, {m_basePoint, GetLineEnd(context)}, false, m_dashed);
}
