// The compound-file format: a little file system of storages and streams in
// 512-byte sectors (version 3; version 4 files with 4096-byte sectors are read
// too), with a sector allocation table, its index, a mini stream of 64-byte
// sectors for streams under 4096 bytes and a directory of red-black trees.
// A file is read into a tree of nodes, whose large streams stay in the lock
// bytes until they are changed or the file is written again, and written
// whole from the tree.
#pragma once

#include "FxStorage.h"

#include <memory>
#include <string>
#include <vector>

// One storage or stream. Children of a storage are kept in no particular order.
struct FxStorageNode {
    std::u16string name;
    bool isStorage = false;
    CLSID clsid;
    DWORD stateBits = 0;
    FILETIME created;
    FILETIME modified;
    // A stream's bytes once in memory.
    std::vector<char> data;
    // A stream's bytes still in the lock bytes, as ranges in order; empty once in memory.
    struct Run {
        ULONGLONG offset;
        ULONGLONG length;
    };
    std::vector<Run> stored;
    ULONGLONG storedSize = 0;
    std::vector<std::shared_ptr<FxStorageNode>> children;

    std::shared_ptr<FxStorageNode> Find(const std::u16string& childName) const;
    ULONGLONG Size() const { return stored.empty() ? data.size() : storedSize; }
    // Copies up to `count` bytes from `position`, from memory or from `source`;
    // `done` tells how many.
    HRESULT ReadAt(ILockBytes* source, ULONGLONG position, char* buffer, size_t count, size_t& done) const;
    // Brings stored bytes into memory, before they change or the lock bytes are written.
    HRESULT Load(ILockBytes* source);
};

class FxCompoundFile {
public:
    static constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    // Streams of up to this many bytes (exclusive) live in the mini stream.
    static constexpr size_t kMiniStreamCutoff = 4096;
    // Stream sizes are 32-bit in version 3 files.
    static constexpr ULONGLONG kMaxStreamBytes = 0xFFFFFFFFull;
    // Element names hold at most 31 characters.
    static constexpr size_t kMaxNameLength = 31;

    // Parses the file held in `data` into a tree whose root is a storage.
    // STG_E_FILEALREADYEXISTS when it is no compound file, STG_E_INVALIDHEADER
    // for a header this reader does not know, STG_E_DOCFILECORRUPT for broken
    // tables, chains or directories. Nothing is read past the data.
    static HRESULT Read(const char* data, size_t size, std::shared_ptr<FxStorageNode>& root);
    // Writes the tree as a version 3 compound file over the whole of the lock
    // bytes; STG_E_MEDIUMFULL, nothing written, when they cannot take it.
    static HRESULT Write(const FxStorageNode& root, ILockBytes* bytes);

    // The directory's order of names: shorter first, then by upper-case characters.
    static int CompareNames(const std::u16string& a, const std::u16string& b);
    static bool IsValidName(const std::u16string& name);
};
