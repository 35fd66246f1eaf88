/*
 * Carries out the Windows file calls with POSIX and Qt and turns failures into last-error values.
 * Calls that make or remove a name pass their result through Done, which translates errno.
 * Describe builds the attribute record that the attribute calls and the folder search share. A
 * search gathers its whole listing in FindFirstFileA, FindNextFileA hands out the stored entries,
 * and FindClose frees them. CopyFileA is CopyFileExA without progress or cancelling.
 */
#include "FxWinFiles.h"
#include "FxNamedFile.h"
#include "FxSaveFile.h"
#include "FxOwnFiles.h"

#include "FxRegularFileQt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Seconds between 1601-01-01 and 1970-01-01.
constexpr uint64_t kEpochDifference = 11644473600ull;
constexpr uint64_t kTicksPerSecond = 10000000ull;

DWORD ErrorOf(int error) {
    switch (error) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND_FILES;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case EACCES:
    case EPERM:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    default:
        return ERROR_INVALID_PARAMETER;
    }
}

// Reads errno on failure, so nothing that may change errno can run between the failing call and
// this one.
BOOL Done(int result) {
    if (result == 0)
        return TRUE;
    SetLastError(ErrorOf(errno));
    return FALSE;
}

FILETIME FileTimeOf(int64_t seconds, int64_t nanoseconds) {
    // Unix second 0 gives 116444736000000000 ticks, and 250 nanoseconds add 2. A time before 1970
    // works as well: the unsigned sum wraps back, so -1 becomes 11644473599 seconds since 1601.
    const uint64_t ticks =
        (uint64_t(seconds) + kEpochDifference) * kTicksPerSecond + uint64_t(nanoseconds) / 100u;
    FILETIME time;
    time.dwLowDateTime = DWORD(ticks);
    time.dwHighDateTime = DWORD(ticks >> 32);
    return time;
}

