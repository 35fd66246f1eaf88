#pragma once
// The one place that writes whole files: drawings, exports, settings, profiles, customization and
// the program's own records all check their target here first and put the written file in place
// here. A target that exists must be a regular file (a FIFO, a device, a socket or a folder, or a
// link to one, is refused and left as it is), must not be held open by another session, and its
// folder must let the user make a file. The file is written beside the target under a companion
// name (one no file had, made by this write alone) and renamed over it only when whole, so the
// target always holds the old content or the new, never a part; a write that fails removes its own
// companion and nothing else. The lock file beside a target is looked at, never opened, when it is
// no regular file. Standard C++ and POSIX only, so
// that every library can use it; the failures are whole sentences naming the file as it was asked
// for, never the companion.

#include <cstddef>
#include <string>

// Why a whole file could not be written.
enum class FxWholeFileError {
    kNone,
    kNoName,            // no file name was given
    kNotRegular,        // the target is there and is no regular file
    kExists,            // something is at the name of a file that is only made anew
    kLink,              // the target is a link, and links are not followed for this write
    kLockNotRegular,    // the lock file beside the target (or its removal guard) is no regular file
    kHeld,              // another session holds the target open for editing
    kReadOnly,          // the target is there and may not be written
    kNoFolder,          // the target's folder does not exist
    kFolderNotWritable, // no file may be made in the target's folder
    kCannotCreate,      // the companion could not be made (the system's reason)
    kWriteFailed,       // writing or flushing the companion failed (the system's reason)
    kCannotPlace,       // the companion could not be renamed over the target
};

// Answers whether another session holds the file at the (resolved) path open for editing. The
// drawing files' holds are the kernel's; it installs the check at start. Without one (a plug-in's
// own copy of this library) a lock file beside the file whose writer still runs holds it.
using FxWholeFileHoldCheck = bool (*)(const std::string& path);
// Installs the check (null for the lock-file check) and answers the one it replaces.
FxWholeFileHoldCheck FxSetWholeFileHoldCheck(FxWholeFileHoldCheck check);

// The file a name stands for: the final target of its symbolic links (which may not exist yet),
// otherwise the name itself. Writing goes there so that a link stays a link.
std::string FxResolvedWriteTarget(const std::string& name);

// A name for a companion of the target, in its folder: the target's file name, then "." and six
// random letters or digits, then ".tmp". A file name too long to take the suffix within the
// folder's limit is shortened (at a character's start) first, so that every name a folder takes
// has a companion. Each call answers another name; FxCreateCompanion makes one that is free.
std::string FxCompanionName(const std::string& target);

// Whether `name` is a companion name FxCompanionName makes for the target (a full-length one).
bool FxIsCompanionNameOf(const std::string& target, const std::string& name);

// The lock file that tells other sessions that the file at the (resolved) path is open for editing:
// "<file>.lock" beside it. A file name too long to take ".lock.rmlock" (the lock file and the guard
// of its removal) within the folder's limit is cut (at a character's start) and followed by "~"
// and a digest of the whole name, so that every file a folder takes can be held and two long names
// that share their start have lock files of their own.
std::string FxLockFileName(const std::string& target);

// The lock file beside the (resolved) target (FxLockFileName) or the guard of its removal
// ("<lock file>.rmlock") when one of them is there and is no regular file (a FIFO, a socket, a
// folder, a link): reading it could block for good and removing it would destroy what another
// program made. Empty when both are regular files or absent. Only looks, opens nothing.
std::string FxOddLockFile(const std::string& target);

// Checks that `name` may be written as a whole file: a name is given, what it stands for (links
// followed) is a regular file or nothing yet, nobody else holds it, the user may write it, and its
// folder exists and lets the user make files. The system's reason, where there is one, goes to
// systemError. Without followLinks a link under the name is refused (kLink): the program's private
// records and a drawing's backup are never written through a link planted under their names.
FxWholeFileError FxCheckWholeFileTarget(const std::string& name, int* systemError = nullptr,
                                        bool followLinks = true);

// The sentence that says why writing `name` failed: "pipe.dxf is not a regular file.",
// "x.dxf is open for editing in another session.", "Cannot write ro/x.dxf: there is no
// permission to make files in its folder ro." ... Empty for kNone.
std::string FxWholeFileFailureText(const std::string& name, FxWholeFileError error, int systemError);

// Makes a companion of `target` under a name no file has (exclusively, never through a link; an
// existing file of that name is never touched) with the permission bits and group of `target`
// when that exists, so that the content is never readable by more users than before, not even
// while it is written. Sets `companion` to its name and answers the open descriptor, or -1 with
// errno.
int FxCreateCompanion(const std::string& target, std::string& companion, unsigned newFileMode = 0666);

// Puts `companion` in the place of `target` in one step, replacing an existing target: the
// companion's content reaches the disk before the rename and the rename before this returns.
bool FxPlaceWholeFile(const std::string& companion, const std::string& target);

// One whole-file write: Open checks the target and makes the companion, Write adds bytes, Commit
// flushes them and puts the file in place. A write that is not committed (a failure, an exception,
// Discard) removes its companion and leaves the target as it was.
class FxWholeFile {
public:
    // newFileMode is the permissions of a file made anew (one that replaces a file keeps that
    // file's); followLinks as for FxCheckWholeFileTarget.
    explicit FxWholeFile(std::string name, unsigned newFileMode = 0666, bool followLinks = true);
    ~FxWholeFile();
    FxWholeFile(const FxWholeFile&) = delete;
    FxWholeFile& operator=(const FxWholeFile&) = delete;

    // Checks the target and makes the companion; false with Failure() saying why.
    bool Open();
    // The companion's descriptor while open, else -1. Whoever writes through it leaves it open.
    int Descriptor() const { return m_fd; }
    bool Write(const void* data, std::size_t size);
    // Flushes, closes and renames the companion over the target; false with Failure() saying why,
    // the companion then removed.
    bool Commit();
    // Gives the write up: the companion goes, the target stays as it was.
    void Discard();
    // Makes the file only where nothing at all is at its name (a dangling link is something):
    // Open refuses a name that is taken (kExists), and Commit never replaces what took the name
    // meanwhile. Set before Open.
    void SetOnlyNew() { m_onlyNew = true; }
    // Notes a failure of the caller's own writing through the descriptor (errno's reason): Commit
    // then fails with it, naming the asked-for file.
    void NoteWriteFailure(int systemError);

    const std::string& Name() const { return m_name; }
    const std::string& Target() const { return m_target; }
    // The companion's name once Open made it; empty before.
    const std::string& Companion() const { return m_companion; }
    FxWholeFileError Error() const { return m_error; }
    int SystemError() const { return m_systemError; }
    std::string Failure() const { return FxWholeFileFailureText(m_name, m_error, m_systemError); }

private:
    bool Fail(FxWholeFileError error, int systemError);
    void CloseDescriptor();

    std::string m_name;
    std::string m_target;
    std::string m_companion;
    unsigned m_newFileMode;
    bool m_followLinks;
    bool m_onlyNew = false;
    int m_fd = -1;
    bool m_created = false; // the companion is this write's and not yet in place
    FxWholeFileError m_error = FxWholeFileError::kNone;
    int m_systemError = 0;
};
