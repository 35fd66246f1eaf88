/*
 * Picks a private folder below a shared temporary root by trying a fixed name, then one keyed to
 * the user's home, then a freshly made random one. One process-wide check, replaceable through the
 * setter, decides on the first two.
 */
#include "FxOwnTemporaryFolder.h"

#include "FxPrivateRuntimeDir.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

namespace {
FxPrivateDirCheck g_check = nullptr;

QString Native(const QString& path) {
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}
} // namespace

// Passing null brings back FxEnsurePrivateDir.
void FxSetPrivateDirCheck(FxPrivateDirCheck check) {
    g_check = check;
}

FxPrivateDirCheck FxGetPrivateDirCheck() {
    return g_check ? g_check : &FxEnsurePrivateDir;
}

QString FxOwnTemporaryFolder(const QString& tempRoot, const QString& name) {
    const FxPrivateDirCheck accepts = FxGetPrivateDirCheck();
    const QString folder = Native(tempRoot + QLatin1Char('/') + name);
    if (accepts(folder))
        return folder;
    const QString own = folder + QLatin1Char('_') + FxNameKey(QDir::homePath());
    if (accepts(own))
        return own;
    // Both names are taken by someone else: a folder that did not exist before, made with mode
    // 0700 in one step, cannot be.
    QByteArray pattern = QFile::encodeName(folder + QStringLiteral("_XXXXXX"));
    // mkdtemp overwrites the six X in pattern with the characters it chose, so pattern then holds
    // the new folder's name.
    if (!::mkdtemp(pattern.data()))
        return QString();
    return QFile::decodeName(pattern);
}

bool FxIsOwnTemporaryFolderName(const QString& path, const QString& tempRoot, const QString& name) {
    const QString folder = Native(tempRoot + QLatin1Char('/') + name);
    const QString given = Native(path);
    // The underscore belongs to the prefix: for "/tmp/x", "/tmp/x_1" matches and "/tmp/x1" does
    // not.
    return given == folder || given.startsWith(folder + QLatin1Char('_'));
}
