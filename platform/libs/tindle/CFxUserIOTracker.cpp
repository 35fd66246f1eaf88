/*
 * Passes cursor points to a command's drag tracker, has its drawable drawn, and draws snap markers
 * of a fixed pixel size. Update moves the drag tracker and DrawTracker shows the result, so a draw
 * uses the point of the last accepted event. Markers are independent of that state: DrawTrackIcon
 * scales unit outlines from IconShape around the projected point.
 */
#include "CFxUserIOTracker.h"

#include "CFxCursor.h"
#include "CFxDWGDirectTracker.h"
#include "CFxHitTestInfo.h"
#include "CFxTrackerContext.h"
#include "CFxView.h"
#include "FxTrackerDrawing.h"

#include <cmath>

namespace {

// Tells events that come with a cursor position from the rest, so that Update leaves the drag
// point alone for other kinds.
bool HasCursor(const CFxHitTestInfo* event) {
    if (!event)
        return false;
    switch (event->GetEventKind()) {
    case CFxHitTestInfo::kPointerEvent:
    case CFxHitTestInfo::kWheelEvent:
    case CFxHitTestInfo::kDragEvent:
    case CFxHitTestInfo::kContinuousEvent:
        return true;
    default:
        return false;
    }
}

// The outlines of an icon about the origin, in half-sizes (one unit is half the icon).
std::vector<std::vector<QPointF>> IconShape(int icon) {
    const double pi = std::acos(-1.0);
    auto circle = [pi] {
        std::vector<QPointF> ring;
        // Seventeen points in steps of 22.5 degrees: the last one, at 360 degrees, repeats the
        // first and closes the ring. Every closed shape here repeats its first point, because
        // DrawTrackIcon draws its outlines as open.
        for (int i = 0; i <= 16; ++i)
            ring.emplace_back(std::cos(i * pi / 8), std::sin(i * pi / 8));
        return ring;
    };
    const std::vector<QPointF> square{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    const std::vector<QPointF> slash{{-1, -1}, {1, 1}}, backslash{{-1, 1}, {1, -1}};
    switch (icon) {
    case CFxUserIOTracker::kTriangleIcon:
        return {{{-1, 1}, {1, 1}, {0, -1}, {-1, 1}}};
    case CFxUserIOTracker::kCircleIcon:
        return {circle()};
    case CFxUserIOTracker::kCircleCrossIcon:
        return {circle(), slash, backslash};
    case CFxUserIOTracker::kDiamondIcon:
        return {{{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
    case CFxUserIOTracker::kCrossIcon:
        return {slash, backslash};
    case CFxUserIOTracker::kInsertionIcon:
        return {{{-1, -1}, {0, -1}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {-1, 0}, {-1, -1}}};
    case CFxUserIOTracker::kBoxedCrossIcon:
        return {square, slash, backslash};
    case CFxUserIOTracker::kPerpendicularIcon:
        return {{{-1, -1}, {-1, 1}, {1, 1}}, {{-1, 0}, {0, 0}, {0, 1}}};
    case CFxUserIOTracker::kTangentIcon:
        return {circle(), {{-1, -1}, {1, -1}}};
    case CFxUserIOTracker::kHourglassIcon:
        return {{{-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {-1, -1}}};
    default:
        return {square};
    }
}

} // namespace

CFxUserIOTracker::CFxUserIOTracker(CFxDWGDirectTracker* dragTracker, const CFxString& name)
    : CFxTracker(name), m_dragTracker(dragTracker) {}

void CFxUserIOTracker::Update(CFxTrackerContext* context, CFxHitTestInfo* event) {
    if (!m_dragTracker || !context || !HasCursor(event))
        return;
    // The point comes from the manager as the final point, not from the event's own coordinates;
    // the event only decides whether to update.
    if (CFxInputPointManager* manager = context->GetInputPointManager())
        m_dragTracker->SetPoint(CFxCursor::GetFinalPoint(manager));
}

void CFxUserIOTracker::DrawTracker(CFxTrackerContext* context, const CFxHitTestInfo*) const {
    if (!m_dragTracker || !context || !m_dragTracker->IsSuitableForContext(context))
        return;
    context->DrawDrawable(m_dragTracker->drawable(), m_dragTracker->IsDrawInAllViewports(), false);
}

void CFxUserIOTracker::DrawTrackIcon(CFxTrackerContext* context, const OdGePoint3d& point, int icon,
                                     int size) {
    const CFxView* view = context ? context->GetView() : nullptr;
    if (!view || size <= 0)
        return;
    // Working in pixels keeps the marker's size independent of the zoom. With size 10 and a centre
    // at pixel (100, 50), half is 5 and the triangle's corners fall on (95, 55), (105, 55) and
    // (100, 45).
    const OdGePoint3d centre = view->WorldToScreen(point);
    const double half = size / 2.0;
    for (const std::vector<QPointF>& outline : IconShape(icon)) {
        std::vector<QPointF> pixels;
        for (const QPointF& p : outline)
            pixels.emplace_back(centre.x + p.x() * half, centre.y + p.y() * half);
        FxDrawScreenOutline(context, pixels, false, false);
    }
}
