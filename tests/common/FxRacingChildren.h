// Processes that race each other for real: each is a child forked from the test with its state,
// waits until the test says go, runs its work and ends with the work's answer. The test starts them
// all, waits until every one is ready (each says so through a pipe), then lets them go at once, so
// that their work overlaps as two copies of the program ending together do.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

class FxRacingChild {
public:
    // Forks the child; it runs work once let go and ends with status 0 when work answered true.
    explicit FxRacingChild(const std::function<bool()>& work) {
        int ready[2] = {-1, -1};
        int go[2] = {-1, -1};
        if (::pipe(ready) != 0 || ::pipe(go) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            char byte = 'r';
            if (::write(ready[1], &byte, 1) != 1 || !ReadByte(go[0], -1))
                ::_exit(2);
            // The child ends without the test's destructors: they belong to the parent.
            ::_exit(work() ? 0 : 1);
        }
        ::close(ready[1]);
        ::close(go[0]);
        m_ready = ready[0];
        m_go = go[1];
    }
    ~FxRacingChild() {
        if (m_pid > 0 && !m_ended) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        for (int fd : {m_ready, m_go})
            if (fd >= 0)
                ::close(fd);
    }
    FxRacingChild(const FxRacingChild&) = delete;
    FxRacingChild& operator=(const FxRacingChild&) = delete;

    // Waits (a generous while at most) until the child waits for go.
    bool WaitReady() { return m_pid > 0 && ReadByte(m_ready, kWaitMs); }
    bool Go() {
        const char byte = 'g';
        return ::write(m_go, &byte, 1) == 1;
    }
    // Waits for the child's end; true when its work answered true.
    bool Succeeded() {
        int status = 0;
        m_ended = m_pid > 0 && ::waitpid(m_pid, &status, 0) == m_pid;
        return m_ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    static constexpr int kWaitMs = 30000;

    // Reads one byte, waiting at most timeoutMs (for ever when negative).
    static bool ReadByte(int fd, int timeoutMs) {
        pollfd entry{fd, POLLIN, 0};
        int polled = 0;
        while ((polled = ::poll(&entry, 1, timeoutMs)) < 0 && errno == EINTR) {
        }
        char byte = 0;
        return polled == 1 && ::read(fd, &byte, 1) == 1;
    }

    pid_t m_pid = -1;
    int m_ready = -1;
    int m_go = -1;
    bool m_ended = false;
};

// Runs each work in a child of its own, all let go at once once every one is ready; true when every
// child was ready and every work answered true.
inline bool FxRace(const std::vector<std::function<bool()>>& works) {
    std::vector<std::unique_ptr<FxRacingChild>> children;
    for (const auto& work : works)
        children.push_back(std::make_unique<FxRacingChild>(work));
    bool all = true;
    for (auto& child : children)
        all = child->WaitReady() && all;
    for (auto& child : children)
        all = child->Go() && all;
    for (auto& child : children)
        all = child->Succeeded() && all;
    return all;
}
