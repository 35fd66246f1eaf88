#include "FxSettingsSources.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex g_mutex;

std::vector<FxSettingsSource>& Sources() {
    static std::vector<FxSettingsSource> sources;
    return sources;
}

FxSettingsNoticeSink g_sink = nullptr;

// Every line said, and those held until a sink is installed.
std::vector<std::string>& Said() {
    static std::vector<std::string> said;
    return said;
}
std::vector<std::string>& Held() {
    static std::vector<std::string> held;
    return held;
}

// What lies at the path (links followed) when it is not what the reader wanted.
std::string WhatItIs(mode_t mode, FxSettingsSourceKind wanted) {
    if (S_ISDIR(mode))
        return "it is a folder, not a file";
    const char* notWanted = wanted == FxSettingsSourceKind::kFolder ? "a folder" : "a regular file";
    if (S_ISFIFO(mode))
        return std::string("it is a FIFO, not ") + notWanted;
    if (S_ISREG(mode))
        return "it is a file, not a folder";
    return std::string("it is not ") + notWanted;
}

std::string ErrorText(int error, FxSettingsSourceKind kind) {
    if (error == ENOENT)
        return kind == FxSettingsSourceKind::kFolder ? "the folder does not exist"
                                                     : "the file does not exist";
    if (error == ENOTDIR)
        return "a part of its path is not a folder";
    return std::strerror(error);
}

} // namespace

void FxNoteSettingsSource(const std::string& path, FxSettingsSourceKind kind, const std::string& role) {
    if (path.empty())
        return;
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<FxSettingsSource>& sources = Sources();
    const auto same = [&path](const FxSettingsSource& source) { return source.path == path; };
    if (std::find_if(sources.begin(), sources.end(), same) == sources.end())
        sources.push_back({path, kind, role});
}

std::vector<FxSettingsSource> FxNotedSettingsSources() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return Sources();
}

void FxSayAboutSettings(const std::string& text) {
    FxSettingsNoticeSink sink = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        std::vector<std::string>& said = Said();
        if (text.empty() || std::find(said.begin(), said.end(), text) != said.end())
            return;
        said.push_back(text);
        sink = g_sink;
        if (!sink)
            Held().push_back(text);
    }
    if (sink)
        sink(text);
}

void FxSetSettingsNoticeSink(FxSettingsNoticeSink sink) {
    std::vector<std::string> held;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_sink = sink;
        if (sink)
            held.swap(Held());
    }
    for (const std::string& text : held)
        sink(text);
}

std::string FxWhyUnreadable(const std::string& named, FxSettingsSourceKind kind) {
    // A folder named with a separator at its end is looked at as the name itself: a file in its
    // place is then told apart from a path through a file.
    std::string path = named;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty())
        return ErrorText(ENOENT, kind);
    const bool folder = kind == FxSettingsSourceKind::kFolder;
    // Without blocking: a FIFO opens at once and is then named for what it is.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0) {
        const int error = errno;
        struct stat st {};
        if (error == ENOTDIR && ::stat(path.c_str(), &st) == 0)
            return WhatItIs(st.st_mode, kind);
        return ErrorText(error, kind);
    }
    struct stat st {};
    const bool described = ::fstat(fd, &st) == 0;
    const int error = errno;
    ::close(fd);
    if (!described)
        return ErrorText(error, kind);
    if (folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode))
        return std::string();
    return WhatItIs(st.st_mode, kind);
}
