#include "FxPrivateRuntimeDir.h"

#include <QCryptographicHash>
#include <QStandardPaths>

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
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    if ((info.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return false;
    return true;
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
    return QString::fromLatin1(hash.toHex().left(32));
}
