#pragma once
// The shared opener for Qt code: paths as QString, bytes as QByteArray, and a QFile opened on a
// regular file only. Header only, so that the opener itself needs no Qt.

#include "FxRegularFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

inline FxFileReadStatus FxReadRegularFile(const QString& path, qint64 cap, QByteArray& bytes) {
    std::string read;
    const FxFileReadStatus status =
        FxReadRegularFile(QFile::encodeName(path).constData(), static_cast<std::size_t>(cap), read);
    bytes = QByteArray(read.data(), static_cast<int>(read.size()));
    return status;
}

inline bool FxIsRegularFile(const QString& path) {
    return FxIsRegularFile(QFile::encodeName(path).constData());
}

// Opens the file (its file name set) in the mode, as QFile::open would, but without blocking and
// only when it is a regular file; false otherwise, with errno telling why.
inline bool FxOpenRegularFile(QFile& file, QIODevice::OpenMode mode) {
    int flags = O_RDONLY;
    if (mode & QIODevice::WriteOnly) {
        flags = ((mode & QIODevice::ReadOnly) ? O_RDWR : O_WRONLY) | O_CREAT;
        if (mode & QIODevice::Append)
            flags |= O_APPEND;
        else if ((mode & QIODevice::Truncate) || !(mode & QIODevice::ReadOnly))
            flags |= O_TRUNC;
    }
    const int fd = FxOpenRegularFile(QFile::encodeName(file.fileName()).constData(), flags);
    if (fd < 0)
        return false;
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}
