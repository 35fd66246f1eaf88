#pragma once
// The one taker of every lock the program takes: a drawing's hold ("<file>.lock"), the settings'
// write lock ("<file>.lock-settings"), the registry's ("registry.lock"), the guards of their
// removal ("<lock file>.rmlock") and the files of the named mutexes. A lock file is a regular file
// or absent: one that is anything else (a FIFO, a socket, a folder, a device, a link) is never
// opened, read, followed or removed; the lock is refused at once, and the work that needs it says
// so in words (FxOddLockFileText).
//
// A lock file holds its taker's process id, program and host, a line each. One whose taker no
// longer runs (on this host), one that stays empty or unreadable (its taker was killed before it
// wrote them), or one older than the lock's stale age is stale: it is removed, under the guard of
// its removal so that of two takers only one removes it, and taken afresh. Standard C++ and POSIX
// only, so that every library can use it.

#include "FxOwnFiles.h"

#include <chrono>
#include <string>
#include <vector>

// Every lock the program takes, a row each: its kind, what it guards, and how its file is named.
// Each taker names its row, so that a lock added later is a row the tests plant a FIFO, a socket,
// a folder and links under (its file and the guard of its removal) and check the work that takes it.
#define FX_LOCK_KINDS(X)                                                                                     \
    X(kDrawingHold, "a drawing's hold", "<drawing>.lock")                                                    \
    X(kSettingsWrite, "a settings file's write lock", "<settings file>.lock-settings")                       \
    X(kRegistry, "the registry's lock", "<registry folder>/registry.lock")                                   \
    X(kNamedMutex, "a named mutex's file", "<runtime folder>/mutex-<key>")

enum class FxLockKind {
#define FX_LOCK_KIND_ENUM(kind, what, file) kind,
    FX_LOCK_KINDS(FX_LOCK_KIND_ENUM)
#undef FX_LOCK_KIND_ENUM
};

struct FxLockKindRow {
    FxLockKind kind;
    const char* name; // "kDrawingHold"
    const char* what;
    const char* file;
};

// The rows of FX_LOCK_KINDS, in order.
const std::vector<FxLockKindRow>& FxLockKinds();

// What a lock file says of its taker.
struct FxLockHolder {
    long pid = 0;
    std::string program;
    std::string host;
};

enum class FxLockResult {
    kTaken,
    kHeld,       // a live taker holds it (still after the wait)
    kNotRegular, // the lock file or its removal guard is there and is no regular file (OddName)
    kFailed,     // the lock file cannot be made (SystemError: a read-only folder, no folder)
};

class FxLockFile {
public:
    FxLockFile(std::string path, FxLockKind kind);
    // Releases a lock taken.
    ~FxLockFile();
    FxLockFile(const FxLockFile&) = delete;
    FxLockFile& operator=(const FxLockFile&) = delete;

    // A lock file older than this counts as stale whoever wrote it; 0 (the default): age alone
    // never makes it stale (a drawing may stay open for days).
    void SetStaleAge(std::chrono::seconds age) { m_staleAge = age; }

    // Takes the lock, trying again until `wait` has passed while a live taker holds it.
    FxLockResult TryLock(std::chrono::milliseconds wait = std::chrono::milliseconds(0));
    // Releases the lock: its file is removed while it is still the file this lock made (one that
    // something else put under its name since stays).
    void Unlock();
    bool IsLocked() const { return m_locked; }
    // Whether a live taker other than this object holds the lock now (a stale file is cleared on
    // the way); false when the lock or its guard is no regular file, or none can be made here.
    bool IsHeldByAnother();

    // Removes the lock file when no live taker holds it (one left by a taker that ended); true when
    // none is there afterwards. A lock file that is no regular file stays, and answers false.
    bool RemoveStaleFile();

    // What the lock file says of its taker now; false when it is absent, no regular file, or
    // unreadable.
    bool ReadHolder(FxLockHolder& holder) const;

    const std::string& Path() const { return m_path; }
    FxLockKind Kind() const { return m_kind; }
    // After kNotRegular: the name (the lock file or its guard) that is no regular file.
    const std::string& OddName() const { return m_odd; }
    int SystemError() const { return m_systemError; }

    // The guard of a lock file's removal.
    static std::string GuardName(const std::string& lockPath) { return lockPath + ".rmlock"; }
    // The lock file or its guard when one of them is there and is no regular file; empty when both
    // are regular files or absent. Only looks.
    static std::string OddFileOf(const std::string& lockPath);

    // How many times a lock file that reads as empty or unreadable is read again before it counts
    // as stale, and the pause before each attempt (a short sleep; tests install their own, null
    // restores the sleep).
    static constexpr int kUnreadableRetries = 3;
    using RetryPause = void (*)(int attempt);
    static void SetUnreadablePause(RetryPause pause);

private:
    enum class Stale { kNo, kYes, kGone, kOdd };
    Stale JudgeExisting(FxFileIdentity& identity);
    bool RemoveStale(const FxFileIdentity& identity);

    std::string m_path;
    FxLockKind m_kind;
    std::chrono::seconds m_staleAge{0};
    bool m_locked = false;
    bool m_isGuard = false;    // the guard of another lock file's removal, which has no guard itself
    FxFileIdentity m_identity; // the lock file this lock made
    std::string m_odd;
    int m_systemError = 0;
};

// The sentence that refuses writing `what` because its lock file (or the guard of its removal)
// `odd` is no regular file: "Cannot write x.dxf: its lock file x.dxf.lock is not a regular file."
std::string FxOddLockFileText(const std::string& what, const std::string& odd);

// The named mutexes lock their file by its descriptor. FxOpenLockFile opens it (made when missing,
// mode 0600) without blocking and never through a link, and keeps it only when it is a regular
// file: -1 with errno (ELOOP for a link, EINVAL for a FIFO, socket or device, EISDIR) otherwise.
int FxOpenLockFile(const std::string& path, FxLockKind kind);
// Locks that descriptor for this process, waiting until the deadline (for ever without one).
bool FxLockDescriptor(int fd, const std::chrono::steady_clock::time_point* deadline);
void FxUnlockDescriptor(int fd);
