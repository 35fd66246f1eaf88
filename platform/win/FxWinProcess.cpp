#include "FxWinProcess.h"

#include <cstdio>
#include <fstream>

#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {

// User half of a 48-bit address space, as on 64-bit Windows and Linux.
constexpr DWORDLONG kUserAddressSpace = DWORDLONG(1) << 47;

DWORDLONG UsedAddressSpace() {
    std::ifstream statm("/proc/self/statm");
    unsigned long long pages = 0;
    statm >> pages;
    return static_cast<DWORDLONG>(pages) * static_cast<DWORDLONG>(::sysconf(_SC_PAGESIZE));
}

} // namespace

BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* status) {
    if (!status || status->dwLength != sizeof(MEMORYSTATUSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct sysinfo info {};
    if (::sysinfo(&info) != 0)
        return FALSE;
    const DWORDLONG unit = info.mem_unit ? info.mem_unit : 1;
    status->ullTotalPhys = info.totalram * unit;
    status->ullAvailPhys = (info.freeram + info.bufferram) * unit;
    status->ullTotalPageFile = status->ullTotalPhys + info.totalswap * unit;
    status->ullAvailPageFile = status->ullAvailPhys + info.freeswap * unit;
    status->dwMemoryLoad = status->ullTotalPhys
                               ? static_cast<DWORD>(100 - status->ullAvailPhys * 100 / status->ullTotalPhys)
                               : 0;
    DWORDLONG total = kUserAddressSpace;
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < total)
        total = limit.rlim_cur;
    const DWORDLONG used = UsedAddressSpace();
    status->ullTotalVirtual = total;
    status->ullAvailVirtual = used < total ? total - used : 0;
    status->ullAvailExtendedVirtual = 0;
    return TRUE;
}

void ExitProcess(UINT exitCode) {
    std::fflush(nullptr);
    ::_exit(static_cast<int>(exitCode & 0xFF));
}

HMODULE GetModuleHandleW(const char16_t* moduleName) {
    if (!moduleName)
        return ::dlopen(nullptr, RTLD_LAZY | RTLD_NOLOAD);
    std::string name;
    for (const char16_t* c = moduleName; *c; ++c)
        name.push_back(*c < 0x80 ? static_cast<char>(*c) : '?');
    return ::dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD);
}
