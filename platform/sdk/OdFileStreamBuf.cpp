/*
 * Implements a stream on a stdio FILE whose descriptor is opened separately. open decides from the
 * access bits and the disposition whether and how to open, and reports failure by returning false;
 * the reading, writing and positioning methods throw OdError when no file is open. Reads and
 * writes pass through switchTo, which uses m_lastOp to keep stdio's rule on changing direction.
 */
#include "OdFileStreamBuf.h"

#include "FxRegularFile.h"

#include "OdRxClass.h"
#include "OdRxObjectImpl.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ODRX_BUILTIN_CONS_DEFINE_MEMBERS(OdFileStreamBuf, OdStreamBuf,
                                 OdRxObjectImpl<OdFileStreamBuf>::createObject())

OdFileStreamBuf::~OdFileStreamBuf() {
    close();
}

bool OdFileStreamBuf::open(const OdString& fileName, int accessMode,
                           Oda::FileCreationDisposition disposition) {
    close();
    const std::string path = fileName.toUtf8();
    const bool read = (accessMode & Oda::kFileRead) != 0;
    const bool write = (accessMode & Oda::kFileWrite) != 0;
    if (!read && !write)
        return false;
    // A file opened only for reading must exist and be a regular file, which opening it checks:
    // it needs no look-up of its own, the fixed cost of every drawing read.
    struct stat st;
    const bool exists = !write || ::stat(path.c_str(), &st) == 0;
    // write is tested first because st is filled in by stat, which a read-only open skips.
    if (write && exists && !S_ISREG(st.st_mode))
        return false;
    if ((disposition == Oda::kCreateNew && exists) ||
        ((disposition == Oda::kOpenExisting || disposition == Oda::kTruncateExisting) && !exists))
        return false;
    const bool truncate = disposition == Oda::kCreateAlways || disposition == Oda::kTruncateExisting ||
                          (disposition == Oda::kCreateNew && !exists);
    int flags = !write ? O_RDONLY : read ? O_RDWR : O_WRONLY;
    // O_EXCL makes kCreateNew fail if the file appeared after the stat above. Dispositions outside
    // the truncate test keep the contents.
    if (write)
        flags |= O_CREAT | (truncate ? O_TRUNC : 0) | (disposition == Oda::kCreateNew ? O_EXCL : 0);
    const int fd = FxOpenRegularFile(path.c_str(), flags);
    if (fd < 0)
        return false;
    // With fdopen the mode wb does not truncate, so the flags above alone decide whether the
    // contents survive.
    m_file = ::fdopen(fd, !write ? "rb" : read ? "r+b" : "wb");
    // Until fdopen succeeds no FILE owns the descriptor, so it must be closed by hand.
    if (!m_file) {
        ::close(fd);
        return false;
    }
    m_name = fileName;
    return true;
}

void OdFileStreamBuf::close() {
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    m_lastOp = 0;
}

void OdFileStreamBuf::requireOpen() const {
    if (!m_file)
        throw OdError(eNotOpenForRead);
}

OdUInt64 OdFileStreamBuf::length() {
    requireOpen();
    // Written bytes still in the buffer count; the size then comes from the file itself, without
    // moving the position (which would drop what was read ahead).
    if (m_lastOp == 2)
        std::fflush(m_file);
    struct stat st;
    if (::fstat(fileno(m_file), &st) != 0)
        return 0;
    return static_cast<OdUInt64>(st.st_size);
}

OdUInt64 OdFileStreamBuf::tell() {
    requireOpen();
    long pos = std::ftell(m_file);
    return pos < 0 ? 0 : static_cast<OdUInt64>(pos);
}

OdUInt64 OdFileStreamBuf::seek(OdInt64 offset, OdDb::FilerSeekType whence) {
    OdInt64 base = whence == OdDb::kSeekFromStart     ? 0
                   : whence == OdDb::kSeekFromCurrent ? static_cast<OdInt64>(tell())
                                                      : static_cast<OdInt64>(length());
    OdInt64 target = base + offset;
    // The end itself is a valid target. With a length of 100, an offset of -10 from the end gives
    // 90, while +1 gives 101 and throws.
    if (target < 0 || static_cast<OdUInt64>(target) > length())
        throw OdError(eInvalidInput);
    std::fseek(m_file, static_cast<long>(target), SEEK_SET);
    // The fseek just made satisfies stdio, so the next operation may go either way without
    // another.
    m_lastOp = 0;
    return static_cast<OdUInt64>(target);
}

// stdio needs a positioning call between reading and writing.
void OdFileStreamBuf::switchTo(int op) {
    if (m_lastOp != op && m_lastOp != 0)
        std::fseek(m_file, 0, SEEK_CUR);
    m_lastOp = op;
}

void OdFileStreamBuf::getBytes(void* buffer, OdUInt32 count) {
    requireOpen();
    switchTo(1);
    // A short read throws even though the bytes that were there are already in the buffer and the
    // position has moved.
    if (count && std::fread(buffer, 1, count, m_file) != count)
        throw OdError(eEndOfFile);
}

void OdFileStreamBuf::putBytes(const void* buffer, OdUInt32 count) {
    requireOpen();
    switchTo(2);
    if (count && std::fwrite(buffer, 1, count, m_file) != count)
        throw OdError(eFileWriteError);
}
