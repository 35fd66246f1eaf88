// Permissions for tests that run as root, whom a file's mode does not stop: the work that must
// meet "Permission denied" runs as an ordinary user (user and group 65534) in a child process, or
// the program is started as that user. A test run by an ordinary user runs it as it is.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

constexpr uid_t kFxUnprivilegedId = 65534;

// Whether the tests run as root, so that permissions must be met as another user.
inline bool FxRunsAsRoot() {
    return ::geteuid() == 0;
}

// Hands the path (and what lies below it, links not followed) to the ordinary user when the tests
// run as root; false when that failed.
inline bool FxHandToUnprivileged(const QString& path) {
    if (!FxRunsAsRoot())
        return true;
    const QByteArray local = QFile::encodeName(path);
    std::function<bool(const QByteArray&)> hand = [&hand](const QByteArray& at) {
        struct stat st {};
        if (::lstat(at.constData(), &st) != 0 ||
            ::lchown(at.constData(), kFxUnprivilegedId, kFxUnprivilegedId) != 0)
            return false;
        if (!S_ISDIR(st.st_mode))
            return true;
        bool all = true;
        const QStringList entries =
            QDir(QFile::decodeName(at))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& entry : entries)
            all = hand(at + '/' + QFile::encodeName(entry)) && all;
        return all;
    };
    return hand(local);
}

// Runs the work as the ordinary user and answers what it answered: in a child process that gave
// up root's rights when the tests run as root, else at once. An empty answer with failed set when
// the child could not be made or did not end well.
inline std::string FxRunUnprivileged(const std::function<std::string()>& work, bool* failed = nullptr) {
    if (failed)
        *failed = false;
    if (!FxRunsAsRoot())
        return work();
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        if (failed)
            *failed = true;
        return std::string();
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(kFxUnprivilegedId) != 0 ||
            ::setuid(kFxUnprivilegedId) != 0)
            ::_exit(2);
        const std::string answer = work();
        const char* at = answer.data();
        std::size_t left = answer.size();
        while (left > 0) {
            const ssize_t wrote = ::write(pipeEnds[1], at, left);
            if (wrote <= 0)
                ::_exit(3);
            at += wrote;
            left -= std::size_t(wrote);
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string answer;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        answer.append(buffer, std::size_t(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    const bool ended = child > 0 && ::waitpid(child, &status, 0) == child;
    if (failed)
        *failed = !ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    return answer;
}

// What the work wrote on standard error (the program's notices go there besides the command line).
inline std::string FxStandardErrorOf(const std::function<void()>& work) {
    std::fflush(stderr);
    char name[] = "/tmp/fx-standard-error-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0) {
        work();
        return std::string();
    }
    const int saved = ::dup(2);
    ::dup2(fd, 2);
    work();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::string written;
    char buffer[4096];
    ::lseek(fd, 0, SEEK_SET);
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        written.append(buffer, std::size_t(got));
    ::close(fd);
    ::unlink(name);
    return written;
}
