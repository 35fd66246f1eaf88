#include "CFxAllocImpl.h"

#include <atomic>
#include <mutex>
#include <new>

namespace {

constexpr unsigned kPoolFlags = kFxHeapPoolSerialize;
constexpr std::size_t kPoolCacheLimit = 65536;

std::atomic<FxHeapPool*> g_pool{nullptr};
// Set once a report was asked for; later failures never ask again.
std::atomic<bool> g_reported{false};

std::mutex g_hooksMutex;
CFxAllocImpl::Hooks g_hooks;

} // namespace

CFxAllocImpl& CFxAllocImpl::Instance() {
    static CFxAllocImpl* instance = new CFxAllocImpl; // never destroyed
    return *instance;
}

void CFxAllocImpl::Install() {
    SetFxAlloc(&Instance());
    FxHeapSetErrorHandler(&CFxAllocImpl::OnHeapError);
    std::set_new_handler(&CFxAllocImpl::OnAllocationFailure);
}

void CFxAllocImpl::OnAllocationFailure() {
    FxHeapErrorInfo info;
    info.errorCode = kFxHeapOutOfMemory;
    if (OnHeapError(&info) == 0)
        throw std::bad_alloc();
}

void CFxAllocImpl::SetHooks(const Hooks& hooks) {
    std::lock_guard<std::mutex> lock(g_hooksMutex);
    g_hooks = hooks;
}

CFxAllocImpl::Hooks CFxAllocImpl::GetHooks() {
    std::lock_guard<std::mutex> lock(g_hooksMutex);
    return g_hooks;
}

bool CFxAllocImpl::HasReported() {
    return g_reported.load();
}

void CFxAllocImpl::Initialize() {
    FxHeapPool* pool = FxHeapPoolCreate(kPoolFlags);
    FxHeapPoolSetCacheLimit(pool, kPoolCacheLimit);
    if (FxHeapPool* previous = g_pool.exchange(pool))
        FxHeapPoolFree(previous);
}

void CFxAllocImpl::ReleasePool() {
    if (FxHeapPool* pool = g_pool.exchange(nullptr))
        FxHeapPoolFree(pool);
}

void* CFxAllocImpl::Alloc(std::size_t size) {
    return FxHeapAlloc(g_pool.load(), size, 0);
}

void CFxAllocImpl::Free(void* block) {
    if (block)
        FxHeapFree(block);
}

bool CFxAllocImpl::ShrinkAllPools() {
    FxHeapPoolWalk walk;
    FxHeapPoolWalkBegin(&walk);
    int status = FxHeapPoolFirst(&walk);
    while (status == kFxHeapWalkOk) {
        FxHeapPoolShrink(walk.pool);
        status = FxHeapPoolNext(&walk);
    }
    FxHeapPoolWalkEnd(&walk);
    return status != kFxHeapWalkError;
}

// Out-of-memory rule: a failure while more than 256 MiB of address space remain
// is not the end of the process. Otherwise the process is marked low on memory,
// one crash report is asked for, the heap is cleaned up and the process ends
// with the no-memory status. Without a crash manager the heap's default handler
// decides. Every other error goes to the default handler.
int CFxAllocImpl::OnHeapError(FxHeapErrorInfo* info) {
    if (!info || info->errorCode != kFxHeapOutOfMemory)
        return FxHeapDefaultErrorHandler(info);
    const Hooks hooks = GetHooks();
    MEMORYSTATUSEX status;
    status.dwLength = sizeof(status);
    if (hooks.memoryStatus && hooks.memoryStatus(&status) &&
        status.ullAvailVirtual > kMinimumFreeAddressSpace)
        return 0;
    if (g_reported.load())
        return 0;
    if (hooks.markLowMemory)
        hooks.markLowMemory();
    if (!hooks.requestCrashReport)
        return FxHeapDefaultErrorHandler(info);
    if (g_reported.exchange(true))
        return 0; // another thread got here first and ends the process
    hooks.requestCrashReport(kNoMemoryStatus, 0);
    FxHeapProcessCleanup();
    if (hooks.exitProcess)
        hooks.exitProcess(kNoMemoryStatus);
    ExitProcess(kNoMemoryStatus);
}
