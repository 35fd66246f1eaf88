// Files, folders and profile files: copying, renaming, deleting, folders, listing by pattern and
// attributes, attributes, sizes and times, raw bytes, image library names, the current folder and
// INI files. Paths are used as given; relative ones resolve against the current folder.

#include "TolvaneApi.h"
#include "TolvaneHelpers.h"

#include "FxOwnFiles.h"
#include "FxPrivateProfile.h"
#include "FxRegularFile.h"
#include "FxWholeFile.h"
#include "FxWinFiles.h"
#include "FxWinShellFolders.h"
#include "FxWinWindows.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <stdio.h>
#include <string>
#include <unistd.h>

using namespace tolvane;

namespace {

constexpr size_t kImageEntrySize = 272;
constexpr size_t kImageNameLength = 271;
// The most names read from one image library: the list stays of bounded size whatever the file.
constexpr int32_t kMaxImageEntries = 65536;
// Profile texts grow their buffer up to this size, so that long values are not cut.
constexpr DWORD kMaxProfileText = 1u << 20;

const char* StringArg(const kvt_resbufA* rb) {
    return IsString(rb) ? rb->value.string : nullptr;
}

// The name when the call succeeded, else nil with the message when error texts are enabled.
void ReturnNameOrNil(bool done, const char* name, const char* failure) {
    if (done) {
        kvt_retstr(name);
        return;
    }
    if (ErrorTextsEnabled())
        kvt_printf(failure, name);
    kvt_retnil();
}

struct FileCloser {
    void operator()(FILE* file) const {
        if (file)
            std::fclose(file);
    }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// A 16-bit integer as a real: the value equals its truncation and lies in the 16-bit range.
bool IsShortValued(double value) {
    return value >= -32768.0 && value <= 32767.0 && value == std::trunc(value);
}

bool ValidBinaryItem(const kvt_resbufA* rb) {
    switch (rb->restype) {
    case kRtShort:
    case kRtLong:
    case kRtString:
        return true;
    case kRtPoint2d:
        return IsShortValued(rb->value.point[0]) && IsShortValued(rb->value.point[1]);
    case kRtPoint3d:
        return IsShortValued(rb->value.point[2]) && IsShortValued(rb->value.point[0]) &&
               IsShortValued(rb->value.point[1]);
    default:
        return false;
    }
}

// Every item after the file name is a byte value, a string or a point of byte values, in balanced
// lists.
bool ValidBinaryData(const kvt_resbufA* rb) {
    int depth = 0;
    for (; rb; rb = rb->next) {
        if (rb->restype == kRtListBegin)
            ++depth;
        else if (rb->restype == kRtListEnd) {
            if (--depth < 0)
                return false;
        } else if (!ValidBinaryItem(rb))
            return false;
    }
    return depth == 0;
}

// Writes the items; false at the first write that fails. Points count only when whole, byte values
// even when their byte failed.
bool WriteBinaryData(FILE* file, const kvt_resbufA* rb, int32_t& count) {
    for (; rb; rb = rb->next) {
        switch (rb->restype) {
        case kRtShort:
        case kRtLong:
            ++count;
            if (std::fputc(IntegerOf(rb) & 0xFF, file) == EOF)
                return false;
            break;
        case kRtString:
            if (*rb->value.string && std::fputs(rb->value.string, file) == EOF)
                return false;
            count += int32_t(std::strlen(rb->value.string));
            break;
        case kRtPoint2d:
        case kRtPoint3d: {
            const int size = rb->restype == kRtPoint2d ? 2 : 3;
            for (int i = 0; i < size; ++i)
                if (std::fputc(int(rb->value.point[i]) & 0xFF, file) == EOF)
                    return false;
            count += size;
            break;
        }
        default:
            break;
        }
    }
    return true;
}

// A string buffer of the text, put in front of the chain; false when it cannot be allocated.
bool PrependString(kvt_resbufA*& chain, const std::string& text) {
    kvt_resbufA* rb = kvt_newrb(kRtString);
    if (!rb)
        return false;
    rb->value.string = kvt_strmalloc(int(text.size()) + 2);
    if (!rb->value.string) {
        kvt_relrb(rb);
        return false;
    }
    std::memcpy(rb->value.string, text.c_str(), text.size() + 1);
    rb->next = chain;
    chain = rb;
    return true;
}

int32_t LittleEndian32(const unsigned char* bytes) {
    return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                   uint32_t(bytes[3]) << 24);
}

// The value of the key, read into a buffer that grows until the value fits.
std::string ProfileValue(const char* section, const char* key, const char* file) {
    for (DWORD size = 256;; size *= 2) {
        std::string buffer(size, '\0');
        const DWORD read = GetPrivateProfileStringA(section, key, "", buffer.data(), size, file);
        if (read < size - 1 || size >= kMaxProfileText)
            return std::string(buffer.c_str(), read);
    }
}

// Checks that the first `count` arguments are strings, printing the first message that applies.
bool ProfileArguments(const kvt_resbufA* rb, int count, const char* none, const char* texts[]) {
    static const char* const kOrdinals[] = {"first", "second", "third", "fourth"};
    if (!rb) {
        kvt_printf("%s", none);
        return false;
    }
    for (int i = 0; i < count; ++i, rb = rb->next) {
        if (!rb) {
            kvt_printf("The %s parameter is missing.", kOrdinals[i]);
            return false;
        }
        if (!IsString(rb)) {
            kvt_printf("The %s parameter is not a string.", kOrdinals[i]);
            return false;
        }
        texts[i] = rb->value.string;
    }
    return true;
}

} // namespace

