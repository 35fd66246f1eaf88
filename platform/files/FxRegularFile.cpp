/*
 * Opens and reads files only when they are regular, leaving the reason for a refusal in errno. The
 * descriptor opener does the checking: the stream opener wraps its descriptor, and the read by
 * path opens through it before passing the descriptor to the bounded read. The type is taken from
 * the open descriptor, so a name that changes hands after the open cannot alter the answer. Only
 * the plain query goes by name and opens nothing.
 */
#include "FxRegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// errno for a file that is there but not a regular file.
int NotRegularError(mode_t mode) {
    return S_ISDIR(mode) ? EISDIR : EINVAL;
}

// The open(2) flags of an fopen mode; -1 for a mode that is none.
int FlagsOfMode(const char* mode) {
    if (!mode)
        return -1;
    // Only the first letter and a '+' anywhere count, so "w+b" gives O_RDWR | O_CREAT | O_TRUNC
    // and the 'b' is passed over.
    const bool update = std::strchr(mode, '+') != nullptr;
    switch (mode[0]) {
    case 'r':
        return update ? O_RDWR : O_RDONLY;
    case 'w':
        return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    case 'a':
        return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default:
        return -1;
    }
}

} // namespace

int FxOpenRegularFile(const char* path, int flags, unsigned mode) {
    if (!path || !*path) {
        errno = ENOENT;
        return -1;
    }
    // O_NONBLOCK must be set in the open itself: a FIFO without a peer would otherwise hang here,
    // before fstat can tell what it is.
    const int fd = ::open(path, flags | O_CLOEXEC | O_NONBLOCK, mode);
    if (fd < 0)
        return -1;
    struct stat st {};
    const bool described = ::fstat(fd, &st) == 0;
    if (!described || !S_ISREG(st.st_mode)) {
        // Kept aside because close may overwrite errno.
        const int error = described ? NotRegularError(st.st_mode) : errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::FILE* FxOpenRegularStream(const char* path, const char* mode) {
    const int flags = FlagsOfMode(mode);
    if (flags < 0) {
        errno = EINVAL;
        return nullptr;
    }
    const int fd = FxOpenRegularFile(path, flags);
    if (fd < 0)
        return nullptr;
    // On success the stream owns the descriptor and fclose closes it; only a failed fdopen leaves
    // it to be closed here.
    std::FILE* stream = ::fdopen(fd, mode);
    if (!stream) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return stream;
}

bool FxIsRegularFile(const char* path) {
    struct stat st {};
    if (!path || !*path) {
        errno = ENOENT;
        return false;
    }
    if (::stat(path, &st) != 0)
        return false;
    if (S_ISREG(st.st_mode))
        return true;
    errno = NotRegularError(st.st_mode);
    return false;
}

FxFileReadStatus FxReadRegularFile(int fd, std::size_t cap, std::string& bytes) {
    bytes.clear();
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return FxFileReadStatus::kReadFailed;
    if (!S_ISREG(st.st_mode)) {
        errno = NotRegularError(st.st_mode);
        return FxFileReadStatus::kNotRegular;
    }
    // The sign is tested first, since a negative size would turn huge in the cast.
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > cap) {
        errno = EFBIG;
        return FxFileReadStatus::kTooLarge;
    }
    // One byte of room past the size, and past the cap, tells the end, or a file that grew.
    bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t size = 0;
    for (;;) {
        if (size == bytes.size()) {
            if (size > cap) {
                bytes.clear();
                errno = EFBIG;
                return FxFileReadStatus::kTooLarge;
            }
            // The buffer never passes cap + 1. With a cap of 100 and a file of 10 bytes that
            // grows, it goes from 11 to min(101, 65547) = 101; filling all 101 proves the file too
            // large.
            bytes.resize(size < cap ? std::min(cap + 1, size + 65536) : cap + 1);
        }
        const ssize_t got = ::read(fd, &bytes[size], bytes.size() - size);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            bytes.clear();
            errno = error;
            return FxFileReadStatus::kReadFailed;
        }
        if (got == 0)
            break;
        size += static_cast<std::size_t>(got);
    }
    if (size > cap) {
        bytes.clear();
        errno = EFBIG;
        return FxFileReadStatus::kTooLarge;
    }
    // Cuts off the spare room, so the length is what was read, even if the file shrank after
    // fstat.
    bytes.resize(size);
    return FxFileReadStatus::kRead;
}

FxFileReadStatus FxReadRegularFile(const char* path, std::size_t cap, std::string& bytes) {
    bytes.clear();
    const int fd = FxOpenRegularFile(path, O_RDONLY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return FxFileReadStatus::kMissing;
        // A socket cannot be opened at all (ENXIO).
        return errno == EISDIR || errno == EINVAL || errno == ENXIO ? FxFileReadStatus::kNotRegular
                                                                    : FxFileReadStatus::kCannotOpen;
    }
    const FxFileReadStatus status = FxReadRegularFile(fd, cap, bytes);
    const int error = errno;
    ::close(fd);
    errno = error;
    return status;
}
