#include "FxIconFolderScope.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QString>

namespace {

// The files of one folder; a folder that cannot be listed answers through the file system.
struct FolderFiles {
    bool listed = false;
    QSet<QString> names;
};

struct Cache {
    int depth = 0;
    QHash<QString, FolderFiles> folders;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

FolderFiles List(const QString& folder) {
    FolderFiles files;
    const QFileInfo info(folder);
    if (!info.isDir()) {
        files.listed = true; // nothing lies in a folder that is not there
        return files;
    }
    if (!info.isReadable())
        return files;
    files.listed = true;
    // Files and links to files, hidden ones too: what isFile takes as a file.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files.names.insert(name);
    return files;
}

} // namespace

FxIconFolderScope::FxIconFolderScope() {
    ++TheCache().depth;
}

FxIconFolderScope::~FxIconFolderScope() {
    Cache& cache = TheCache();
    if (--cache.depth == 0)
        cache.folders.clear();
}

bool FxIconFolderScope::IsFile(const QString& path) {
    Cache& cache = TheCache();
    const QFileInfo info(path);
    if (cache.depth == 0 || path.isEmpty())
        return info.isFile();
    const QString name = info.fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return info.isFile();
    const QString folder = info.absolutePath();
    auto found = cache.folders.find(folder);
    if (found == cache.folders.end())
        found = cache.folders.insert(folder, List(folder));
    return found->listed ? found->names.contains(name) : info.isFile();
}
