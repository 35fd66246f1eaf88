/*
 * Sends lock traffic to the registered module, or to a count kept here while none is set.
 */
#include "FxAtlModule.h"

#include "CAtlExeModule.h"

#include <atomic>

namespace {

std::atomic<CAtlExeModule*> g_module{nullptr};
std::atomic<LONG> g_locks{0};

} // namespace

void AtlSetModule(CAtlExeModule* module) {
    // Locks already counted in `g_locks` stay there, so set the module before the first lock.
    g_module = module;
}

CAtlExeModule* AtlGetModule() {
    return g_module.load();
}

LONG AtlModuleLock() {
    CAtlExeModule* module = g_module.load();
    return module ? module->Lock() : ++g_locks;
}

LONG AtlModuleUnlock() {
    CAtlExeModule* module = g_module.load();
    return module ? module->Unlock() : --g_locks;
}

LONG AtlModuleLockCount() {
    CAtlExeModule* module = g_module.load();
    return module ? module->GetLockCount() : g_locks.load();
}
