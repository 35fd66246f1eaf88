#include "CFxFolderNameIndex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

#include <dirent.h>
#include <sys/stat.h>

namespace {
// Bound on the folders remembered; a search over more forgets them all and starts again.
constexpr int kMaxFolders = 1024;
} // namespace

QString CFxFolderNameIndex::ExistingPath(const QString& path) {
    if (QFile::exists(path))
        return path;
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (name.isEmpty())
        return QString();
    const Folder* folder = Listed(info.path());
    if (!folder)
        return QString();
    const auto it = folder->namesByFolded.constFind(name.toCaseFolded());
    // Ambiguous: only an exact name would do.
    if (it == folder->namesByFolded.constEnd() || it->size() != 1)
        return QString();
    return QDir(info.path()).filePath(it->first());
}

// The folder's entries, listed again when the folder changed since they were last listed; null
// when the folder does not exist.
const CFxFolderNameIndex::Folder* CFxFolderNameIndex::Listed(const QString& folderPath) {
    struct stat st;
    if (::stat(QFile::encodeName(folderPath).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        m_folders.remove(folderPath);
        return nullptr;
    }
    const Stamp stamp{st.st_dev, st.st_ino, static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec};
    auto it = m_folders.find(folderPath);
    if (it != m_folders.end() && it->stamp == stamp)
        return &*it;
    if (it == m_folders.end()) {
        if (m_folders.size() >= kMaxFolders)
            m_folders.clear();
        it = m_folders.insert(folderPath, Folder());
    }
    it->stamp = stamp;
    it->namesByFolded.clear();
    ++m_listings;
    // Read with readdir: names are all that is needed, without the status and sorting of a QDir
    // listing, which the search pays for each support folder it looks into.
    if (DIR* dir = ::opendir(QFile::encodeName(folderPath).constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            const QString name = QFile::decodeName(entry->d_name);
            it->namesByFolded[name.toCaseFolded()].append(name);
        }
        ::closedir(dir);
    }
    return &*it;
}
