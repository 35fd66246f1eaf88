#include "CFxProfileImpl.h"

#include "CFxHostAppServices.h"
#include "CFxProfileManagerImpl.h"
#include "CFxSystemServices.h"
#include "CFxUI.h"
#include "FxOpenSettings.h"
#include "FxLockFile.h"
#include "FxOwnFilesQt.h"
#include "FxProfileFiles.h"
#include "FxRegularFileQt.h"
#include "FxSettingsSourcesQt.h"
#include "FxXmlDocument.h"
#include "CFxUserIO.h"
#include "CFxUtils.h"
#include "CFxSettingsImpl.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

namespace {
CFxUI* UIManager() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetUI() : nullptr;
}

const CFxString kProfileGroup(u"profile");
const CFxString kNameKey(u"name");
const CFxString kDescriptionKey(u"description");
const CFxString kWorkspaceGroup(u"Current Workspace");
const CFxString kWorkspaceNameKey(u"Workspace Name");
const CFxString kWorkspaceFileKey(u"Workspace File Name");
const CFxString kProfileNamesGroup(u"profile_names");
const CFxString kVariablesGroup(u"variables");
const CFxString kCurrentProfileKey(u"CPROFILE");
// Alias files are small; a larger file is not one.
constexpr qint64 kMaxAliasFileSize = 4 * 1024 * 1024;

// The live host variables, set aside in a scratch file and put back when the scope ends.
class FxLiveHostVariables {
public:
    explicit FxLiveHostVariables(CFxHostAppServices* host) : m_host(host) {
        if (!m_host || !m_folder.isValid())
            return;
        m_store = std::make_unique<CFxSettingsImpl>(0, CFxString(m_folder.filePath("live.xml")), false);
        // Held in memory only: no file of the person's settings.
        m_store->SetReadOnly(true);
        m_store->Open();
        m_host->SaveHostVariables(m_store.get());
    }
    ~FxLiveHostVariables() {
        if (!m_store)
            return;
        m_host->LoadHostVariables(m_store.get());
        m_store->Close();
    }
    FxLiveHostVariables(const FxLiveHostVariables&) = delete;
    FxLiveHostVariables& operator=(const FxLiveHostVariables&) = delete;

private:
    CFxHostAppServices* m_host;
    QTemporaryDir m_folder;
    std::unique_ptr<CFxSettingsImpl> m_store;
};
} // namespace

CFxProfileImpl::CFxProfileImpl(const CFxString& name, bool fixed) : m_fixed(fixed) {
    if (fixed)
        MakeStores(CFxString());
    else if (!name.isEmpty())
        MakeStores(name);
}

// The recent files go before the store: a store closed by its end merges them no more.
CFxProfileImpl::~CFxProfileImpl() {
    if (m_settings)
        m_settings->RemoveGroupMerge(&m_recentFiles);
}

// The fixed profile's file holds the recent files, which are merged by change at each write.
void CFxProfileImpl::MakeStores(const CFxString& folder) {
    m_settings = std::make_unique<CFxSettingsImpl>(0, folder, false);
    m_copySettings = std::make_unique<CFxSettingsImpl>(0, folder, true);
    if (m_fixed)
        m_settings->AddGroupMerge(&m_recentFiles);
}

CFxProfileStorage* CFxProfileImpl::GetStorage(bool create) {
    if (!m_storage && create)
        m_storage = std::make_unique<CFxProfileStorageImpl>();
    return m_storage.get();
}

void CFxProfileImpl::GetCurrentWorkspace(CFxString& name, CFxString& fileName) const {
    name = m_workspaceName;
    fileName = m_workspaceFileName;
}

void CFxProfileImpl::SetCurrentWorkspace(const CFxString& name, const CFxString& fileName) {
    m_workspaceName = name;
    m_workspaceFileName = fileName;
}

bool CFxProfileImpl::IsCurrent() const {
    CFxProfileManagerImpl* manager = CFxProfileManagerImpl::Active();
    return manager && manager->GetCurrentProfile() == this;
}

void CFxProfileImpl::CloseSettings() {
    if (m_settings)
        m_settings->Close();
}

CFxSettings* CFxProfileImpl::LoadFromSettings() {
    if (!m_settings)
        return nullptr;
    m_settings->Open();
    Load(*m_settings);
    return m_settings.get();
}

