/*
 * Forwards to the timer manager by name, so a span may be started by one helper and ended by
 * another that has nothing but the name in common.
 */
#include "CFxIncrementalTimerHelper.h"

#include "CFxIncrementalTimerManager.h"

CFxIncrementalTimerHelper::CFxIncrementalTimerHelper(const CFxString& label, bool countVisit,
                                                     bool recordDetail)
    : m_label(label), m_recordDetail(recordDetail) {
    CFxIncrementalTimerManager::startTimer(m_label, countVisit);
}

CFxIncrementalTimerHelper::~CFxIncrementalTimerHelper() {
    // The stored copy of the label names the same timer even if the caller's string changed within
    // the scope.
    CFxIncrementalTimerManager::pauseTimer(m_label, m_recordDetail);
}

CFxIncrementalTimerStartHelper::CFxIncrementalTimerStartHelper(const CFxString& name, bool countVisit) {
    CFxIncrementalTimerManager::startTimer(name, countVisit);
}

CFxIncrementalTimerPauseHelper::CFxIncrementalTimerPauseHelper(const CFxString& name, bool recordDetail) {
    CFxIncrementalTimerManager::pauseTimer(name, recordDetail);
}
