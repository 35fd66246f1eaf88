#include "OdAlloc.h"

#include <cstdlib>
#include <new>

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

} // namespace

// A zero-size request still yields a distinct block, so that a null result always means failure.
void* odrxAlloc(std::size_t size) {
    return allocateOrAskNewHandler([size] { return std::malloc(size ? size : 1); });
}

// A failed reallocation leaves the block as it was.
void* odrxRealloc(void* block, std::size_t newSize, std::size_t /*oldSize*/) {
    return allocateOrAskNewHandler([block, newSize] { return std::realloc(block, newSize ? newSize : 1); });
}

void odrxFree(void* block) {
    std::free(block);
}
