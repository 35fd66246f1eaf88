/*
 * Forwards the clearing of performance counters to the incremental timer manager.
 */
#include "CFxPerformanceData.h"

#include "CFxIncrementalTimerManager.h"

void CFxPerformanceData::Clear() {
    CFxIncrementalTimerManager::resetAll();
}
