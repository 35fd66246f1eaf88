/*
 * Finds the objects behind the preference properties by walking from the system services to the
 * host variables or the profile manager, and from there through a profile to its parts. Each step
 * tests its pointer before taking the next, so a gap anywhere in the chain comes out as null.
 */
#include "FxPreferenceStores.h"

#include "CFxAcadApplication.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxProfileManager.h"
#include "CFxSystemServices.h"

CFxHostAppServices* FxPreferenceHostVariables() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetHostAppServices() : nullptr;
}

CFxProfileManager* FxPreferenceProfileManager() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetProfileManager() : nullptr;
}

namespace {
CFxProfile* CurrentProfile() {
    CFxProfileManager* manager = FxPreferenceProfileManager();
    return manager ? manager->GetCurrentProfile() : nullptr;
}
} // namespace

CFxPreferences* FxCurrentPreferences() {
    CFxProfile* profile = CurrentProfile();
    return profile ? profile->GetPreferences() : nullptr;
}

CFxSystemFiles* FxCurrentSystemFiles() {
    CFxProfile* profile = CurrentProfile();
    return profile ? profile->GetSystemFiles() : nullptr;
}

// Bypasses CurrentProfile, so the answer does not depend on which profile is current.
CFxRecentFiles* FxPreferenceRecentFiles() {
    CFxProfileManager* manager = FxPreferenceProfileManager();
    CFxProfile* fixed = manager ? manager->GetFixedProfile() : nullptr;
    return fixed ? fixed->GetRecentFiles() : nullptr;
}

HRESULT FxPreferenceApplication(IAcadApplication** application) {
    // Only a null output is caught here; any other result comes straight from the application
    // class.
    if (!application)
        return E_INVALIDARG;
    return CFxAcadApplication::GetProcessApplication(application);
}
