#include "CFxAcadPreferencesOpenSave.h"

#include "CFxRecentFiles.h"
#include "FxPreferenceProperty.h"

HRESULT CFxAcadPreferencesOpenSave::get_Application(IAcadApplication** pAppObj) {
    return FxPreferenceApplication(pAppObj);
}

#define FX_PREFERENCE_SECTION CFxAcadPreferencesOpenSave
FX_PREFERENCES_OPEN_SAVE_PROPERTIES(FX_PREFERENCE_PROPERTY_DEFINITION)
#undef FX_PREFERENCE_SECTION

// The recent-files list lives with the profile manager's fixed profile, not with the named
// current profile; without a list the count is 0.
HRESULT CFxAcadPreferencesOpenSave::get_MRUNumber(LONG* pVal) {
    if (!pVal)
        return E_INVALIDARG;
    return FxPreferenceCall([&]() -> HRESULT {
        CFxRecentFiles* recent = FxPreferenceRecentFiles();
        *pVal = recent ? static_cast<LONG>(recent->GetFiles().size()) : 0;
        return S_OK;
    });
}
