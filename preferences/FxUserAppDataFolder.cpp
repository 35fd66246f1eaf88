#include "FxUserAppDataFolder.h"

#include "FxPrivateRuntimeDir.h"

#include <QDir>
#include <QStandardPaths>

// The program's own application-data folder holds its per-user files directly: it already names
// the organization and the application, and no per-version sub-folder is kept yet.
CFxString UserAppDataFolder(bool create) {
    const QString folder = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    if (folder.isEmpty() || folder == QLatin1String("."))
        return CFxString();
    if (!QDir(folder).exists() && !(create && FxMakePrivatePath(folder)))
        return CFxString();
    return CFxString(QDir::toNativeSeparators(folder));
}
