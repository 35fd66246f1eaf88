/*
 * Turns the section's row list into accessor bodies for the pick and grip options and leaves the
 * application query to the shared helper.
 */
#include "CFxAcadPreferencesSelection.h"

#include "FxPreferenceProperty.h"

HRESULT CFxAcadPreferencesSelection::get_Application(IAcadApplication** pAppObj) {
    return FxPreferenceApplication(pAppObj);
}

#define FX_PREFERENCE_SECTION CFxAcadPreferencesSelection
FX_PREFERENCES_SELECTION_PROPERTIES(FX_PREFERENCE_PROPERTY_DEFINITION)
#undef FX_PREFERENCE_SECTION
