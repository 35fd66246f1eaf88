// The Windows registry calls over the file-backed FxRegistry. A key handle remembers the key's
// path and the access it was opened with; each call reads the hives afresh and writes back what
// it changed, so that a value set is on disk when the call returns. Names are UTF-16 and
// compare without regard to case; the roots are HKEY_CLASSES_ROOT, HKEY_CURRENT_USER,
// HKEY_LOCAL_MACHINE and HKEY_USERS.
#pragma once

#include "FxRegistry.h"
#include "FxWinTypes.h"

struct FxRegKey;
using HKEY = FxRegKey*;
using REGSAM = DWORD;

// The predefined root keys: fixed handles that need no opening and are never closed.
extern const HKEY HKEY_CLASSES_ROOT;
extern const HKEY HKEY_CURRENT_USER;
extern const HKEY HKEY_LOCAL_MACHINE;
extern const HKEY HKEY_USERS;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
constexpr REGSAM DELETE_ACCESS = 0x00010000;
constexpr REGSAM READ_CONTROL = 0x00020000;
constexpr REGSAM KEY_READ = READ_CONTROL | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY;
constexpr REGSAM KEY_WRITE = READ_CONTROL | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;
constexpr REGSAM KEY_ALL_ACCESS = 0x000F003F;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

constexpr LONG ERROR_MORE_DATA = 234;
constexpr LONG ERROR_NO_MORE_ITEMS = 259;

// subKey null or empty opens the key itself again. ERROR_FILE_NOT_FOUND for a missing key,
// ERROR_INVALID_HANDLE for a bad handle.
LONG RegOpenKeyExW(HKEY key, const char16_t* subKey, DWORD options, REGSAM access, HKEY* result);
// Opens the key, creating it and every missing key above it; needs KEY_CREATE_SUB_KEY on key.
LONG RegCreateKeyExW(HKEY key, const char16_t* subKey, DWORD reserved, char16_t* keyClass, DWORD options,
                     REGSAM access, void* security, HKEY* result, DWORD* disposition);
// The name of the index-th sub-key: nameLength is the buffer's size in characters on entry and
// the name's length without its zero on return. ERROR_NO_MORE_ITEMS past the last one,
// ERROR_MORE_DATA when the buffer is too small. Class and time are not kept (left empty).
LONG RegEnumKeyExW(HKEY key, DWORD index, char16_t* name, DWORD* nameLength, DWORD* reserved,
                   char16_t* keyClass, DWORD* classLength, void* lastWriteTime);
// The value's type and data; a null data pointer asks for the size alone, a too small buffer
// gives ERROR_MORE_DATA with the size needed. A null name is the key's default value.
LONG RegQueryValueExW(HKEY key, const char16_t* name, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* dataSize);
LONG RegSetValueExW(HKEY key, const char16_t* name, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD dataSize);
LONG RegDeleteValueW(HKEY key, const char16_t* name);
// Deletes a key that has no sub-keys; ERROR_ACCESS_DENIED for one that has.
LONG RegDeleteKeyW(HKEY key, const char16_t* subKey);
LONG RegCloseKey(HKEY key);
