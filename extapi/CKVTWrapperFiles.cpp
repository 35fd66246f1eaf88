// The extension API's small file library. Existing files are named as the file search finds
// them, so that a bare support-file name works; new names (copy and rename targets) are completed
// with the folder of the last opened drawing.

#include "CFxHostAppServices.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"
#include "CKVTWrapper.h"
#include "FxApiPeriphery.h"
#include "FxWinEnvironment.h"
#include "FxRegularFileQt.h"
#include "FxOwnFilesQt.h"
#include "FxNamedFile.h"
#include "FxSaveFile.h"
#include "FxWholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>

namespace {

// Every candidate of TempFileName takes the next number, for the whole process.
std::atomic<long long> g_tempNameCounter{1};

std::u16string Wide(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
}

// The file the search finds for the name, or empty; the search prints its line for a name it
// cannot find.
QString ResolveSource(const char16_t* name) {
    if (!name || !*name)
        return QString();
    const FxQuietFileSearch quiet;
    if (CFxHostAppServices* host = FxApiHostServices())
        return QDir::toNativeSeparators(CFxString(host->findFile(CFxString(name).toOdString())).toQString());
    CFxSystemServices* services = GetFxSystemServices();
    if (!services)
        return QString();
    return QDir::toNativeSeparators(services->FindFile(CFxString(name), true, nullptr, 0).toQString());
}

bool EndsWithSeparator(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'));
}

// The folder new relative names go to: LASTOPENFOLDER, else the first drawing folder.
QString TargetBaseFolder() {
    CFxHostAppServices* host = FxApiHostServices();
    QString base = host ? CFxString(host->getLASTOPENFOLDER()).toQString() : QString();
    if (base.isEmpty())
        if (CFxSystemFiles* files = FxApiSystemFiles()) {
            const std::vector<CFxString> drawings = files->GetDrawingsPaths();
            if (!drawings.empty())
                base = drawings.front().toQString();
        }
    return base;
}

// The target as given when its folder is absolute, else put under the base folder. A base
// without its closing separator gets one, so that the name does not run into the folder's own.
QString CompleteTarget(const char16_t* name) {
    const QString target = QString::fromUtf16(name);
    if (!QFileInfo(target).dir().isRelative())
        return QDir::toNativeSeparators(target);
    QString base = TargetBaseFolder();
    if (!base.isEmpty() && !EndsWithSeparator(base))
        base += QLatin1Char('/');
    return QDir::toNativeSeparators(base + target);
}

// The found source of a copy or a rename; empty when it is not found or no target is named.
QString SourceForTarget(const char16_t* source, const char16_t* target) {
    if (!source || !target || !*target)
        return QString();
    return ResolveSource(source);
}

// Copies the regular file `from` into a file made anew at `to`, in pieces.
bool CopyAsNewFile(const QString& from, const QString& to) {
    QFile input(from);
    if (!FxOpenRegularFile(input, QIODevice::ReadOnly))
        return false;
    FxSaveFile output(to, FxSaveTarget::kOnlyNew);
    if (!output.open(QIODevice::WriteOnly))
        return false;
    QByteArray piece;
    while (!(piece = input.read(1 << 20)).isEmpty())
        if (output.write(piece) != piece.size())
            return false;
    return input.error() == QFileDevice::NoError && output.commit();
}

void Store(int32_t* out, int value) {
    if (out)
        *out = value;
}

QDir::Filters ListingFilters(int mode, bool* known) {
    *known = true;
    switch (mode) {
    case -1:
        return QDir::Dirs | QDir::NoSymLinks | QDir::Hidden;
    case 0:
        return QDir::Dirs | QDir::Files | QDir::NoSymLinks | QDir::Hidden;
    case 1:
        return QDir::Files | QDir::NoSymLinks | QDir::Hidden;
    default:
        *known = false;
        return QDir::Filters();
    }
}

// The name pattern of TempFileName: folder, base name, a place for the number and the ending.
struct TempPattern {
    QString head;
    QString tail;
};

QString WithClosingSeparator(const QString& folder) {
    return EndsWithSeparator(folder) ? folder : folder + QLatin1Char('/');
}

TempPattern MakeTempPattern(const char16_t* templateName, const char16_t* folder, const char16_t* extension) {
    if (!templateName || !*templateName)
        return {WithClosingSeparator(QDir::tempPath()) + QStringLiteral("$VL~~"), QString()};
    const QFileInfo info(QString::fromUtf16(templateName));
    QString place;
    if (info.isAbsolute())
        place = info.absolutePath();
    else
        place = folder && *folder ? QString::fromUtf16(folder) : QDir::tempPath();
    const QString suffix = info.suffix();
    const QString ending = !suffix.isEmpty() ? QLatin1Char('.') + suffix
                           : extension       ? QString::fromUtf16(extension)
                                             : QString();
    return {WithClosingSeparator(place) + info.baseName(), ending};
}

// The A twins of the path-part operations: the wide answer converted to the locale's encoding,
// refused when it does not fit.
template <class WideCall>
int PathPartA(CKVTWrapper& api, const char* path, char* buffer, int size, WideCall call) {
    if (!path) {
        api.ClearError();
        return CKVTWrapper::kRtError;
    }
    const FxWideArg widePath(path);
    return FxAnsiTwin(api, buffer, size, FxAnsiAnswer::kWhole,
                      [&](char16_t* wide, int room) { return call(widePath.get(), wide, room); });
}

int CopyPathPart(const QString& text, char16_t* buffer, int size) {
    return FxCopyWhole(text, buffer, size) ? CKVTWrapper::kRtNorm : CKVTWrapper::kRtError;
}

// The path-part operations: -5001 without a buffer or a path, or when the part does not fit.
template <class Part>
int PathPartW(CKVTWrapper& api, const char16_t* path, char16_t* buffer, int size, Part part) {
    api.ClearError();
    if (!buffer || !path)
        return CKVTWrapper::kRtError;
    return CopyPathPart(part(QFileInfo(QString::fromUtf16(path))), buffer, size);
}

} // namespace

