#include "CFxCrashManager.h"

#include <atomic>

namespace {

// Read from whichever thread crashes, hence atomic.
std::atomic<CFxCrashManager*> g_manager{nullptr};

} // namespace

CFxCrashManager* GetCrashManager() {
    return g_manager.load();
}

void SetCrashManager(CFxCrashManager* manager) {
    g_manager.store(manager);
}
