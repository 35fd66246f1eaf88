// Global memory blocks: movable memory that a handle names and a lock pins,
// as clipboard data and storages on memory exchange it.
#pragma once

#include "FxWinTypes.h"

#include <cstddef>

struct FxGlobalBlock;
using HGLOBAL = FxGlobalBlock*;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// Null when the memory cannot be had.
HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
// The block's memory with one more lock; null for a handle that names no block.
void* GlobalLock(HGLOBAL block);
// TRUE while locks remain; FALSE when the last lock went (last error 0) or the
// block was not locked (ERROR_NOT_LOCKED).
BOOL GlobalUnlock(HGLOBAL block);
// Bytes of the block; 0 for a handle that names no block.
size_t GlobalSize(HGLOBAL block);
// Null on success; the handle itself when it names no block.
HGLOBAL GlobalFree(HGLOBAL block);
// Resizes the block under the same handle (the memory may move while it is
// unlocked, or while locked when `flags` has GMEM_MOVEABLE); GMEM_ZEROINIT
// clears the added bytes. Null, the block unchanged, when that cannot be done.
HGLOBAL GlobalReAlloc(HGLOBAL block, size_t bytes, UINT flags);

constexpr DWORD ERROR_NOT_LOCKED = 158;
