// The process allocator that the kernel takes its memory from.
#pragma once

#include <cstddef>

// Interface of the allocator the program hands to the kernel before any other
// allocation. The kernel calls Initialize when it opens (fxInit) and ReleasePool
// when it closes (fxUninit).
class CFxAlloc {
public:
    virtual bool ShrinkAllPools() = 0;
    virtual void Initialize() = 0;
    virtual void ReleasePool() = 0;
    virtual void* Alloc(std::size_t size) = 0;
    virtual void Free(void* block) = 0;

protected:
    // The allocator is a process-wide object that is never deleted through this interface.
    ~CFxAlloc() = default;
};

// Installs the allocator; null puts the built-in malloc allocator back. Returns the previous one.
CFxAlloc* SetFxAlloc(CFxAlloc* alloc);
// The installed allocator, never null.
CFxAlloc* GetFxAlloc();

void* fxAlloc(std::size_t size);
void fxFree(void* block);
bool fxShrinkAllPools();