CFxSettings* CFxProfileImpl::SaveToSettings() {
    if (!m_settings)
        return nullptr;
    m_settings->Open();
    Save(*m_settings);
    if (!m_fixed && m_copySettings) {
        // Only beside the profile's files: a folder gone meanwhile (the profile renamed or deleted by
        // another copy of the program) is not made again for a restore point alone.
        const QString copyPath = ProfileSettingsPath(0, m_copySettings->GetProfileName(), true);
        if (!copyPath.isEmpty() && !QFile::exists(copyPath) && QFileInfo(copyPath).absoluteDir().exists()) {
            FxOpenSettings open(*m_copySettings);
            Save(*m_copySettings);
        }
    }
    return m_settings.get();
}

bool CFxProfileImpl::SaveCopy() {
    if (!m_copySettings)
        return false;
    {
        FxOpenSettings open(*m_copySettings);
        Save(*m_copySettings);
    }
    return m_copySettings->GetStatus() != QSettings::AccessError;
}

bool CFxProfileImpl::SettingsWritten() const {
    return m_settings && m_settings->GetStatus() != QSettings::AccessError;
}

bool CFxProfileImpl::RestoreFromCopy() {
    if (!m_copySettings)
        return false;
    FxOpenSettings open(*m_copySettings);
    Load(*m_copySettings);
    return true;
}

void CFxProfileImpl::SetName(const CFxString& name) {
    SetName(name, SanitizeProfileFolderName(name));
}

CFxString CFxProfileImpl::GetFolder() const {
    return m_settings && !m_fixed ? m_settings->GetProfileName() : CFxString();
}

void CFxProfileImpl::SetName(const CFxString& name, const CFxString& folder) {
    m_settings.reset();
    m_copySettings.reset();
    m_storage.reset();
    MakeStores(m_fixed ? CFxString() : folder);
    m_name = name;
    if (m_fixed)
        return;
    CFxProfileManagerImpl* manager = CFxProfileManagerImpl::Active();
    if (auto* fixed = manager ? static_cast<CFxProfileImpl*>(manager->GetFixedProfile()) : nullptr)
        fixed->SetProfileNameEntry(folder, name);
}

void CFxProfileImpl::Save(CFxSettings& settings) {
    settings.SetString(kProfileGroup, kDescriptionKey, m_description);
    settings.SetString(kProfileGroup, kNameKey, m_name);
    CFxProfileManagerImpl* manager = CFxProfileManagerImpl::Active();
    if (m_fixed) {
        for (const auto& entry : m_profileNames)
            settings.SetString(kProfileNamesGroup, entry.first, entry.second);
        settings.SetString(kVariablesGroup, kCurrentProfileKey,
                           manager ? manager->CurrentProfileNameToKeep() : CFxString());
        return;
    }
    if (!m_workspaceName.isEmpty())
        settings.SetString(kWorkspaceGroup, kWorkspaceNameKey, m_workspaceName);
    if (!m_workspaceFileName.isEmpty())
        settings.SetString(kWorkspaceGroup, kWorkspaceFileKey, m_workspaceFileName);
    m_preferences.Save(&settings);
    m_systemFiles.Save(settings);
    // Only the current profile holds the live window state.
    CFxUI* ui = IsCurrent() ? UIManager() : nullptr;
    if (ui) {
        ui->SaveMainWindowGeometry();
        ui->SaveWindowState(&settings);
        ui->SaveMainWindowLayout(&settings, m_systemFiles.GetMenuFile());
    }
}

void CFxProfileImpl::Load(CFxSettings& settings) {
    if (settings.Contains(kProfileGroup, kNameKey)) {
        const CFxString name = settings.GetString(kProfileGroup, kNameKey);
        if (!name.isEmpty())
            m_name = name;
    }
    if (settings.Contains(kProfileGroup, kDescriptionKey))
        m_description = settings.GetString(kProfileGroup, kDescriptionKey);
    if (m_includePathInfo == 0) {
        settings.RemoveGroup(CFxSystemFilesImpl::SettingsGroup());
        settings.RemoveGroup(CFxString(u"current workspace"));
        m_includePathInfo = 1;
    }
    if (m_fixed) {
        for (const CFxString& key : settings.GetChildKeys(kProfileNamesGroup))
            m_profileNames[key] = settings.GetString(kProfileNamesGroup, key);
        m_recentFiles.Load(settings);
        return;
    }
    if (settings.Contains(kWorkspaceGroup, kWorkspaceNameKey))
        m_workspaceName = settings.GetString(kWorkspaceGroup, kWorkspaceNameKey);
    if (settings.Contains(kWorkspaceGroup, kWorkspaceFileKey))
        m_workspaceFileName = settings.GetString(kWorkspaceGroup, kWorkspaceFileKey);
    // The layout is looked up under the main customization file held before this load.
    if (CFxUI* ui = IsCurrent() ? UIManager() : nullptr) {
        ui->RestoreWindowState(&settings);
        ui->RestoreMainWindowLayout(&settings, m_systemFiles.GetMenuFile());
        ui->RestoreMainWindowGeometry();
    }
    m_preferences.Load(&settings);
    m_systemFiles.Load(settings);
    // The two System options that the support-folder defaults are formed from.
    CFxPreferencesSystem* system = m_preferences.GetSystemPreferences();
    m_systemFiles.SetAdditionalSupportPaths(system->GetAdditionalSupportPaths());
    m_systemFiles.SetHelpFileName(system->GetHelpFileName());
}

