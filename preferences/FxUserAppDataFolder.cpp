#include "FxUserAppDataFolder.h"

#include "CFxProfileManagerImpl.h"
#include "FxPrivateRuntimeDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

QString AppDataBaseFolder() {
    // Qt looks the user's configuration folder up once per process; it is refreshed so that the
    // folder follows the environment it runs in (tests point it at a temporary home).
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::applicationName(),
                             QString());
    return QFileInfo(settings.fileName()).absolutePath();
}

CFxString UserAppDataFolder(bool create, const CFxString& version) {
    const QString base = AppDataBaseFolder();
    const QString application = QCoreApplication::applicationName();
    if (base.isEmpty() || application.isEmpty())
        return CFxString();
    QDir baseDir(base);
    if (!baseDir.exists(application))
        FxMakePrivatePath(baseDir.filePath(application));
    const QString folder = QDir::toNativeSeparators(base + QDir::separator() + application);
    const QString name = version.toQString();
    if (name.isEmpty())
        return CFxString();
    QDir dir(folder);
    if (!QFileInfo(dir.filePath(name)).isDir() && !(create && FxMakePrivatePath(dir.filePath(name))))
        return CFxString();
    return CFxString(QDir::toNativeSeparators(folder + QDir::separator() + name));
}

CFxString UserAppDataFolder(bool create) {
    CFxProfileManagerImpl* manager = CFxProfileManagerImpl::Active();
    return manager ? UserAppDataFolder(create, manager->GetAppDataVersion()) : CFxString();
}

namespace {
// A folder link that points back up the tree would otherwise copy without end.
constexpr int kMaxCopyDepth = 32;

void CopyFolderContents(const QString& source, const QString& destination, int depth) {
    if (depth > kMaxCopyDepth)
        return;
    const QDir from(source);
    const QFileInfoList folders =
        from.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
    for (const QFileInfo& folder : folders) {
        const QString name = folder.completeBaseName();
        if (name.isEmpty())
            continue;
        QDir(destination).mkdir(name);
        CopyFolderContents(
            folder.canonicalFilePath(),
            QDir::toNativeSeparators(QFileInfo(destination).canonicalFilePath() + QDir::separator() + name),
            depth + 1);
    }
    const QFileInfoList files = from.entryInfoList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QFileInfo& file : files)
        QFile::copy(file.filePath(),
                    QDir::toNativeSeparators(destination + QDir::separator() + file.fileName()));
}
} // namespace

void CopyFolderContents(const QString& source, const QString& destination) {
    CopyFolderContents(source, destination, 0);
}
