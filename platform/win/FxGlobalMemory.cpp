/*
 * Implements memory blocks named by handles, with a lock count that decides whether a block may
 * move. Each handle points to a small record, and a set of live records lets the functions check a
 * handle before reading through it. One mutex guards that set and the records in it.
 */
#include "FxGlobalMemory.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <mutex>
#include <unordered_set>

struct FxGlobalBlock {
    void* memory = nullptr;
    size_t size = 0;
    unsigned locks = 0;
};

namespace {

// The blocks alive, so that a stale or forged handle is refused, not read.
std::mutex g_mutex;
// Never destroyed, so calls made while the process shuts down still find the set.
std::unordered_set<HGLOBAL>& Blocks() {
    static auto* blocks = new std::unordered_set<HGLOBAL>;
    return *blocks;
}

// The caller must hold g_mutex. Only the pointer value is looked up, so a stale handle is not
// dereferenced.
bool Alive(HGLOBAL block) {
    return block && Blocks().count(block);
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, size_t bytes) {
    auto* block = new (std::nothrow) FxGlobalBlock;
    if (!block)
        return nullptr;
    // Zero bytes still allocate one, so a null pointer can only mean failure; the recorded size
    // stays 0.
    block->memory =
        (flags & GMEM_ZEROINIT) ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
    if (!block->memory) {
        delete block;
        SetLastError(8); // not enough memory
        return nullptr;
    }
    block->size = bytes;
    std::lock_guard<std::mutex> lock(g_mutex);
    Blocks().insert(block);
    return block;
}

void* GlobalLock(HGLOBAL block) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!Alive(block)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    ++block->locks;
    return block->memory;
}

BOOL GlobalUnlock(HGLOBAL block) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!Alive(block)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (block->locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    // With two locks, the first call returns TRUE and the second FALSE with last error 0.
    return --block->locks > 0 ? TRUE : FALSE;
}

size_t GlobalSize(HGLOBAL block) {
    std::lock_guard<std::mutex> lock(g_mutex);
    return Alive(block) ? block->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL block) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!Alive(block)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return block;
        }
        // Once erased, the handle is refused everywhere, so the memory can be freed outside the
        // mutex.
        Blocks().erase(block);
    }
    std::free(block->memory);
    delete block;
    return nullptr;
}

HGLOBAL GlobalReAlloc(HGLOBAL block, size_t bytes, UINT flags) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!Alive(block)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const bool mayMove = block->locks == 0 || (flags & GMEM_MOVEABLE);
    if (!mayMove) {
        // A pinned block only shrinks in place.
        if (bytes > block->size) {
            SetLastError(8);
            return nullptr;
        }
        // Only the recorded size changes; the allocation and its address stay.
        block->size = bytes;
        return block;
    }
    void* memory = std::realloc(block->memory, bytes ? bytes : 1);
    if (!memory) {
        SetLastError(8);
        return nullptr;
    }
    // Needs the old size, so it runs before the update: growing from 100 to 160 clears bytes 100
    // to 159.
    if ((flags & GMEM_ZEROINIT) && bytes > block->size)
        std::memset(static_cast<char*>(memory) + block->size, 0, bytes - block->size);
    block->memory = memory;
    block->size = bytes;
    return block;
}
