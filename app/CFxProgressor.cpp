/*
 * Drives the status bar's progress display from the steps of a long operation and answers its
 * break queries. Two clocks run from start: m_clock holds back the counting of steps, steady_clock
 * the polling for a break. The bar is looked up anew for each use, so without a main window the
 * steps are counted but not shown.
 */
#include "CFxProgressor.h"

#include "CFxMainFrame.h"
#include "CFxStatusBar.h"
#include "CFxSystemServices.h"
#include "CFxUserBreakPoll.h"

#include <ctime>

namespace {

std::int64_t CalendarSeconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

// Whole percentage of count in limit; 64-bit so that large counts cannot overflow.
std::int64_t Percent(int count, int limit) {
    return static_cast<std::int64_t>(count) * 100 / limit;
}

} // namespace

CFxProgressor::CFxProgressor() : m_clock(CalendarSeconds) {}

CFxProgressor::CFxProgressor(Clock clock) : m_clock(clock ? std::move(clock) : Clock(CalendarSeconds)) {}

CFxStatusBar* CFxProgressor::StatusBar() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    return frame ? frame->GetFxStatusBar() : nullptr;
}

void CFxProgressor::start(const OdString& displayString) {
    if (CFxStatusBar* bar = StatusBar())
        bar->StartProgress(CFxString(displayString));
    m_startTime = m_clock();
    m_break = false;
    m_started = std::chrono::steady_clock::now();
}

bool CFxProgressor::breakRequested() {
    // A break once seen stays set, without further polling, until the next start clears it.
    if (!m_break && std::chrono::steady_clock::now() - m_started >= kQuiet)
        m_break = CFxUserBreakPoll::Poll();
    return m_break;
}

void CFxProgressor::stop() {
    if (CFxStatusBar* bar = StatusBar())
        bar->StopProgress();
}

void CFxProgressor::setLimit(int max) {
    m_limit = max;
    m_count = 0;
}

void CFxProgressor::meterProgress() {
    if (m_clock() - m_startTime < 1)
        return;
    ++m_count;
    // Without a positive limit there is no percentage to show.
    if (m_limit <= 0)
        return;
    // With a limit of 300, steps 1 and 2 stay at 0 and step 3 moves from 0 to 1, so only it
    // reaches the bar.
    const std::int64_t before = Percent(m_count - 1, m_limit);
    const std::int64_t after = Percent(m_count, m_limit);
    if (before == after)
        return;
    if (CFxStatusBar* bar = StatusBar())
        bar->SetProgress(static_cast<double>(after));
}
