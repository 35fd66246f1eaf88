/*
 * Turns the section's row list into accessor bodies for this class and forwards the application
 * query to the shared helper.
 */
#include "CFxAcadPreferencesDrafting.h"

#include "FxPreferenceProperty.h"

HRESULT CFxAcadPreferencesDrafting::get_Application(IAcadApplication** pAppObj) {
    return FxPreferenceApplication(pAppObj);
}

#define FX_PREFERENCE_SECTION CFxAcadPreferencesDrafting
FX_PREFERENCES_DRAFTING_PROPERTIES(FX_PREFERENCE_PROPERTY_DEFINITION)
#undef FX_PREFERENCE_SECTION
