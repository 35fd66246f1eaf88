/*
 * Walks the names a caller's generator yields, up to a fixed number of tries, until one can be
 * used. Functions that only look leave a gap in which another process may take the name; the one
 * that makes the file has none, because the exclusive open is itself the test. Whichever way a
 * name is chosen, the observer hears of it before the caller does.
 */
#include "FxNamedFile.h"

#include "FxOwnFiles.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex g_observerMutex;
FxNamedFileObserver g_observer;

void Tell(FxNamedFileKind kind, const std::string& name) {
    // Copied under the lock but called outside it, so an observer may itself install another one
    // without deadlocking on this non-recursive mutex.
    FxNamedFileObserver observer;
    {
        std::lock_guard<std::mutex> lock(g_observerMutex);
        observer = g_observer;
    }
    if (observer && !name.empty())
        observer(kind, name);
}

// A regular file of this user's that no other name leads to: what an earlier run wrote under a
// well-known name. A hard link another user made to one of the person's files has two names.
bool IsOwnSingleFile(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
           st.st_nlink == 1;
}

} // namespace

const std::vector<FxNamedFileKindRow>& FxNamedFileKinds() {
    static const std::vector<FxNamedFileKindRow> rows = {
#define FX_NAMED_FILE_KIND_ROW(kind, what, names) {FxNamedFileKind::kind, #kind, what, names},
        FX_NAMED_FILE_KINDS(FX_NAMED_FILE_KIND_ROW)
#undef FX_NAMED_FILE_KIND_ROW
    };
    return rows;
}

bool FxNameIsFree(const std::string& path) {
    struct stat st {};
    // Only ENOENT proves the name free: a path that cannot be examined, say for lack of
    // permission, counts as taken. errno is read only after lstat has failed.
    return !path.empty() && ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

std::string FxFirstFreeName(FxNamedFileKind kind, const FxNameAt& nameAt) {
    for (unsigned index = 0; index < kFxNamedFileTries; ++index) {
        const std::string name = nameAt(index);
        if (FxNameIsFree(name)) {
            Tell(kind, name);
            return name;
        }
    }
    return std::string();
}

int FxMakeNamedFile(FxNamedFileKind kind, const FxNameAt& nameAt, std::string& made, unsigned mode) {
    made.clear();
    for (unsigned index = 0; index < kFxNamedFileTries; ++index) {
        const std::string name = nameAt(index);
        // An empty name ends the search at once, and errno is set by hand because no system call
        // has failed here.
        if (name.empty()) {
            errno = ENOENT;
            return -1;
        }
        // O_EXCL fails on anything at the name, a link too (dangling or not), and never follows it.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              static_cast<mode_t>(mode & 0777));
        if (fd >= 0) {
            made = name;
            FxNoteOwnFile(made);
            Tell(kind, made);
            return fd;
        }
        // Only a taken name is worth another try. A missing or read-only folder would fail the
        // same way for the following names, so the open's errno goes straight back.
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

std::string FxReserveNamedFile(FxNamedFileKind kind, const FxNameAt& nameAt, unsigned mode) {
    std::string made;
    const int fd = FxMakeNamedFile(kind, nameAt, made, mode);
    if (fd < 0)
        return std::string();
    ::close(fd);
    return made;
}

std::string FxNameToRewrite(FxNamedFileKind kind, const FxNameAt& nameAt) {
    for (unsigned index = 0; index < kFxNamedFileTries; ++index) {
        const std::string name = nameAt(index);
        if (FxNameIsFree(name) || IsOwnSingleFile(name)) {
            Tell(kind, name);
            return name;
        }
    }
    return std::string();
}

FxNameAt FxNumberedNames(const std::string& first) {
    const std::string::size_type slash = first.find_last_of('/');
    const std::string::size_type dot = first.find_last_of('.');
    // The dot must lie in the last path component and not start it after a slash: "/a.b/x" gives
    // "/a.b/x_1", "/t/.rc" gives "/t/.rc_1", and "/t/a.tar.gz" gives "/t/a.tar_1.gz".
    const bool hasSuffix = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    const std::string stem = hasSuffix ? first.substr(0, dot) : first;
    const std::string suffix = hasSuffix ? first.substr(dot) : std::string();
    return [first, stem, suffix](unsigned index) {
        return index == 0 ? first : stem + "_" + std::to_string(index) + suffix;
    };
}

FxNameAt FxRandomNames(const std::string& folder, const std::string& suffix) {
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    // The index is ignored: asking twice for the same one draws different letters, so a name must
    // be kept, not asked for again.
    return [base, suffix](unsigned) { return base + FxRandomLetters(6) + suffix; };
}

std::string FxRandomLetters(unsigned count) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // One generator per thread needs no lock. The process id goes into the upper half of the seed.
    thread_local std::mt19937_64 generator{std::random_device{}() ^
                                           (static_cast<std::uint64_t>(::getpid()) << 32)};
    // Both bounds are inclusive, and sizeof counts the terminating zero: 63 - 2 = 61, the index of
    // the final '9'.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::string letters(count, 'x');
    for (char& each : letters)
        each = kAlphabet[pick(generator)];
    return letters;
}

void FxSetNamedFileObserver(FxNamedFileObserver observer) {
    std::lock_guard<std::mutex> lock(g_observerMutex);
    g_observer = std::move(observer);
}
