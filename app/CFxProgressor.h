// The progress meter the host services hand to the drawing SDK for long loads,
// saves, audits and regenerations. It shows the operation's text and a whole
// percentage in the main window's status bar, starting one second after `start`
// and updating only when the whole percentage changes.
#pragma once

#include "OdDbHostAppProgressMeter.h"

#include <chrono>
#include <cstdint>
#include <functional>

class CFxStatusBar;

class CFxProgressor : public OdDbHostAppProgressMeter {
public:
    // Calendar time in whole seconds.
    using Clock = std::function<std::int64_t()>;

    // The default clock is the system's calendar time.
    CFxProgressor();
    explicit CFxProgressor(Clock clock);

    void start(const OdString& displayString = OdString()) override;
    void stop() override;
    // Counts one step once a second has passed since `start`; the display changes
    // only when the whole percentage does.
    void meterProgress() override;
    // Sets the number of steps that make 100 % and resets the count.
    void setLimit(int max) override;
    // Whether Escape was pressed since `start`. From a quarter second after `start` on, the waiting
    // events are let through (at most every few milliseconds), so that the window repaints and
    // shows the progress; input that comes meanwhile is held back, as during a script. A quick
    // operation lets no events through, and input typed meanwhile waits for its end.
    bool breakRequested() override;
    // How long an operation runs before the waiting events are let through: past it the window
    // must answer, so that an open of a few seconds holds it no longer than this.
    static constexpr std::chrono::milliseconds kQuiet{250};

    int GetLimit() const { return m_limit; }
    int GetCount() const { return m_count; }

private:
    static CFxStatusBar* StatusBar();

    Clock m_clock;
    int m_limit = 100;
    int m_count = 0;
    std::int64_t m_startTime = 0;
    bool m_break = false;
    std::chrono::steady_clock::time_point m_started;
};
