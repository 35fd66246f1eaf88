/*
 * Makes folders that shut out other users and answers questions about paths. FxPrivateRuntimeDir
 * takes the replacement folder if one is set, else one under the user's runtime location, and
 * passes it through FxEnsurePrivateDir on each call. The replacement is the only shared state,
 * guarded by a mutex; the other functions keep none.
 */
#include "FxPrivateRuntimeDir.h"
#include "FxSettingsFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex g_dirMutex;
QString g_overrideDir;

} // namespace

bool FxEnsurePrivateDir(const QString& path) {
    if (path.isEmpty())
        return false;
    const QByteArray native = path.toLocal8Bit();
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    // lstat does not follow a link, so a symbolic link fails the folder test even when it leads to
    // a folder of the user's.
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    if ((info.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return false;
    return true;
}

bool FxMakePrivatePath(const QString& path) {
    if (path.isEmpty())
        return false;
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    // The folders from the first missing one down are made here, each private.
    QStringList missing;
    // Walks up to the first folder that exists; prepending puts the outermost first, as mkdir
    // makes one level at a time: with /a there, /a/b/c gives /a/b, then /a/b/c.
    for (QString folder = clean; !QFileInfo::exists(folder); folder = QFileInfo(folder).path()) {
        missing.prepend(folder);
        if (QFileInfo(folder).path() == folder)
            break;
    }
    for (const QString& folder : missing)
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    struct stat info {};
    const QByteArray native = QFile::encodeName(clean);
    if (::stat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    // Just the owner's bits stay: 0750 becomes 0700, 0550 becomes 0500.
    if (info.st_uid == ::geteuid() && (info.st_mode & 077) != 0)
        ::chmod(native.constData(), info.st_mode & 0700);
    return true;
}

void FxKeepPrivate(QFileDevice& file) {
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool FxIsInUserFolders(const QString& path) {
    const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (const QString& location :
         {FxSettingsFolderName(), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
          QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)}) {
        const QString folder = QDir::cleanPath(location);
        // The added slash keeps a sibling such as .cache-old from passing for .cache.
        if (!folder.isEmpty() && file.startsWith(folder + QLatin1Char('/')))
            return true;
    }
    return false;
}

QString FxPrivateRuntimeDir() {
    QString dir;
    {
        std::lock_guard<std::mutex> lock(g_dirMutex);
        dir = g_overrideDir;
    }
    if (dir.isEmpty()) {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (base.isEmpty())
            return QString();
        dir = base + QStringLiteral("/tarvekqt");
    }
    return FxEnsurePrivateDir(dir) ? dir : QString();
}

void FxSetPrivateRuntimeDir(const QString& path) {
    std::lock_guard<std::mutex> lock(g_dirMutex);
    g_overrideDir = path;
}

QString FxNameKey(const QString& name) {
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256);
    // 32 hex digits are the first 128 bits of the hash; names that differ in case get different
    // keys.
    return QString::fromLatin1(hash.toHex().left(32));
}
