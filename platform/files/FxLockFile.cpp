#include "FxLockFile.h"

#include "FxRegularFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// A lock file is three short lines; more is read as none.
constexpr std::size_t kMaxLockBytes = 4096;

void SleepBriefly(int) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

FxLockFile::RetryPause g_pause = SleepBriefly;

// The locks this process holds, so that a lock file with this process's id tells a lock of another
// object here from one left by an earlier process that had the same id.
struct HeldHere {
    std::mutex mutex;
    std::map<std::string, FxFileIdentity> locks;
};

HeldHere& Held() {
    static HeldHere* held = new HeldHere; // outlives every static destructor
    return *held;
}

bool IsHeldHere(const std::string& path, const FxFileIdentity& identity) {
    HeldHere& held = Held();
    std::lock_guard<std::mutex> lock(held.mutex);
    const auto found = held.locks.find(path);
    return found != held.locks.end() && found->second == identity;
}

std::string HostName() {
    char host[256] = {};
    return ::gethostname(host, sizeof host - 1) == 0 ? std::string(host) : std::string();
}

std::string Record() {
    return std::to_string(static_cast<long>(::getpid())) + "\n" + program_invocation_short_name + "\n" +
           HostName() + "\n";
}

// The taker a lock file's bytes name; false when they name none (empty, cut, not a number).
bool ParseHolder(const std::string& bytes, FxLockHolder& holder) {
    std::string lines[3];
    for (std::size_t at = 0, line = 0; at < bytes.size() && line < 3; ++line) {
        const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
        lines[line] = bytes.substr(at, end - at);
        at = end + 1;
    }
    char* end = nullptr;
    holder.pid = std::strtol(lines[0].c_str(), &end, 10);
    holder.program = lines[1];
    holder.host = lines[2];
    return holder.pid > 0 && end && *end == '\0';
}

