#include "CFxProfileManagerImpl.h"

void CFxProfileManagerImpl::Initialize(const QString& profileName) {
    SetCurrentProfile(profileName.isEmpty() ? QStringLiteral("Default") : profileName);
}

void CFxProfileManagerImpl::Terminate() {
    m_profileName.clear();
    m_current = nullptr;
}

void CFxProfileManagerImpl::SetCurrentProfile(const QString& profileName) {
    std::unique_ptr<CFxProfileImpl>& profile = m_profiles[profileName];
    if (!profile)
        profile = std::make_unique<CFxProfileImpl>(CFxString(profileName));
    m_profileName = profileName;
    m_current = profile.get();
}
