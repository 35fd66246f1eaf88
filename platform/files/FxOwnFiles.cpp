#include "FxOwnFiles.h"

#include "FxOnePlaceCall.h"

#include "FxRegularFile.h"
#include "FxWholeFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The environment variable that carries the record's name to every copy of this library (the
// program's and each plug-in's).
constexpr char kRecordVariable[] = "TARVEKQT_OWN_FILES";
// A record is a line per companion a write has under way or left; past this size none is added.
constexpr std::size_t kRecordCap = 1 << 20;
// Folders inside a folder removed with its content, at most this deep.
constexpr int kMaxFolderDepth = 64;

// A file noted as this run's: its identity, and a descriptor that keeps its inode from being
// given to another file while it is noted (a file system hands a freed inode number to the next
// file made), so that a file that took the name since never passes for it.
struct Noted {
    FxFileIdentity identity;
    int fd = -1;
};

struct OwnFiles {
    std::mutex mutex;
    std::map<std::string, Noted> noted;
    std::string sweptRecord; // the record the left companions were last looked for in
};

OwnFiles& State() {
    static OwnFiles* state = new OwnFiles; // outlives every static destructor
    return *state;
}

FxFileIdentity IdentityOf(const struct stat& st) {
    FxFileIdentity identity;
    identity.device = static_cast<unsigned long long>(st.st_dev);
    identity.inode = static_cast<unsigned long long>(st.st_ino);
    return identity;
}

std::string FolderOf(const std::string& path) {
    const std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string Absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/')
        return path;
    char cwd[PATH_MAX];
    return ::getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : path;
}

std::string RealPath(const std::string& path) {
    char real[PATH_MAX];
    return ::realpath(path.c_str(), real) ? std::string(real) : std::string();
}

// Whether the folder holding `path` (the path's last part not followed) is `folder` or lies in it.
bool LiesIn(const std::string& path, const std::string& folder, bool orIsIt) {
    const std::string own = RealPath(folder);
    const std::string holder = RealPath(FolderOf(path));
    if (own.empty() || holder.empty())
        return false;
    if (holder == own)
        return true;
    const std::string prefix = own == "/" ? own : own + "/";
    return holder.compare(0, prefix.size(), prefix) == 0 || (orIsIt && RealPath(path) == own);
}

bool IsNotedAs(const std::string& path, const FxFileIdentity& identity) {
    OwnFiles& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    const auto found = state.noted.find(path);
    return found != state.noted.end() && found->second.identity == identity;
}

// The name's only removal: the name itself goes, whatever it is but a folder.
FxRemoval Unlink(const std::string& path) {
    if (::unlink(path.c_str()) == 0)
        return FxRemoval::kRemoved;
    return errno == ENOENT ? FxRemoval::kAbsent : FxRemoval::kFailed;
}

FxRemoval RemoveContent(const std::string& folder, int depth) {
    if (depth > kMaxFolderDepth) {
        errno = ELOOP;
        return FxRemoval::kFailed;
    }
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return FxRemoval::kFailed;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(folder + "/" + name);
    }
    ::closedir(dir);
    for (const std::string& name : names) {
        struct stat st {};
        if (::lstat(name.c_str(), &st) != 0)
            continue;
        const FxRemoval removal = S_ISDIR(st.st_mode) ? RemoveContent(name, depth + 1) : Unlink(name);
        if (removal == FxRemoval::kFailed)
            return removal;
        if (S_ISDIR(st.st_mode) && ::rmdir(name.c_str()) != 0 && errno != ENOENT)
            return FxRemoval::kFailed;
    }
    return FxRemoval::kRemoved;
}

