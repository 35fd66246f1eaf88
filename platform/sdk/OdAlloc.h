#pragma once
// The SDK allocator. Memory handed across module and API boundaries comes from here, so that one
// side can free what the other allocated.

#include <cstddef>

void* odrxAlloc(std::size_t size);
void* odrxRealloc(void* block, std::size_t newSize, std::size_t oldSize);
void odrxFree(void* block);