TOLVANE_EXPORT int MkDir() {
    TolvaneArgs args;
    const char* name = StringArg(args.First());
    if (!name) {
        kvt_printf("\nError: Wrong argument type calling (Fx_MkDir DirName)! ");
        kvt_retnil();
        return 0;
    }
    ReturnNameOrNil(CreateDirectoryA(name, nullptr), name, "\nError: Could not create directory \"%s\" ! ");
    return 0;
}

TOLVANE_EXPORT int RmDir() {
    TolvaneArgs args;
    const char* name = StringArg(args.First());
    if (!name) {
        kvt_printf("\nError: Missing or wrong argument calling (Fx_RmDir DirName)! ");
        kvt_retnil();
        return 0;
    }
    ReturnNameOrNil(RemoveDirectoryA(name), name, "\nError: Could not remove directory \"%s\" ! ");
    return 0;
}

TOLVANE_EXPORT int RmFile() {
    TolvaneArgs args;
    const char* name = StringArg(args.First());
    if (!name) {
        kvt_printf("\nError: Missing or wrong argument calling (Fx_RmFile FileName)! ");
        kvt_retnil();
        return 0;
    }
    ReturnNameOrNil(DeleteFileA(name), name, "\nError: Could not delete File \"%s\" !");
    return 0;
}

// Never replaces an existing file: the result is then errno (EEXIST).
TOLVANE_EXPORT int FileRename() {
    TolvaneArgs args;
    const char* from = StringArg(args.First());
    const char* to = args.First() ? StringArg(args.First()->next) : nullptr;
    if (!from || !to) {
        kvt_printf("\nError: Invalid or missing argument calling (Fx_FileRename Str:OldName Str:NewName)! ");
        kvt_retnil();
        return 0;
    }
    const int result = FxMoveAskedFile(from, to) ? 0 : -1;
    if (result == 0) {
        kvt_retstr(to);
        return 0;
    }
    const int error = errno;
    if (ErrorTextsEnabled())
        kvt_printf("\nError (code=%d): Could not rename: \"%s\" into \"%s\"! ", result, from, to);
    kvt_retint(error);
    return 0;
}

