// What the customization tests share: reading and writing small text files, the lines a test-aid
// probe printed, and the profile's "menu_file" that names the main customization file.
#pragma once

#include "FxProgramHome.h"
#include "../common/FxReadOnlyFolder.h"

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
