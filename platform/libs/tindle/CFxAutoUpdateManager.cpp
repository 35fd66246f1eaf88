/*
 * Counts requests for an update check in one process-wide object.
 */
#include "CFxAutoUpdateManager.h"

void CFxAutoUpdateManager::StartAppCast(int) {
    ++m_starts;
}

CFxAutoUpdateManager* GetFxAutoUpdateManager() {
    static CFxAutoUpdateManager manager;
    return &manager;
}
