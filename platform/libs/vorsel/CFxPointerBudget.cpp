#include "CFxPointerBudget.h"

#include "CFxPaintDeadline.h"
#include "CFxSystemServices.h"

CFxPointerBudget CFxPointerBudget::ForMove() {
    return CFxPointerBudget(size_t(-1), CFxPaintDeadline::In(kMoveMilliseconds).untilNs, false);
}

CFxPointerBudget CFxPointerBudget::ForPick() {
    return CFxPointerBudget(size_t(-1), 0, true);
}

void CFxPointerBudget::Check() {
    m_sinceCheck = 0;
    if (m_untilNs != 0 && CFxPaintDeadline::NowNs() >= m_untilNs)
        m_cut = true;
    if (!m_cut && m_poll)
        if (CFxSystemServices* services = GetFxSystemServices())
            m_cut = services->PollUserBreak();
}