TOLVANE_EXPORT int FileGetAttrib() {
    TolvaneArgs args;
    const kvt_resbufA* path = args.First();
    if (!path) {
        kvt_printf("\nError: Missing argument calling (Fx_FileGetAttrib \"path\")!");
        kvt_retnil();
        return 0;
    }
    if (!IsString(path)) {
        kvt_printf("\nError: Wrong argument in calling (fx_FileGetAttrib \"path\")!");
        return 0;
    }
    const DWORD attributes = GetFileAttributesA(path->value.string);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (ErrorTextsEnabled())
            kvt_printf("\nError obtaining the file attributes of %s!", path->value.string);
        kvt_retnil();
        return 0;
    }
    kvt_retint(int(attributes));
    return 0;
}

TOLVANE_EXPORT int GetCurWorkDir() {
    char* folder = getcwd(nullptr, 0);
    if (folder)
        kvt_retstr(folder);
    else
        kvt_retnil();
    std::free(folder);
    return 0;
}

// The folder picker, opened on the folder given first, with the title given second: the chosen
// folder, or nil when the user cancels. The path buffer holds the longest path, not 512 bytes.
TOLVANE_EXPORT int GetDir() {
    TolvaneArgs args;
    const kvt_resbufA* initial = args.First();
    char displayName[512] = {};
    BROWSEINFOA info;
    info.hwndOwner = GetActiveWindow();
    info.pszDisplayName = displayName;
    info.lpszTitle = "";
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN | BIF_RETURNFSANCESTORS;
    if (IsString(initial)) {
        info.lpfn = BrowseCallbackProc;
        info.lParam = reinterpret_cast<LPARAM>(initial->value.string);
    }
    if (initial && IsString(initial->next))
        info.lpszTitle = initial->next->value.string;
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderA(&info);
    UpdateWindow(info.hwndOwner);
    args.Release();
    std::string path(FX_MAX_PATH, '\0');
    if (chosen && SHGetPathFromIDListA(chosen, &path[0]))
        kvt_retstr(path.c_str());
    else
        kvt_retnil();
    ILFree(chosen);
    return 0;
}

TOLVANE_EXPORT int SetCurWorkDir() {
    TolvaneArgs args;
    const char* folder = StringArg(args.First());
    if (folder && chdir(folder) == 0)
        kvt_retstr(folder);
    else
        kvt_retnil();
    return 0;
}

TOLVANE_EXPORT int FileCopy() {
    TolvaneArgs args;
    const kvt_resbufA* first = args.First();
    const char* source = StringArg(first);
    const char* destination = first ? StringArg(first->next) : nullptr;
    if (!source || !destination) {
        kvt_printf(
            "\nError: Invalid or missing argument calling (Fx_FileCopy Str:SrcPfn Str:DestPfn [OvWrFlag])! ");
        kvt_retnil();
        return 0;
    }
    // Only a regular file is copied: a FIFO or a device would block or never end.
    if (!FilePtr(FxOpenRegularStream(source, "r"))) {
        if (ErrorTextsEnabled())
            kvt_printf("\nWarning: Can't Open Source file \"%s\" for reading! ", source);
        kvt_retnil();
        return 0;
    }
    const kvt_resbufA* flag = first->next->next;
    const bool overwrite = flag && flag->restype != kRtNil;
    // A large file takes a while: Escape stops the copy, and no part of it is left behind.
    const auto escape = [](int64_t, int64_t, void*) -> DWORD {
        return kvt_usrbrk() ? PROGRESS_CANCEL : PROGRESS_CONTINUE;
    };
    if (CopyFileExA(source, destination, escape, nullptr, nullptr,
                    overwrite ? 0 : COPY_FILE_FAIL_IF_EXISTS)) {
        kvt_retstr(destination);
        return 0;
    }
    if (ErrorTextsEnabled())
        kvt_printf("\nWarning: Error copying \"%s\" to \"%s\" (%#X)! ", source, destination, GetLastError());
    kvt_retnil();
    return 0;
}

