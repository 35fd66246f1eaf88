/*
 * Draws the frame of an area selection as it follows the cursor. DrawTracker takes the points from
 * GetOutline and the line style from IsDashed, both worked out anew on each call from the fixed
 * vertices and the current rubber-line point.
 */
#include "CFxFrameTracker.h"

#include "CFxInputPointManager.h"
#include "CFxTrackerContext.h"
#include "CFxView.h"
#include "FxTrackerDrawing.h"

namespace {

// The context must not be null; callers check it first.
OdGePoint3d Cursor(const CFxTrackerContext* context) {
    const CFxInputPointManager* manager = context->GetInputPointManager();
    return manager ? manager->GetRubberLinePoint() : OdGePoint3d::kOrigin;
}

} // namespace

CFxFrameTracker::CFxFrameTracker(int frameMode, int colourMode, const OdArray<OdGePoint3d>& vertices)
    : CFxTracker("CFxFrameTracker"), m_frameMode(frameMode), m_colourMode(colourMode) {
    // An unknown mode falls back to the rectangle, so the later tests need to tell apart valid
    // modes only.
    if (m_frameMode < kRectangle || m_frameMode > kFence)
        m_frameMode = kRectangle;
    for (unsigned i = 0; i < vertices.size(); ++i)
        m_vertices.push_back(vertices[i]);
}

CFxFrameTracker::CFxFrameTracker(const OdGePoint3d& firstCorner)
    : CFxTracker("CFxFrameTracker"), m_frameMode(kRectangle), m_colourMode(0), m_vertices{firstCorner} {}

std::vector<OdGePoint3d> CFxFrameTracker::GetOutline(const CFxTrackerContext* context) const {
    const CFxView* view = context ? context->GetView() : nullptr;
    if (!view || m_vertices.empty())
        return {};
    const OdGePoint3d cursor = Cursor(context);
    // Polygon and fence differ only in IsClosed; both simply end at the cursor.
    if (m_frameMode != kRectangle) {
        std::vector<OdGePoint3d> outline = m_vertices;
        outline.push_back(cursor);
        return outline;
    }
    // The rectangle stands square to the window, whatever the view's camera.
    const OdGePoint3d a = view->WorldToScreen(m_vertices.front());
    // Corners are combined in screen space and then taken back to the world. With a at (10, 10)
    // and b at (50, 30), the outline runs (10, 10), (50, 10), (50, 30), (10, 30).
    const OdGePoint3d b = view->WorldToScreen(cursor);
    return {view->ScreenToWorld(a.x, a.y), view->ScreenToWorld(b.x, a.y), view->ScreenToWorld(b.x, b.y),
            view->ScreenToWorld(a.x, b.y)};
}

bool CFxFrameTracker::IsDashed(const CFxTrackerContext* context) const {
    switch (m_colourMode) {
    case 1:
    case -2:
        return false;
    case 2:
    case -1:
        return true;
    default: {
        const CFxView* view = context ? context->GetView() : nullptr;
        if (!view || m_vertices.empty())
            return false;
        // Compared in screen pixels, so a turned view still goes by left and right as seen. Equal
        // x gives a solid frame.
        return view->WorldToScreen(Cursor(context)).x < view->WorldToScreen(m_vertices.front()).x;
    }
    }
}

void CFxFrameTracker::DrawTracker(CFxTrackerContext* context, const CFxHitTestInfo*) const {
    FxDrawWorldOutline(context, GetOutline(context), IsClosed(), IsDashed(context));
}