bool CFxProfileImpl::CopyFrom(CFxProfileImpl& other) {
    m_fixed = other.m_fixed;
    const CFxString ownName = m_name;
    const CFxString ownFolder = GetFolder();
    bool written = true;
    m_storage.reset();
    CFxProfileManagerImpl* manager = CFxProfileManagerImpl::Active();
    CFxHostAppServices* host = manager ? manager->GetHostVariables() : nullptr;
    {
        // The host variables travel through the live ones; when neither profile is current,
        // the live values are the current profile's again afterwards.
        const bool touchesCurrent = IsCurrent() || (manager && manager->GetCurrentProfile() == &other);
        FxLiveHostVariables live(touchesCurrent ? nullptr : host);
        FxOpenSettings source(*other.m_settings);
        Load(*other.m_settings);
        if (!m_fixed && host) {
            {
                FxOpenSettings own(*m_settings);
                host->LoadHostVariables(other.m_settings.get());
                host->SaveHostVariables(m_settings.get());
            }
            written = SettingsWritten();
        }
    }
    SetName(ownName, ownFolder.isEmpty() ? SanitizeProfileFolderName(ownName) : ownFolder);
    return SaveCopy() && written;
}

bool CFxProfileImpl::DeleteFiles() {
    if (!m_settings)
        return false;
    const CFxString folder = m_settings->GetProfileName();
    // Only the profile's own files go, each from the program's profile folder.
    const QString own = ProfilesFolder(m_settings->GetKind(), false);
    const QString main = ProfileSettingsPath(m_settings->GetKind(), folder, false);
    const QString copy = ProfileSettingsPath(m_settings->GetKind(), folder, true);
    if (own.isEmpty() || FxRemoveFileInOwnFolder(main, own) != FxRemoval::kRemoved)
        return false;
    for (const QString& file :
         {copy, CFxSettingsImpl::LastGoodCopyPath(main), CFxSettingsImpl::DamagedCopyPath(main),
          CFxSettingsImpl::DamagedCopyPath(copy)}) {
        const FxRemoval removal = FxRemoveFileInOwnFolder(file, own);
        if (removal != FxRemoval::kRemoved && removal != FxRemoval::kAbsent)
            return false;
    }
    // A write lock goes only when no live writer holds it; one that is no regular file stays.
    for (const QString& lock : {CFxSettingsImpl::WriteLockPath(main), CFxSettingsImpl::WriteLockPath(copy)})
        if (!FxLockFile(FxLocalName(lock), FxLockKind::kSettingsWrite).RemoveStaleFile())
            return false;
    if (!m_fixed && m_settings->GetKind() == 0)
        return FxRemoveOwnFolder(QDir(own).filePath(folder.toQString()), own) == FxRemoval::kRemoved;
    return true;
}

CFxString CFxProfileImpl::LookupProfileName(const CFxString& folder) const {
    const auto exact = m_profileNames.find(folder);
    if (exact != m_profileNames.end())
        return exact->second;
    // The settings file compares its keys without regard to case.
    for (const auto& entry : m_profileNames)
        if (entry.first.equalNoCase(folder))
            return entry.second;
    return CFxString();
}

void CFxProfileImpl::RemoveProfileNameEntry(const CFxString& folder) {
    m_profileNames.erase(folder);
}

void CFxProfileImpl::SetProfileNameEntry(const CFxString& folder, const CFxString& name) {
    m_profileNames[folder] = name;
}

CFxString CFxProfileImpl::ResolveCommandAlias(const CFxString& name) {
    QString key = name.toQString();
    const auto trim = [&key](QChar c) {
        while (key.startsWith(c))
            key.remove(0, 1);
        while (key.endsWith(c))
            key.chop(1);
    };
    trim(QLatin1Char(' '));
    trim(QLatin1Char('\n'));
    key = key.toUpper();
    auto found = m_aliases.find(CFxString(key));
    if (found == m_aliases.end())
        found = m_aliases.find(CFxString(QLatin1Char('_') + key));
    return found == m_aliases.end() ? name : found->second;
}

