/*
 * Turns the section's row list into accessor bodies for the start-up and warning options; the
 * shared helper supplies the application.
 */
#include "CFxAcadPreferencesSystem.h"

#include "FxPreferenceProperty.h"

HRESULT CFxAcadPreferencesSystem::get_Application(IAcadApplication** pAppObj) {
    return FxPreferenceApplication(pAppObj);
}

#define FX_PREFERENCE_SECTION CFxAcadPreferencesSystem
FX_PREFERENCES_SYSTEM_PROPERTIES(FX_PREFERENCE_PROPERTY_DEFINITION)
#undef FX_PREFERENCE_SECTION
