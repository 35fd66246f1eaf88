#include "OdAlloc.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include <sys/mman.h>

// Under the address sanitizer every block comes from malloc: inside the pool an overrun, a use after
// release or a lost reference would go unseen, and the leak checker could not follow the references
// that pooled objects hold.
#if defined(__SANITIZE_ADDRESS__)
#define FX_ALLOC_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FX_ALLOC_SANITIZED 1
#endif
#endif
#ifndef FX_ALLOC_SANITIZED
#define FX_ALLOC_SANITIZED 0
#endif

namespace {

// Retries a failed allocation as operator new does: the program's new-handler may free
// memory (retry), end the process, or throw std::bad_alloc (the allocation fails).
template <class Attempt> void* allocateOrAskNewHandler(Attempt attempt) {
    for (;;) {
        if (void* block = attempt())
            return block;
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            return nullptr;
        try {
            handler();
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
}

// Small blocks (the objects of a drawing: a large drawing has millions of them) come from a pool
// of one address range per block size, so that a block's size follows from its address and needs
// no header. A class's blocks are handed out in address order and kept on a free list for reuse
// once freed; reading a drawing after closing another touches no new memory. Each first touch of
// fresh memory costs a page fault, the largest cost of reading a large drawing: a class that has
// filled its first two megabytes goes on in huge pages where the system has them. Memory given
// back stays with the pool for the next objects of that size. Without the address range (a
// system that refuses it) every block comes from malloc.
class SmallBlockPool {
public:
    static constexpr size_t kGranule = 16; // the alignment malloc gives
    static constexpr size_t kClasses = 32; // blocks of up to 512 bytes
    static constexpr size_t kRegion = size_t(512) << 20;
    static constexpr size_t kHugePage = size_t(2) << 20;
    static constexpr size_t kPage = size_t(4) << 10;

    SmallBlockPool() {
        if (FX_ALLOC_SANITIZED)
            return;
        const size_t size = kRegion * kClasses + kHugePage;
        void* p =
            mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED)
            return;
        const auto aligned = (reinterpret_cast<std::uintptr_t>(p) + kHugePage - 1) & ~(kHugePage - 1);
        m_base = reinterpret_cast<char*>(aligned);
        for (size_t k = 0; k < kClasses; ++k)
            m_classes[k] = {m_base + k * kRegion, nullptr};
    }

    static SmallBlockPool& instance() {
        // Never destroyed: objects released during static destruction still give their blocks back.
        static SmallBlockPool* pool = new SmallBlockPool;
        return *pool;
    }

    bool owns(const void* block) const {
        const char* p = static_cast<const char*>(block);
        return m_base && p >= m_base && p < m_base + kRegion * kClasses;
    }
    size_t capacityOf(const void* block) const { return (classOf(block) + 1) * kGranule; }

    bool isSmall(size_t size) const { return m_base && size <= kClasses * kGranule; }

    // Null when the size is not a small one or its class has no room left.
    void* allocate(size_t size) {
        if (!isSmall(size))
            return nullptr;
        std::lock_guard<std::mutex> lock(m_mutex);
        return allocateLocked(size);
    }

    // The small blocks among the sizes under one lock; the others (and those whose class has no
    // room left) are left null.
    void allocateSmall(const size_t* sizes, void** blocks, size_t count) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (size_t i = 0; i < count; ++i)
            blocks[i] = isSmall(sizes[i]) ? allocateLocked(sizes[i]) : nullptr;
    }

    void release(void* block) {
        std::lock_guard<std::mutex> lock(m_mutex);
        releaseLocked(block);
    }

    // Every block of the pool among them under one lock; the rest go back to malloc.
    void releaseAll(void* const* blocks, size_t count) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (size_t i = 0; i < count; ++i)
                if (owns(blocks[i]))
                    releaseLocked(blocks[i]);
        }
        for (size_t i = 0; i < count; ++i)
            if (!owns(blocks[i]))
                std::free(blocks[i]);
    }

    // Gives the system back the memory of each class's free blocks past its last block in use:
    // the class hands out blocks from there again, and the pages are dropped. What a large
    // drawing took goes back when it is closed, as far as newer objects do not lie beyond it.
    void trim() {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (size_t k = 0; k < kClasses && m_base; ++k)
            trimClass(k);
    }

