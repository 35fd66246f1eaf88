// What the customization tests share: reading and writing small text files, the lines a test-aid
// probe printed, and the profile's "menu_file" that names the main customization file.
#pragma once

#include "FxProgramHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <unistd.h>

inline QString FxReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

inline bool FxWriteBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline bool FxWriteText(const QString& path, const QString& text) {
    return FxWriteBytes(path, text.toUtf8());
}

// The lines "probe <name>" printed in a run, without their marker.
inline QStringList FxProbed(const FxProgramHome::Run& run, const QString& probe) {
    const QString marker = QStringLiteral("probe %1: ").arg(probe);
    QStringList lines;
    for (const QString& line : run.output.split('\n')) {
        const int at = line.indexOf(marker);
        if (at >= 0)
            lines << line.mid(at + marker.size());
    }
    return lines;
}

// The profile's "menu_file" as written at the last exit; profile is the profile's file in the home.
inline QString FxMenuFile(const FxProgramHome& home, const QString& profile = kFxDefaultProfileFile) {
    const QRegularExpression entry(QStringLiteral("name=\"menu_file\" type=\"QString\" value=\"([^\"]*)\""));
    return entry.match(FxReadText(home.Path(profile))).captured(1);
}

// Points the profile's "menu_file" at the file; a first run must have made the profile.
inline bool FxUseMenuFile(const FxProgramHome& home, const QString& file,
                          const QString& profileFile = kFxDefaultProfileFile) {
    const QString profile = home.Path(profileFile);
    QString text = FxReadText(profile);
    const QRegularExpression entry(QStringLiteral("(name=\"menu_file\" type=\"QString\" value=\")[^\"]*\""));
    if (!text.contains(entry))
        return false;
    text.replace(entry, "\\1" + file + "\"");
    return FxWriteText(profile, text);
}

// Keeps the program from making files in a folder for the life of the object: read-only modes,
// and for root, whom modes do not stop, the immutable attribute.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder) : m_folder(folder) {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        m_immutable = geteuid() == 0 && QProcess::execute("chattr", {"+i", folder}) == 0;
        m_held = geteuid() != 0 || m_immutable;
    }
    ~ReadOnlyFolder() {
        if (m_immutable)
            QProcess::execute("chattr", {"-i", m_folder});
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    bool Held() const { return m_held; }

private:
    QString m_folder;
    bool m_immutable = false;
    bool m_held = false;
};
