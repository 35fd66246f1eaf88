#include "CFxProfileManagerImpl.h"

#include "CFxHostAppServices.h"
#include "FxPrivateRuntimeDir.h"
#include "FxUserAppDataFolder.h"

#include <QDir>
#include <QStandardPaths>
#include <algorithm>

namespace {
// Keeps a settings store open for the span of one load or save, also when an exception leaves.
class FxOpenSettingsScope {
public:
    explicit FxOpenSettingsScope(CFxSettings& settings) : m_settings(settings) { m_settings.Open(); }
    ~FxOpenSettingsScope() { m_settings.Close(); }
    FxOpenSettingsScope(const FxOpenSettingsScope&) = delete;
    FxOpenSettingsScope& operator=(const FxOpenSettingsScope&) = delete;

private:
    CFxSettings& m_settings;
};
} // namespace

void CFxProfileManagerImpl::AddReactor(CFxProfileManagerReactor* reactor) {
    if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
        m_reactors.push_back(reactor);
}

void CFxProfileManagerImpl::RemoveReactor(CFxProfileManagerReactor* reactor) {
    m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}

// A reactor that removes itself during the pass is not called afterwards.
template <class Call> void CFxProfileManagerImpl::Notify(Call call) {
    const std::vector<CFxProfileManagerReactor*> reactors = m_reactors;
    for (CFxProfileManagerReactor* reactor : reactors)
        if (std::find(m_reactors.begin(), m_reactors.end(), reactor) != m_reactors.end())
            call(reactor);
}

void CFxProfileManagerImpl::Initialize(const QString& profileName) {
    SetCurrentProfile(profileName.isEmpty() ? QStringLiteral("Default") : profileName);
}

void CFxProfileManagerImpl::Terminate() {
    SaveCurrentProfile();
    m_profileName.clear();
    m_current = nullptr;
}

void CFxProfileManagerImpl::SetCurrentProfile(const QString& profileName) {
    const bool switching = m_current != nullptr;
    const CFxString name(profileName);
    if (switching)
        Notify([&](CFxProfileManagerReactor* r) { r->CurrentProfileWillChange(name); });
    SaveCurrentProfile();
    std::unique_ptr<CFxProfileImpl>& profile = m_profiles[profileName];
    if (!profile) {
        const QString path = m_settingsFactory ? ProfileSettingsPath(profileName) : QString();
        profile = std::make_unique<CFxProfileImpl>(CFxString(profileName),
                                                   path.isEmpty() ? nullptr : m_settingsFactory(path));
    }
    m_profileName = profileName;
    m_current = profile.get();
    LoadCurrentProfile();
    if (switching)
        Notify([&](CFxProfileManagerReactor* r) { r->CurrentProfileChanged(name); });
}

void CFxProfileManagerImpl::LoadCurrentProfile() {
    CFxSettings* settings = m_current ? m_current->GetSettings() : nullptr;
    if (!settings)
        return;
    const CFxString name(m_profileName);
    {
        FxOpenSettingsScope open(*settings);
        m_current->Load(*settings);
        if (m_hostVariables)
            m_hostVariables->LoadHostVariables(settings);
        Notify([&](CFxProfileManagerReactor* r) { r->CurrentProfileWillBeLoaded(name, settings); });
    }
    Notify([&](CFxProfileManagerReactor* r) { r->CurrentProfileLoaded(name); });
}

void CFxProfileManagerImpl::SaveCurrentProfile() {
    CFxSettings* settings = m_current ? m_current->GetSettings() : nullptr;
    if (!settings)
        return;
    const CFxString name(m_profileName);
    {
        FxOpenSettingsScope open(*settings);
        m_current->Save(*settings);
        if (m_hostVariables)
            m_hostVariables->SaveHostVariables(settings);
        Notify([&](CFxProfileManagerReactor* r) { r->CurrentProfileWillBeSaved(name, settings); });
    }
    Notify([&](CFxProfileManagerReactor* r) { r->CurrentProfileSaved(name); });
}

CFxString CFxProfileManagerImpl::GetUserAppDataFolder(bool create) {
    return UserAppDataFolder(create);
}

QString CFxProfileManagerImpl::SanitizeProfileFolderName(const QString& profileName) {
    QString folder = profileName;
    for (const QChar bad : QStringLiteral("\\/:*?\"<>|"))
        folder.replace(bad, QLatin1Char('_'));
    // "", "." and ".." would name the profiles folder itself or its parent.
    if (folder.count(QLatin1Char('.')) == folder.size())
        folder.prepend(QLatin1Char('_'));
    return folder;
}

QString CFxProfileManagerImpl::ProfileSettingsPath(const QString& profileName) {
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (appData.isEmpty())
        return QString();
    const QString folder = appData + QStringLiteral("/Profiles/") + SanitizeProfileFolderName(profileName);
    if (!FxMakePrivatePath(folder))
        return QString();
    return QDir::toNativeSeparators(folder + QStringLiteral("/profile.xml"));
}
