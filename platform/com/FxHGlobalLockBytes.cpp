/*
 * Serves a compound file's bytes from a movable global memory block. ReadAt and WriteAt lock the
 * block just for the copy, and WriteAt first grows it through SetSize when a write ends past its
 * size. No size is kept beside the block: GlobalSize is asked afresh each time.
 */
#include "FxHGlobalLockBytes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

FxHGlobalLockBytes::FxHGlobalLockBytes(HGLOBAL block, bool deleteOnRelease)
    : m_block(block), m_deleteOnRelease(deleteOnRelease) {}

FxHGlobalLockBytes::~FxHGlobalLockBytes() {
    if (m_deleteOnRelease)
        GlobalFree(m_block);
}

HRESULT FxHGlobalLockBytes::ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG bytes, ULONG* read) {
    if (read)
        *read = 0;
    if (!buffer && bytes)
        return STG_E_INVALIDPOINTER;
    const size_t size = GlobalSize(m_block);
    // Reading at or past the end succeeds with 0 bytes read, and the subtraction below cannot
    // wrap. With size 100 and offset 90, a request for 20 bytes copies 10.
    if (offset.QuadPart >= size || bytes == 0)
        return S_OK;
    const size_t count = std::min<size_t>(bytes, size - offset.QuadPart);
    auto* memory = static_cast<const char*>(GlobalLock(m_block));
    if (!memory)
        return STG_E_READFAULT;
    std::memcpy(buffer, memory + offset.QuadPart, count);
    GlobalUnlock(m_block);
    if (read)
        *read = static_cast<ULONG>(count);
    return S_OK;
}

HRESULT FxHGlobalLockBytes::WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG bytes, ULONG* written) {
    if (written)
        *written = 0;
    if (!buffer && bytes)
        return STG_E_INVALIDPOINTER;
    if (bytes == 0)
        return S_OK;
    // The 64-bit sum wraps for an offset near the top of the range; an end below the offset shows
    // it.
    const ULONGLONG end = offset.QuadPart + bytes;
    if (end < offset.QuadPart)
        return STG_E_MEDIUMFULL;
    // Growing comes before the lock, as reallocating a movable block may change its address.
    if (end > GlobalSize(m_block)) {
        ULARGE_INTEGER size;
        size.QuadPart = end;
        const HRESULT hr = SetSize(size);
        if (FAILED(hr))
            return hr;
    }
    auto* memory = static_cast<char*>(GlobalLock(m_block));
    if (!memory)
        return STG_E_WRITEFAULT;
    std::memcpy(memory + offset.QuadPart, buffer, bytes);
    GlobalUnlock(m_block);
    if (written)
        *written = bytes;
    return S_OK;
}

HRESULT FxHGlobalLockBytes::Flush() {
    return S_OK;
}

HRESULT FxHGlobalLockBytes::SetSize(ULARGE_INTEGER newSize) {
    if (newSize.QuadPart > SIZE_MAX / 2)
        return STG_E_MEDIUMFULL;
    if (newSize.QuadPart == GlobalSize(m_block))
        return S_OK;
    // Zero-filling matters when a write starts past the old end: the gap reads as zeros.
    return GlobalReAlloc(m_block, newSize.QuadPart, GMEM_MOVEABLE | GMEM_ZEROINIT) ? S_OK : STG_E_MEDIUMFULL;
}

HRESULT FxHGlobalLockBytes::Stat(STATSTG* stat, DWORD) {
    if (!stat)
        return STG_E_INVALIDPOINTER;
    *stat = STATSTG();
    stat->type = STGTY_LOCKBYTES;
    stat->cbSize.QuadPart = GlobalSize(m_block);
    return S_OK;
}
