#include "CFxUtils.h"

#include <QCoreApplication>
#include <QDir>

namespace {

CFxString g_applicationDirPath;
CFxString g_applicationFilePath;

} // namespace

void SetApplicationDirPath(const CFxString& path) {
    g_applicationDirPath = path;
}

void SetApplicationFilePath(const CFxString& path) {
    g_applicationFilePath = path;
}

CFxString CFxUtils::applicationDirPath() {
    if (!g_applicationDirPath.isEmpty() || !QCoreApplication::instance())
        return g_applicationDirPath;
    return CFxString(QCoreApplication::applicationDirPath());
}

CFxString CFxUtils::applicationFilePath() {
    if (!g_applicationFilePath.isEmpty() || !QCoreApplication::instance())
        return g_applicationFilePath;
    return CFxString(QCoreApplication::applicationFilePath());
}

CFxString CFxUtils::workingDirPath() {
    return CFxString(QDir::currentPath());
}
