#include "CFxSystemFilesImpl.h"

#include "FxPrivateRuntimeDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QStringList>

namespace {
QString AsFolder(const QString& path) {
    if (path.isEmpty())
        return path;
    const QString native = QDir::toNativeSeparators(path);
    return native.endsWith(QDir::separator()) ? native : native + QDir::separator();
}

// Every trailing "\" and "/" removed, then one native separator. A value made only of separators
// names the root folder.
QString AsFolderValue(const QString& path) {
    if (path.isEmpty())
        return path;
    int end = path.size();
    while (end > 0 && (path[end - 1] == QLatin1Char('/') || path[end - 1] == QLatin1Char('\\')))
        --end;
    return QDir::toNativeSeparators(path.left(end)) + QDir::separator();
}

bool IsFolderKey(const QString& key) {
    return key == QLatin1String("temp_path") || key == QLatin1String("log_file_path") ||
           key == QLatin1String("alias_path");
}

// The settings keys whose values are lists of folders.
bool IsPathListKey(const QString& key) {
    static const QStringList lists = {QStringLiteral("support_paths"),
                                      QStringLiteral("drawings_paths"),
                                      QStringLiteral("menus_paths"),
                                      QStringLiteral("fonts_paths"),
                                      QStringLiteral("workspace_path"),
                                      QStringLiteral("drivers_path"),
                                      QStringLiteral("printer_config_path"),
                                      QStringLiteral("printer_desc_path"),
                                      QStringLiteral("printer_style_sheet_path"),
                                      QStringLiteral("color_book_path"),
                                      QStringLiteral("tool_palette_path"),
                                      QStringLiteral("texture_map_path")};
    return lists.contains(key, Qt::CaseInsensitive);
}

// The parts of a stored list: split at ";", empty parts skipped, a part equal (letter case
// ignored) to an earlier one dropped.
std::vector<CFxString> SplitPathList(const QString& text) {
    std::vector<CFxString> parts;
    QStringList seen;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (seen.contains(part, Qt::CaseInsensitive))
            continue;
        seen << part;
        parts.push_back(CFxString(part));
    }
    return parts;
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
    SetFile(CFxString("temp_path"), CFxString(DefaultTempFolder()));
    SetFile(CFxString("log_file_path"), CFxString(appData));
}

QString CFxSystemFilesImpl::DefaultTempFolder() {
    return AppData() + QStringLiteral("/Temp");
}

CFxString CFxSystemFilesImpl::GetTempPath() const {
    const CFxString folder = GetFile(CFxString("temp_path"));
    const QString own = DefaultTempFolder();
    if (QDir(folder.toQString()) == QDir(own))
        FxMakePrivatePath(own);
    return folder;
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
    const QString name = key.toQString();
    const auto found = m_files.find(name);
    if (found == m_files.end())
        return CFxString();
    return IsFolderKey(name) ? CFxString(AsFolderValue(found->second.toQString())) : found->second;
}

void CFxSystemFilesImpl::SetFile(const CFxString& key, const CFxString& value) {
    m_files[key.toQString()] = value;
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

void CFxSystemFilesImpl::Load(const CFxSettings& settings) {
    const CFxString group = SettingsGroup();
    if (!settings.HasGroup(group))
        return;
    for (const CFxString& key : settings.GetChildKeys(group)) {
        // Keys are kept in the letter case the program uses: the store compares without case.
        const QString name = key.toQString().toLower();
        const CFxString value = settings.GetString(group, key);
        if (IsPathListKey(name))
            SetPaths(CFxString(name), SplitPathList(value.toQString()));
        else
            SetFile(CFxString(name), value);
    }
}

void CFxSystemFilesImpl::Save(CFxSettings& settings) const {
    const CFxString group = SettingsGroup();
    for (const auto& [key, value] : m_files)
        settings.SetString(group, CFxString(key), CFxString(QDir::toNativeSeparators(value.toQString())));
    for (const auto& [key, list] : m_paths) {
        QStringList entries;
        for (const CFxString& entry : list)
            entries << QDir::toNativeSeparators(entry.toQString());
        settings.SetString(group, CFxString(key), CFxString(entries.join(QLatin1Char(';'))));
    }
}
