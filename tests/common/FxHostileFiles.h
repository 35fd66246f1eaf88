// Paths that no reader may block on, read without end or take whole: a FIFO nobody writes to, a
// character device that streams zeros, a folder, a listening socket, a file larger than a cap (made
// sparse, so that it costs no disk). Each kind is a row of the hostile-input tables of every
// surface that opens a file named from outside; the bound is the one the program promises a
// person: an answer at once, not a second of work, and no wait.
#pragma once

#include "FxThreadCpuTime.h"
#include "FxWaitFor.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

struct FxHostilePath {
    const char* kind;
    QString path;
};

class FxHostileFiles {
public:
    // The files live in a fresh temporary folder; the oversized file is one byte over cap.
    explicit FxHostileFiles(qint64 oversizedCap = 64 << 20) {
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
            if (::ftruncate(fd, oversizedCap + 1) != 0)
                ADD_FAILURE() << "no sparse file";
            ::close(fd);
        }
    }
    ~FxHostileFiles() {
        if (m_socketFd >= 0)
            ::close(m_socketFd);
    }
    FxHostileFiles(const FxHostileFiles&) = delete;
    FxHostileFiles& operator=(const FxHostileFiles&) = delete;

    QString Fifo() const { return m_fifo; }
    QString Folder() const { return m_subfolder; }
    QString Oversized() const { return m_oversized; }
    QString Temporary(const QString& name) const { return m_folder.filePath(name); }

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

    // Runs the call and checks that it came back at once: it did not block, and it took well under
    // a second of work (processor time, which a loaded machine does not stretch). A call still
    // blocked on the FIFO after the wait limit is let go (a writer opens and closes it), so that
    // the test fails instead of hanging; a call that needed that did block.
    template <class Call> void WithinBound(const char* what, Call call) const {
        std::atomic<bool> done{false};
        std::atomic<bool> letGo{false};
        std::thread watchdog([&] {
            if (FxWaitFor([&] { return done.load(); }))
                return;
            letGo = true;
            while (!done) {
                const int fd = ::open(QFile::encodeName(m_fifo).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
        const auto start = FxThreadCpuTime();
        call();
        const auto work = FxThreadCpuTime() - start;
        done = true;
        watchdog.join();
        EXPECT_FALSE(letGo) << what << ": blocked until a writer let it go";
        EXPECT_LT(work, std::chrono::seconds(1)) << what;
    }

private:
    QTemporaryDir m_folder;
    QString m_fifo;
    QString m_subfolder;
    QString m_socket;
    QString m_oversized;
    int m_socketFd = -1;
};
