#include "FxUserAppDataFolder.h"
#include "FxSaveFile.h"

#include "CFxProfileManagerImpl.h"
#include "FxPrivateRuntimeDir.h"
#include "FxSettingsFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString AppDataBaseFolder() {
    // Named without making it: a folder below it is made when it is asked for.
    return FxSettingsFolderName();
}

CFxString UserAppDataFolder(bool create, const CFxString& version) {
    const QString application = QCoreApplication::applicationName();
    const QString name = version.toQString();
    const QString base = AppDataBaseFolder();
    if (application.isEmpty())
        return CFxString();
    if (base.isEmpty()) {
        // Says once that no settings folder serves; nothing is kept anywhere else.
        FxSettingsFolder();
        return CFxString();
    }
    const QString folder = QDir::toNativeSeparators(base + QDir::separator() + application);
    const QString versionFolder = QDir(folder).filePath(name);
    // Start-up asks many times; where the version's folder is there, one look tells both exist.
    const bool present = !name.isEmpty() && QFileInfo(versionFolder).isDir();
    if (!present) {
        // The folder named after the application is made in any case: the version check lists it.
        // A folder that cannot be made is named, with why, by the settings folder's one place.
        if (FxSettingsFolder(application).isEmpty() || name.isEmpty() || !create ||
            FxSettingsFolder(application + QLatin1Char('/') + name).isEmpty())
            return CFxString();
    }
    return CFxString(QDir::toNativeSeparators(folder + QDir::separator() + name));
}

CFxString UserAppDataFolder(bool create) {
    CFxProfileManagerImpl* manager = CFxProfileManagerImpl::Active();
    return manager ? UserAppDataFolder(create, manager->GetAppDataVersion()) : CFxString();
}

namespace {
// A folder link that points back up the tree would otherwise copy without end.
constexpr int kMaxCopyDepth = 32;

// Copies a file that is not there yet; the copy is the user's own (read and write for the owner
// only) from its first byte, since the user's folder holds settings and customization.
void CopyPrivateFile(const QString& source, const QString& destination) {
    if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink())
        return;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return;
    FxSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        return;
    FxKeepPrivate(out);
    char buffer[64 * 1024];
    for (qint64 read; (read = in.read(buffer, sizeof buffer)) > 0;)
        if (out.write(buffer, read) != read)
            return;
    out.commit();
}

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
        // Private like every folder of the user's configuration.
        FxMakePrivatePath(QDir(destination).filePath(name));
        CopyFolderContents(
            folder.canonicalFilePath(),
            QDir::toNativeSeparators(QFileInfo(destination).canonicalFilePath() + QDir::separator() + name),
            depth + 1);
    }
    const QFileInfoList files = from.entryInfoList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QFileInfo& file : files)
        CopyPrivateFile(file.filePath(),
                        QDir::toNativeSeparators(destination + QDir::separator() + file.fileName()));
}
} // namespace

void CopyFolderContents(const QString& source, const QString& destination) {
    CopyFolderContents(source, destination, 0);
}
