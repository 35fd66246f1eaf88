/*
 * Allocates blocks from pools, each block preceded by a header that names its pool. FxHeapAlloc
 * reuses a cached small block of the right size class or calls malloc, and FxHeapFree finds the
 * pool through the header, then caches the block or gives it back to the C heap. Blocks in use
 * hang on their pool's live list, which lets FxHeapPoolFree release them all. A process-wide list
 * of pools has its own mutex, which a pool walk holds from begin to end.
 */
#include "FxHeapPool.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

constexpr std::uint64_t kLiveMagic = 0x4658484c49564521ull; // in use
constexpr std::uint64_t kFreeMagic = 0x4658484652454521ull; // cached for reuse
constexpr std::size_t kGranule = 16;
constexpr std::size_t kSmallLimit = 1024;
// 1024 / 16 = 64 size classes.
constexpr std::size_t kClassCount = kSmallLimit / kGranule;
constexpr std::size_t kDefaultCacheLimit = 65536;

// The next field links the live list while the block is in use and a free list while it is cached;
// prev matters only on the live list. The capacity is the rounded size, not the size asked for.
struct alignas(16) BlockHeader {
    FxHeapPool* pool;
    BlockHeader* prev;
    BlockHeader* next;
    std::size_t capacity;
    std::uint64_t magic;
};
static_assert(sizeof(BlockHeader) % 16 == 0, "blocks stay 16-byte aligned");

std::atomic<FxHeapErrorHandler> g_errorHandler{nullptr};

// Recursive, so a thread that holds the list during a walk can still create or free a pool without
// blocking itself. It is never destroyed, like the list, so both remain usable during shutdown.
std::recursive_mutex& PoolListMutex() {
    static auto* mutex = new std::recursive_mutex;
    return *mutex;
}

std::vector<FxHeapPool*>& PoolList() {
    static auto* pools = new std::vector<FxHeapPool*>;
    return *pools;
}

BlockHeader* HeaderOf(const void* block) {
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(block)) -
                                          sizeof(BlockHeader));
}

// Returns the handler's answer: non-zero asks FxHeapAlloc for another attempt, while FxHeapFree
// ignores it.
int ReportError(int code, FxHeapPool* pool, std::size_t size) {
    FxHeapErrorInfo info;
    info.errorCode = code;
    info.pool = pool;
    info.size = size;
    FxHeapErrorHandler handler = g_errorHandler.load();
    return handler ? handler(&info) : FxHeapDefaultErrorHandler(&info);
}

} // namespace

struct FxHeapPool {
    explicit FxHeapPool(unsigned creationFlags) : flags(creationFlags) {}

    // Holds the pool's lock when the pool is serialised.
    class Guard {
    public:
        // Without the serialise flag nothing is locked, and callers must keep the pool to one
        // thread at a time.
        explicit Guard(FxHeapPool& pool) : m_lock(pool.mutex, std::defer_lock) {
            if (pool.flags & kFxHeapPoolSerialize)
                m_lock.lock();
        }

    private:
        std::unique_lock<std::mutex> m_lock;
    };

    // Puts the block at the front of the live list. The caller must hold the Guard, as for Unlink
    // and DropCache.
    void Link(BlockHeader* header) {
        header->pool = this;
        header->prev = nullptr;
        header->next = live;
        if (live)
            live->prev = header;
        live = header;
        header->magic = kLiveMagic;
    }

    void Unlink(BlockHeader* header) {
        if (header->prev)
            header->prev->next = header->next;
        else
            live = header->next;
        if (header->next)
            header->next->prev = header->prev;
    }

    void DropCache() {
        for (BlockHeader*& head : freeLists) {
            while (head) {
                // Read before the header is freed along with its block.
                BlockHeader* next = head->next;
                head->magic = 0;
                std::free(head);
                head = next;
            }
        }
        cachedBytes = 0;
    }

    unsigned flags;
    std::mutex mutex;
    std::size_t cacheLimit = kDefaultCacheLimit;
    // Sum of the cached blocks' capacities, headers not counted.
    std::size_t cachedBytes = 0;
    BlockHeader* live = nullptr;
    // Entry i holds blocks of (i + 1) * 16 bytes: entry 0 those of 16, entry 63 those of 1024.
    BlockHeader* freeLists[kClassCount] = {};
};

FxHeapErrorHandler FxHeapSetErrorHandler(FxHeapErrorHandler handler) {
    return g_errorHandler.exchange(handler);
}

int FxHeapDefaultErrorHandler(FxHeapErrorInfo* info) {
    if (info)
        std::fprintf(stderr, "heap error %d (block of %zu bytes)\n", info->errorCode, info->size);
    return 0;
}

FxHeapPool* FxHeapPoolCreate(unsigned flags) {
    auto* pool = new (std::nothrow) FxHeapPool(flags);
    if (!pool)
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(PoolListMutex());
    PoolList().push_back(pool);
    return pool;
}

bool FxHeapPoolFree(FxHeapPool* pool) {
    {
        std::lock_guard<std::recursive_mutex> lock(PoolListMutex());
        auto& pools = PoolList();
        // The pointer is looked up before it is used, so null or an already freed pool gives
        // false. Erasing it under the lock lets only one of several callers go on to release it.
        auto it = std::find(pools.begin(), pools.end(), pool);
        if (it == pools.end())
            return false;
        pools.erase(it);
    }
    {
        // The inner scope ends the Guard before the pool, and the mutex inside it, is deleted.
        FxHeapPool::Guard guard(*pool);
        pool->DropCache();
        while (BlockHeader* header = pool->live) {
            pool->Unlink(header);
            header->magic = 0;
            std::free(header);
        }
    }
    delete pool;
    return true;
}