private:
    void trimClass(size_t k) {
        SizeClass& c = m_classes[k];
        char* const start = m_base + k * kRegion;
        const size_t blockSize = (k + 1) * kGranule;
        const size_t blocks = static_cast<size_t>(c.next - start) / blockSize;
        if (!c.free || blocks == 0)
            return;
        std::vector<bool> free(blocks, false);
        for (void* block = c.free; block;) {
            free[static_cast<size_t>(static_cast<char*>(block) - start) / blockSize] = true;
            std::memcpy(&block, block, sizeof(void*));
        }
        size_t used = blocks;
        while (used > 0 && free[used - 1])
            --used;
        if (used == blocks)
            return;
        // The free blocks below the last one in use, lowest first out.
        c.free = nullptr;
        for (size_t i = used; i-- > 0;)
            if (free[i]) {
                char* block = start + i * blockSize;
                std::memcpy(block, &c.free, sizeof(void*));
                c.free = block;
            }
        char* const end = c.next;
        c.next = start + used * blockSize;
        const size_t page = kPage;
        char* const from = start + (static_cast<size_t>(c.next - start) + page - 1) / page * page;
        if (from < end)
            madvise(from, static_cast<size_t>(end - from), MADV_DONTNEED);
    }

    void* allocateLocked(size_t size) {
        const size_t k = size == 0 ? 0 : (size - 1) / kGranule;
        const size_t blockSize = (k + 1) * kGranule;
        SizeClass& c = m_classes[k];
        if (c.free) {
            void* block = c.free;
            std::memcpy(&c.free, block, sizeof(void*));
            return block;
        }
        char* const start = m_base + k * kRegion;
        if (static_cast<size_t>(start + kRegion - c.next) < blockSize)
            return nullptr;
        char* block = c.next;
        c.next += blockSize;
        // The first block reaching into a new two-megabyte piece past the first one asks for
        // huge pages there before the piece is touched.
        const size_t first = static_cast<size_t>(block - start) / kHugePage;
        const size_t last = static_cast<size_t>(c.next - 1 - start) / kHugePage;
        if (last > 0 && (last != first || static_cast<size_t>(block - start) % kHugePage == 0))
            madvise(start + last * kHugePage, kHugePage, MADV_HUGEPAGE);
        else if (last == 0)
            populateFirstPiece(start, block, c.next);
        return block;
    }

    // In the first two megabytes, the first block reaching into a new piece of 64 kilobytes has
    // the whole piece mapped at once: one call instead of a page fault for every 4 kilobytes as
    // objects are added one by one (each fault is costly, above all on virtual machines). A
    // system without it faults page by page as before.
    static void populateFirstPiece(char* start, const char* block, const char* end) {
        constexpr size_t kPiece = size_t(64) << 10;
        const size_t from = static_cast<size_t>(block - start), to = static_cast<size_t>(end - 1 - start);
        if (from / kPiece == to / kPiece && from % kPiece != 0)
            return;
#ifdef MADV_POPULATE_WRITE
        madvise(start + to / kPiece * kPiece, kPiece, MADV_POPULATE_WRITE);
#endif
    }

    void releaseLocked(void* block) {
        SizeClass& c = m_classes[classOf(block)];
        std::memcpy(block, &c.free, sizeof(void*));
        c.free = block;
    }

    struct SizeClass {
        char* next; // the first block never handed out
        void* free; // the last block given back; each holds the one given back before it
    };

    size_t classOf(const void* block) const {
        return static_cast<size_t>(static_cast<const char*>(block) - m_base) / kRegion;
    }

    char* m_base = nullptr;
    std::mutex m_mutex;
    SizeClass m_classes[kClasses] = {};
};

} // namespace

// A zero-size request still yields a distinct block, so that a null result always means failure.
void* odrxAlloc(std::size_t size) {
    if (void* block = SmallBlockPool::instance().allocate(size))
        return block;
    return allocateOrAskNewHandler([size] { return std::malloc(size ? size : 1); });
}

bool odrxAllocMany(const std::size_t* sizes, void** blocks, std::size_t count) {
    SmallBlockPool::instance().allocateSmall(sizes, blocks, count);
    for (std::size_t i = 0; i < count; ++i) {
        if (blocks[i])
            continue;
        const std::size_t size = sizes[i];
        blocks[i] = allocateOrAskNewHandler([size] { return std::malloc(size ? size : 1); });
        if (!blocks[i]) {
            odrxFreeMany(blocks, count); // the ones made so far; the others are null
            return false;
        }
    }
    return true;
}

void odrxFreeMany(void* const* blocks, std::size_t count) {
    SmallBlockPool::instance().releaseAll(blocks, count);
}

// A failed reallocation leaves the block as it was.
void* odrxRealloc(void* block, std::size_t newSize, std::size_t /*oldSize*/) {
    SmallBlockPool& pool = SmallBlockPool::instance();
    if (block && pool.owns(block)) {
        const size_t capacity = pool.capacityOf(block);
        if (newSize <= capacity && newSize > capacity - SmallBlockPool::kGranule)
            return block;
        void* moved = odrxAlloc(newSize);
        if (!moved)
            return nullptr;
        std::memcpy(moved, block, newSize < capacity ? newSize : capacity);
        pool.release(block);
        return moved;
    }
    return allocateOrAskNewHandler([block, newSize] { return std::realloc(block, newSize ? newSize : 1); });
}

void odrxTrimFree() {
    SmallBlockPool::instance().trim();
}

void odrxFree(void* block) {
    SmallBlockPool& pool = SmallBlockPool::instance();
    if (pool.owns(block))
        pool.release(block);
    else
        std::free(block);
}
