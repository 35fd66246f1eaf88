/*
 * Implements a stream as a cursor over a node that other stream objects may share. Reads pass the
 * docfile's bytes to the node. Changes go through Resize, which loads the node before its data is
 * edited in memory. A successful change sets m_wrote and calls Touch on the docfile, while Settle
 * waits for Commit or the destructor. Position and m_wrote belong to one object, but bytes, size
 * and name belong to the node.
 */
#include "FxStreamImpl.h"

#include "FxOleAuto.h"

#include <algorithm>
#include <cstring>
#include <new>

FxStreamImpl::FxStreamImpl(std::shared_ptr<FxDocfile> docfile, std::shared_ptr<FxStorageNode> node,
                           DWORD mode)
    : m_docfile(std::move(docfile)), m_node(std::move(node)), m_mode(mode) {}

FxStreamImpl::~FxStreamImpl() {
    // A stream released without Commit still settles its writes here, but the result is dropped. A
    // caller that must know about a failure has to call Commit first.
    if (m_wrote)
        m_docfile->Settle();
}

bool FxStreamImpl::Writable() const {
    // STGM_READ is zero and has no bit to test, so write access is recognised by either of the two
    // other modes. The docfile must allow writing as well.
    return (m_mode & (STGM_WRITE | STGM_READWRITE)) != 0 && m_docfile->Writable();
}

HRESULT FxStreamImpl::Read(void* buffer, ULONG bytes, ULONG* read) {
    if (read)
        *read = 0;
    if (!buffer && bytes)
        return STG_E_INVALIDPOINTER;
    size_t count = 0;
    const HRESULT hr =
        m_node->ReadAt(m_docfile->Bytes(), m_position, static_cast<char*>(buffer), bytes, count);
    // Advances by the count delivered even when hr is a failure, so the position and *read stay in
    // step.
    m_position += count;
    if (read)
        *read = ULONG(count);
    return hr;
}

HRESULT FxStreamImpl::Resize(ULONGLONG size) {
    // Checked before the cast to size_t below and before any loading, so a refused size leaves the
    // node untouched.
    if (size > FxCompoundFile::kMaxStreamBytes)
        return STG_E_MEDIUMFULL;
    const HRESULT hr = m_node->Load(m_docfile->Bytes());
    if (FAILED(hr))
        return hr;
    try {
        m_node->data.resize(size_t(size));
    } catch (const std::bad_alloc&) {
        return STG_E_MEDIUMFULL;
    }
    return S_OK;
}

HRESULT FxStreamImpl::Write(const void* buffer, ULONG bytes, ULONG* written) {
    if (written)
        *written = 0;
    if (!buffer && bytes)
        return STG_E_INVALIDPOINTER;
    if (!Writable())
        return STG_E_ACCESSDENIED;
    if (bytes == 0)
        return S_OK;
    const ULONGLONG end = m_position + bytes;
    // The larger value keeps the tail when writing in the middle: at position 10 of 100 bytes,
    // writing 5 gives end 15 and the size stays 100. At position 10 of 4 bytes, writing 3 grows
    // the stream to 13.
    const HRESULT hr = Resize(std::max<ULONGLONG>(end, m_node->Size()));
    if (FAILED(hr))
        return hr;
    // data() is taken only after Resize, which may move the buffer. Position and m_wrote change
    // after this point, so a failed write leaves both as they were.
    std::memcpy(m_node->data.data() + m_position, buffer, bytes);
    m_position = end;
    m_wrote = true;
    m_docfile->Touch();
    if (written)
        *written = bytes;
    return S_OK;
}

HRESULT FxStreamImpl::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) {
    LONGLONG base = 0;
    switch (origin) {
    case STREAM_SEEK_SET:
        base = 0;
        break;
    case STREAM_SEEK_CUR:
        base = LONGLONG(m_position);
        break;
    case STREAM_SEEK_END:
        base = LONGLONG(m_node->Size());
        break;
    default:
        return STG_E_INVALIDFUNCTION;
    }
    // Positions before the start, or past what a stream can hold, are refused.
    if ((move.QuadPart < 0 && base + move.QuadPart < 0) ||
        (move.QuadPart > 0 && ULONGLONG(move.QuadPart) > FxCompoundFile::kMaxStreamBytes - ULONGLONG(base)))
        return STG_E_INVALIDFUNCTION;
    // Reached only with a checked target: with 100 bytes, STREAM_SEEK_END and -30 give 70, while
    // -101 is refused. A position beyond the current size is allowed, and a later Write fills up
    // to it.
    m_position = ULONGLONG(base + move.QuadPart);
    if (newPosition)
        newPosition->QuadPart = m_position;
    return S_OK;
}

