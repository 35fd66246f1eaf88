#include "FxWholeFile.h"

#include "FxLockFile.h"
#include "FxNamedFile.h"
#include "FxOnePlaceCall.h"
#include "FxOwnFiles.h"
#include "FxRegularFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

FxWholeFileHoldCheck g_holdCheck = nullptr;

// Links are followed at most this deep, as the system does.
constexpr int kMaxLinkLevels = 40;

// The folder part of a path ("." for a bare name); "/" stays "/".
std::string FolderOf(const std::string& path) {
    const std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The system's reason in words that go on inside a sentence: "no space left on device".
std::string ReasonOf(int systemError) {
    switch (systemError) {
    case ENOSPC:
        return "the disk is full";
    case EDQUOT:
        return "the disk quota is used up";
    case EROFS:
        return "the file system is read-only";
    default:
        break;
    }
    std::string reason = std::strerror(systemError);
    if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z' &&
        !(reason.size() > 1 && reason[1] >= 'A' && reason[1] <= 'Z'))
        reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
    return reason;
}

// Flushes a file or folder to the disk. False only when the flush itself fails (the data did not
// reach the disk); a path this user may not open again (a file of mode 0200) is passed.
bool SyncToDisk(const std::string& path, int flags) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0 && !(flags & O_DIRECTORY))
        fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return true;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL; // some file systems cannot flush
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

