/*
 * Holds a profile's file and folder values in arrays indexed by Key, moves them between memory and
 * the settings group, and shapes them as they are read. The getters add the trailing separator or
 * the language default on the way out, while Save writes the arrays themselves, so a value taken
 * from a language default map is not stored as a setting. The automatic-save folder and XLOADPATH
 * bypass the arrays and go to the host variables. Neither Load nor Save opens the store, so the
 * caller does that first.
 */
#include "CFxSystemFilesImpl.h"

#include "CFxHostAppServices.h"
#include "CFxProfileManagerImpl.h"

#include <QDir>
#include <QStringList>

namespace {
// The lookup is repeated on every call rather than cached, and null can mean that no manager is
// active, so each caller tests the result.
CFxHostAppServices* HostVariables() {
    CFxProfileManagerImpl* manager = CFxProfileManagerImpl::Active();
    return manager ? manager->GetHostVariables() : nullptr;
}

// The current value of LANGUAGE; 0 (the system's language) without host variables.
int CurrentLanguage() {
    CFxHostAppServices* host = HostVariables();
    return host ? static_cast<int>(host->getLANGUAGE()) : 0;
}

// Both slashes count on every platform, so a value stored with "\" is trimmed the same way
// everywhere.
bool IsSeparator(QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

QString WithoutTrailingSeparators(const QString& path) {
    int end = path.size();
    while (end > 0 && IsSeparator(path[end - 1]))
        --end;
    return path.left(end);
}

// Generated from the same table as the enum Key, so a key is the index of its own name; a row
// added or moved there shifts both together.
constexpr const char* kKeyNames[] = {
#define FX_SYSTEM_FILES_KEY_NAME(Text, Name, Kind, Access) Text,
    FX_SYSTEM_FILES_KEYS(FX_SYSTEM_FILES_KEY_NAME)
#undef FX_SYSTEM_FILES_KEY_NAME
};

// One constant per kind, chosen by pasting the row's Kind onto the prefix; a new kind without its
// line here does not compile.
#define FX_SF_IS_LIST_PathList true
#define FX_SF_IS_LIST_Folder false
#define FX_SF_IS_LIST_LangFolder false
#define FX_SF_IS_LIST_LangFile false
#define FX_SF_IS_LIST_String false
constexpr bool kPathLists[] = {
#define FX_SYSTEM_FILES_KEY_IS_LIST(Text, Name, Kind, Access) FX_SF_IS_LIST_##Kind,
    FX_SYSTEM_FILES_KEYS(FX_SYSTEM_FILES_KEY_IS_LIST)
#undef FX_SYSTEM_FILES_KEY_IS_LIST
};
} // namespace

const char* CFxSystemFilesImpl::KeyName(Key key) {
    return kKeyNames[key];
}

bool CFxSystemFilesImpl::IsPathList(Key key) {
    return kPathLists[key];
}

CFxString CFxSystemFilesImpl::FolderValue(const CFxString& value) {
    const QString path = value.toQString();
    if (path.isEmpty())
        return value;
    // Trimming first gives one result however many separators were stored: where "/" is native,
    // "/tmp" and "/tmp//" both become "/tmp/".
    return CFxString(QDir::toNativeSeparators(WithoutTrailingSeparators(path)) + QDir::separator());
}

// Empty stays empty: "/" would name the root folder and hide the language default.
CFxString CFxSystemFilesImpl::CleanFolder(const CFxString& value) {
    if (value.isEmpty())
        return value;
    // For example "/a/b/../c" becomes "/a/c/"; the root "/" already ends in a slash and gets no
    // second one.
    const QString clean = QDir::fromNativeSeparators(QDir::cleanPath(value.toQString()));
    return CFxString(clean.endsWith(QLatin1Char('/')) ? clean : clean + QLatin1Char('/'));
}

std::vector<CFxString> CFxSystemFilesImpl::SplitPathList(const QString& text) {
    std::vector<CFxString> parts;
    QStringList seen;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // The first spelling wins and the order is kept: "/A;;/b;/a" gives "/A" and "/b".
        if (seen.contains(part, Qt::CaseInsensitive))
            continue;
        seen << part;
        parts.push_back(CFxString(part));
    }
    return parts;
}

