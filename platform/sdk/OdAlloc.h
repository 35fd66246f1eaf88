#pragma once
// The SDK allocator. Memory handed across module and API boundaries comes from here, so that one
// side can free what the other allocated.

#include <cstddef>

void* odrxAlloc(std::size_t size);
void* odrxRealloc(void* block, std::size_t newSize, std::size_t oldSize);
void odrxFree(void* block);

// Blocks of the given sizes, all or none (false when memory runs out), and the release of many
// blocks: each is an ordinary block that odrxFree releases alone, but the batch takes the
// allocator's lock once (copying or releasing a whole chain of records and strings).
bool odrxAllocMany(const std::size_t* sizes, void** blocks, std::size_t count);
void odrxFreeMany(void* const* blocks, std::size_t count);
// Gives the system back what the allocator keeps of freed blocks where it can (after a large
// drawing was closed).
void odrxTrimFree();
