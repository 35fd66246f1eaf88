/*
 * Turns the first usable event of a grread wait into one answer. Update sorts the event into a
 * key, a button or a move, stores what the getters return, then calls Report, which ends the
 * pending state and passes type and value to the run-command entry. The remembered last point
 * filters out repeated moves, so it is set before each Report.
 */
#include "CFxKVTGrReadTracker.h"

#include "CFxHitTestInfo.h"
#include "CFxInputPointManager.h"
#include "CFxSystemServices.h"
#include "CFxTrackerContext.h"

#include <limits>

namespace {
const int kRtNone = 5000;
const int kRt3dPoint = 5009;
const int kRtString = 5005;

// Stands for "no point yet": after a key or a press any move is new.
OdGePoint3d FarPoint() {
    const double far = std::numeric_limits<double>::max();
    return OdGePoint3d(far, far, far);
}
} // namespace

// The cursor type is kept only when flag bit 4 is set; otherwise GetCursorType gives null,
// whatever pointer was passed.
CFxKVTGrReadTracker::CFxKVTGrReadTracker(std::uint32_t flags, std::uint32_t tracking, kvt_resbufW* cursorType)
    : CFxTracker("CFxKVTGrReadTracker"), m_flags(flags), m_tracking(tracking),
      m_cursorType((flags & 4) ? cursorType : nullptr) {}

void CFxKVTGrReadTracker::Update(CFxTrackerContext* context, CFxHitTestInfo* event) {
    if (!event)
        return;
    event->PrepareEvent();
    if (!m_pending)
        return;
    if (event->IsKeyEvent()) {
        m_lastPoint = FarPoint();
        m_keyText = event->GetKeyText();
        m_keyReceived = true;
        Report(kRtString, m_keyText.c_str());
        return;
    }
    if (!event->IsPointerEvent())
        return;
    CFxInputPointManager* manager = context ? context->GetInputPointManager() : nullptr;
    const OdGePoint3d point = manager ? manager->GetPrimaryPoint() : OdGePoint3d::kOrigin;
    const int buttons =
        CFxHitTestInfo::kLeftButton | CFxHitTestInfo::kRightButton | CFxHitTestInfo::kMiddleButton;
    const bool pressed = event->IsButtonPressed(CFxHitTestInfo::kLeftButton) ||
                         event->IsButtonPressed(CFxHitTestInfo::kRightButton) ||
                         event->IsButtonPressed(CFxHitTestInfo::kMiddleButton);
    // A button already held counts like a fresh press, and buttons are reported even with tracking
    // off.
    if (pressed || (event->GetHeldButtons() & buttons) != 0) {
        m_moved = false;
        m_lastPoint = FarPoint();
        Report(kRt3dPoint, &point.x);
        return;
    }
    if (m_tracking == 0 || point.isEqualTo(m_lastPoint))
        return;
    m_moved = true;
    m_lastPoint = point;
    Report(kRt3dPoint, &point.x);
}

// Hands the answer to the waiting request; the wait reads the flags set before.
void CFxKVTGrReadTracker::Report(int type, const void* value) {
    // Cleared before the call, so an event that arrives while the answer is being run cannot
    // report a second one.
    m_pending = false;
    if (CFxSystemServices* services = GetFxSystemServices())
        services->RunCommandV(nullptr, type, value, kRtNone);
}
