#pragma once
// The one remover of files. The program removes a file only when it is its own: a file it noted
// as made by this run (the companion of a whole-file write, a temporary, a probe), one the record
// of its own files names (a companion that a write killed half-way left in an earlier run), one
// inside a folder it made for itself and names (its runtime folder, a profile's folder, its
// downloads), or one the caller read and found to be of the program's making (a stale lock file),
// while it is still that file. A file that took a noted name since (a user's, a link) stays. A
// removal takes the name itself: a link goes, never what it leads to.
//
// A file or folder a caller names for removal (a script's or an extension's delete, a rename) is
// handled apart, as asked: that name itself, never what a link leads to, and a rename never
// replaces a name that is there. Standard C++ and POSIX only, so that every library can use it.

#include <string>
#include <utility>

// Which file a name stood for when it was looked at: its device and inode.
struct FxFileIdentity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    bool operator==(const FxFileIdentity& other) const {
        return device == other.device && inode == other.inode;
    }
    bool operator!=(const FxFileIdentity& other) const { return !(*this == other); }
};

// The identity of what lies at the path, the path itself not followed; false when nothing does.
bool FxIdentityOf(const std::string& path, FxFileIdentity& identity);

// Notes that this run made the file now at the path: it may remove it later, while it is still
// that file.
void FxNoteOwnFile(const std::string& path);
// Whether the name still holds the file this run noted under it (not one that took the name since).
bool FxIsOwnFile(const std::string& path);
// Forgets a noted file that was put in place (renamed over its target) or handed on to the user.
void FxForgetOwnFile(const std::string& path);

// Why a removal did or did not happen.
enum class FxRemoval {
    kRemoved,
    kAbsent, // nothing was there
    kNotOwn, // it is not the program's own, or no longer the file noted: left as it is
    kFailed, // the system refused (errno tells why)
};

// What shows a file to be the program's own besides a note of this run or the record.
struct FxOwnProof {
    // A folder the program made for itself: a file inside it (not through a link) is its own.
    std::string folder;
    // The file the caller read and found to be of the program's making, while it is still it.
    FxFileIdentity made;
    bool hasMade = false;

    static FxOwnProof InFolder(std::string ownFolder) {
        FxOwnProof proof;
        proof.folder = std::move(ownFolder);
        return proof;
    }
    static FxOwnProof Made(const FxFileIdentity& identity) {
        FxOwnProof proof;
        proof.made = identity;
        proof.hasMade = true;
        return proof;
    }
};

// Removes the file (or link, socket, FIFO) at the path when it is the program's own: noted as made
// by this run, or shown so by the proof. A folder is never removed here. The note of the name goes
// with it.
FxRemoval FxRemoveOwnFile(const std::string& path, const FxOwnProof& proof = FxOwnProof());

// Removes a folder the program made for itself: `folder` must be `ownFolder` or lie inside it.
// Without withContent only an empty folder goes; with it, what it holds goes first (links as
// links, never what they lead to).
FxRemoval FxRemoveOwnFolder(const std::string& folder, const std::string& ownFolder,
                            bool withContent = false);

// What a caller named for removal or renaming, done as asked: the name itself (a link, not what it
// leads to). A folder is removed only by FxRemoveAskedFolder and only when empty. The move never
// replaces a name that is there (EEXIST). False with errno.
bool FxRemoveAskedFile(const std::string& path);
bool FxRemoveAskedFolder(const std::string& path);
bool FxMoveAskedFile(const std::string& from, const std::string& to);

// The record of the companions whole-file writes make, so that a later run can remove those a
// write killed half-way left behind. Kept in the file the program names at its start (also for
// plug-ins, which read it from the environment); without one, nothing is recorded.
void FxSetOwnFilesRecord(const std::string& path);
std::string FxOwnFilesRecord();
// Adds a companion just made to the record.
void FxRecordCompanion(const std::string& path);
// Removes the recorded companions left behind longer than a write takes (olderThanSeconds), and
// drops from the record what is gone. Done once a run; a file under a recorded name that is not
// the one recorded stays.
void FxRemoveLeftCompanions(int olderThanSeconds = 3600);
// Lets the next FxRemoveLeftCompanions look again (tests).
void FxResetLeftCompanionsSweep();
