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
    if (kind != 1)
        HasOrMakesFolder(appData, kProfiles, true);
    const QString suffix = (copy ? kCopy : QString()) + kXml;
    const QString name = folder.toQString();
    if (name.isEmpty())
        return QDir::toNativeSeparators(profiles + QDir::separator() + kFixed + suffix);
    // The profile's folder is made by the first write of its files, not by asking: a profile that
    // another copy of the program renamed or deleted is not brought back by a look at its path.
    return QDir::toNativeSeparators(profiles + QDir::separator() + name + QDir::separator() + kProfile +
                                    suffix);
}

CFxString SanitizeProfileFolderName(const CFxString& name) {
    QString folder = name.toQString();
    for (const QChar bad : QStringLiteral("\\/:*?\"<>|"))
        folder.replace(bad, QLatin1Char('_'));
    // The start lists no hidden folder: a name such as ".R" would be lost at the next start.
    if (folder.isEmpty() || folder.startsWith(QLatin1Char('.')))
        folder.prepend(QLatin1Char('_'));
    return CFxString(folder);
}

namespace {
// Folder names are kept well within the 255 bytes a file name may hold, leaving room for a number.
constexpr int kMaxFolderBytes = 200;

// Whether the character can stand in a profile name: it is written into profile_fixed.xml and
// shown on the command line, where a control character or half a character pair cannot be.
QString CharacterRefusal(const QString& name) {
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c.category() == QChar::Other_Control)
            return QStringLiteral(
                "A profile name cannot hold a line break, a tab or another control character.");
        const bool paired = (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) ||
                            (c.isLowSurrogate() && i > 0 && name[i - 1].isHighSurrogate());
        if ((c.isSurrogate() && !paired) || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
            return QStringLiteral("A profile name cannot hold the character U+%1, which is no text.")
                .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
    }
    return QString();
}

// The text cut to at most the bytes in UTF-8, on a character's edge.
QString CutToBytes(const QString& text, int bytes) {
    QString cut = text;
    while (cut.toUtf8().size() > bytes) {
        cut.chop(1);
        if (!cut.isEmpty() && QChar(cut.back()).isHighSurrogate())
            cut.chop(1);
    }
    return cut;
}
} // namespace

QString ProfileNameRefusal(const CFxString& name) {
    const QString text = name.toQString();
    if (text.trimmed().isEmpty())
        return QStringLiteral("A profile name cannot be empty or blank.");
    if (text.size() > kMaxProfileNameLength)
        return QStringLiteral("A profile name can be at most %1 characters long; this one has %2.")
            .arg(kMaxProfileNameLength)
            .arg(text.size());
    return CharacterRefusal(text);
}

CFxString NewProfileFolderName(const CFxString& name, const std::function<bool(const QString&)>& taken) {
    QString base = CutToBytes(SanitizeProfileFolderName(name).toQString(), kMaxFolderBytes);
    // The start leaves out folders named like the fixed profile's files.
    if (base.startsWith(kFixed, Qt::CaseInsensitive))
        base.prepend(QLatin1Char('_'));
    QString folder = base;
    for (int number = 2; taken(folder); ++number)
        folder = base + QLatin1Char('_') + QString::number(number);
    return CFxString(folder);
}
