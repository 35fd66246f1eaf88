#include "FxUserAppDataFolder.h"
#include "FxSaveFile.h"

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
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);
    // The folder of the file that settings of the user scope named after the program use,
    // "<folder>/<program>.ini", named without making such a settings object: making one looks at
    // the file system, and start-up asks for the folder many times.
    QString organization = QCoreApplication::applicationName();
    if (organization.isEmpty())
        organization = QStringLiteral("Unknown Organization");
    return QFileInfo(config + QLatin1Char('/') + organization + QStringLiteral(".ini")).absolutePath();
}

CFxString UserAppDataFolder(bool create, const CFxString& version) {
    const QString base = AppDataBaseFolder();
    const QString application = QCoreApplication::applicationName();
    if (base.isEmpty() || application.isEmpty())
        return CFxString();
    const QString folder = QDir::toNativeSeparators(base + QDir::separator() + application);
    const QString name = version.toQString();
    const QString versionFolder = QDir(folder).filePath(name);
    // Start-up asks many times; where the version's folder is there, one look tells both exist.
    const bool present = !name.isEmpty() && QFileInfo(versionFolder).isDir();
    if (!present) {
        QDir baseDir(base);
        if (!baseDir.exists(application))
            FxMakePrivatePath(baseDir.filePath(application));
        if (name.isEmpty() || !(create && FxMakePrivatePath(versionFolder)))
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
