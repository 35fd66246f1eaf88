// The process's own id and committed memory, and the running system's name, version and
// processor, as the system-variable accessors ask for them.
#pragma once

#include "FxWinTypes.h"

#include <string>

// The id of the calling process.
DWORD GetCurrentProcessId();

// The memory the process has committed, in bytes: the size of its address space as the kernel
// accounts it (/proc/<id>/statm, pages times the page size). 0 when the process cannot be read.
DWORDLONG CommittedMemorySize(DWORD processId);

// What the system reports of itself: its name ("Linux"), the first two numbers of its release,
// and the processor kind ("x86_64", "i686", "aarch64" ...).
struct FxSystemVersion {
    std::string systemName;
    int major = 0;
    int minor = 0;
    std::string machine;
};

// Fills the record from the system; false (and the record unchanged) when the system cannot say
// or its release does not start with two numbers.
bool GetSystemVersion(FxSystemVersion& version);
