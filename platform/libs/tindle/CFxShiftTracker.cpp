/*
 * Keeps the Shift state of the latest pointer or wheel event; other events leave it unchanged.
 */
#include "CFxShiftTracker.h"

#include "CFxHitTestInfo.h"

void CFxShiftTracker::Update(CFxTrackerContext*, CFxHitTestInfo* event) {
    if (event && (event->IsPointerEvent() || event->IsWheelEvent()))
        m_shift = event->IsShiftHeld();
}
