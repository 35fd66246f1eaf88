/*
 * Services that start-up code calls, each looking up its hook at the moment of the call, so a
 * replaced hook takes effect at once and an empty one leaves the built-in answer.
 */
#include "FxKernelBridge.h"

#include <QFileInfo>
#include <QtGlobal>

namespace FxKernelBridge {

namespace {
QString& StoredWorkingDir() {
    static QString path;
    return path;
}
} // namespace

Hooks& CurrentHooks() {
    static Hooks hooks;
    return hooks;
}

void SetWorkingDirPath(const QString& path) {
    // Stored before the hook runs, so WorkingDirPath called from inside the hook already gives the
    // new path.
    StoredWorkingDir() = path;
    if (CurrentHooks().setWorkingDirPath)
        CurrentHooks().setWorkingDirPath(path);
}

QString WorkingDirPath() {
    return StoredWorkingDir();
}

bool HasSystemServices() {
    return CurrentHooks().hasSystemServices ? CurrentHooks().hasSystemServices() : false;
}

QString FindFile(const QString& name) {
    if (CurrentHooks().findFile)
        return CurrentHooks().findFile(name);
    // A relative name is resolved against the process's current directory, not the stored working
    // path; a folder gives an empty string.
    const QFileInfo info(name);
    return info.isFile() ? info.absoluteFilePath() : QString();
}

void MessageBox(const QString& text, const QString& caption) {
    if (CurrentHooks().messageBox)
        CurrentHooks().messageBox(text, caption);
    else
        qWarning("%s: %s", qPrintable(caption), qPrintable(text));
}

} // namespace FxKernelBridge
