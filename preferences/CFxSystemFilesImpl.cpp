#include "CFxSystemFilesImpl.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {
QString AsFolder(const QString& path) {
    if (path.isEmpty())
        return path;
    const QString native = QDir::toNativeSeparators(path);
    return native.endsWith(QDir::separator()) ? native : native + QDir::separator();
}

bool IsFolderKey(const QString& key) {
    return key == QLatin1String("temp_path") || key == QLatin1String("log_file_path") ||
           key == QLatin1String("alias_path");
}

QString AppData() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}
} // namespace

CFxSystemFilesImpl::CFxSystemFilesImpl() {
    const QString appData = AppData();
    const QString programDir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    SetPaths(CFxString("support_paths"), {CFxString(appData + QStringLiteral("/Support"))});
    SetPaths(CFxString("fonts_paths"), {CFxString(appData + QStringLiteral("/Fonts"))});
    SetPaths(CFxString("drawings_paths"),
             {CFxString(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))});
    SetPaths(CFxString("drivers_path"),
             {CFxString(programDir.isEmpty() ? QString() : programDir + QStringLiteral("/drivers"))});
    SetFile(CFxString("temp_path"), CFxString(QDir::tempPath()));
    SetFile(CFxString("log_file_path"), CFxString(appData));
}

CFxString CFxSystemFilesImpl::GetHelpFile() const {
    const CFxString file = GetFile(CFxString("help_file"));
    return file.isEmpty() ? CFxString(QCoreApplication::applicationName() + QStringLiteral(".qch")) : file;
}

CFxString CFxSystemFilesImpl::GetAliasPath() const {
    const CFxString folder = GetFile(CFxString("alias_path"));
    return folder.isEmpty() ? CFxString(AsFolder(AppData())) : folder;
}

CFxString CFxSystemFilesImpl::GetFile(const CFxString& key) const {
    const auto found = m_files.find(key.toQString());
    return found == m_files.end() ? CFxString() : found->second;
}

void CFxSystemFilesImpl::SetFile(const CFxString& key, const CFxString& value) {
    const QString name = key.toQString();
    m_files[name] = IsFolderKey(name) ? CFxString(AsFolder(value.toQString())) : value;
}

void CFxSystemFilesImpl::SetPaths(const CFxString& key, const std::vector<CFxString>& paths) {
    std::vector<CFxString> folders;
    for (const CFxString& path : paths)
        if (!path.isEmpty())
            folders.push_back(CFxString(AsFolder(path.toQString())));
    m_paths[key.toQString()] = folders;
}

std::vector<CFxString> CFxSystemFilesImpl::Paths(const char* key) const {
    const auto found = m_paths.find(QLatin1String(key));
    return found == m_paths.end() ? std::vector<CFxString>() : found->second;
}
