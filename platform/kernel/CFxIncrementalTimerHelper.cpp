#include "CFxIncrementalTimerHelper.h"

#include "CFxIncrementalTimerManager.h"

CFxIncrementalTimerHelper::CFxIncrementalTimerHelper(const CFxString& label, bool countVisit,
                                                     bool recordDetail)
    : m_label(label), m_recordDetail(recordDetail), m_active(CFxIncrementalTimerManager::isEnabled()) {
    if (m_active)
        CFxIncrementalTimerManager::startTimer(m_label, countVisit);
}

CFxIncrementalTimerHelper::~CFxIncrementalTimerHelper() {
    if (m_active)
        CFxIncrementalTimerManager::pauseTimer(m_label, m_recordDetail);
}

CFxIncrementalTimerStartHelper::CFxIncrementalTimerStartHelper(const CFxString& name, bool countVisit) {
    if (CFxIncrementalTimerManager::isEnabled())
        CFxIncrementalTimerManager::startTimer(name, countVisit);
}

CFxIncrementalTimerPauseHelper::CFxIncrementalTimerPauseHelper(const CFxString& name, bool recordDetail) {
    // A pause is honoured even after the manager was disabled, so that no span stays open.
    const auto& timers = CFxIncrementalTimerManager::getTimers();
    if (timers.count(name))
        CFxIncrementalTimerManager::pauseTimer(name, recordDetail);
}
