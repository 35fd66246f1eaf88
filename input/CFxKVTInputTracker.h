#pragma once
// Installed while an extension reads a typed string: unless the request's flags allow it
// (0x20), a key event is looked at for the cancel key. It draws nothing.

#include "CFxHitTestInfo.h"
#include "CFxTracker.h"

#include <cstdint>

class CFxKVTInputTracker : public CFxTracker {
public:
    explicit CFxKVTInputTracker(std::uint32_t flags) : CFxTracker("CFxKVTInputTracker"), m_flags(flags) {}

    void Update(CFxTrackerContext*, CFxHitTestInfo* event) override {
        if (!(m_flags & 0x20) && event && event->IsKeyEvent())
            m_cancelSeen = event->IsCancelKey() || m_cancelSeen;
    }
    std::uint32_t GetFlags() const { return m_flags; }
    // Whether a cancel key came while the request waited.
    bool IsCancelSeen() const { return m_cancelSeen; }

private:
    std::uint32_t m_flags;
    bool m_cancelSeen = false;
};