// The one open of a lock file, for every lock: never through a link, without blocking, and kept
// only when it is a regular file (-1 with errno otherwise: ELOOP for a link, EINVAL for a FIFO, a
// socket or a device, EEXIST for one O_EXCL finds there). The descriptor blocks again.
int OpenLockFile(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool ReadHolderFrom(int fd, FxLockHolder& holder) {
    char bytes[kMaxLockBytes];
    const ssize_t read = ::pread(fd, bytes, sizeof bytes, 0);
    return read > 0 && ParseHolder(std::string(bytes, static_cast<std::size_t>(read)), holder);
}

bool IsThereButNotRegular(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

} // namespace

const std::vector<FxLockKindRow>& FxLockKinds() {
    static const std::vector<FxLockKindRow> rows = {
#define FX_LOCK_KIND_ROW(kind, what, file) {FxLockKind::kind, #kind, what, file},
        FX_LOCK_KINDS(FX_LOCK_KIND_ROW)
#undef FX_LOCK_KIND_ROW
    };
    return rows;
}

FxLockFile::FxLockFile(std::string path, FxLockKind kind) : m_path(std::move(path)), m_kind(kind) {}

FxLockFile::~FxLockFile() {
    Unlock();
}

void FxLockFile::SetUnreadablePause(RetryPause pause) {
    g_pause = pause ? pause : SleepBriefly;
}

std::string FxLockFile::OddFileOf(const std::string& lockPath) {
    if (IsThereButNotRegular(lockPath))
        return lockPath;
    const std::string guard = GuardName(lockPath);
    return IsThereButNotRegular(guard) ? guard : std::string();
}

FxLockResult FxLockFile::TryLock(std::chrono::milliseconds wait) {
    if (m_locked)
        return FxLockResult::kTaken;
    m_odd.clear();
    m_systemError = 0;
    const Clock::time_point deadline = Clock::now() + wait;
    std::chrono::milliseconds pause(5);
    for (int attempt = 0;; ++attempt) {
        // Looked at before anything is opened: a FIFO would block the read, a link lead anywhere.
        m_odd = OddFileOf(m_path);
        if (!m_odd.empty())
            return FxLockResult::kNotRegular;
        const int fd = OpenLockFile(m_path, O_WRONLY | O_CREAT | O_EXCL);
        if (fd >= 0) {
            const std::string record = Record();
            const bool written =
                ::write(fd, record.data(), record.size()) == static_cast<ssize_t>(record.size());
            const int error = errno;
            ::close(fd);
            FxNoteOwnFile(m_path);
            if (!written) {
                // A lock file that names nobody is stale to every other taker: it is no lock.
                FxRemoveOwnFile(m_path);
                m_systemError = error;
                return FxLockResult::kFailed;
            }
            FxIdentityOf(m_path, m_identity);
            HeldHere& held = Held();
            std::lock_guard<std::mutex> lock(held.mutex);
            held.locks[m_path] = m_identity;
            m_locked = true;
            return FxLockResult::kTaken;
        }
        if (errno != EEXIST) {
            m_systemError = errno;
            return FxLockResult::kFailed;
        }
        FxFileIdentity existing;
        const Stale stale = JudgeExisting(existing);
        if (stale == Stale::kOdd) {
            m_odd = m_path;
            return FxLockResult::kNotRegular;
        }
        // Bounded: a lock file that keeps coming back is waited for as a held one.
        if (attempt < 8 && (stale == Stale::kGone || (stale == Stale::kYes && RemoveStale(existing))))
            continue;
        if (!m_odd.empty())
            return FxLockResult::kNotRegular;
        if (Clock::now() >= deadline)
            return FxLockResult::kHeld;
        std::this_thread::sleep_for(
            std::min(pause, std::chrono::duration_cast<std::chrono::milliseconds>(
                                deadline - Clock::now() + std::chrono::milliseconds(1))));
        pause = std::min(pause * 2, std::chrono::milliseconds(100));
    }
}

FxLockFile::Stale FxLockFile::JudgeExisting(FxFileIdentity& identity) {
    const int fd = OpenLockFile(m_path, O_RDONLY);
    if (fd < 0) {
        if (errno == ENOENT)
            return Stale::kGone; // gone meanwhile: taken afresh
        // A link (ELOOP), a FIFO, socket or device is no lock; one that cannot be read holds.
        return errno == ELOOP || errno == EINVAL || errno == ENXIO ? Stale::kOdd : Stale::kNo;
    }
    struct stat st {};
    ::fstat(fd, &st);
    identity.device = static_cast<unsigned long long>(st.st_dev);
    identity.inode = static_cast<unsigned long long>(st.st_ino);
    FxLockHolder holder;
    // A taker writes its record right after making the file: one still empty after a few pauses was
    // left by a taker killed in between, or written by something else.
    bool readable = ReadHolderFrom(fd, holder);
    for (int attempt = 0; !readable && attempt < kUnreadableRetries; ++attempt) {
        g_pause(attempt);
        readable = ReadHolderFrom(fd, holder);
    }
    ::close(fd);
    if (!readable)
        return Stale::kYes;
    if (m_staleAge.count() > 0 && std::time(nullptr) - st.st_mtime > m_staleAge.count())
        return Stale::kYes;
    const std::string host = HostName();
    if (!holder.host.empty() && !host.empty() && holder.host != host)
        return Stale::kNo; // another host's taker cannot be asked
    if (holder.pid == static_cast<long>(::getpid()))
        return IsHeldHere(m_path, identity) ? Stale::kNo : Stale::kYes;
    return ::kill(static_cast<pid_t>(holder.pid), 0) == 0 || errno == EPERM ? Stale::kNo : Stale::kYes;
}

// Removes the stale lock file while it is still the file judged stale, under its guard, so that of
// two takers that judged it only one removes it (and not the fresh lock the other made since). The
// guard's own stale file is removed without a further guard, by its identity.
bool FxLockFile::RemoveStale(const FxFileIdentity& identity) {
    if (m_isGuard) {
        FxFileIdentity now;
        return FxIdentityOf(m_path, now) && now == identity &&
               FxRemoveOwnFile(m_path, FxOwnProof::Made(identity)) == FxRemoval::kRemoved;
    }
    FxLockFile guard(GuardName(m_path), m_kind);
    guard.m_isGuard = true;
    const FxLockResult taken = guard.TryLock();
    if (taken == FxLockResult::kNotRegular)
        m_odd = guard.OddName();
    if (taken != FxLockResult::kTaken)
        return false;
    FxFileIdentity now;
    return FxIdentityOf(m_path, now) && now == identity &&
           FxRemoveOwnFile(m_path, FxOwnProof::Made(identity)) == FxRemoval::kRemoved;
}

void FxLockFile::Unlock() {
    if (!m_locked)
        return;
    m_locked = false;
    {
        HeldHere& held = Held();
        std::lock_guard<std::mutex> lock(held.mutex);
        held.locks.erase(m_path);
    }
    // Only the file this lock made goes; the remover looks at that itself.
    FxRemoveOwnFile(m_path);
}

bool FxLockFile::IsHeldByAnother() {
    if (m_locked)
        return false;
    const FxLockResult result = TryLock();
    if (result == FxLockResult::kTaken)
        Unlock();
    return result == FxLockResult::kHeld;
}

bool FxLockFile::RemoveStaleFile() {
    if (m_locked || TryLock() != FxLockResult::kTaken)
        return false;
    Unlock();
    return true;
}

bool FxLockFile::ReadHolder(FxLockHolder& holder) const {
    const int fd = OpenLockFile(m_path, O_RDONLY);
    if (fd < 0)
        return false;
    const bool read = ReadHolderFrom(fd, holder);
    ::close(fd);
    return read;
}

std::string FxOddLockFileText(const std::string& what, const std::string& odd) {
    return "Cannot write " + what + ": its lock file " + odd + " is not a regular file.";
}

int FxOpenLockFile(const std::string& path, FxLockKind) {
    return OpenLockFile(path, O_RDWR | O_CREAT);
}

bool FxLockDescriptor(int fd, const std::chrono::steady_clock::time_point* deadline) {
    if (!deadline) {
        while (::flock(fd, LOCK_EX) != 0)
            if (errno != EINTR)
                return false;
        return true;
    }
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (Clock::now() >= *deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void FxUnlockDescriptor(int fd) {
    ::flock(fd, LOCK_UN);
}
