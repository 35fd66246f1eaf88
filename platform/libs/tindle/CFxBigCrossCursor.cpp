/*
 * Draws two solid lines through the cursor pixel, one across the full width and one down the full
 * height of the view's screen rectangle, and nothing without a view or cursor pixel.
 */
#include "CFxBigCrossCursor.h"

#include "CFxTrackerContext.h"
#include "CFxView.h"
#include "FxTrackerDrawing.h"

void CFxBigCrossCursor::DrawTracker(CFxTrackerContext* context, const CFxHitTestInfo* event) const {
    const CFxView* view = context ? context->GetView() : nullptr;
    QPointF c;
    if (!view || !FxCursorPixel(event, c))
        return;
    const QRectF r = view->GetScreenRect();
    FxDrawScreenOutline(context, {{r.left(), c.y()}, {r.right(), c.y()}}, false, false);
    FxDrawScreenOutline(context, {{c.x(), r.top()}, {c.x(), r.bottom()}}, false, false);
}
