// Memory pools standing in for the third-party heap library of the allocator.
//
// A pool hands out blocks carved from the C heap and keeps freed small blocks
// for reuse, up to its cache limit. Releasing a pool frees every block still in
// it. When memory cannot be had, the installed error handler is called; when it
// returns non-zero the allocation is tried once more.
#pragma once

#include <cstddef>

struct FxHeapPool;

// Pool creation flag: every operation on the pool is serialised, so that any
// thread may allocate and free.
constexpr unsigned kFxHeapPoolSerialize = 0x8000;

// Error codes passed to the error handler.
constexpr int kFxHeapOutOfMemory = 2;
constexpr int kFxHeapBadPointer = 5;

struct FxHeapErrorInfo {
    int errorCode = 0; // first field, as the handler reads it
    FxHeapPool* pool = nullptr;
    std::size_t size = 0;
};

using FxHeapErrorHandler = int (*)(FxHeapErrorInfo* info);

// Installs the error handler (null: the default one); returns the previous one.
FxHeapErrorHandler FxHeapSetErrorHandler(FxHeapErrorHandler handler);
// The default handler: reports on standard error and returns 0 (no retry).
int FxHeapDefaultErrorHandler(FxHeapErrorInfo* info);

FxHeapPool* FxHeapPoolCreate(unsigned flags);
// Frees every block of the pool and the pool itself.
bool FxHeapPoolFree(FxHeapPool* pool);
// The most bytes of freed blocks the pool keeps for reuse (default 65,536).
bool FxHeapPoolSetCacheLimit(FxHeapPool* pool, std::size_t bytes);
// Gives the pool's cached free blocks back to the C heap.
bool FxHeapPoolShrink(FxHeapPool* pool);

void* FxHeapAlloc(FxHeapPool* pool, std::size_t size, unsigned flags);
// Returns a block to its pool; null is ignored, a foreign pointer is reported.
bool FxHeapFree(void* block);
std::size_t FxHeapBlockSize(const void* block);

// Walk over every pool of the process: Begin, then First and Next until they
// return kFxHeapWalkEnd, then End. The walk holds the list of pools.
struct FxHeapPoolWalk {
    FxHeapPool* pool = nullptr;
    std::size_t index = 0;
};
constexpr int kFxHeapWalkOk = 0;
constexpr int kFxHeapWalkEnd = 1;
constexpr int kFxHeapWalkError = -1;
int FxHeapPoolWalkBegin(FxHeapPoolWalk* walk);
int FxHeapPoolFirst(FxHeapPoolWalk* walk);
int FxHeapPoolNext(FxHeapPoolWalk* walk);
int FxHeapPoolWalkEnd(FxHeapPoolWalk* walk);

// Frees every pool of the process (process-level clean-up before it ends).
void FxHeapProcessCleanup();