// Entries that are empty once their trailing separators are gone stay empty.
std::vector<CFxString> CFxSystemFilesImpl::PathListValue(Key key) const {
    std::vector<CFxString> folders;
    folders.reserve(m_lists[key].size());
    for (const CFxString& entry : m_lists[key]) {
        const QString trimmed = WithoutTrailingSeparators(entry.toQString());
        folders.push_back(trimmed.isEmpty()
                              ? CFxString()
                              : CFxString(QDir::toNativeSeparators(trimmed) + QDir::separator()));
    }
    return folders;
}

CFxString CFxSystemFilesImpl::LanguageValue(Key key) const {
    if (!m_values[key].isEmpty())
        return m_values[key];
    // The map is asked for the current language, then for 0: with entries for 0 and 9, language 7
    // takes the entry of 0 and language 9 its own. An empty map gives an empty string.
    const LanguageMap& defaults = m_languageDefaults[key];
    auto found = defaults.find(CurrentLanguage());
    if (found == defaults.end())
        found = defaults.find(0);
    return found == defaults.end() ? CFxString() : found->second;
}

// The getter comes in as a member pointer, so the null test stands in one place for every string
// variable read this way.
CFxString CFxSystemFilesImpl::HostVariable(OdString (CFxHostAppServices::*getter)() const) {
    CFxHostAppServices* host = HostVariables();
    return host ? CFxString((host->*getter)()) : CFxString();
}

void CFxSystemFilesImpl::SetHostVariable(bool (CFxHostAppServices::*setter)(OdString),
                                         const CFxString& value) {
    if (CFxHostAppServices* host = HostVariables())
        (host->*setter)(value.toOdString());
}

CFxString CFxSystemFilesImpl::GetAutoSavePath() const {
    return FolderValue(HostVariable(&CFxHostAppServices::getSAVEFILEPATH));
}

void CFxSystemFilesImpl::SetAutoSavePath(const CFxString& folder) {
    SetHostVariable(&CFxHostAppServices::setSAVEFILEPATH, folder);
}

CFxString CFxSystemFilesImpl::GetXLoadPath() const {
    return FolderValue(HostVariable(&CFxHostAppServices::getXLOADPATH));
}

void CFxSystemFilesImpl::SetXLoadPath(const CFxString& folder) {
    SetHostVariable(&CFxHostAppServices::setXLOADPATH, folder);
}

void CFxSystemFilesImpl::Load(const CFxSettings& settings) {
    const CFxString group = SettingsGroup();
    const bool hasGroup = settings.HasGroup(group);
    for (int i = 0; i < kKeyCount; ++i) {
        const Key key = static_cast<Key>(i);
        const CFxString value = hasGroup ? settings.GetString(group, CFxString(KeyName(key))) : CFxString();
        if (IsPathList(key))
            m_lists[key] = SplitPathList(value.toQString());
        else
            m_values[key] = value;
    }
}

void CFxSystemFilesImpl::Save(CFxSettings& settings) const {
    const CFxString group = SettingsGroup();
    for (int i = 0; i < kKeyCount; ++i) {
        const Key key = static_cast<Key>(i);
        QString text;
        if (IsPathList(key)) {
            QStringList entries;
            for (const CFxString& entry : m_lists[key])
                entries << QDir::toNativeSeparators(entry.toQString());
            text = entries.join(QLatin1Char(';'));
        } else {
            text = QDir::toNativeSeparators(m_values[key].toQString());
        }
        settings.SetString(group, CFxString(KeyName(key)), CFxString(text));
    }
}
