#include "OdDbFileBytes.h"

#include "OdFileStreamBuf.h"

#include <algorithm>

#include <sys/mman.h>
#include <unistd.h>

namespace {
// Pages are given back in steps of this size: fewer system calls, little memory held.
const size_t kReleaseStep = size_t(8) << 20;
} // namespace

OdDbFileBytes::OdDbFileBytes(OdStreamBuf* stream, size_t size) : m_size(size) {
    OdFileStreamBuf* file = dynamic_cast<OdFileStreamBuf*>(stream);
    if (file && size >= kReleaseStep && map(file->descriptor(), static_cast<size_t>(stream->tell()))) {
        stream->seek(static_cast<OdInt64>(size), OdDb::kSeekFromCurrent); // as if read
        return;
    }
    // Left uninitialised: the stream fills it whole, and zeroing a large file costs time.
    m_copy.reset(new char[size ? size : 1]);
    // The stream hands out at most 4 GiB a call: a larger file comes in pieces, never cut short.
    const size_t kMaxPiece = size_t(1) << 30;
    for (size_t done = 0; done < size;) {
        const size_t piece = std::min(size - done, kMaxPiece);
        stream->getBytes(m_copy.get() + done, static_cast<OdUInt32>(piece));
        done += piece;
    }
    m_data = m_copy.get();
}

OdDbFileBytes::~OdDbFileBytes() {
    if (m_map)
        munmap(m_map, m_mapSize);
}

bool OdDbFileBytes::map(int descriptor, size_t offset) {
    if (descriptor < 0)
        return false;
    m_mapSize = offset + m_size;
    void* p = mmap(nullptr, m_mapSize, PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (p == MAP_FAILED)
        return false;
    madvise(p, m_mapSize, MADV_SEQUENTIAL);
    m_map = p;
    m_mapOffset = offset;
    m_data = static_cast<const char*>(p) + offset;
    return true;
}

void OdDbFileBytes::passed(const char* upTo) {
    if (!m_map || upTo < m_data || upTo > m_data + m_size)
        return;
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    size_t end = (m_mapOffset + static_cast<size_t>(upTo - m_data)) / page * page;
    if (end < m_released) // a new pass from the start
        m_released = 0;
    if (end - m_released < kReleaseStep)
        return;
    madvise(static_cast<char*>(m_map) + m_released, end - m_released, MADV_DONTNEED);
    m_released = end;
}
