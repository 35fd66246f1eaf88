// The Windows file and folder calls the plug-in makes, over POSIX. Paths are UTF-8 and relative
// paths resolve against the current folder. Attributes: DIRECTORY for folders, READONLY for what
// cannot be written, HIDDEN for names beginning with a dot, NORMAL when none applies. The creation
// time is the birth time where the file system keeps one, else the modification time.
#pragma once

#include "FxWinTypes.h"

using WORD = uint16_t;

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

constexpr DWORD ERROR_PATH_NOT_FOUND_FILES = 3;
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
constexpr DWORD ERROR_NO_MORE_FILES = 18;
constexpr DWORD ERROR_REQUEST_ABORTED = 1235;

// 100-nanosecond intervals since 1601-01-01 UTC.
struct FILETIME {
    DWORD dwLowDateTime = 0;
    DWORD dwHighDateTime = 0;
};
struct SYSTEMTIME {
    WORD wYear = 0;
    WORD wMonth = 0;
    WORD wDayOfWeek = 0;
    WORD wDay = 0;
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
};
// The fields a file's attribute record and a found file's record start with, in the system's
// flat layout (no base struct, so each record keeps it).
#define FX_WIN32_FILE_ATTRIBUTE_FIELDS                                                                       \
    DWORD dwFileAttributes = 0;                                                                              \
    FILETIME ftCreationTime;                                                                                 \
    FILETIME ftLastAccessTime;                                                                               \
    FILETIME ftLastWriteTime;                                                                                \
    DWORD nFileSizeHigh = 0;                                                                                 \
    DWORD nFileSizeLow = 0;
struct WIN32_FILE_ATTRIBUTE_DATA {
    FX_WIN32_FILE_ATTRIBUTE_FIELDS
};
enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard = 0 };
struct WIN32_FIND_DATAA {
    FX_WIN32_FILE_ATTRIBUTE_FIELDS
    DWORD dwReserved0 = 0;
    DWORD dwReserved1 = 0;
    char cFileName[260] = {};
    char cAlternateFileName[14] = {};
};
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(intptr_t(-1));

// TRUE on success; else FALSE with the reason in GetLastError (ERROR_ALREADY_EXISTS,
// ERROR_PATH_NOT_FOUND_FILES, ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_DIR_NOT_EMPTY,
// ERROR_FILE_EXISTS). The security attributes are not used.
BOOL CreateDirectoryA(const char* path, void* securityAttributes);
BOOL RemoveDirectoryA(const char* path);
BOOL DeleteFileA(const char* path);
// Copies the file's bytes; the destination is written whole and then put in place. With
// failIfExists an existing destination is left alone (ERROR_FILE_EXISTS).
BOOL CopyFileA(const char* source, const char* destination, BOOL failIfExists);
// What CopyFileExA's progress routine answers after each piece: go on, or stop the copy.
constexpr DWORD PROGRESS_CONTINUE = 0;
constexpr DWORD PROGRESS_CANCEL = 1;
constexpr DWORD COPY_FILE_FAIL_IF_EXISTS = 0x1;
// Called after each piece of a copy with the source's size and the bytes copied so far, as 64-bit
// counts (the stream and handle arguments of the Windows routine are left out).
using LPPROGRESS_ROUTINE = DWORD (*)(int64_t totalSize, int64_t copied, void* data);
// CopyFileA in pieces: the routine (when given) may cancel after each piece, and so may *cancel
// (when given) turning true; a cancelled copy leaves no destination file and fails with
// ERROR_REQUEST_ABORTED. flags: COPY_FILE_FAIL_IF_EXISTS.
BOOL CopyFileExA(const char* source, const char* destination, LPPROGRESS_ROUTINE progress, void* data,
                 BOOL* cancel, DWORD flags);

DWORD GetFileAttributesA(const char* path);
BOOL GetFileAttributesExA(const char* path, GET_FILEEX_INFO_LEVELS level, void* information);
// UTC calendar time; FALSE for times beyond the year 30827.
BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime);

// Lists the entries of the pattern's folder whose names match its last part ("*" any run, "?" one
// character, case as it is), "." and ".." included, sorted by name. INVALID_HANDLE_VALUE when the
// folder cannot be read or nothing matches (ERROR_FILE_NOT_FOUND).
HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* found);
// FALSE with ERROR_NO_MORE_FILES after the last entry.
BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* found);
BOOL FindClose(HANDLE search);