int CKVTWrapper::DeleteFileA(const char* name) {
    return DeleteFileW(FxWideArg(name).get());
}

int CKVTWrapper::DeleteFileW(const char16_t* name) {
    ClearError();
    const QString source = ResolveSource(name);
    if (source.isEmpty())
        return kRtError;
    return FxRemoveAskedFile(source) ? kRtNorm : kRtError;
}

int CKVTWrapper::CopyFileA(const char* source, const char* target, int append, int32_t* size) {
    return CopyFileW(FxWideArg(source).get(), FxWideArg(target).get(), append, size);
}

int CKVTWrapper::CopyFileW(const char16_t* source, const char16_t* target, int append, int32_t* size) {
    if (!size)
        return RefuseNull();
    ClearError();
    const QString from = SourceForTarget(source, target);
    if (from.isEmpty())
        return kRtError;
    const QString to = CompleteTarget(target);
    // Only a regular file is copied, into a regular file: a FIFO or a device would block or never end.
    if (!FxIsRegularFile(from))
        return kRtError;
    if (!append) {
        // Fails when anything is at the target, a dangling link too (a copy would go where it
        // points), and never replaces what takes the name while it is copied.
        if (!CopyAsNewFile(from, to))
            return kRtError;
        Store(size, int(QFileInfo(to).size()));
        return kRtNorm;
    }
    // Appending changes the target as a whole file's writer does: it is checked as they check it
    // (not held open by another session, not a FIFO or device, its folder writable).
    if (FxCheckWholeFileTarget(QFile::encodeName(to).toStdString()) != FxWholeFileError::kNone)
        return kRtError;
    QFile input(from);
    QFile output(to);
    if (!FxOpenRegularFile(output, QIODevice::WriteOnly | QIODevice::Append) ||
        !FxOpenRegularFile(input, QIODevice::ReadOnly))
        return kRtError;
    // Copied in pieces, so that a large source needs no memory of its size.
    QByteArray piece;
    while (!(piece = input.read(1 << 20)).isEmpty())
        if (output.write(piece) != piece.size())
            return kRtError;
    if (input.error() != QFileDevice::NoError)
        return kRtError;
    const qint64 copied = input.size();
    input.close();
    output.close();
    if (output.error() != QFileDevice::NoError)
        return kRtError;
    Store(size, int(copied));
    return kRtNorm;
}

