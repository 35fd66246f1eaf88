/*
 * Answers Windows process and module calls from Linux sources. Memory figures come from sysinfo,
 * the RLIMIT_AS limit and /proc/self/statm, and module calls map onto dlopen, dlsym and dlclose. A
 * module handle is the dlopen handle itself, so it can be passed straight on to GetProcAddress or
 * FreeLibrary. The two lookups differ in ownership: GetModuleHandleW gives its reference to a
 * named module back, while GetModuleHandleExW leaves it with the caller, who must release it
 * through FreeLibrary.
 */
#include "FxWinProcess.h"

#include <cstdio>
#include <fstream>

#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {

// A UTF-16 file name as the UTF-8 bytes the file system takes.
std::string Utf8(const char16_t* text) {
    std::string out;
    for (const char16_t* c = text; *c; ++c) {
        char32_t cp = *c;
        // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600. Reading c[1] stays inside the string, because at worst it is the
        // closing zero, which fails the range test.
        if (cp >= 0xD800 && cp < 0xDC00 && c[1] >= 0xDC00 && c[1] < 0xE000)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (*++c - 0xDC00);
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

// User half of a 48-bit address space, as on 64-bit Windows and Linux.
constexpr DWORDLONG kUserAddressSpace = DWORDLONG(1) << 47;

DWORDLONG UsedAddressSpace() {
    // The first number in statm is the process's total virtual size in pages, hence the
    // multiplication by the page size. If the read fails, the result is 0.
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
    // The sysinfo counts are in units of mem_unit bytes; a unit of 0 is taken as 1 so that the
    // figures do not all become zero.
    const DWORDLONG unit = info.mem_unit ? info.mem_unit : 1;
    status->ullTotalPhys = info.totalram * unit;
    status->ullAvailPhys = (info.freeram + info.bufferram) * unit;
    status->ullTotalPageFile = status->ullTotalPhys + info.totalswap * unit;
    status->ullAvailPageFile = status->ullAvailPhys + info.freeswap * unit;
    // The share of memory in use, from 0 to 100: with 8 GiB in total and 2 GiB available it is 100
    // - 25 = 75. The test for zero guards the division.
    status->dwMemoryLoad = status->ullTotalPhys
                               ? static_cast<DWORD>(100 - status->ullAvailPhys * 100 / status->ullTotalPhys)
                               : 0;
    DWORDLONG total = kUserAddressSpace;
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < total)
        total = limit.rlim_cur;
    const DWORDLONG used = UsedAddressSpace();
    status->ullTotalVirtual = total;
    // Unsigned subtraction would wrap to a huge number if the use exceeded the limit, so that case
    // gives 0.
    status->ullAvailVirtual = used < total ? total - used : 0;
    status->ullAvailExtendedVirtual = 0;
    return TRUE;
}

void ExitProcess(UINT exitCode) {
    // _exit does not flush the stdio buffers, so buffered output would be lost without this call.
    std::fflush(nullptr);
    ::_exit(static_cast<int>(exitCode & 0xFF));
}

HMODULE GetModuleHandleW(const char16_t* moduleName) {
    if (!moduleName)
        return ::dlopen(nullptr, RTLD_LAZY | RTLD_NOLOAD);
    const std::string name = Utf8(moduleName);
    // RTLD_NOLOAD makes this a pure query: a library that is not yet in the process gives null
    // instead of being loaded.
    HMODULE module = ::dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    // Looking a module up must not keep it loaded: hand back the reference the query took.
    if (module)
        ::dlclose(module);
    return module;
}

BOOL GetModuleHandleExW(DWORD flags, const char16_t* moduleName, HMODULE* module) {
    if (!module)
        return FALSE;
    *module = nullptr;
    if (flags != 0)
        return FALSE;
    *module = moduleName ? ::dlopen(Utf8(moduleName).c_str(), RTLD_LAZY | RTLD_NOLOAD)
                         : ::dlopen(nullptr, RTLD_LAZY | RTLD_NOLOAD);
    return *module ? TRUE : FALSE;
}

BOOL FreeLibrary(HMODULE module) {
    return module && ::dlclose(module) == 0 ? TRUE : FALSE;
}

FARPROC GetProcAddress(HMODULE module, const char* procName) {
    if (!module || !procName)
        return nullptr;
    return ::dlsym(module, procName);
}
