#pragma once
// The settings sources for Qt code: paths as QString. Header only, so that the record itself
// needs no Qt.

#include "FxSettingsSources.h"

#include <QFile>
#include <QString>

inline void FxNoteSettingsSource(const QString& path, FxSettingsSourceKind kind, const char* role) {
    FxNoteSettingsSource(QFile::encodeName(path).toStdString(), kind, role);
}

inline QString FxWhyUnreadable(const QString& path, FxSettingsSourceKind kind) {
    return QString::fromLocal8Bit(FxWhyUnreadable(QFile::encodeName(path).toStdString(), kind).c_str());
}