TOLVANE_EXPORT int FileGetInfo() {
    TolvaneArgs args;
    const kvt_resbufA* path = args.First();
    if (!path || !IsString(path)) {
        kvt_printf(path ? "\nError: Wrong argument in calling (Fx_FileGetInfo \"path\")!"
                        : "\nError: Missing argument calling (Fx_FileGetInfo \"path\")!");
        kvt_retnil();
        return 0;
    }
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path->value.string, GetFileExInfoStandard, &data)) {
        if (ErrorTextsEnabled())
            kvt_printf("\nError [%d] obtaining the file attributes of %s! ", 0, path->value.string);
        kvt_retnil();
        return 0;
    }
    SYSTEMTIME times[3];
    const FILETIME* fileTimes[3] = {&data.ftCreationTime, &data.ftLastWriteTime, &data.ftLastAccessTime};
    const char* warnings[3] = {"\nWarning: Can't Convert CreationTime! ",
                               "\nWarning: Can't Convert LastWriteTime! ",
                               "\nWarning: Can't Convert LastAccessTime! "};
    for (int i = 0; i < 3; ++i)
        if (!FileTimeToSystemTime(fileTimes[i], &times[i]) && ErrorTextsEnabled())
            kvt_printf("%s", warnings[i]);
#define TOLVANE_TIME(t)                                                                                      \
    kRtListBegin, kRtShort, int(t.wYear), kRtShort, int(t.wMonth), kRtShort, int(t.wDay), kRtShort,          \
        int(t.wHour), kRtShort, int(t.wMinute), kRtShort, int(t.wSecond), kRtShort, int(t.wMilliseconds),    \
        kRtShort, int(t.wDayOfWeek), kRtListEnd
    kvt_resbufA* list = kvt_buildlist(kRtListBegin, kRtLong, int32_t(data.dwFileAttributes),
                                      TOLVANE_TIME(times[0]), TOLVANE_TIME(times[1]), TOLVANE_TIME(times[2]),
                                      kRtListBegin, kRtLong, int32_t(data.nFileSizeHigh), kRtDottedPair,
                                      kRtLong, int32_t(data.nFileSizeLow), kRtListEnd, kRtListEnd, 0);
#undef TOLVANE_TIME
    if (!list) {
        if (ErrorTextsEnabled())
            kvt_printf("\nError: Could not build resultbuffer! ");
        kvt_retnil();
        return 0;
    }
    ReturnValueAndRelease(list);
    return 0;
}

// FLAG bit 1 marks folders with a "/", bit 2 takes "." and ".." too; the list comes out in reverse
// order of enumeration.
TOLVANE_EXPORT int FileFind() {
    TolvaneArgs args;
    const kvt_resbufA* rb = args.First();
    const char* pattern = StringArg(rb);
    int flags = 0;
    DWORD include = 0xFFFFFFFF;
    DWORD exclude = 0;
    bool valid = pattern != nullptr;
    if (valid && (rb = rb->next)) {
        flags = rb->restype == kRtShort ? rb->value.shortValue : rb->restype == kRtNil ? 0 : 1;
        if ((rb = rb->next)) {
            valid = rb->restype == kRtShort;
            include = valid ? DWORD(int32_t(rb->value.shortValue)) : 0;
            if (valid && (rb = rb->next)) {
                valid = rb->restype == kRtShort;
                exclude = valid ? DWORD(int32_t(rb->value.shortValue)) : 0;
            }
        }
    }
    if (!valid) {
        kvt_printf("\nError: Calling of (Fx_FileFind \"Pattern\"|\"File\" [FLAG] [AttrFlOp1] [AttrFlOp2]) !");
        kvt_retnil();
        return 0;
    }
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) {
        kvt_retnil();
        return 0;
    }
    kvt_resbufA* chain = nullptr;
    do {
        const std::string name = found.cFileName;
        const DWORD attributes = found.dwFileAttributes;
        const bool dots = name == "." || name == "..";
        if (name.empty() || !((attributes & include) || (~attributes & exclude)) || (dots && !(flags & 4)))
            continue;
        const bool markFolder = (flags & 2) && (attributes & FILE_ATTRIBUTE_DIRECTORY);
        if (!PrependString(chain, markFolder ? name + "/" : name)) {
            if (ErrorTextsEnabled())
                kvt_printf("\nError allocating Resultbuffer!");
            kvt_retnil();
            if (chain)
                kvt_relrb(chain);
            FindClose(search);
            return -2;
        }
    } while (FindNextFileA(search, &found));
    ReturnListAndRelease(chain);
    FindClose(search);
    return 0;
}

