// One open compound file: the tree of its storages and streams in memory and
// the lock bytes it is written to. Storages and streams opened in it share it.
#pragma once

#include "FxCompoundFile.h"

#include <memory>

class FxDocfile {
public:
    // Writes an empty compound file to the lock bytes (which must be empty
    // unless `mode` has STGM_CREATE).
    static HRESULT Create(ILockBytes* bytes, DWORD mode, std::shared_ptr<FxDocfile>& docfile);
    // Reads the compound file held in the lock bytes.
    static HRESULT Open(ILockBytes* bytes, DWORD mode, std::shared_ptr<FxDocfile>& docfile);

    FxDocfile(const FxDocfile&) = delete;
    FxDocfile& operator=(const FxDocfile&) = delete;
    // A direct-mode file still changed is written before it goes.
    ~FxDocfile();

    const std::shared_ptr<FxStorageNode>& Root() const { return m_root; }
    ILockBytes* Bytes() const { return m_bytes; }
    DWORD Mode() const { return m_mode; }
    bool Writable() const;
    bool Transacted() const { return (m_mode & STGM_TRANSACTED) != 0; }

    // Notes a change made in memory.
    void Touch() { m_changed = true; }
    // In direct mode, writes what changed to the lock bytes; a no-op in
    // transacted mode, where only Commit writes.
    HRESULT Settle();
    // Writes what changed to the lock bytes.
    HRESULT Commit();
    // Drops what changed since the last write, reading the lock bytes again.
    HRESULT Revert();

private:
    FxDocfile(ILockBytes* bytes, DWORD mode, std::shared_ptr<FxStorageNode> root);
    static HRESULT ReadAll(ILockBytes* bytes, std::vector<char>& data);
    static HRESULT ReadTree(ILockBytes* bytes, std::shared_ptr<FxStorageNode>& root);
    // Notes the streams whose bytes stay in the lock bytes.
    void NoteStored(const std::shared_ptr<FxStorageNode>& root);
    // Brings them into memory, before the lock bytes are written over.
    HRESULT LoadStored();

    ILockBytes* m_bytes;
    DWORD m_mode;
    std::shared_ptr<FxStorageNode> m_root;
    bool m_changed = false;
    // Held weakly: a stream replaced or destroyed while open still reads.
    std::vector<std::weak_ptr<FxStorageNode>> m_stored;
};
