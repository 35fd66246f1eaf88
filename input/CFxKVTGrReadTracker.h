#pragma once
// Installed while an extension's grread request waits: turns the first key, button press or
// (with tracking on) cursor move into the request's answer, sent through the run-command entry.
// At most one event is reported per wait. It draws nothing.

#include "CFxString.h"
#include "CFxTracker.h"
#include "OdGePoint3d.h"

#include <cstdint>

struct kvt_resbufW;

class CFxKVTGrReadTracker : public CFxTracker {
public:
    // flags bit 4: cursorType is given; tracking non-zero reports cursor moves.
    CFxKVTGrReadTracker(std::uint32_t flags, std::uint32_t tracking, kvt_resbufW* cursorType);

    void Update(CFxTrackerContext* context, CFxHitTestInfo* event) override;

    // The reported point came from a cursor move, not a button.
    bool IsMoved() const { return m_moved; }
    bool IsKeyReceived() const { return m_keyReceived; }
    const CFxString& GetKeyText() const { return m_keyText; }
    bool IsPending() const { return m_pending; }
    const OdGePoint3d& GetLastPoint() const { return m_lastPoint; }
    kvt_resbufW* GetCursorType() const { return m_cursorType; }

private:
    void Report(int type, const void* value);

    std::uint32_t m_flags;
    std::uint32_t m_tracking;
    kvt_resbufW* m_cursorType;
    bool m_moved = false;
    bool m_keyReceived = false;
    OdGePoint3d m_lastPoint;
    CFxString m_keyText;
    bool m_pending = true;
};
