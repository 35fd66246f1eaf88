/*
 * Combines the clock and the Escape poll into the one cut that Spend reports; a time of 0 switches
 * its part off, so a move has only an end and a pick only a poll.
 */
#include "CFxPointerBudget.h"

#include "CFxPaintDeadline.h"
#include "CFxSystemServices.h"

CFxPointerBudget CFxPointerBudget::ForMove() {
    return CFxPointerBudget(size_t(-1), CFxPaintDeadline::In(kMoveMilliseconds).untilNs, 0);
}

CFxPointerBudget CFxPointerBudget::ForPick() {
    return CFxPointerBudget(size_t(-1), 0, CFxPaintDeadline::In(kPollAfterMilliseconds).untilNs);
}

void CFxPointerBudget::Check() {
    m_sinceCheck = 0;
    if (m_untilNs != 0 && CFxPaintDeadline::NowNs() >= m_untilNs)
        m_cut = true;
    if (!m_cut)
        Escaped();
}

bool CFxPointerBudget::Escaped() {
    // Asked no more once true; without services the look simply runs on.
    if (!m_escaped && m_pollFromNs != 0 && CFxPaintDeadline::NowNs() >= m_pollFromNs)
        if (CFxSystemServices* services = GetFxSystemServices())
            m_escaped = services->PollUserBreak();
    m_cut = m_cut || m_escaped;
    return m_escaped;
}
