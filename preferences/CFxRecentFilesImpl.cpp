/*
 * Turns opened and saved drawings into entries of a list that is kept in the settings. Both event
 * handlers end in AddFile, which changes the shown list, logs the change and has the fixed profile
 * saved. Load and Merge replay that log over the list read from the settings, and Written, which
 * relies on the count left by the Merge before it, drops the replayed part.
 */
#include "CFxRecentFilesImpl.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxFileData.h"
#include "CFxProfileImpl.h"
#include "CFxProfileManagerImpl.h"
#include "CFxSystemServices.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {
CFxString FileKey(int position) {
    return CFxString(QStringLiteral("File %1").arg(position));
}

// The list lives in profile_fixed.xml, which is written as a whole.
void SaveFixedProfile() {
    CFxProfileManagerImpl* manager = CFxProfileManagerImpl::Active();
    auto* fixed = manager ? static_cast<CFxProfileImpl*>(manager->GetFixedProfile()) : nullptr;
    if (!fixed || !fixed->SaveToSettings())
        return;
    fixed->CloseSettings();
}
} // namespace

// Removing the path first keeps the length right: with ten entries, adding the seventh again
// leaves nine, so none is dropped, while a new path pushes out the tenth.
void CFxRecentFilesImpl::Apply(const QString& file, QStringList& list) {
    if (file.isEmpty()) {
        list.clear();
        return;
    }
    list.removeOne(file);
    if (list.size() == kMaxFiles)
        list.removeLast();
    list.prepend(file);
}

void CFxRecentFilesImpl::AddFile(const CFxString& path) {
    // Entries are compared as plain strings, so one form of separator is needed for a repeat to be
    // found.
    const QString file = QDir::toNativeSeparators(path.toQString());
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    Apply(file, m_files);
    // Logged before the save, so that a merge during it finds the change; it stays logged until
    // Written.
    m_changes << file;
    SaveFixedProfile();
}

void CFxRecentFilesImpl::Clear() {
    m_files.clear();
    // The empty string stands for clearing in the log. AddFile turns empty paths away, so it
    // cannot log one by accident.
    m_changes << QString();
}

std::vector<CFxString> CFxRecentFilesImpl::GetFiles() const {
    std::vector<CFxString> files;
    files.reserve(static_cast<std::size_t>(m_files.size()));
    for (const QString& file : m_files)
        files.push_back(CFxString(file));
    return files;
}

QStringList CFxRecentFilesImpl::ReadList(const CFxSettings& settings) {
    QStringList files;
    const CFxString group = SettingsGroup();
    for (int position = 1;; ++position) {
        const QString file = settings.GetString(group, FileKey(position)).toQString();
        if (file.isEmpty())
            break;
        files << file;
    }
    return files;
}

void CFxRecentFilesImpl::Load(const CFxSettings& settings) {
    m_files = ReadList(settings);
    for (const QString& change : m_changes)
        Apply(change, m_files);
}

// The group is written afresh: keys left from a longer list would bring cleared or dropped
// entries back at the next start.
void CFxRecentFilesImpl::Merge(CFxSettings& settings) {
    const QStringList read = ReadList(settings);
    QStringList files = read;
    for (const QString& change : m_changes)
        Apply(change, files);
    // Set before the early return, so that changes which leave the list as it was are dropped by
    // Written too.
    m_merged = m_changes.size();
    m_files = files;
    if (files == read)
        return;
    const CFxString group = SettingsGroup();
    if (settings.HasGroup(group))
        settings.RemoveGroup(group);
    for (int i = 0; i < files.size(); ++i)
        settings.SetString(group, FileKey(i + 1), CFxString(files[i]));
}

void CFxRecentFilesImpl::Written() {
    // Drops only what was merged: with two merged and a third logged since, the third stays for
    // the next write.
    m_changes.erase(m_changes.begin(), m_changes.begin() + std::min(m_merged, int(m_changes.size())));
    m_merged = 0;
}

void CFxRecentFilesImpl::DocumentCreated(CFxDocument* document) {
    CFxDatabase* database = document ? document->GetFxDatabase() : nullptr;
    CFxFileData* data = database ? database->GetFileData() : nullptr;
    if (data && !data->IsNewFile())
        AddFile(data->GetFilename());
}

void CFxRecentFilesImpl::saveComplete(OdDbDatabase* database, const OdString& actualName) {
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
    // A database of another type, or one that no open document holds, adds no entry.
    auto* drawing = dynamic_cast<CFxDatabase*>(database);
    if (documents && drawing && documents->GetDocumentByDatabase(drawing))
        AddFile(CFxString(actualName));
}
