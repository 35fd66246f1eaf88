// The peak resident memory of a program run, as the system reports it when the process ends, and
// the private environment such a run of TARVEKQT gets: offscreen, with a home of its own.
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// Runs the command with the environment given and returns its peak resident memory in bytes, and
// its time to exit in seconds when asked; negative when it could not run, failed, or did not end
// in ten minutes (then it is stopped).
inline double FxBenchPeakOf(const std::vector<std::string>& command,
                            const std::vector<std::string>& environment, double* seconds = nullptr) {
    std::vector<char*> args, env;
    for (const std::string& a : command)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : environment)
        env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), env.data()) != 0)
        return -1;
    int status = 0;
    rusage usage{};
    pid_t ended = 0;
    while ((ended = wait4(pid, &status, WNOHANG, &usage)) == 0 && clock.elapsed() < 600000)
        usleep(2000);
    if (seconds)
        *seconds = clock.nsecsElapsed() / 1e9;
    if (ended == 0) {
        kill(pid, SIGKILL);
        wait4(pid, &status, 0, &usage);
        return -1;
    }
    if (ended != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss * 1024.0;
}

// This process's environment for a run of TARVEKQT in the home: offscreen, the home's user
// folders, no test aid and no replaced arguments.
inline std::vector<std::string> FxBenchPeakEnvironment(const QTemporaryDir& home) {
    std::vector<std::string> env;
    const char* const replaced[] = {"QT_QPA_PLATFORM=", "HOME=", "XDG_",
                                    "TARVEKQT_TEST_EVENTS=", "TarvekArgs="};
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (std::none_of(std::begin(replaced), std::end(replaced),
                         [&entry](const char* r) { return entry.rfind(r, 0) == 0; }))
            env.push_back(entry);
    }
    const std::string path = home.path().toStdString();
    QDir(home.path()).mkpath("runtime");
    QFile::setPermissions(home.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("HOME=" + path);
    env.push_back("XDG_CONFIG_HOME=" + path + "/config");
    env.push_back("XDG_DATA_HOME=" + path + "/data");
    env.push_back("XDG_CACHE_HOME=" + path + "/cache");
    env.push_back("XDG_RUNTIME_DIR=" + path + "/runtime");
    return env;
}
