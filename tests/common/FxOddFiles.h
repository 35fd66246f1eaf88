// What a name beside a file may stand for besides a regular file, made under a name the test gives
// (a drawing's lock file, its backup): a FIFO nobody writes to, a listening socket, a folder, a
// link to a FIFO, a dangling link and a link to a file. A call that would block on such a FIFO is
// let go by a watchdog after the wait limit, so that a test fails instead of hanging.
#pragma once

#include "FxWaitFor.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

class FxOddFiles {
public:
    FxOddFiles() = default;
    ~FxOddFiles() {
        for (int socket : m_sockets)
            ::close(socket);
    }
    FxOddFiles(const FxOddFiles&) = delete;
    FxOddFiles& operator=(const FxOddFiles&) = delete;

    // The kinds Make knows that no writer may replace or read: each stays as it is.
    static QStringList SpecialKinds() {
        return {"FIFO", "socket", "folder", "link to FIFO", "dangling link", "link to file"};
    }

    // Makes the kind at the path (whatever its target needs goes beside it, named after it);
    // false when it cannot be made here.
    bool Make(const QString& path, const QString& kind) {
        const QByteArray local = QFile::encodeName(path);
        if (kind == "FIFO")
            return ::mkfifo(local.constData(), 0600) == 0;
        if (kind == "folder")
            return QDir().mkdir(path);
        if (kind == "socket")
            return MakeSocket(local);
        if (kind == "link to FIFO")
            return Make(path + ".fifo", "FIFO") && QFile::link(path + ".fifo", path);
        if (kind == "dangling link")
            return QFile::link(path + ".nowhere", path);
        if (kind == "link to file") {
            QFile target(path + ".file");
            return target.open(QIODevice::WriteOnly) && target.write("linked") == 6 &&
                   (target.close(), QFile::link(path + ".file", path));
        }
        return false;
    }

    // What lies at the path, the path itself not followed: "FIFO", "character device", "socket",
    // "folder", "link", "file" or "nothing".
    static QString KindAt(const QString& path) {
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            return "nothing";
        if (S_ISFIFO(st.st_mode))
            return "FIFO";
        if (S_ISCHR(st.st_mode))
            return "character device";
        if (S_ISSOCK(st.st_mode))
            return "socket";
        if (S_ISDIR(st.st_mode))
            return "folder";
        if (S_ISLNK(st.st_mode))
            return "link";
        return S_ISREG(st.st_mode) ? "file" : "other";
    }

    // Runs the call and checks that it did not block on any of the FIFOs: one still blocked after
    // the wait limit is let go by a writer that opens and closes them.
    template <class Call> static void WithinBound(const QStringList& fifos, const char* what, Call call) {
        std::atomic<bool> done{false};
        std::atomic<bool> letGo{false};
        std::thread watchdog([&] {
            if (FxWaitFor([&] { return done.load(); }))
                return;
            letGo = true;
            while (!done) {
                for (const QString& fifo : fifos) {
                    const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0)
                        ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
        call();
        done = true;
        watchdog.join();
        EXPECT_FALSE(letGo) << what << ": blocked until a writer let it go";
    }

private:
    bool MakeSocket(const QByteArray& local) {
        const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (listening < 0 || static_cast<size_t>(local.size()) >= sizeof address.sun_path) {
            if (listening >= 0)
                ::close(listening);
            return false;
        }
        std::copy(local.begin(), local.end(), address.sun_path);
        if (::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(listening);
            return false;
        }
        m_sockets.push_back(listening);
        return true;
    }

    std::vector<int> m_sockets;
};