// A regular file moved to another file system: copied into a file made under the new name (never
// one that is there), which a failed copy removes again.
bool CopyAcross(const std::string& from, const std::string& to) {
    const int in = FxOpenRegularFile(from.c_str(), O_RDONLY);
    if (in < 0)
        return false;
    struct stat st {};
    ::fstat(in, &st);
    const int out =
        ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 0777);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool copied = true;
    char piece[1 << 16];
    for (ssize_t got; copied && (got = ::read(in, piece, sizeof piece)) != 0;) {
        if (got < 0) {
            copied = errno == EINTR;
            continue;
        }
        for (ssize_t put = 0; copied && put < got;) {
            const ssize_t wrote = ::write(out, piece + put, static_cast<std::size_t>(got - put));
            copied = wrote > 0 || (wrote < 0 && errno == EINTR);
            put += wrote > 0 ? wrote : 0;
        }
    }
    copied = ::fsync(out) == 0 && copied;
    const int error = errno;
    ::close(in);
    copied = ::close(out) == 0 && copied;
    if (!copied) {
        ::unlink(to.c_str());
        errno = error;
    }
    return copied;
}

struct RecordEntry {
    FxFileIdentity identity;
    std::string path;
};

// The record: "<device> <inode> <path>" for each companion, each ended by a zero byte (a path may
// hold a line break).
std::vector<RecordEntry> ParseRecord(const std::string& bytes) {
    std::vector<RecordEntry> entries;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find('\0', at);
        if (end == std::string::npos)
            break; // an entry cut by a kill while it was added
        const std::string entry = bytes.substr(at, end - at);
        at = end + 1;
        RecordEntry parsed;
        char* rest = nullptr;
        parsed.identity.device = std::strtoull(entry.c_str(), &rest, 10);
        if (*rest != ' ')
            continue;
        parsed.identity.inode = std::strtoull(rest + 1, &rest, 10);
        if (*rest != ' ' || rest[1] != '/')
            continue;
        parsed.path = rest + 1;
        entries.push_back(parsed);
    }
    return entries;
}

std::string EntryText(const RecordEntry& entry) {
    return std::to_string(entry.identity.device) + " " + std::to_string(entry.identity.inode) + " " +
           entry.path + std::string(1, '\0');
}

} // namespace

bool FxIdentityOf(const std::string& path, FxFileIdentity& identity) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    identity = IdentityOf(st);
    return true;
}

void FxNoteOwnFile(const std::string& path) {
    Noted noted;
    noted.fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (noted.fd < 0 || ::fstat(noted.fd, &st) != 0) {
        if (noted.fd >= 0)
            ::close(noted.fd);
        return;
    }
    noted.identity = IdentityOf(st);
    OwnFiles& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    Noted& entry = state.noted[path];
    if (entry.fd >= 0)
        ::close(entry.fd);
    entry = noted;
}

bool FxIsOwnFile(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && IsNotedAs(path, IdentityOf(st));
}

void FxForgetOwnFile(const std::string& path) {
    OwnFiles& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    const auto found = state.noted.find(path);
    if (found == state.noted.end())
        return;
    ::close(found->second.fd);
    state.noted.erase(found);
}

FxRemoval FxRemoveOwnFile(const std::string& path, const FxOwnProof& proof) {
    const FxOnePlaceCall onePlace;
    struct stat st {};
    if (path.empty() || ::lstat(path.c_str(), &st) != 0) {
        FxForgetOwnFile(path);
        return FxRemoval::kAbsent;
    }
    const FxFileIdentity identity = IdentityOf(st);
    const bool own =
        !S_ISDIR(st.st_mode) && (IsNotedAs(path, identity) || (proof.hasMade && proof.made == identity) ||
                                 (!proof.folder.empty() && LiesIn(path, proof.folder, false)));
    if (!own)
        return FxRemoval::kNotOwn;
    const FxRemoval removal = Unlink(path);
    if (removal != FxRemoval::kFailed)
        FxForgetOwnFile(path);
    return removal;
}

FxRemoval FxRemoveOwnFolder(const std::string& folder, const std::string& ownFolder, bool withContent) {
    const FxOnePlaceCall onePlace;
    struct stat st {};
    if (folder.empty() || ::lstat(folder.c_str(), &st) != 0)
        return FxRemoval::kAbsent;
    if (!S_ISDIR(st.st_mode) || ownFolder.empty() || !LiesIn(folder, ownFolder, true))
        return FxRemoval::kNotOwn;
    if (withContent && RemoveContent(folder, 0) == FxRemoval::kFailed)
        return FxRemoval::kFailed;
    if (::rmdir(folder.c_str()) == 0)
        return FxRemoval::kRemoved;
    return errno == ENOENT ? FxRemoval::kAbsent : FxRemoval::kFailed;
}

