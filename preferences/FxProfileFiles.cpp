#include "FxProfileFiles.h"

#include "FxPrivateRuntimeDir.h"
#include "FxUserAppDataFolder.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kProfiles = QStringLiteral("Profiles");
const QString kFixed = QStringLiteral("profile_fixed");
const QString kProfile = QStringLiteral("profile");
const QString kCopy = QStringLiteral("_copy");
const QString kXml = QStringLiteral(".xml");

bool HasOrMakesFolder(const QString& parent, const QString& name, bool create) {
    QDir dir(parent);
    return QFileInfo(dir.filePath(name)).isDir() || (create && FxMakePrivatePath(dir.filePath(name)));
}
} // namespace

QString ProfilesFolder(std::int32_t kind, bool create) {
    const QString appData = UserAppDataFolder(create).toQString();
    if (kind == 1)
        return appData;
    if (appData.isEmpty() || !HasOrMakesFolder(appData, kProfiles, create))
        return QString();
    return QDir::toNativeSeparators(appData + QDir::separator() + kProfiles);
}

QString ProfileSettingsPath(std::int32_t kind, const CFxString& folder, bool copy) {
    // A store built on a complete path (a scratch or installation file) keeps that path.
    if (QDir::isAbsolutePath(folder.toQString()))
        return QString();
    const QString appData = UserAppDataFolder(true).toQString();
    if (appData.isEmpty())
        return QString();
    const QString profiles =
        kind == 1 ? appData : QDir::toNativeSeparators(appData + QDir::separator() + kProfiles);
    const bool profilesMade = kind == 1 || HasOrMakesFolder(appData, kProfiles, true);
    const QString suffix = (copy ? kCopy : QString()) + kXml;
    const QString name = folder.toQString();
    if (name.isEmpty())
        return QDir::toNativeSeparators(profiles + QDir::separator() + kFixed + suffix);
    // A folder that cannot be made still names the file: its write then fails and says so,
    // instead of landing in the working folder under the bare profile name.
    if (profilesMade)
        HasOrMakesFolder(profiles, name, true);
    return QDir::toNativeSeparators(profiles + QDir::separator() + name + QDir::separator() + kProfile +
                                    suffix);
}

CFxString SanitizeProfileFolderName(const CFxString& name) {
    QString folder = name.toQString();
    for (const QChar bad : QStringLiteral("\\/:*?\"<>|"))
        folder.replace(bad, QLatin1Char('_'));
    if (folder.count(QLatin1Char('.')) == folder.size())
        folder.prepend(QLatin1Char('_'));
    return CFxString(folder);
}
