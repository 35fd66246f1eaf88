/*
 * Routes the kernel's memory calls through one process-wide allocator pointer, which starts at a
 * malloc-backed default.
 */
#include "CFxAlloc.h"

#include <cstdlib>

namespace {

// Default allocator over the C heap; it has no pools to create, shrink or release.
class CFxMallocAlloc : public CFxAlloc {
public:
    bool ShrinkAllPools() override { return true; }
    void Initialize() override {}
    void ReleasePool() override {}
    // `malloc(0)` may return null, which would look like a failure, so size 0 asks for 1 byte.
    void* Alloc(std::size_t size) override { return std::malloc(size ? size : 1); }
    void Free(void* block) override { std::free(block); }
};

CFxMallocAlloc g_mallocAlloc;
CFxAlloc* g_alloc = &g_mallocAlloc;

} // namespace

CFxAlloc* SetFxAlloc(CFxAlloc* alloc) {
    CFxAlloc* previous = g_alloc;
    g_alloc = alloc ? alloc : &g_mallocAlloc;
    return previous;
}

CFxAlloc* GetFxAlloc() {
    return g_alloc;
}

void* fxAlloc(std::size_t size) {
    return g_alloc->Alloc(size);
}

// Uses the allocator installed now, so blocks must be freed before another one replaces theirs.
void fxFree(void* block) {
    if (block)
        g_alloc->Free(block);
}

bool fxShrinkAllPools() {
    return g_alloc->ShrinkAllPools();
}
