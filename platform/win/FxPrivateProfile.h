// The Windows private-profile (INI file) calls. A file is lines of "[section]" headers and
// "key=value" entries; sections and keys compare without regard to case, blanks around keys and
// values are dropped and one pair of quotes around a value is taken off when read. Lines
// beginning with ";" are comments and, like every line these calls do not change, are kept as
// they are. Files are read and written as UTF-8; a write builds the whole file and replaces the
// old one, so that a failed write leaves it whole.
//
// A bare file name (no folder part) names a file in the per-user profile folder, which stands
// for the Windows folder: "tarvekqt/windows" under the user's configuration folder
// (XDG_CONFIG_HOME, else ~/.config). Any other name is a path used as it is. A null name is
// "win.ini" in that folder.
#pragma once

#include "FxWinTypes.h"

#include <QString>

// The folder of bare file names (tests); empty goes back to the per-user folder.
void FxSetPrivateProfileFolder(const QString& folder);
QString FxPrivateProfileFolder();
// The file a name passed to these calls stands for.
QString FxPrivateProfilePath(const QString& fileName);

// Copies the value of the key into the buffer of size characters (cut to size - 1 and
// zero-ended; the result is then size - 1), or the default (null: empty, trailing blanks
// dropped) when the key or file is missing. A null section lists the section names, a null key
// the keys of the section: each name zero-ended and one more zero after the last; a list that
// does not fit is cut and ends in two zeros, and the result is size - 2. The result is the
// number of characters copied without the final zero; 0 for a null buffer or a size of 0.
DWORD GetPrivateProfileStringW(const char16_t* section, const char16_t* key, const char16_t* defaultValue,
                               char16_t* buffer, DWORD size, const char16_t* fileName);
// The same with 8-bit texts in the locale's encoding; sizes count bytes.
DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue, char* buffer,
                               DWORD size, const char* fileName);
// The value of the key read as an integer (decimal, "0x" hexadecimal, with a sign; the digits
// at its start), the default when the key is missing; 0 for a value that does not begin with one.
UINT GetPrivateProfileIntW(const char16_t* section, const char16_t* key, int defaultValue,
                           const char16_t* fileName);
// Writes the value of the key, adding the section and the file when missing. A null value
// removes the key, a null key removes the whole section; a null section fails (with all three
// null nothing is to be done: TRUE). FALSE when the file cannot be read or written.
BOOL WritePrivateProfileStringW(const char16_t* section, const char16_t* key, const char16_t* value,
                                const char16_t* fileName);
// The same with 8-bit texts in the locale's encoding.
BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* fileName);
