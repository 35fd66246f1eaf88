/*
 * Answers questions about processes and the running kernel from getpid, /proc and uname, keeping
 * no state between calls.
 */
#include "FxWinSystemInfo.h"

#include <cstdio>
#include <limits>
#include <string>

#include <sys/utsname.h>
#include <unistd.h>

DWORD GetCurrentProcessId() {
    return static_cast<DWORD>(::getpid());
}

DWORDLONG CommittedMemorySize(DWORD processId) {
    const std::string path = "/proc/" + std::to_string(processId) + "/statm";
    std::FILE* statm = std::fopen(path.c_str(), "r");
    if (!statm)
        return 0;
    unsigned long long pages = 0;
    const bool read = std::fscanf(statm, "%llu", &pages) == 1;
    std::fclose(statm);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (!read || pageSize <= 0)
        return 0;
    const DWORDLONG size = static_cast<DWORDLONG>(pageSize);
    // A product past 64 bits is pinned to the maximum instead of wrapping round to a small size;
    // 2500 pages of 4096 bytes give 10240000.
    if (pages > std::numeric_limits<DWORDLONG>::max() / size)
        return std::numeric_limits<DWORDLONG>::max();
    return static_cast<DWORDLONG>(pages) * size;
}

namespace {
// The leading decimal number of text from pos on; false when there is none. pos moves past it.
bool ReadNumber(const std::string& text, std::size_t& pos, int& number) {
    const std::size_t start = pos;
    long long value = 0;
    // Stopping after nine digits keeps the value at 999999999 or below, so it fits an int.
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 9)
        value = value * 10 + (text[pos++] - '0');
    number = static_cast<int>(value);
    return pos > start;
}
} // namespace

bool GetSystemVersion(FxSystemVersion& version) {
    struct utsname system;
    if (::uname(&system) != 0)
        return false;
    const std::string release = system.release;
    std::size_t pos = 0;
    int major = 0;
    int minor = 0;
    // pos carries over between the reads: for "6.8.0-45" the first gives 6, the dot is stepped
    // over and the second gives 8. The record is filled only after both succeed, so a failure
    // leaves it unchanged.
    if (!ReadNumber(release, pos, major) || pos >= release.size() || release[pos++] != '.' ||
        !ReadNumber(release, pos, minor))
        return false;
    version.systemName = system.sysname;
    version.major = major;
    version.minor = minor;
    version.machine = system.machine;
    return true;
}
