/*
 * Turns point lists into short-lived drawables and hands them to the tracker context. Pixel
 * outlines are first converted to world points through the context's view, then take the same path
 * as world outlines, so the closing and empty-list rules are kept in one place.
 */
#include "FxTrackerDrawing.h"

#include "CFxHitTestInfo.h"
#include "CFxTrackerContext.h"
#include "CFxView.h"

#include "OdGiDrawable.h"
#include "OdGiWorldDraw.h"
#include "OdRxObjectImpl.h"

namespace {

// A transient outline for one draw call.
class OutlineDrawable : public OdGiDrawableImpl<OdGiDrawable> {
public:
    OutlineDrawable(const std::vector<OdGePoint3d>& points, bool closed) : m_points(points) {
        // Two points are left open, since closing them would only retrace the same segment.
        if (closed && m_points.size() > 2)
            m_points.push_back(m_points.front());
    }
    bool worldDraw(OdGiWorldDraw* draw) const override {
        if (!m_points.empty())
            draw->geometry().polyline(static_cast<OdUInt32>(m_points.size()), m_points.data(), nullptr);
        // True tells the SDK that the drawing is complete and no per-viewport pass is needed.
        return true;
    }

private:
    std::vector<OdGePoint3d> m_points;
};

} // namespace

void FxDrawWorldOutline(CFxTrackerContext* context, const std::vector<OdGePoint3d>& points, bool closed,
                        bool dashed) {
    if (!context || points.empty())
        return;
    // The drawable lives on the stack, so DrawDrawable has to finish with it before returning; the
    // context must not keep the pointer.
    OdStaticRxObject<OutlineDrawable> drawable(points, closed);
    context->DrawDrawable(&drawable, false, dashed);
}

void FxDrawScreenOutline(CFxTrackerContext* context, const std::vector<QPointF>& points, bool closed,
                         bool dashed) {
    const CFxView* view = context ? context->GetView() : nullptr;
    if (!view)
        return;
    std::vector<OdGePoint3d> world;
    world.reserve(points.size());
    for (const QPointF& p : points)
        world.push_back(view->ScreenToWorld(p.x(), p.y()));
    FxDrawWorldOutline(context, world, closed, dashed);
}

bool FxCursorPixel(const CFxHitTestInfo* event, QPointF& pixel) {
    if (!event)
        return false;
    // The output is written only when there is an event; otherwise the caller's value stays.
    pixel = QPointF(event->GetScreenX(), event->GetScreenY());
    return true;
}
