#include "OdDbFileBytes.h"

#include "OdError.h"
#include "OdFileStreamBuf.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_POPULATE_READ
#define MADV_POPULATE_READ 22
#endif

namespace {
// Pages are given back in steps of this size: fewer system calls, little memory held. The pages
// ahead of the reader are mapped in steps of the same size, in one system call each, instead of
// one page fault per few pages.
const size_t kReleaseStep = size_t(8) << 20;

// Another program may cut the file short while it is mapped: reading a page past the new end
// raises SIGBUS. The handler puts a zero page in place of the missing one and marks the mapping
// cut, so the read goes on over zeros and the reader then fails with an error instead of the
// process ending. Mappings in use are kept in a few slots the handler reads without locks.
struct GuardedMapping {
    std::atomic<char*> start{nullptr};
    std::atomic<size_t> size{0};
    std::atomic<bool> cut{false};
};
const int kGuardSlots = 8;
GuardedMapping g_guarded[kGuardSlots];
struct sigaction g_previousBusAction;

void OnBusError(int signal, siginfo_t* info, void* context) {
    char* address = static_cast<char*>(info->si_addr);
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    for (GuardedMapping& slot : g_guarded) {
        char* start = slot.start.load();
        if (!start || address < start || address >= start + slot.size.load())
            continue;
        char* pageStart = start + static_cast<size_t>(address - start) / page * page;
        if (mmap(pageStart, page, PROT_READ, MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) == MAP_FAILED)
            break;
        slot.cut.store(true);
        return;
    }
    // Not a read of a guarded mapping: the fault is handled as it would have been without us.
    if (g_previousBusAction.sa_flags & SA_SIGINFO) {
        if (g_previousBusAction.sa_sigaction) {
            g_previousBusAction.sa_sigaction(signal, info, context);
            return;
        }
    } else if (g_previousBusAction.sa_handler != SIG_DFL && g_previousBusAction.sa_handler != SIG_IGN) {
        g_previousBusAction.sa_handler(signal);
        return;
    }
    ::signal(SIGBUS, SIG_DFL); // returning re-runs the access, which now ends the process
}

void InstallBusHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_sigaction = &OnBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &g_previousBusAction);
    });
}

GuardedMapping* Guard(void* start, size_t size) {
    InstallBusHandler();
    // Nothing reads the mapping before it is guarded, so the slot may be claimed before it is filled.
    for (GuardedMapping& slot : g_guarded) {
        char* expected = nullptr;
        if (!slot.start.compare_exchange_strong(expected, static_cast<char*>(start)))
            continue;
        slot.size.store(size);
        slot.cut.store(false);
        return &slot;
    }
    return nullptr;
}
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
    if (!m_map)
        return;
    if (auto* guard = static_cast<GuardedMapping*>(m_guard))
        guard->start.store(nullptr);
    munmap(m_map, m_mapSize);
}

void OdDbFileBytes::checkWhole() const {
    if (m_guard && static_cast<GuardedMapping*>(m_guard)->cut.load())
        throw OdError(eFileAccessErr, OdString("The file was cut short while it was read"));
}

bool OdDbFileBytes::map(int descriptor, size_t offset) {
    if (descriptor < 0)
        return false;
    m_mapSize = offset + m_size;
    void* p = mmap(nullptr, m_mapSize, PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (p == MAP_FAILED)
        return false;
    // Without a free guard slot the file is copied instead: an unguarded mapping is not read.
    m_guard = Guard(p, m_mapSize);
    if (!m_guard) {
        munmap(p, m_mapSize);
        return false;
    }
    madvise(p, m_mapSize, MADV_SEQUENTIAL);
    m_map = p;
    m_mapOffset = offset;
    m_data = static_cast<const char*>(p) + offset;
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    populateAhead(offset / page * page);
    return true;
}

void OdDbFileBytes::passed(const char* upTo) {
    checkWhole();
    if (!m_map || upTo < m_data || upTo > m_data + m_size)
        return;
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    size_t end = (m_mapOffset + static_cast<size_t>(upTo - m_data)) / page * page;
    if (end < m_released) { // a new pass from the start
        m_released = 0;
        m_populated = 0;
    }
    populateAhead(end);
    if (end - m_released < kReleaseStep)
        return;
    madvise(static_cast<char*>(m_map) + m_released, end - m_released, MADV_DONTNEED);
    m_released = end;
}

void OdDbFileBytes::populateAhead(size_t position) {
    if (!m_populate || position + kReleaseStep / 2 < m_populated)
        return;
    const size_t from = std::max(m_populated, position);
    const size_t to = std::min(m_mapSize, position + kReleaseStep);
    if (to <= from)
        return;
    // Fails on kernels without it and where the file was cut short: the pages then come in on
    // first use, as without it.
    if (madvise(static_cast<char*>(m_map) + from, to - from, MADV_POPULATE_READ) != 0)
        m_populate = false;
    m_populated = to;
}