int CKVTWrapper::RenameFileA(const char* source, const char* target) {
    return RenameFileW(FxWideArg(source).get(), FxWideArg(target).get());
}

int CKVTWrapper::RenameFileW(const char16_t* source, const char16_t* target) {
    ClearError();
    const QString from = SourceForTarget(source, target);
    if (from.isEmpty())
        return kRtError;
    // Never over a file that is there.
    return FxMoveAskedFile(from, CompleteTarget(target)) ? kRtNorm : kRtError;
}

int CKVTWrapper::GetFileSizeA(const char* name, int32_t* size) {
    return GetFileSizeW(FxWideArg(name).get(), size);
}

int CKVTWrapper::GetFileSizeW(const char16_t* name, int32_t* size) {
    if (!name || !size)
        return RefuseWith(KVT_ERRNO_NULL_ARGUMENT);
    ClearError();
    const QString source = ResolveSource(name);
    const QFileInfo info(source);
    if (source.isEmpty() || !info.isFile())
        return RefuseWith(KVT_ERRNO_FILE_NOT_FOUND);
    // The low 32 bits of the size, as the caller's integer holds them.
    *size = int32_t(uint32_t(info.size()));
    return kRtNorm;
}

int CKVTWrapper::GetFileDateA(const char* name, int32_t* year, int32_t* month, int32_t* dayOfWeek,
                              int32_t* day, int32_t* hour, int32_t* minute, int32_t* second,
                              int32_t* millisecond) {
    return GetFileDateW(FxWideArg(name).get(), year, month, dayOfWeek, day, hour, minute, second,
                        millisecond);
}

int CKVTWrapper::GetFileDateW(const char16_t* name, int32_t* year, int32_t* month, int32_t* dayOfWeek,
                              int32_t* day, int32_t* hour, int32_t* minute, int32_t* second,
                              int32_t* millisecond) {
    if (!year || !month || !dayOfWeek || !day || !hour || !minute || !second || !millisecond)
        return RefuseNull();
    ClearError();
    const QString source = ResolveSource(name);
    const QFileInfo info(source);
    if (source.isEmpty() || !info.exists())
        return kRtError;
    const QDateTime modified = info.lastModified().toLocalTime();
    Store(year, modified.date().year());
    Store(month, modified.date().month());
    // Qt counts Monday 1 to Sunday 7; the API Sunday 0 to Saturday 6.
    Store(dayOfWeek, modified.date().dayOfWeek() % 7);
    Store(day, modified.date().day());
    Store(hour, modified.time().hour());
    Store(minute, modified.time().minute());
    Store(second, modified.time().second());
    Store(millisecond, modified.time().msec());
    return kRtNorm;
}

int CKVTWrapper::IsDirectoryA(const char* path) {
    return IsDirectoryW(FxWideArg(path).get());
}

int CKVTWrapper::IsDirectoryW(const char16_t* path) {
    ClearError();
    const QString source = ResolveSource(path);
    return !source.isEmpty() && QFileInfo(source).isDir() ? kRtNorm : kRtError;
}

int CKVTWrapper::ListDirectoryA(const char* folder, const char* pattern, int mode, kvt_resbufA** result) {
    ClearError();
    if (!result)
        return kRtError;
    kvt_resbufW* wide = nullptr;
    const int status = ListDirectoryW(FxWideArg(folder).get(), FxWideArg(pattern).get(), mode, &wide);
    if (status == kRtNorm && wide) {
        *result = ConvertToA(wide);
        FreeResbufChainW(wide);
    }
    return status;
}

