/*
 * Adds up span times, with a depth counter that lets only the outermost start and pause read the
 * given time.
 */
#include "CFxIncrementalTimer.h"

void CFxIncrementalTimer::start(double now, bool countVisit) {
    if (m_suspended)
        return;
    if (m_depth++ == 0)
        m_startedAt = now;
    // Nested starts count as visits too: two nested starts give one span but a visit count of 2,
    // which halves the average.
    if (countVisit)
        ++m_info.visitCount;
}

void CFxIncrementalTimer::pause(double now, bool recordDetail) {
    if (m_suspended || m_depth == 0)
        return;
    if (--m_depth > 0)
        return;
    // A clock that went back gives 0, never a negative span.
    double span = now > m_startedAt ? now - m_startedAt : 0.0;
    m_info.totalTime += span;
    if (recordDetail) {
        m_recordingDetail = true;
        if (m_detail.size() < kMaxDetailData)
            m_detail.push_back(span);
    }
}

void CFxIncrementalTimer::setSuspended(bool suspended) {
    // A span that is open when the timer is suspended is dropped.
    if (suspended)
        m_depth = 0;
    m_suspended = suspended;
}

void CFxIncrementalTimer::reset() {
    m_info = CFxIncrementalTimerInfo();
    m_detail.clear();
    m_recordingDetail = false;
    // An open span is dropped, while the suspended mark stays as it was.
    m_depth = 0;
}