TOLVANE_EXPORT int FileWrBin() {
    TolvaneArgs args;
    const kvt_resbufA* first = args.First();
    const char* file = StringArg(first);
    if (!file || !first->next) {
        kvt_printf("\nError: Invalid or missing arguments: (Fx_FileWrBin BinPfn (i1 i2 .. ik Str1 im im+1 "
                   "im+n ...))");
        kvt_retnil();
        return 0;
    }
    if (!ValidBinaryData(first->next)) {
        kvt_printf("\nError calling (Fx_FileWrBin BinPfn BinLst): Invalid list item or unbalanced list!");
        kvt_retnil();
        return 0;
    }
    // Written whole beside the file and put in its place, as every writer of whole files does: a
    // FIFO, a device or a drawing another session holds is refused and left as it is.
    FxWholeFile whole(file);
    const int descriptor = whole.Open() ? ::dup(whole.Descriptor()) : -1;
    FILE* out = descriptor >= 0 ? ::fdopen(descriptor, "wb") : nullptr;
    if (!out) {
        if (descriptor >= 0)
            ::close(descriptor);
        if (ErrorTextsEnabled())
            kvt_printf("\nError opening file \"%s\" for writing! ", file);
        kvt_retnil();
        return 0;
    }
    int32_t count = 0;
    bool written = WriteBinaryData(out, first->next, count);
    written = std::fclose(out) == 0 && written && whole.Commit();
    if (!written) {
        if (ErrorTextsEnabled())
            kvt_printf("\nError in (fx_FileWrbin ...): writing binary file \"%s\" failed! ", file);
        kvt_retnil();
        return 0;
    }
    ReturnLong(count);
    return 0;
}

// The names of an image library: a 16-byte header ("IMGLIB ", version 1, count) and entries of 272
// bytes that begin with their name. Reads only the entries the file holds, at most 65536, last one
// first.
TOLVANE_EXPORT int RdImgLib() {
    TolvaneArgs args;
    const char* path = StringArg(args.First());
    FilePtr file(path ? FxOpenRegularStream(path, "rb") : nullptr);
    unsigned char header[16];
    if (!file || std::fread(header, 1, sizeof(header), file.get()) != sizeof(header) ||
        std::strncmp(reinterpret_cast<const char*>(header), "IMGLIB ", 7) != 0 ||
        LittleEndian32(header + 8) != 1) {
        kvt_retnil();
        return 0;
    }
    const int32_t count = std::min(LittleEndian32(header + 12), kMaxImageEntries);
    kvt_resbufA* chain = nullptr;
    char entry[kImageEntrySize];
    for (int32_t i = 0; i < count; ++i) {
        if (std::fread(entry, 1, sizeof(entry), file.get()) != sizeof(entry))
            break;
        if (!PrependString(chain, std::string(entry, strnlen(entry, kImageNameLength))))
            break;
    }
    ReturnListAndRelease(chain);
    return 0;
}

TOLVANE_EXPORT int HVQ_GetProfileString() {
    TolvaneArgs args;
    const char* texts[3] = {};
    if (!ProfileArguments(args.First(), 3, "Three parameters required.\n", texts)) {
        kvt_retnil();
        return 0;
    }
    kvt_retstr(ProfileValue(texts[0], texts[1], texts[2]).c_str());
    return kRtNorm;
}

TOLVANE_EXPORT int HVQ_WriteProfileString() {
    TolvaneArgs args;
    const char* texts[4] = {};
    if (!ProfileArguments(args.First(), 4, "Four parameters required.\n", texts)) {
        kvt_retnil();
        return 0;
    }
    if (WritePrivateProfileStringA(texts[0], texts[1], texts[2], texts[3]))
        kvt_retstr(texts[2]);
    else
        kvt_retnil();
    return kRtNorm;
}