int CKVTWrapper::ListDirectoryW(const char16_t* folder, const char16_t* pattern, int mode,
                                kvt_resbufW** result) {
    ClearError();
    const QDir dir(folder ? QString::fromUtf16(folder) : QDir::currentPath());
    const QString filter = pattern ? QString::fromUtf16(pattern) : QStringLiteral("*");
    if (!result)
        return kRtError;
    bool known = false;
    const QDir::Filters filters = ListingFilters(mode, &known);
    if (!known)
        return kRtNorm;
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    const QFileInfoList entries = dir.entryInfoList(QStringList{filter}, filters, QDir::NoSort);
    SetErrorMode(oldMode);
    kvt_resbufW* chain = nullptr;
    for (const QFileInfo& entry : entries) {
        const std::u16string name = Wide(entry.fileName());
        if (AppendResbufW(&chain, 5005, name.c_str(), 0) != 0) {
            FreeResbufChainW(chain);
            return kRtError;
        }
    }
    ClearError();
    if (chain)
        *result = chain;
    return kRtNorm;
}

int CKVTWrapper::GetFilePathA(const char* path, char* buffer, int size) {
    return PathPartA(*this, path, buffer, size,
                     [this](const char16_t* p, char16_t* b, int s) { return GetFilePathW(p, b, s); });
}

int CKVTWrapper::GetFilePathW(const char16_t* path, char16_t* buffer, int size) {
    return PathPartW(*this, path, buffer, size, [](const QFileInfo& info) { return info.path(); });
}

int CKVTWrapper::GetFileBaseNameA(const char* path, char* buffer, int size) {
    return PathPartA(*this, path, buffer, size,
                     [this](const char16_t* p, char16_t* b, int s) { return GetFileBaseNameW(p, b, s); });
}

int CKVTWrapper::GetFileBaseNameW(const char16_t* path, char16_t* buffer, int size) {
    return PathPartW(*this, path, buffer, size, [](const QFileInfo& info) { return info.baseName(); });
}

int CKVTWrapper::GetFileSuffixA(const char* path, char* buffer, int size) {
    return PathPartA(*this, path, buffer, size,
                     [this](const char16_t* p, char16_t* b, int s) { return GetFileSuffixW(p, b, s); });
}

int CKVTWrapper::GetFileSuffixW(const char16_t* path, char16_t* buffer, int size) {
    return PathPartW(*this, path, buffer, size, [](const QFileInfo& info) { return info.suffix(); });
}

int CKVTWrapper::TempFileNameA(const char* templateName, const char* folder, const char* extension,
                               char* buffer, int size) {
    const FxWideArg name(templateName), place(folder), ending(extension);
    return FxAnsiTwin(*this, buffer, size, FxAnsiAnswer::kWhole, [&](char16_t* wide, int room) {
        return TempFileNameW(name.get(), place.get(), ending.get(), wide, room);
    });
}

int CKVTWrapper::TempFileNameW(const char16_t* templateName, const char16_t* folder,
                               const char16_t* extension, char16_t* buffer, int size) {
    ClearError();
    if (!buffer || size < 1)
        return kRtError;
    const TempPattern pattern = MakeTempPattern(templateName, folder, extension);
    // Only a name nothing at all is at is handed out: a dangling link planted under the next
    // number in the shared temporary folder would make the caller's file where it points.
    const QString name = QFile::decodeName(
        FxFirstFreeName(FxNamedFileKind::kExtensionTempName, [&pattern](unsigned) {
            return FxLocalName(pattern.head +
                               QStringLiteral("%1").arg(g_tempNameCounter++, 3, 10, QLatin1Char('0')) +
                               pattern.tail);
        }).c_str());
    if (name.isEmpty())
        return kRtError;
    return CopyPathPart(QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath()), buffer, size);
}
