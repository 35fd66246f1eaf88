/*
 * Serves reads and writes from a copy of the file in memory. Open fills the copy from disk and
 * Create starts with an empty one; WriteAt and SetSize change it and set m_changed, and Flush
 * alone puts it on disk, as a whole. Letting go of the last reference does not flush, so changes
 * since the last Flush are dropped.
 */
#include "FxFileLockBytes.h"
#include "FxSaveFile.h"
#include "FxOwnFilesQt.h"

#include "FxOleAuto.h"
#include "FxRegularFileQt.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Files held in memory are bounded, so that a huge file is refused, not allocated.
constexpr ULONGLONG kMaxFileBytes = ULONGLONG(4) << 30;

} // namespace

FxFileLockBytes::FxFileLockBytes(const QString& path, bool writable, bool deleteOnRelease)
    : m_path(path), m_writable(writable), m_deleteOnRelease(deleteOnRelease) {}

FxFileLockBytes::~FxFileLockBytes() {
    // Only the file these bytes wrote goes (a file of that name they never wrote stays).
    if (m_deleteOnRelease)
        FxRemoveOwnFile(m_path);
}

HRESULT FxFileLockBytes::Open(const QString& path, bool writable, FxFileLockBytes** bytes) {
    *bytes = nullptr;
    // The checks run from cheap to costly: existence, opening, size, and only then the allocation,
    // so an oversized file is refused before memory is asked for.
    QFile file(path);
    if (!file.exists())
        return STG_E_FILENOTFOUND;
    if (!FxOpenRegularFile(file, QIODevice::ReadOnly))
        return STG_E_ACCESSDENIED;
    const qint64 size = file.size();
    if (size < 0 || ULONGLONG(size) > kMaxFileBytes)
        return STG_E_INSUFFICIENTMEMORY;
    auto* result = new FxFileLockBytes(path, writable, false);
    try {
        result->m_bytes.resize(size_t(size));
    } catch (const std::bad_alloc&) {
        // The object is already reference-counted here, so it is given up through Release; the
        // caller's pointer stays null.
        result->Release();
        return STG_E_INSUFFICIENTMEMORY;
    }
    // A short read counts as a failure, since a later Flush would otherwise write the shortened
    // copy over the file.
    if (size > 0 && file.read(result->m_bytes.data(), size) != size) {
        result->Release();
        return STG_E_READFAULT;
    }
    *bytes = result;
    return S_OK;
}

FxFileLockBytes* FxFileLockBytes::Create(const QString& path, bool deleteOnRelease, bool ownName) {
    auto* bytes = new FxFileLockBytes(path, true, deleteOnRelease);
    bytes->m_ownName = ownName;
    // Marked as changed from the start, so that the first Flush makes the file even when nothing
    // was written to it.
    bytes->m_changed = true;
    return bytes;
}

HRESULT FxFileLockBytes::ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG bytes, ULONG* read) {
    if (read)
        *read = 0;
    if (!buffer && bytes)
        return STG_E_INVALIDPOINTER;
    // Reading at or past the end is no error: it succeeds with a count of 0. A read that crosses
    // the end is shortened: with 10 bytes held, asking for 8 at offset 6 gives 4.
    if (offset.QuadPart >= m_bytes.size())
        return S_OK;
    const size_t count = std::min<size_t>(bytes, m_bytes.size() - offset.QuadPart);
    std::memcpy(buffer, m_bytes.data() + offset.QuadPart, count);
    if (read)
        *read = ULONG(count);
    return S_OK;
}

HRESULT FxFileLockBytes::WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG bytes, ULONG* written) {
    if (written)
        *written = 0;
    if (!m_writable)
        return STG_E_ACCESSDENIED;
    if (!buffer && bytes)
        return STG_E_INVALIDPOINTER;
    if (bytes == 0)
        return S_OK;
    const ULONGLONG end = offset.QuadPart + bytes;
    // A write past the end grows the copy first, under the limit that SetSize keeps. The gap reads
    // as zeros: with 10 bytes held, writing 4 at offset 12 makes 16, with bytes 10 and 11 zero.
    if (end > m_bytes.size()) {
        ULARGE_INTEGER size;
        size.QuadPart = end;
        const HRESULT hr = SetSize(size);
        if (FAILED(hr))
            return hr;
    }
    std::memcpy(m_bytes.data() + offset.QuadPart, buffer, bytes);
    m_changed = true;
    if (written)
        *written = bytes;
    return S_OK;
}

HRESULT FxFileLockBytes::Flush() {
    if (!m_writable || !m_changed)
        return S_OK;
    // A name the program made itself is written without following links; a path given by the user
    // may be a link, and its target is then written.
    FxSaveFile file(m_path, m_ownName ? FxSaveTarget::kNoLinks : FxSaveTarget::kFollowLinks);
    if (!file.open(QIODevice::WriteOnly))
        return STG_E_ACCESSDENIED;
    if (file.write(m_bytes.data(), qint64(m_bytes.size())) != qint64(m_bytes.size()) || !file.commit())
        return STG_E_WRITEFAULT;
    // Reached only after the commit, so a failed write leaves the mark set and the next Flush
    // tries again.
    m_changed = false;
    // Noted only once the file is really written; the destructor's removal relies on this note to
    // spare a file that these bytes never wrote.
    if (m_deleteOnRelease)
        FxNoteOwnFile(m_path);
    return S_OK;
}

HRESULT FxFileLockBytes::SetSize(ULARGE_INTEGER newSize) {
    if (!m_writable)
        return STG_E_ACCESSDENIED;
    if (newSize.QuadPart > kMaxFileBytes)
        return STG_E_MEDIUMFULL;
    try {
        // Growing adds zero bytes and shrinking drops the tail. Only the copy in memory changes
        // until the next Flush.
        m_bytes.resize(size_t(newSize.QuadPart));
    } catch (const std::bad_alloc&) {
        return STG_E_MEDIUMFULL;
    }
    m_changed = true;
    return S_OK;
}

HRESULT FxFileLockBytes::Stat(STATSTG* stat, DWORD statFlag) {
    if (!stat)
        return STG_E_INVALIDPOINTER;
    *stat = STATSTG();
    stat->type = STGTY_LOCKBYTES;
    stat->cbSize.QuadPart = m_bytes.size();
    if (!(statFlag & STATFLAG_NONAME)) {
        // Room for the characters and the closing zero: a path of 4 characters takes (4 + 1) * 2 =
        // 10 bytes. The caller frees the name with CoTaskMemFree; if the allocation fails the name
        // stays null and the call still succeeds.
        const size_t bytes = (size_t(m_path.size()) + 1) * sizeof(OLECHAR);
        stat->pwcsName = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
        if (stat->pwcsName)
            std::memcpy(stat->pwcsName, m_path.utf16(), bytes);
    }
    return S_OK;
}
