// The process allocator handed to the kernel: one serialised memory pool, and
// the out-of-memory rule of the heap's error handler.
#pragma once

#include "CFxAlloc.h"
#include "FxHeapPool.h"
#include "FxWinProcess.h"

class CFxAllocImpl : public CFxAlloc {
public:
    // Status code of an out-of-memory end, reported and used as the exit code.
    static constexpr DWORD kNoMemoryStatus = 0xC0000017;
    // Below this much free address space an out-of-memory error ends the process.
    static constexpr DWORDLONG kMinimumFreeAddressSpace = 0x10000000;

    // What the error handler calls; each can be replaced (tests).
    struct Hooks {
        BOOL (*memoryStatus)(MEMORYSTATUSEX* status) = &GlobalMemoryStatusEx;
        // Marks the process as low on memory, so that the crash callback frees
        // memory instead of saving drawings.
        void (*markLowMemory)() = nullptr;
        // Asks the crash-report manager for a report now; null when there is no
        // manager, which leaves the error to the heap's default handler.
        void (*requestCrashReport)(DWORD exceptionCode, ULONG_PTR argument) = nullptr;
        void (*exitProcess)(UINT exitCode) = &ExitProcess;
    };

    bool ShrinkAllPools() override;
    void Initialize() override;
    void ReleasePool() override;
    void* Alloc(std::size_t size) override;
    void Free(void* block) override;

    // The one allocator of the process; it is never destroyed.
    static CFxAllocImpl& Instance();
    // Hands the allocator to the kernel and installs the heap error handler and the
    // new-handler. The first static initializer of the program calls this.
    static void Install();

    static void SetHooks(const Hooks& hooks);
    static Hooks GetHooks();
    // Whether an out-of-memory report was requested in this process.
    static bool HasReported();

    // The heap's error callback (see the out-of-memory rule in the source).
    static int OnHeapError(FxHeapErrorInfo* info);
    // The process's new-handler: a failed operator new, and a failed SDK allocation,
    // follow the same out-of-memory rule. When the process goes on, it throws
    // std::bad_alloc and the allocation fails.
    static void OnAllocationFailure();
};
