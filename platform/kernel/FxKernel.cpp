#include "FxKernel.h"

#include "CFxAlloc.h"
#include "CFxIncrementalTimerManager.h"

namespace {
int g_initCount = 0;
} // namespace

void fxInit() {
    if (g_initCount++ == 0)
        GetFxAlloc()->Initialize();
}

void fxUninit() {
    if (g_initCount == 0 || --g_initCount > 0)
        return;
    if (CFxIncrementalTimerManager::isEnabled() && !CFxIncrementalTimerManager::getTimers().empty())
        CFxIncrementalTimerManager::saveAll();
    GetFxAlloc()->ReleasePool();
}

bool fxIsInitialized() {
    return g_initCount > 0;
}

int fxInitCount() {
    return g_initCount;
}
