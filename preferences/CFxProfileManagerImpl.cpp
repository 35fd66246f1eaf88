#include "CFxProfileManagerImpl.h"

#include "CFxHostAppServices.h"

#include <QDir>
#include <QStandardPaths>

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

void CFxProfileManagerImpl::Initialize(const QString& profileName) {
    SetCurrentProfile(profileName.isEmpty() ? QStringLiteral("Default") : profileName);
}

void CFxProfileManagerImpl::Terminate() {
    SaveCurrentProfile();
    m_profileName.clear();
    m_current = nullptr;
}

void CFxProfileManagerImpl::SetCurrentProfile(const QString& profileName) {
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
}

void CFxProfileManagerImpl::LoadCurrentProfile() {
    CFxSettings* settings = m_current ? m_current->GetSettings() : nullptr;
    if (!settings)
        return;
    FxOpenSettingsScope open(*settings);
    m_current->Load(*settings);
    if (m_hostVariables)
        m_hostVariables->LoadHostVariables(settings);
}

void CFxProfileManagerImpl::SaveCurrentProfile() {
    CFxSettings* settings = m_current ? m_current->GetSettings() : nullptr;
    if (!settings)
        return;
    FxOpenSettingsScope open(*settings);
    m_current->Save(*settings);
    if (m_hostVariables)
        m_hostVariables->SaveHostVariables(settings);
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
    if (!QDir().mkpath(folder))
        return QString();
    return QDir::toNativeSeparators(folder + QStringLiteral("/profile.xml"));
}
