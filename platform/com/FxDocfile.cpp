/*
 * Ties a tree of storages and streams to the lock bytes that hold its file. Create and Open build
 * the tree, changes mark it through Touch, and Commit writes the whole tree back; Settle does so
 * at once in direct mode only. Large streams may still have their bytes in the lock bytes, so
 * these are listed in m_stored and must be loaded before any write.
 */
#include "FxDocfile.h"

#include "FxHGlobalLockBytes.h"

#include <algorithm>
#include <new>

namespace {

// A compound file held in memory is bounded, so that huge lock bytes are refused.
constexpr ULONGLONG kMaxFileBytes = ULONGLONG(4) << 30;

} // namespace

FxDocfile::FxDocfile(ILockBytes* bytes, DWORD mode, std::shared_ptr<FxStorageNode> root)
    : m_bytes(bytes), m_mode(mode), m_root(std::move(root)) {
    m_bytes->AddRef();
}

FxDocfile::~FxDocfile() {
    // The commit has to come before the lock bytes are released. Its result is lost here, so a
    // caller that needs to know of a failure must call Commit or Settle first.
    if (!Transacted())
        Commit();
    m_bytes->Release();
}

bool FxDocfile::Writable() const {
    return (m_mode & (STGM_WRITE | STGM_READWRITE)) != 0;
}

HRESULT FxDocfile::Create(ILockBytes* bytes, DWORD mode, std::shared_ptr<FxDocfile>& docfile) {
    STATSTG stat;
    HRESULT hr = bytes->Stat(&stat, STATFLAG_NONAME);
    if (FAILED(hr))
        return hr;
    if (stat.cbSize.QuadPart > 0 && !(mode & STGM_CREATE))
        return STG_E_FILEALREADYEXISTS;
    auto root = std::make_shared<FxStorageNode>();
    root->isStorage = true;
    root->name = u"Root Entry";
    // Commit does nothing for a file that is not writable, so the new file gets write access for
    // its first write whatever mode was asked for; the caller's mode is put back afterwards.
    std::shared_ptr<FxDocfile> created(new FxDocfile(bytes, mode | STGM_READWRITE, std::move(root)));
    created->m_changed = true;
    hr = created->Commit();
    if (FAILED(hr)) {
        // Clears the mark so that the destructor, which runs on return, does not try the failed
        // write again.
        created->m_changed = false;
        return hr;
    }
    created->m_mode = mode;
    docfile = std::move(created);
    return S_OK;
}

HRESULT FxDocfile::ReadAll(ILockBytes* bytes, std::vector<char>& data) {
    STATSTG stat;
    HRESULT hr = bytes->Stat(&stat, STATFLAG_NONAME);
    if (FAILED(hr))
        return hr;
    if (stat.cbSize.QuadPart > kMaxFileBytes)
        return STG_E_INSUFFICIENTMEMORY;
    try {
        data.resize(size_t(stat.cbSize.QuadPart));
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    size_t done = 0;
    while (done < data.size()) {
        // ReadAt takes a 32-bit count, so large files go in pieces of at most 1 GiB: 2.5 GiB takes
        // reads of 1, 1 and 0.5 GiB.
        const ULONG chunk = ULONG(std::min<size_t>(data.size() - done, 1u << 30));
        ULARGE_INTEGER offset;
        offset.QuadPart = done;
        ULONG read = 0;
        hr = bytes->ReadAt(offset, data.data() + done, chunk, &read);
        if (FAILED(hr))
            return hr;
        // The lock bytes ended before the size they reported; what was read is kept and the buffer
        // is cut to it below.
        if (read == 0)
            break;
        done += read;
    }
    data.resize(done);
    return S_OK;
}

HRESULT FxDocfile::ReadTree(ILockBytes* bytes, std::shared_ptr<FxStorageNode>& root) {
    // Global memory is parsed where it lies; other lock bytes are read first.
    if (auto* memory = dynamic_cast<FxHGlobalLockBytes*>(bytes)) {
        // The block stays locked only while it is parsed, and is unlocked whether or not the parse
        // succeeds.
        const HGLOBAL block = memory->Block();
        const auto* data = static_cast<const char*>(GlobalLock(block));
        if (!data)
            return STG_E_READFAULT;
        const HRESULT hr = FxCompoundFile::Read(data, GlobalSize(block), root);
        GlobalUnlock(block);
        return hr;
    }
    std::vector<char> data;
    const HRESULT hr = ReadAll(bytes, data);
    return FAILED(hr) ? hr : FxCompoundFile::Read(data.data(), data.size(), root);
}

HRESULT FxDocfile::Open(ILockBytes* bytes, DWORD mode, std::shared_ptr<FxDocfile>& docfile) {
    std::shared_ptr<FxStorageNode> root;
    const HRESULT hr = ReadTree(bytes, root);
    if (FAILED(hr))
        return hr;
    docfile.reset(new FxDocfile(bytes, mode, std::move(root)));
    docfile->NoteStored(docfile->m_root);
    return S_OK;
}

void FxDocfile::NoteStored(const std::shared_ptr<FxStorageNode>& root) {
    // Walks with a list of its own instead of recursion, so deeply nested storages do not use up
    // the call stack.
    std::vector<std::shared_ptr<FxStorageNode>> pending{root};
    while (!pending.empty()) {
        std::shared_ptr<FxStorageNode> node = std::move(pending.back());
        pending.pop_back();
        if (!node->stored.empty())
            m_stored.push_back(node);
        pending.insert(pending.end(), node->children.begin(), node->children.end());
    }
}

HRESULT FxDocfile::LoadStored() {
    // Nodes that nobody holds any more are passed over. When a load fails the list is kept whole,
    // so a later commit goes through it again.
    for (const auto& weak : m_stored) {
        if (auto node = weak.lock()) {
            const HRESULT hr = node->Load(m_bytes);
            if (FAILED(hr))
                return hr;
        }
    }
    m_stored.clear();
    return S_OK;
}

HRESULT FxDocfile::Settle() {
    return Transacted() ? S_OK : Commit();
}

HRESULT FxDocfile::Commit() {
    if (!m_changed || !Writable())
        return S_OK;
    // Write goes over the very bytes that unloaded streams still point into, so they must all be
    // in memory first; if one cannot be loaded, nothing is written.
    HRESULT hr = LoadStored();
    if (SUCCEEDED(hr))
        hr = FxCompoundFile::Write(*m_root, m_bytes);
    if (SUCCEEDED(hr))
        hr = m_bytes->Flush();
    // m_changed stays set, so the next Commit tries again.
    if (FAILED(hr))
        return hr;
    m_changed = false;
    return S_OK;
}

HRESULT FxDocfile::Revert() {
    if (!m_changed)
        return S_OK;
    std::shared_ptr<FxStorageNode> root;
    const HRESULT hr = ReadTree(m_bytes, root);
    if (FAILED(hr))
        return hr;
    // Open storages keep their nodes; the root takes the stored tree's content.
    *m_root = *root;
    // Entries from before the revert stay in m_stored: a stream still open from the dropped tree
    // is loaded too before the next write.
    NoteStored(m_root);
    m_changed = false;
    return S_OK;
}