std::string NameOf(const std::string& path) {
    // "/a/b" gives "b"; "/a/b/" gives an empty name, which Describe does not count as hidden.
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct Entry {
    std::string name;
    WIN32_FILE_ATTRIBUTE_DATA data;
};

// Follows links, so a link is described by what it leads to and a dangling one fails. The name
// comes separately because only it decides HIDDEN. On failure the last error is set and data is
// left unwritten.
bool Describe(const std::string& path, const std::string& name, WIN32_FILE_ATTRIBUTE_DATA& data) {
    struct statx info {};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) {
        SetLastError(ErrorOf(errno));
        return false;
    }
    DWORD attributes = 0;
    if (S_ISDIR(info.stx_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    // Tells whether this user may write, not what the mode bits say: another user's file with mode
    // 0644 is normally READONLY here.
    if (access(path.c_str(), W_OK) != 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    if (!name.empty() && name[0] == '.' && name != "." && name != "..")
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    data.dwFileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
    // The mask tells whether the file system supplied a birth time; without that bit stx_btime
    // holds no usable value.
    const statx_timestamp& born = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime;
    data.ftCreationTime = FileTimeOf(born.tv_sec, born.tv_nsec);
    data.ftLastWriteTime = FileTimeOf(info.stx_mtime.tv_sec, info.stx_mtime.tv_nsec);
    data.ftLastAccessTime = FileTimeOf(info.stx_atime.tv_sec, info.stx_atime.tv_nsec);
    data.nFileSizeHigh = DWORD(info.stx_size >> 32);
    data.nFileSizeLow = DWORD(info.stx_size);
    return true;
}

// The state behind a find handle: a listing taken once, so later changes in the folder do not
// show, and the index of the entry to hand out next.
struct Search {
    std::vector<Entry> entries;
    size_t next = 0;
};

void Fill(const Entry& entry, WIN32_FIND_DATAA* found) {
    *found = WIN32_FIND_DATAA();
    found->dwFileAttributes = entry.data.dwFileAttributes;
    found->ftCreationTime = entry.data.ftCreationTime;
    found->ftLastAccessTime = entry.data.ftLastAccessTime;
    found->ftLastWriteTime = entry.data.ftLastWriteTime;
    found->nFileSizeHigh = entry.data.nFileSizeHigh;
    found->nFileSizeLow = entry.data.nFileSizeLow;
    // Cuts the name to 259 bytes; the record was cleared first, so a zero always follows the
    // copied bytes.
    const size_t length = std::min(entry.name.size(), sizeof(found->cFileName) - 1);
    std::memcpy(found->cFileName, entry.name.data(), length);
}

} // namespace

BOOL CreateDirectoryA(const char* path, void*) {
    if (!path || !*path) {
        SetLastError(ERROR_PATH_NOT_FOUND_FILES);
        return FALSE;
    }
    // The process's umask narrows this mode, so 022 makes a folder of mode 0755.
    return Done(mkdir(path, 0777));
}

BOOL RemoveDirectoryA(const char* path) {
    if (!path || !*path) {
        SetLastError(ERROR_PATH_NOT_FOUND_FILES);
        return FALSE;
    }
    return Done(FxRemoveAskedFolder(path) ? 0 : -1);
}

BOOL DeleteFileA(const char* path) {
    struct stat info {};
    if (!path || stat(path, &info) != 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    // stat follows links, so a link to a folder is refused like the folder itself.
    if (S_ISDIR(info.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // The name itself goes: a link, not what it leads to.
    return Done(FxRemoveAskedFile(path) ? 0 : -1);
}

BOOL CopyFileA(const char* source, const char* destination, BOOL failIfExists) {
    return CopyFileExA(source, destination, nullptr, nullptr, nullptr,
                       failIfExists ? COPY_FILE_FAIL_IF_EXISTS : 0);
}

BOOL CopyFileExA(const char* source, const char* destination, LPPROGRESS_ROUTINE progress, void* data,
                 BOOL* cancel, DWORD flags) {
    if (!source || !destination) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const QString target = QString::fromUtf8(destination);
    // A FIFO or a device as the source would block or never end: only a regular file is copied.
    QFile in(QString::fromUtf8(source));
    if (!FxOpenRegularFile(in, QIODevice::ReadOnly)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    // A name anything is at exists, a dangling link too: the copy would go where the link points.
    const bool onlyNew = (flags & COPY_FILE_FAIL_IF_EXISTS) != 0;
    // Tested before any writing, so the usual conflict costs no copy. A name taken while the copy
    // runs shows at commit, where the same test picks the error.
    if (onlyNew && !FxNameIsFree(QFile::encodeName(target).toStdString())) {
        SetLastError(ERROR_FILE_EXISTS);
        return FALSE;
    }
    // The copy is renamed over the target: a FIFO, a device or a folder there is not replaced.
    if (QFileInfo::exists(target) && !FxIsRegularFile(target)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // Written beside the target and renamed over it at the end: a copy that fails or is
    // cancelled leaves the target as it was.
    // Without overwriting, the copy takes the name only while nothing is there, to the end.
    FxSaveFile out(target, onlyNew ? FxSaveTarget::kOnlyNew : FxSaveTarget::kFollowLinks);
    if (!out.open(QIODevice::WriteOnly)) {
        // Tells a missing parent folder from one that is there but does not take the file.
        SetLastError(QFileInfo(QFileInfo(target).path()).isDir() ? ERROR_ACCESS_DENIED
                                                                 : ERROR_PATH_NOT_FOUND_FILES);
        return FALSE;
    }
    const int64_t total = in.size();
    int64_t copied = 0;
    // Pieces are up to 1048576 bytes: a source of 2621440 bytes normally reports 1048576, 2097152
    // and 2621440. An empty source skips the loop, so neither the routine nor *cancel is asked and
    // an empty file is put in place.
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        // An empty piece before the end means that reading failed, and a short write, as on a full
        // disk, also ends the copy.
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        copied += chunk.size();
        // The routine runs before *cancel is read, so it may stop the copy by either way. This
        // holds after the last piece too, since the target is replaced only at commit.
        if ((progress && progress(total, copied, data) == PROGRESS_CANCEL) || (cancel && *cancel)) {
            out.cancelWriting();
            SetLastError(ERROR_REQUEST_ABORTED);
            return FALSE;
        }
    }
    if (!out.commit()) {
        SetLastError(onlyNew && !FxNameIsFree(QFile::encodeName(target).toStdString()) ? ERROR_FILE_EXISTS
                                                                                       : ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

DWORD GetFileAttributesA(const char* path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    // The null test must come first: NameOf takes a std::string, which cannot be built from a null
    // pointer.
    if (!path || !Describe(path, NameOf(path), data))
        return INVALID_FILE_ATTRIBUTES;
    return data.dwFileAttributes;
}

BOOL GetFileAttributesExA(const char* path, GET_FILEEX_INFO_LEVELS level, void* information) {
    if (!path || !information || level != GetFileExInfoStandard) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return Describe(path, NameOf(path), *static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(information)) ? TRUE : FALSE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime) {
    // Times with the top bit set are refused; the rest fit a signed 64-bit count.
    if (!fileTime || !systemTime || (fileTime->dwHighDateTime & 0x80000000u))
        return FALSE;
    const uint64_t ticks = (uint64_t(fileTime->dwHighDateTime) << 32) | fileTime->dwLowDateTime;
    // Signed, since times before 1970 come out negative: 0 ticks gives -11644473600, which is
    // 1601-01-01.
    const int64_t seconds = int64_t(ticks / kTicksPerSecond) - int64_t(kEpochDifference);
    const time_t when = time_t(seconds);
    struct tm utc {};
    if (!gmtime_r(&when, &utc))
        return FALSE;
    // tm counts years from 1900 and months from 0, hence the two corrections; its weekday already
    // starts at Sunday = 0, as wDayOfWeek does.
    systemTime->wYear = WORD(utc.tm_year + 1900);
    systemTime->wMonth = WORD(utc.tm_mon + 1);
    systemTime->wDayOfWeek = WORD(utc.tm_wday);
    systemTime->wDay = WORD(utc.tm_mday);
    systemTime->wHour = WORD(utc.tm_hour);
    systemTime->wMinute = WORD(utc.tm_min);
    systemTime->wSecond = WORD(utc.tm_sec);
    // The ticks left within the second, 10000 to a millisecond: 1234567 gives 123.
    systemTime->wMilliseconds = WORD((ticks % kTicksPerSecond) / 10000u);
    return TRUE;
}

// A find mask knows only "*" (any run) and "?" (one character); every other character, "[" and
// "]" among them, stands for itself.
static QRegularExpression FindMaskExpression(const QString& mask) {
    // Plain characters gather in literal and are escaped as one run when a wildcard or the end
    // comes: "a.b*?" becomes \Aa\.b.*.\z.
    QString expression = QStringLiteral("\\A");
    QString literal;
    for (const QChar c : mask) {
        if (c != QLatin1Char('*') && c != QLatin1Char('?')) {
            literal += c;
            continue;
        }
        expression += QRegularExpression::escape(literal);
        literal.clear();
        expression += c == QLatin1Char('*') ? QStringLiteral(".*") : QStringLiteral(".");
    }
    // \A and \z make the whole name match; $ would also accept a name with a line feed after the
    // match.
    expression += QRegularExpression::escape(literal) + QStringLiteral("\\z");
    return QRegularExpression(expression, QRegularExpression::DotMatchesEverythingOption);
}

HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* found) {
    if (!pattern || !*pattern || !found) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::string text = pattern;
    const size_t slash = text.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : text.substr(0, slash);
    const QString mask =
        QString::fromUtf8(slash == std::string::npos ? text.c_str() : text.c_str() + slash + 1);
    const QRegularExpression matcher = FindMaskExpression(mask);
    QDir dir(QString::fromUtf8(folder.c_str()));
    if (!dir.exists()) {
        SetLastError(ERROR_PATH_NOT_FOUND_FILES);
        return INVALID_HANDLE_VALUE;
    }
    auto* search = new Search;
    // System brings in FIFOs, devices and dangling links, which Qt otherwise leaves out.
    QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        if (!matcher.match(name).hasMatch())
            continue;
        Entry entry;
        entry.name = name.toStdString();
        // Entries that cannot be described, such as a dangling link or a file removed since the
        // listing, are skipped rather than failing the search.
        if (Describe(folder + "/" + entry.name, entry.name, entry.data))
            search->entries.push_back(entry);
    }
    if (search->entries.empty()) {
        delete search;
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    Fill(search->entries[0], found);
    // Entry 0 has just been handed out. The caller owns the returned search and must end it with
    // FindClose.
    search->next = 1;
    return search;
}

BOOL FindNextFileA(HANDLE handle, WIN32_FIND_DATAA* found) {
    auto* search = static_cast<Search*>(handle);
    if (!search || handle == INVALID_HANDLE_VALUE || !found) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The index stays at the end, so further calls keep answering ERROR_NO_MORE_FILES.
    if (search->next >= search->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    Fill(search->entries[search->next++], found);
    return TRUE;
}

BOOL FindClose(HANDLE handle) {
    if (!handle || handle == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Frees the listing with the search; the handle must not be used again.
    delete static_cast<Search*>(handle);
    return TRUE;
}
