/*
 * Sets and clears the profile name; the system preferences outlive Terminate unchanged.
 */
#include "CFxProfileManagerImpl.h"

void CFxProfileManagerImpl::Initialize(const QString& profileName) {
    m_profileName = profileName.isEmpty() ? QStringLiteral("Default") : profileName;
}

void CFxProfileManagerImpl::Terminate() {
    m_profileName.clear();
}