// The hold check where the kernel installed none (a plug-in's own copy of this library): a lock
// file beside the file ("<file>.lock": the process id, the program and the host, a line each)
// whose writer still runs on this host, or that another host wrote, holds it.
bool LockFileHolds(const std::string& target) {
    char real[PATH_MAX];
    if (!::realpath(target.c_str(), real))
        return false;
    std::string bytes;
    if (FxReadRegularFile(FxLockFileName(real).c_str(), 4096, bytes) != FxFileReadStatus::kRead)
        return false;
    std::string lines[3];
    for (std::size_t at = 0, line = 0; at < bytes.size() && line < 3; ++line) {
        const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
        lines[line] = bytes.substr(at, end - at);
        at = end + 1;
    }
    const long pid = std::strtol(lines[0].c_str(), nullptr, 10);
    if (pid <= 0)
        return false; // empty or unreadable: its writer was killed before it wrote its id
    char host[256] = {};
    if (!lines[2].empty() && ::gethostname(host, sizeof host - 1) == 0 && lines[2] != host)
        return true;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// What a companion adds to the target's file name: "." and the random part, then ".tmp".
constexpr std::size_t kRandomLength = 6;
constexpr char kCompanionSuffix[] = ".tmp";
constexpr std::size_t kCompanionAddition = 1 + kRandomLength + sizeof kCompanionSuffix - 1;

// The longest file name the folder takes, in bytes.
std::size_t NameLimitOf(const std::string& folder) {
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : 255;
}

// The first `size` bytes of a UTF-8 name, ending before a character that would be cut.
std::string CutAtCharacter(const std::string& name, std::size_t size) {
    if (name.size() <= size)
        return name;
    while (size > 0 && (static_cast<unsigned char>(name[size]) & 0xC0) == 0x80)
        --size;
    return name.substr(0, size);
}

std::string FileNameOf(const std::string& path) {
    const std::string::size_type slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Gives the companion the target's name only while nothing is there: what took the name meanwhile
// (a file, a link) stays, and the companion keeps its own name (EEXIST).
bool PlaceAsNew(const std::string& companion, const std::string& target) {
    const FxOnePlaceCall onePlace;
    if (::renameat2(AT_FDCWD, companion.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace mode: a second name made, then the companion's dropped.
    if (::link(companion.c_str(), target.c_str()) != 0)
        return false;
    FxRemoveOwnFile(companion);
    return true;
}

bool MayMakeFilesIn(const std::string& folder) {
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

} // namespace

FxWholeFileHoldCheck FxSetWholeFileHoldCheck(FxWholeFileHoldCheck check) {
    return std::exchange(g_holdCheck, check);
}

std::string FxResolvedWriteTarget(const std::string& name) {
    std::string resolved = name;
    for (int level = 0; level < kMaxLinkLevels; ++level) {
        struct stat st {};
        if (::lstat(resolved.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return resolved;
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(resolved.c_str(), buffer, sizeof buffer - 1);
        if (length <= 0)
            return resolved;
        std::string link(buffer, static_cast<std::size_t>(length));
        // A relative link is relative to the folder of the link itself.
        resolved = link[0] == '/' || resolved.find('/') == std::string::npos
                       ? link
                       : FolderOf(resolved) + "/" + link;
    }
    return resolved;
}

std::string FxCompanionName(const std::string& target) {
    const std::string folder = FolderOf(target);
    const std::string::size_type slash = target.find_last_of('/');
    const std::string prefix = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::size_t limit = NameLimitOf(folder);
    const std::size_t room = limit > kCompanionAddition ? limit - kCompanionAddition : 1;
    return prefix + CutAtCharacter(FileNameOf(target), room) + "." + FxRandomLetters(kRandomLength) +
           kCompanionSuffix;
}

bool FxIsCompanionNameOf(const std::string& target, const std::string& name) {
    const std::string base = FileNameOf(target);
    const std::size_t suffix = sizeof kCompanionSuffix - 1;
    if (name.size() != base.size() + kCompanionAddition || name.compare(0, base.size(), base) != 0 ||
        name[base.size()] != '.' || name.compare(name.size() - suffix, suffix, kCompanionSuffix) != 0)
        return false;
    for (std::size_t at = base.size() + 1; at < base.size() + 1 + kRandomLength; ++at) {
        const char each = name[at];
        if (!((each >= 'A' && each <= 'Z') || (each >= 'a' && each <= 'z') || (each >= '0' && each <= '9')))
            return false;
    }
    return true;
}

std::string FxLockFileName(const std::string& target) {
    static constexpr char kLock[] = ".lock";
    static constexpr std::size_t kLockAndGuard = sizeof ".lock.rmlock" - 1;
    const std::string base = FileNameOf(target);
    const std::size_t limit = NameLimitOf(FolderOf(target));
    if (base.size() + kLockAndGuard <= limit)
        return target + kLock;
    // FNV-1a of the whole name: the same digest in every process and build.
    std::uint32_t digest = 2166136261u;
    for (const char each : base)
        digest = (digest ^ static_cast<unsigned char>(each)) * 16777619u;
    char tail[16];
    std::snprintf(tail, sizeof tail, "~%08x", static_cast<unsigned>(digest));
    const std::size_t room = limit > kLockAndGuard + 9 ? limit - kLockAndGuard - 9 : 1;
    return target.substr(0, target.size() - base.size()) + CutAtCharacter(base, room) + tail + kLock;
}

std::string FxOddLockFile(const std::string& target) {
    return FxLockFile::OddFileOf(FxLockFileName(target));
}

FxWholeFileError FxCheckWholeFileTarget(const std::string& name, int* systemError, bool followLinks) {
    int ignored = 0;
    int& error = systemError ? *systemError : ignored;
    error = 0;
    if (name.empty())
        return FxWholeFileError::kNoName;
    const std::string target = followLinks ? FxResolvedWriteTarget(name) : name;
    // The hold is looked for in the lock file beside the target, which must be one that can be
    // read without blocking, whether the target is there yet or not.
    if (!FxOddLockFile(target).empty())
        return FxWholeFileError::kLockNotRegular;
    struct stat st {};
    if ((followLinks ? ::stat(target.c_str(), &st) : ::lstat(target.c_str(), &st)) == 0) {
        if (S_ISLNK(st.st_mode))
            return FxWholeFileError::kLink;
        // A FIFO would block the write or feed a reader, a device would take the drawing (or be
        // replaced by it), a folder would be replaced or fail half-way: each is left alone.
        if (!S_ISREG(st.st_mode))
            return FxWholeFileError::kNotRegular;
        if (g_holdCheck ? g_holdCheck(target) : LockFileHolds(target))
            return FxWholeFileError::kHeld;
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
            error = errno;
            return FxWholeFileError::kReadOnly;
        }
    } else if (errno != ENOENT) {
        // A name below something that is not a folder, a loop of links, a name too long.
        error = errno;
        return errno == ENOTDIR ? FxWholeFileError::kNoFolder : FxWholeFileError::kCannotCreate;
    }
    const std::string folder = FolderOf(target);
    struct stat folderStat {};
    if (::stat(folder.c_str(), &folderStat) != 0 || !S_ISDIR(folderStat.st_mode)) {
        error = errno ? errno : ENOTDIR;
        return FxWholeFileError::kNoFolder;
    }
    if (!MayMakeFilesIn(folder)) {
        error = errno;
        return FxWholeFileError::kFolderNotWritable;
    }
    return FxWholeFileError::kNone;
}

std::string FxWholeFileFailureText(const std::string& name, FxWholeFileError error, int systemError) {
    const std::string folder = FolderOf(name);
    switch (error) {
    case FxWholeFileError::kNone:
        return std::string();
    case FxWholeFileError::kNoName:
        return "No file name was given.";
    case FxWholeFileError::kNotRegular:
        return name + " is not a regular file.";
    case FxWholeFileError::kExists:
        return name + " already exists.";
    case FxWholeFileError::kLink:
        return name + " is a link and is not written through.";
    case FxWholeFileError::kLockNotRegular: {
        const std::string odd = FxOddLockFile(FxResolvedWriteTarget(name));
        return FxOddLockFileText(name, odd.empty() ? name + ".lock" : odd);
    }
    case FxWholeFileError::kHeld:
        return name + " is open for editing in another session.";
    case FxWholeFileError::kReadOnly:
        return systemError == EROFS ? "Cannot write " + name + ": " + ReasonOf(systemError) + "."
                                    : name + " is read-only.";
    case FxWholeFileError::kNoFolder:
        return "Cannot write " + name + ": its folder " + folder + " does not exist.";
    case FxWholeFileError::kFolderNotWritable:
        return systemError == EROFS
                   ? "Cannot write " + name + ": " + ReasonOf(systemError) + "."
                   : "Cannot write " + name + ": there is no permission to make files in its folder " +
                         folder + ".";
    case FxWholeFileError::kCannotCreate:
    case FxWholeFileError::kWriteFailed:
        return systemError ? "Cannot write " + name + ": " + ReasonOf(systemError) + "."
                           : name + " could not be written whole; the disk may be full.";
    case FxWholeFileError::kCannotPlace:
        return "Cannot replace " + name + (systemError ? ": " + ReasonOf(systemError) : std::string()) + ".";
    }
    return std::string();
}

int FxCreateCompanion(const std::string& target, std::string& companion, unsigned newFileMode) {
    struct stat st {};
    const bool original = ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    const mode_t permissions = original ? (st.st_mode & 07777) : static_cast<mode_t>(newFileMode & 0777);
    // Made exclusively under a fresh name: a file of the user's, or a link planted there, that
    // happens to have the name is neither opened nor removed; another name is tried instead.
    const int fd = FxMakeNamedFile(
        FxNamedFileKind::kCompanion, [&target](unsigned) { return FxCompanionName(target); }, companion,
        permissions & 0777);
    if (fd < 0) {
        companion.clear();
        return -1;
    }
    // Recorded so that a later run removes it when a kill leaves it behind.
    FxRecordCompanion(companion);
    if (original) {
        // The group first: changing it may clear the set-group-id bit, which the mode then
        // restores. Only the owner's groups are allowed; another stays the default one.
        if (::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0)
            std::fprintf(stderr, "The group of %s could not be given to its new content\n", target.c_str());
        if (::fchmod(fd, permissions) != 0) {
            const int error = errno;
            ::close(fd);
            FxRemoveOwnFile(companion);
            companion.clear();
            errno = error;
            return -1;
        }
    }
    return fd;
}

bool FxPlaceWholeFile(const std::string& companion, const std::string& target) {
    const FxOnePlaceCall onePlace;
    // Without the two flushes a crash of the machine soon after the rename can leave the new name
    // pointing at a file whose content never reached the disk.
    if (!SyncToDisk(companion, O_RDONLY))
        return false;
    if (std::rename(companion.c_str(), target.c_str()) != 0)
        return false;
    FxForgetOwnFile(companion);
    SyncToDisk(FolderOf(target), O_RDONLY | O_DIRECTORY);
    return true;
}

FxWholeFile::FxWholeFile(std::string name, unsigned newFileMode, bool followLinks)
    : m_name(std::move(name)), m_newFileMode(newFileMode), m_followLinks(followLinks) {
    m_target = followLinks ? FxResolvedWriteTarget(m_name) : m_name;
}

FxWholeFile::~FxWholeFile() {
    Discard();
}

bool FxWholeFile::Fail(FxWholeFileError error, int systemError) {
    m_error = error;
    m_systemError = systemError;
    Discard();
    return false;
}

void FxWholeFile::CloseDescriptor() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool FxWholeFile::Open() {
    int systemError = 0;
    if (m_onlyNew && !FxNameIsFree(m_name))
        return Fail(FxWholeFileError::kExists, EEXIST);
    const FxWholeFileError refusal = FxCheckWholeFileTarget(m_name, &systemError, m_followLinks);
    if (refusal != FxWholeFileError::kNone)
        return Fail(refusal, systemError);
    m_error = FxWholeFileError::kNone;
    m_fd = FxCreateCompanion(m_target, m_companion, m_newFileMode);
    if (m_fd < 0)
        return Fail(FxWholeFileError::kCannotCreate, errno);
    m_created = true;
    return true;
}

bool FxWholeFile::Write(const void* data, std::size_t size) {
    if (m_fd < 0)
        return false;
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(m_fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return Fail(FxWholeFileError::kWriteFailed, errno);
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

void FxWholeFile::NoteWriteFailure(int systemError) {
    if (m_error == FxWholeFileError::kNone) {
        m_error = FxWholeFileError::kWriteFailed;
        m_systemError = systemError;
    }
}

bool FxWholeFile::Commit() {
    const FxOnePlaceCall onePlace;
    if (m_error != FxWholeFileError::kNone)
        return Fail(m_error, m_systemError);
    if (m_fd < 0)
        return Fail(FxWholeFileError::kWriteFailed, EBADF);
    // A full disk may show only when the last blocks are flushed.
    if (::fsync(m_fd) != 0 && errno != EINVAL)
        return Fail(FxWholeFileError::kWriteFailed, errno);
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0 && errno != EINTR)
        return Fail(FxWholeFileError::kWriteFailed, errno);
    if (m_onlyNew ? !PlaceAsNew(m_companion, m_target)
                  : std::rename(m_companion.c_str(), m_target.c_str()) != 0)
        return Fail(errno == EEXIST ? FxWholeFileError::kExists : FxWholeFileError::kCannotPlace, errno);
    FxForgetOwnFile(m_companion);
    m_created = false;
    SyncToDisk(FolderOf(m_target), O_RDONLY | O_DIRECTORY);
    return true;
}

void FxWholeFile::Discard() {
    CloseDescriptor();
    // Only a companion this write made goes: one of another writer's save stays.
    if (m_created) {
        const int error = errno;
        FxRemoveOwnFile(m_companion);
        errno = error;
    }
    m_created = false;
}
