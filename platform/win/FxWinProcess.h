// Process memory status and process end.
#pragma once

#include "FxWinTypes.h"

struct MEMORYSTATUSEX {
    DWORD dwLength = sizeof(MEMORYSTATUSEX);
    DWORD dwMemoryLoad = 0;
    DWORDLONG ullTotalPhys = 0;
    DWORDLONG ullAvailPhys = 0;
    DWORDLONG ullTotalPageFile = 0;
    DWORDLONG ullAvailPageFile = 0;
    DWORDLONG ullTotalVirtual = 0;
    DWORDLONG ullAvailVirtual = 0;
    DWORDLONG ullAvailExtendedVirtual = 0;
};
static_assert(sizeof(MEMORYSTATUSEX) == 64, "the record is 64 bytes long");

// Fills the record; FALSE when dwLength is not the record's size or the system
// cannot tell. The virtual figures are the process's address space (the user
// half of a 64-bit space), bounded by its address-space limit when one is set.
BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* status);

// Ends the process at once with `exitCode`, without running destructors. The
// system keeps only the low 8 bits of the code as the exit status.
[[noreturn]] void ExitProcess(UINT exitCode);

// The handle of a module loaded into the process; a null name gives the program itself. Null when
// no module of that name is loaded. The module's load count is not raised: the handle stays valid
// only while whoever loaded the module keeps it loaded.
HMODULE GetModuleHandleW(const char16_t* moduleName);

// As GetModuleHandleW with flags 0, with the module's load count raised: the handle stays valid
// until FreeLibrary, even after whoever loaded the module unloads it. FALSE and a null handle when
// no module of that name is loaded, for other flags and for a null output.
BOOL GetModuleHandleExW(DWORD flags, const char16_t* moduleName, HMODULE* module);
// Drops one load of the module: the module leaves the process with its last one. FALSE for a null
// handle.
BOOL FreeLibrary(HMODULE module);

using FARPROC = void*;
// The address of a symbol that the module exports; null for a null module or name, or when the
// module exports no such symbol.
FARPROC GetProcAddress(HMODULE module, const char* procName);