void CFxProfileImpl::ReloadCommandAliases() {
    m_aliases.clear();
    const QString folder = m_systemFiles.GetAliasPath().toQString();
    if (folder.isEmpty())
        return;
    FxNoteSettingsSource(folder, FxSettingsSourceKind::kFolder, "aliases");
    const QString why = FxWhyUnreadable(folder, FxSettingsSourceKind::kFolder);
    if (!why.isEmpty())
        return LoadShippedAliases(folder, why);
    // A FIFO, a folder or a link loop of the name is listed too, so that it is named and replaced.
    const QDir dir(folder);
    for (const QString& entry : dir.entryList({QStringLiteral("*.xml")},
                                              QDir::Files | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot,
                                              QDir::Name | QDir::IgnoreCase))
        LoadAliasFile(QDir::toNativeSeparators(dir.path() + QDir::separator() + entry));
}

namespace {
// The aliases of one alias file; false with why when it cannot be read or is damaged.
bool ReadAliasFile(const QString& path, std::map<CFxString, CFxString>& aliases, QString& why) {
    QFile file(path);
    if (!FxOpenRegularFile(file, QIODevice::ReadOnly)) {
        const int error = errno;
        why = FxWhyUnreadable(path, FxSettingsSourceKind::kFile);
        if (why.isEmpty())
            why = QString::fromLocal8Bit(std::strerror(error));
        return false;
    }
    if (file.size() > kMaxAliasFileSize) {
        why = QStringLiteral("it is larger than %1 bytes").arg(kMaxAliasFileSize);
        return false;
    }
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!FxParseXmlDocument(file, document, message, line, column)) {
        why = FxXmlProblemText(message, line, column);
        return false;
    }
    for (QDomElement record = document.documentElement().firstChildElement(QStringLiteral("record"));
         !record.isNull(); record = record.nextSiblingElement(QStringLiteral("record")))
        aliases[CFxString(record.attribute(QStringLiteral("alias")).toUpper())] =
            CFxString(record.attribute(QStringLiteral("command")).toUpper());
    return true;
}
} // namespace

namespace {
// The alias files the program ships.
QString ShippedAliasFolder() {
    return QDir::cleanPath(CFxUtils::applicationDirPath().toQString() +
                           QStringLiteral("/../Default Files/Alias"));
}
} // namespace

// An alias folder that cannot be read (no permission, a file in its place, gone) is named with
// why, and every alias file the program ships serves in its place, so that L still starts LINE.
void CFxProfileImpl::LoadShippedAliases(const QString& folder, const QString& why) {
    const QDir shipped(ShippedAliasFolder());
    bool served = false;
    for (const QString& entry : shipped.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
        QString ignored;
        served = ReadAliasFile(shipped.filePath(entry), m_aliases, ignored) || served;
    }
    CFxUserIO::WriteNotice(
        CFxString(QStringLiteral("Command alias folder %1 cannot be read (%2); %3.")
                      .arg(QDir::toNativeSeparators(folder), why,
                           served ? QStringLiteral("the program's own aliases of %1 are used")
                                        .arg(QDir::toNativeSeparators(shipped.path()))
                                  : QStringLiteral("there are no command aliases this session"))));
}

// A file that cannot be read is named with why; the program's own alias file of that name serves
// in its place, so that the usual aliases (L for LINE) still work.
void CFxProfileImpl::LoadAliasFile(const QString& path) {
    FxNoteSettingsSource(path, FxSettingsSourceKind::kFile, "aliases");
    QString why;
    if (ReadAliasFile(path, m_aliases, why))
        return;
    const QString shipped =
        QDir::cleanPath(ShippedAliasFolder() + QLatin1Char('/') + QFileInfo(path).fileName());
    QString ignored;
    const bool replaced = shipped != QDir::cleanPath(path) && ReadAliasFile(shipped, m_aliases, ignored);
    while (why.endsWith(QLatin1Char('.')) || why.endsWith(QLatin1Char(' ')))
        why.chop(1);
    CFxUserIO::WriteNotice(
        CFxString(QStringLiteral("Command alias file %1 is left out: %2%3.")
                      .arg(QDir::toNativeSeparators(path), why,
                           replaced ? QStringLiteral("; the program's own aliases of %1 are used")
                                          .arg(QDir::toNativeSeparators(shipped))
                                    : QString())));
}