HRESULT FxStreamImpl::SetSize(ULARGE_INTEGER newSize) {
    if (!Writable())
        return STG_E_ACCESSDENIED;
    // An unchanged size counts as no write, so nothing is touched or settled. The position is
    // never adjusted here and may lie past the end after shrinking.
    if (newSize.QuadPart == m_node->Size())
        return S_OK;
    const HRESULT hr = Resize(newSize.QuadPart);
    if (FAILED(hr))
        return hr;
    m_wrote = true;
    m_docfile->Touch();
    return S_OK;
}

HRESULT FxStreamImpl::CopyTo(IStream* target, ULARGE_INTEGER bytes, ULARGE_INTEGER* read,
                             ULARGE_INTEGER* written) {
    if (read)
        read->QuadPart = 0;
    if (written)
        written->QuadPart = 0;
    if (!target)
        return STG_E_INVALIDPOINTER;
    const ULONGLONG size = m_node->Size();
    // Yields zero for a position past the end, where the unsigned subtraction would wrap to a huge
    // number.
    const ULONGLONG available = m_position < size ? size - m_position : 0;
    ULONGLONG left = std::min<ULONGLONG>(bytes.QuadPart, available);
    // The amount is fixed before the loop, so a target that grows the same node cannot prolong it.
    // Chunks hold at most 16 MiB: 40 MiB goes as 16, 16 and 8.
    while (left > 0) {
        // Through a buffer of its own: the target may be this very stream.
        std::vector<char> copy(size_t(std::min<ULONGLONG>(left, 1u << 24)));
        size_t chunk = 0;
        HRESULT hr = m_node->ReadAt(m_docfile->Bytes(), m_position, copy.data(), copy.size(), chunk);
        if (FAILED(hr))
            return hr;
        // Without this stop, an empty read would leave `left` unchanged and the loop would not
        // end.
        if (chunk == 0)
            break;
        ULONG done = 0;
        hr = target->Write(copy.data(), ULONG(chunk), &done);
        m_position += chunk;
        if (read)
            read->QuadPart += chunk;
        if (written)
            written->QuadPart += done;
        if (FAILED(hr))
            return hr;
        left -= chunk;
    }
    return S_OK;
}

HRESULT FxStreamImpl::Commit(DWORD) {
    if (!m_wrote)
        return S_OK;
    const HRESULT hr = m_docfile->Settle();
    // After a failure the flag stays set, so a later Commit or the destructor tries again.
    if (SUCCEEDED(hr))
        m_wrote = false;
    return hr;
}

// Writes go straight into the shared node and no earlier bytes are kept here, so the call succeeds
// without undoing anything.
HRESULT FxStreamImpl::Revert() {
    return S_OK;
}

HRESULT FxStreamImpl::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
    return STG_E_INVALIDFUNCTION;
}

HRESULT FxStreamImpl::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
    return STG_E_INVALIDFUNCTION;
}

HRESULT FxStreamImpl::Stat(STATSTG* stat, DWORD statFlag) {
    if (!stat)
        return STG_E_INVALIDPOINTER;
    *stat = STATSTG();
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = m_node->Size();
    stat->grfMode = m_mode;
    stat->mtime = m_node->modified;
    stat->ctime = m_node->created;
    stat->clsid = m_node->clsid;
    stat->grfStateBits = m_node->stateBits;
    if (!(statFlag & STATFLAG_NONAME)) {
        // Counts the terminator too. The block comes from CoTaskMemAlloc, so the caller frees it
        // with CoTaskMemFree.
        const size_t bytes = (m_node->name.size() + 1) * sizeof(OLECHAR);
        stat->pwcsName = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
        if (!stat->pwcsName)
            return STG_E_INSUFFICIENTMEMORY;
        std::memcpy(stat->pwcsName, m_node->name.c_str(), bytes);
    }
    return S_OK;
}

HRESULT FxStreamImpl::Clone(IStream** copy) {
    if (!copy)
        return STG_E_INVALIDPOINTER;
    // The clone shares the node, so each sees the other's writes, but it moves its own position
    // from here on. Its m_wrote starts false, so it settles only for writes of its own.
    auto* clone = new FxStreamImpl(m_docfile, m_node, m_mode);
    clone->m_position = m_position;
    *copy = clone;
    return S_OK;
}