bool FxRemoveAskedFile(const std::string& path) {
    const FxOnePlaceCall onePlace;
    struct stat st {};
    if (path.empty() || ::lstat(path.c_str(), &st) != 0) {
        errno = ENOENT;
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    FxForgetOwnFile(path);
    return Unlink(path) == FxRemoval::kRemoved;
}

bool FxRemoveAskedFolder(const std::string& path) {
    const FxOnePlaceCall onePlace;
    return !path.empty() && ::rmdir(path.c_str()) == 0;
}

bool FxMoveAskedFile(const std::string& from, const std::string& to) {
    const FxOnePlaceCall onePlace;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EXDEV)
        return CopyAcross(from, to) && ::unlink(from.c_str()) == 0;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace mode: a second name made, then the first dropped, never
    // takes a name that is there; a folder is looked for first.
    struct stat st {};
    if (::lstat(from.c_str(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode)) {
        if (::link(from.c_str(), to.c_str()) == 0)
            return ::unlink(from.c_str()) == 0;
        if (errno == EEXIST)
            return false;
    }
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

void FxSetOwnFilesRecord(const std::string& path) {
    if (path.empty())
        ::unsetenv(kRecordVariable);
    else
        ::setenv(kRecordVariable, Absolute(path).c_str(), 1);
}

std::string FxOwnFilesRecord() {
    const char* record = std::getenv(kRecordVariable);
    return record ? std::string(record) : std::string();
}

void FxRecordCompanion(const std::string& path) {
    const std::string record = FxOwnFilesRecord();
    RecordEntry entry;
    entry.path = Absolute(path);
    // The record's own companions are its writes: they are not added to it.
    if (record.empty() || entry.path.compare(0, record.size() + 1, record + ".") == 0 ||
        !FxIdentityOf(entry.path, entry.identity))
        return;
    const int fd =
        ::open(record.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    struct stat st {};
    const std::string text = EntryText(entry);
    // One write of the whole entry: appends of two processes do not interleave.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) < kRecordCap &&
        ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        std::fprintf(stderr, "The record of own files %s could not take %s\n", record.c_str(), path.c_str());
    ::close(fd);
}

void FxRemoveLeftCompanions(int olderThanSeconds) {
    const std::string record = FxOwnFilesRecord();
    {
        OwnFiles& state = State();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (record.empty() || state.sweptRecord == record)
            return;
        state.sweptRecord = record;
    }
    std::string bytes;
    const FxFileReadStatus status = FxReadRegularFile(record.c_str(), kRecordCap, bytes);
    if (status == FxFileReadStatus::kMissing || status == FxFileReadStatus::kNotRegular ||
        status == FxFileReadStatus::kCannotOpen)
        return;
    const std::time_t limit = std::time(nullptr) - olderThanSeconds;
    std::string kept;
    bool dropped = status != FxFileReadStatus::kRead;
    for (const RecordEntry& entry : ParseRecord(bytes)) {
        struct stat st {};
        // A companion put in place or removed is gone; one whose name another file took is not ours.
        if (::lstat(entry.path.c_str(), &st) != 0 || IdentityOf(st) != entry.identity ||
            !S_ISREG(st.st_mode)) {
            dropped = true;
            continue;
        }
        if (st.st_mtime < limit &&
            FxRemoveOwnFile(entry.path, FxOwnProof::Made(entry.identity)) == FxRemoval::kRemoved) {
            dropped = true;
            continue;
        }
        kept += EntryText(entry);
    }
    if (!dropped)
        return;
    FxWholeFile file(record, 0600, false);
    if (!(file.Open() && file.Write(kept.data(), kept.size()) && file.Commit()))
        std::fprintf(stderr, "%s\n", file.Failure().c_str());
}

void FxResetLeftCompanionsSweep() {
    OwnFiles& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.sweptRecord.clear();
}
