#include "OdDbStub.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <new>
#include <vector>

namespace {
const size_t kBlock = 4096;

// The blocks of records, sorted by address; never freed, so the records stay reachable (and
// valid) until the process ends.
struct Blocks {
    std::mutex lock;
    std::vector<OdDbStub*> sorted;
    OdDbStub* current = nullptr;
    size_t used = kBlock;
};

Blocks& blocks() {
    static Blocks* b = new Blocks;
    return *b;
}
} // namespace

OdDbStub* OdDbStub::make() {
    Blocks& b = blocks();
    const std::lock_guard<std::mutex> hold(b.lock);
    if (b.used == kBlock) {
        // Raw storage: a record is made in its slot when handed out, so that a new block costs
        // only the pages its records use (a drawing of a few objects touches one, not the block).
        b.current = static_cast<OdDbStub*>(::operator new(kBlock * sizeof(OdDbStub)));
        b.sorted.insert(std::upper_bound(b.sorted.begin(), b.sorted.end(), b.current, std::less<OdDbStub*>()),
                        b.current);
        b.used = 0;
    }
    return new (&b.current[b.used++]) OdDbStub;
}

void OdDbStub::retire(OdDbStub* stub) {
    stub->database = nullptr;
    stub->object = nullptr;
}

bool OdDbStub::isRecord(const void* pointer) {
    if (!pointer)
        return false;
    Blocks& b = blocks();
    const std::lock_guard<std::mutex> hold(b.lock);
    const std::less<const void*> before;
    auto it = std::upper_bound(b.sorted.begin(), b.sorted.end(), pointer,
                               [&](const void* p, const OdDbStub* block) { return before(p, block); });
    if (it == b.sorted.begin())
        return false;
    const OdDbStub* block = *--it;
    const auto offset = reinterpret_cast<std::uintptr_t>(pointer) - reinterpret_cast<std::uintptr_t>(block);
    // Records handed out so far: a slot of the current block beyond them is no record yet.
    const size_t count = block == b.current ? b.used : kBlock;
    return offset < count * sizeof(OdDbStub) && offset % sizeof(OdDbStub) == 0;
}
