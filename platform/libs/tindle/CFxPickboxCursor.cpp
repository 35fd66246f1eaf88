/*
 * Draws a solid square around the cursor pixel, sized either by the fixed half size or by the
 * current PICKBOX value, read at each drawing so that a change shows at once.
 */
#include "CFxPickboxCursor.h"

#include "CFxTrackerContext.h"
#include "CFxView.h"
#include "FxTrackerDrawing.h"

#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"

#include <algorithm>

CFxPickboxCursor::CFxPickboxCursor()
    : CFxTracker("CFxPickboxCursor"), m_halfSize(kDefaultHalfSize), m_fixed(false) {}

// Sizes out of range are clamped: 80 becomes 50 and -1 becomes 0.
CFxPickboxCursor::CFxPickboxCursor(int halfSize)
    : CFxTracker("CFxPickboxCursor"), m_halfSize(std::clamp(halfSize, 0, kMaxHalfSize)), m_fixed(true) {}

int CFxPickboxCursor::GetHalfSize(const CFxTrackerContext* context) const {
    if (m_fixed)
        return m_halfSize;
    const CFxView* view = context ? context->GetView() : nullptr;
    const OdDbDatabase* database = view ? view->GetDatabase() : nullptr;
    const OdDbHostAppServices* services = database ? database->appServices() : nullptr;
    // Any missing link from context to services leads here, and the default size applies.
    if (!services)
        return m_halfSize;
    return std::clamp<int>(services->getPICKBOX(), 0, kMaxHalfSize);
}

void CFxPickboxCursor::DrawTracker(CFxTrackerContext* context, const CFxHitTestInfo* event) const {
    QPointF c;
    if (!FxCursorPixel(event, c))
        return;
    // Half a side, so a size of 3 gives a square 6 pixels wide.
    const double h = GetHalfSize(context);
    FxDrawScreenOutline(
        context,
        {{c.x() - h, c.y() - h}, {c.x() + h, c.y() - h}, {c.x() + h, c.y() + h}, {c.x() - h, c.y() + h}},
        true, false);
}
