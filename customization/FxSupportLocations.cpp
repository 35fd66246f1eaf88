#include "FxSupportLocations.h"

#include "CFxProfileManager.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"

namespace {

CFxSystemFiles* CurrentSystemFiles() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    return profile ? profile->GetSystemFiles() : nullptr;
}

} // namespace

CFxString FxCustomIconFolder() {
    CFxSystemFiles* files = CurrentSystemFiles();
    return files ? files->GetFile(CFxString("custom_icon_path")) : CFxString();
}

std::vector<CFxString> FxSupportPaths() {
    CFxSystemFiles* files = CurrentSystemFiles();
    return files ? files->GetSupportPaths() : std::vector<CFxString>();
}
