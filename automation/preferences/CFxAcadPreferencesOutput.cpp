/*
 * Turns the section's row list into accessor bodies for plotting defaults and leaves the
 * application query to the shared helper.
 */
#include "CFxAcadPreferencesOutput.h"

#include "FxPreferenceProperty.h"

HRESULT CFxAcadPreferencesOutput::get_Application(IAcadApplication** pAppObj) {
    return FxPreferenceApplication(pAppObj);
}

#define FX_PREFERENCE_SECTION CFxAcadPreferencesOutput
FX_PREFERENCES_OUTPUT_PROPERTIES(FX_PREFERENCE_PROPERTY_DEFINITION)
#undef FX_PREFERENCE_SECTION