bool FxHeapPoolSetCacheLimit(FxHeapPool* pool, std::size_t bytes) {
    if (!pool)
        return false;
    FxHeapPool::Guard guard(*pool);
    pool->cacheLimit = bytes;
    // The cache is emptied, not trimmed: with 5,000 bytes cached, a new limit of 4,000 leaves 0.
    if (pool->cachedBytes > bytes)
        pool->DropCache();
    return true;
}

bool FxHeapPoolShrink(FxHeapPool* pool) {
    if (!pool)
        return false;
    FxHeapPool::Guard guard(*pool);
    pool->DropCache();
    return true;
}

void* FxHeapAlloc(FxHeapPool* pool, std::size_t size, unsigned) {
    if (!pool)
        return nullptr;
    const bool small = size <= kSmallLimit;
    // Small sizes round up to a multiple of 16, with 16 as the least: 0 gives 16, 17 gives 32 and
    // 1000 gives 1008. Larger sizes stay as they are.
    const std::size_t capacity =
        small ? std::max(kGranule, (size + kGranule - 1) / kGranule * kGranule) : size;
    if (small) {
        FxHeapPool::Guard guard(*pool);
        // A capacity of 32 uses entry 32 / 16 - 1 = 1.
        BlockHeader*& head = pool->freeLists[capacity / kGranule - 1];
        if (BlockHeader* header = head) {
            head = header->next;
            pool->cachedBytes -= capacity;
            pool->Link(header);
            return header + 1;
        }
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Keeps the sum of header and capacity from wrapping round to a small allocation.
        void* raw = capacity <= SIZE_MAX - sizeof(BlockHeader) ? std::malloc(sizeof(BlockHeader) + capacity)
                                                               : nullptr;
        if (raw) {
            auto* header = static_cast<BlockHeader*>(raw);
            header->capacity = capacity;
            FxHeapPool::Guard guard(*pool);
            pool->Link(header);
            return header + 1;
        }
        // No Guard is held here, so the handler may call FxHeapPoolShrink on this pool to make
        // room. A second failure is reported too, but not retried.
        if (ReportError(kFxHeapOutOfMemory, pool, size) == 0)
            break;
    }
    return nullptr;
}

bool FxHeapFree(void* block) {
    if (!block)
        return true;
    BlockHeader* header = HeaderOf(block);
    if (header->magic != kLiveMagic || !header->pool) {
        ReportError(kFxHeapBadPointer, nullptr, 0);
        return false;
    }
    FxHeapPool* pool = header->pool;
    const std::size_t capacity = header->capacity;
    {
        FxHeapPool::Guard guard(*pool);
        pool->Unlink(header);
        // With the default limit of 65,536 and 65,000 bytes cached, a block of 1024 would make
        // 66,024 and goes to the C heap instead.
        if (capacity <= kSmallLimit && pool->cachedBytes + capacity <= pool->cacheLimit) {
            BlockHeader*& head = pool->freeLists[capacity / kGranule - 1];
            header->magic = kFreeMagic;
            header->next = head;
            head = header;
            pool->cachedBytes += capacity;
            return true;
        }
    }
    header->magic = 0;
    std::free(header);
    return true;
}

// Reports the rounded capacity, so a block requested with 20 bytes gives 32.
std::size_t FxHeapBlockSize(const void* block) {
    if (!block)
        return 0;
    const BlockHeader* header = HeaderOf(block);
    return header->magic == kLiveMagic ? header->capacity : 0;
}

int FxHeapPoolWalkBegin(FxHeapPoolWalk* walk) {
    if (!walk)
        return kFxHeapWalkError;
    // The lock stays held on return, so FxHeapPoolWalkEnd must follow on the same thread. Until
    // then other threads wait to create or free pools.
    PoolListMutex().lock();
    walk->pool = nullptr;
    walk->index = 0;
    return kFxHeapWalkOk;
}

int FxHeapPoolFirst(FxHeapPoolWalk* walk) {
    if (!walk)
        return kFxHeapWalkError;
    walk->index = 0;
    const auto& pools = PoolList();
    walk->pool = pools.empty() ? nullptr : pools.front();
    return walk->pool ? kFxHeapWalkOk : kFxHeapWalkEnd;
}

int FxHeapPoolNext(FxHeapPoolWalk* walk) {
    if (!walk)
        return kFxHeapWalkError;
    // The position is an index, which stays usable if this thread creates a pool and the vector
    // reallocates.
    const auto& pools = PoolList();
    ++walk->index;
    walk->pool = walk->index < pools.size() ? pools[walk->index] : nullptr;
    return walk->pool ? kFxHeapWalkOk : kFxHeapWalkEnd;
}

int FxHeapPoolWalkEnd(FxHeapPoolWalk* walk) {
    if (!walk)
        return kFxHeapWalkError;
    PoolListMutex().unlock();
    return kFxHeapWalkOk;
}

void FxHeapProcessCleanup() {
    for (;;) {
        FxHeapPool* pool = nullptr;
        {
            std::lock_guard<std::recursive_mutex> lock(PoolListMutex());
            if (PoolList().empty())
                return;
            // Picks one pool per round and drops the lock before freeing it. If another thread
            // frees it first, FxHeapPoolFree returns false and the loop looks at the list again.
            pool = PoolList().back();
        }
        FxHeapPoolFree(pool);
    }
}
