/*
 * Keeps metafile bytes in two process-wide tables, one per handle type, each behind its own mutex.
 * The exported functions only pick the table and forward to it. A handle points to an empty
 * struct, so its address serves purely as a lookup key and the bytes live in the table.
 */
#include "FxMetafile.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <type_traits>
#include <unordered_map>
#include <vector>

struct HENHMETAFILE__ {};
struct HMETAFILE__ {};

namespace {

// The blobs alive by handle, so that a stale or forged handle is refused, not read.
template <class Handle> class MetafileTable {
public:
    Handle Add(UINT size, const BYTE* data) {
        // Null data is accepted with size 0 and gives a handle to an empty blob.
        if (!data && size)
            return nullptr;
        auto* handle = new (std::nothrow) std::remove_pointer_t<Handle>;
        if (!handle)
            return nullptr;
        std::lock_guard<std::mutex> lock(mutex_);
        blobs_[handle].assign(data, data + size);
        return handle;
    }
    UINT Copy(Handle handle, UINT size, BYTE* buffer) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = blobs_.find(handle);
        if (it == blobs_.end())
            return 0;
        const auto& blob = it->second;
        // Lets a caller ask for the size first, then call again with a buffer that large.
        if (!buffer)
            return static_cast<UINT>(blob.size());
        const UINT copied = std::min<UINT>(size, static_cast<UINT>(blob.size()));
        // The copy is made under the lock, so a Remove on another thread cannot free the blob
        // midway.
        std::memcpy(buffer, blob.data(), copied);
        return copied;
    }
    BOOL Remove(Handle handle) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = blobs_.find(handle);
        if (it == blobs_.end())
            return FALSE;
        blobs_.erase(it);
        delete handle;
        return TRUE;
    }

private:
    std::mutex mutex_;
    std::unordered_map<Handle, std::vector<BYTE>> blobs_;
};

MetafileTable<HENHMETAFILE>& EnhancedTable() {
    // Allocated once and never deleted, so handles can still be used while static objects are
    // destroyed at exit.
    static auto* table = new MetafileTable<HENHMETAFILE>;
    return *table;
}

MetafileTable<HMETAFILE>& WindowsTable() {
    static auto* table = new MetafileTable<HMETAFILE>;
    return *table;
}

} // namespace

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data) {
    return EnhancedTable().Add(size, data);
}

HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* data) {
    return WindowsTable().Add(size, data);
}

UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, BYTE* buffer) {
    return EnhancedTable().Copy(metafile, size, buffer);
}

UINT GetWinMetaFileBits(HENHMETAFILE metafile, UINT size, BYTE* buffer, LONG, HDC) {
    return EnhancedTable().Copy(metafile, size, buffer);
}

UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, void* buffer) {
    return WindowsTable().Copy(metafile, size, static_cast<BYTE*>(buffer));
}

BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) {
    return EnhancedTable().Remove(metafile);
}

BOOL DeleteMetaFile(HMETAFILE metafile) {
    return WindowsTable().Remove(metafile);
}
