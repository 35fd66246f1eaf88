#pragma once
// Every file named from outside the program (by a user, a script, LISP, an extension, a profile,
// a customization file) is opened here: without blocking, only when it is a regular file, and
// read only up to a cap the caller names for its kind of file. A FIFO would block the open or the
// read for good, a device such as /dev/zero streams without end, and a folder or a socket reads
// as nothing useful: each is refused at once, with errno telling why.

#include <cstddef>
#include <cstdio>
#include <string>

// Why a bounded read gave no bytes.
enum class FxFileReadStatus {
    kRead,       // the bytes hold the whole file
    kMissing,    // no such file (ENOENT)
    kCannotOpen, // it exists but cannot be opened (errno of the open)
    kNotRegular, // a folder (EISDIR), FIFO or device (EINVAL), socket (ENXIO)
    kTooLarge,   // more bytes than the cap (EFBIG)
    kReadFailed, // reading failed (errno of the read)
};

// Opens the path with the open(2) flags (O_RDONLY, O_WRONLY | O_CREAT | O_TRUNC, ...) without
// blocking, and keeps it only when it is a regular file. Answers the descriptor (close-on-exec,
// blocking again), or -1 with errno: the open's own, EISDIR for a folder, EINVAL for a FIFO, a
// device or a socket. A write open of a FIFO nobody reads fails with ENXIO.
int FxOpenRegularFile(const char* path, int flags, unsigned mode = 0666);

// The same as a stdio stream for an fopen mode ("r", "rb", "w+b", "a" ...); null with errno.
std::FILE* FxOpenRegularStream(const char* path, const char* mode);

// Whether the path (links followed) is a regular file; errno as for FxOpenRegularFile when not.
// It only looks: nothing is opened.
bool FxIsRegularFile(const char* path);

// Reads the whole regular file into bytes when it holds at most cap bytes. The cap is checked
// against the size first and again while reading, for a file that grows meanwhile. errno tells
// the reason of any status but kRead.
FxFileReadStatus FxReadRegularFile(const char* path, std::size_t cap, std::string& bytes);
// The same on an open descriptor, which stays open.
FxFileReadStatus FxReadRegularFile(int fd, std::size_t cap, std::string& bytes);
