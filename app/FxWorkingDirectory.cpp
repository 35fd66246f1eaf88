/*
 * Keeps one process-wide path in a function-local static, empty until it is set.
 */
#include "FxWorkingDirectory.h"

namespace {
QString& WorkingDir() {
    static QString path;
    return path;
}
} // namespace

void SetWorkingDirPath(const QString& path) {
    WorkingDir() = path;
}

QString GetWorkingDirPath() {
    return WorkingDir();
}
