// Named mutexes shared by the processes of one user, with the Windows calls'
// semantics: ownership per thread, recursive for the owning thread, and a wait
// that reports WAIT_ABANDONED when the previous owner ended without releasing.
#pragma once

#include "FxWinTypes.h"

// Creates or opens the mutex `name` (null: a mutex of this process only). The
// security attributes are not used. Null on failure (GetLastError tells why);
// ERROR_ALREADY_EXISTS is set when this process already had the mutex open.
HANDLE CreateMutexW(void* securityAttributes, BOOL initialOwner, const char16_t* name);

// Waits for ownership of a mutex: WAIT_OBJECT_0, WAIT_ABANDONED (ownership is
// granted), WAIT_TIMEOUT or WAIT_FAILED. `milliseconds` may be INFINITE.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

// Gives up one level of ownership; FALSE with ERROR_NOT_OWNER when the calling
// thread does not own the mutex.
BOOL ReleaseMutex(HANDLE handle);

// Closes a handle of this layer; FALSE with ERROR_INVALID_HANDLE for an unknown one.
BOOL CloseHandle(HANDLE handle);
