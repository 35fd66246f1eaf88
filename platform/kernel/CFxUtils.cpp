#include "CFxUtils.h"

#include "CFxDatabase.h"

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

bool CFxUtils::IsModelModeActive(const OdDbDatabase* database) {
    if (!database)
        return false;
    if (database->getTILEMODE())
        return true;
    CFxDatabasePtr drawing = CFxDatabase::cast(database);
    if (drawing.isNull())
        return false;
    try {
        return drawing->getCVPORT() > 1;
    } catch (const OdError&) {
        return false; // a drawing whose viewport cannot be told works on its sheet
    }
}
