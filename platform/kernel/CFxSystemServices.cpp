/*
 * Keeps one process-wide services pointer, without owning it, and resolves the current profile
 * through it, giving null when the services or their profile manager are missing.
 */
#include "CFxSystemServices.h"

#include "CFxProfileManager.h"

namespace {
CFxSystemServices* g_systemServices = nullptr;
} // namespace

void SetFxSystemServices(CFxSystemServices* services) {
    g_systemServices = services;
}

CFxSystemServices* GetFxSystemServices() {
    return g_systemServices;
}

CFxProfile* GetFxCurrentProfile() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    return profiles ? profiles->GetCurrentProfile() : nullptr;
}
