// Paths that no reader may block on, read without end or take whole: a FIFO nobody writes to, a
// character device that streams zeros, a folder, a listening socket, a file larger than a cap (made
// sparse, so that it costs no disk). Each kind is a row of the hostile-input tables of every
// surface that opens a file named from outside (FxHostileFiles.h), and of bench_refused_files.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

struct FxHostilePath {
    const char* kind;
    QString path;
};

class FxHostilePaths {
public:
    // The files live in a fresh temporary folder; the oversized file is one byte over cap.
    explicit FxHostilePaths(qint64 oversizedCap = 64 << 20) {
        m_fifo = m_folder.filePath(QStringLiteral("fifo"));
        ::mkfifo(QFile::encodeName(m_fifo).constData(), 0600);
        m_subfolder = m_folder.filePath(QStringLiteral("folder"));
        QDir().mkpath(m_subfolder);
        m_socket = m_folder.filePath(QStringLiteral("socket"));
        m_socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(m_socket);
        if (m_socketFd >= 0 && size_t(name.size()) < sizeof(address.sun_path)) {
            std::copy(name.begin(), name.end(), address.sun_path);
            ::bind(m_socketFd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
            ::listen(m_socketFd, 1);
        }
        m_oversized = m_folder.filePath(QStringLiteral("oversized"));
        const int fd = ::open(QFile::encodeName(m_oversized).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            m_sparse = ::ftruncate(fd, oversizedCap + 1) == 0;
            ::close(fd);
        }
    }
    ~FxHostilePaths() {
        if (m_socketFd >= 0)
            ::close(m_socketFd);
    }
    FxHostilePaths(const FxHostilePaths&) = delete;
    FxHostilePaths& operator=(const FxHostilePaths&) = delete;

    QString Fifo() const { return m_fifo; }
    QString Folder() const { return m_subfolder; }
    QString Oversized() const { return m_oversized; }
    QString Temporary(const QString& name) const { return m_folder.filePath(name); }
    // Whether the oversized file was made.
    bool HasOversized() const { return m_sparse; }

    // Every kind that is not a regular file, and the oversized file when withOversized.
    std::vector<FxHostilePath> Paths(bool withOversized = true) const {
        std::vector<FxHostilePath> paths{{"FIFO", m_fifo},
                                         {"character device", QStringLiteral("/dev/zero")},
                                         {"folder", m_subfolder},
                                         {"socket", m_socket}};
        if (withOversized)
            paths.push_back({"oversized file", m_oversized});
        return paths;
    }

private:
    QTemporaryDir m_folder;
    QString m_fifo;
    QString m_subfolder;
    QString m_socket;
    QString m_oversized;
    int m_socketFd = -1;
    bool m_sparse = false;
};
