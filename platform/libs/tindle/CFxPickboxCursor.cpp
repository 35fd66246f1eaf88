#include "CFxPickboxCursor.h"

#include "FxTrackerDrawing.h"

#include <algorithm>

namespace {
// A box beyond this would cover most of a screen.
const int kMaxHalfSize = 50;
} // namespace

CFxPickboxCursor::CFxPickboxCursor(int halfSize) : CFxTracker("CFxPickboxCursor"), m_halfSize(0) {
    SetHalfSize(halfSize);
}

void CFxPickboxCursor::SetHalfSize(int halfSize) {
    m_halfSize = std::clamp(halfSize, 0, kMaxHalfSize);
}

void CFxPickboxCursor::DrawTracker(CFxTrackerContext* context, const CFxHitTestInfo* event) const {
    QPointF c;
    if (!FxCursorPixel(event, c))
        return;
    const double h = m_halfSize;
    FxDrawScreenOutline(
        context,
        {{c.x() - h, c.y() - h}, {c.x() + h, c.y() - h}, {c.x() + h, c.y() + h}, {c.x() - h, c.y() + h}},
        true, false);
}
