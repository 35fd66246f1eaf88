/*
 * Walks from the system services to the profile manager, its current profile and that profile's
 * system files. Each pointer is checked on the way, so a missing link gives a null profile, an
 * empty string or an empty list.
 */
#include "FxSupportLocations.h"

#include "CFxProfileManager.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"

namespace {

CFxSystemFiles* CurrentSystemFiles() {
    CFxProfile* profile = FxCurrentProfile();
    return profile ? profile->GetSystemFiles() : nullptr;
}

} // namespace

CFxProfile* FxCurrentProfile() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    return profiles ? profiles->GetCurrentProfile() : nullptr;
}

CFxString FxCustomIconFolder() {
    CFxSystemFiles* files = CurrentSystemFiles();
    return files ? files->GetCustomIconPath() : CFxString();
}

std::vector<CFxString> FxSupportPaths() {
    CFxSystemFiles* files = CurrentSystemFiles();
    return files ? files->GetSupportPaths() : std::vector<CFxString>();
}
