/*
 * Expands the section's property rows into method definitions for the class, beside the
 * handwritten application getter.
 */
#include "CFxAcadPreferencesDisplay.h"

#include "FxPreferenceProperty.h"

HRESULT CFxAcadPreferencesDisplay::get_Application(IAcadApplication** pAppObj) {
    return FxPreferenceApplication(pAppObj);
}

#define FX_PREFERENCE_SECTION CFxAcadPreferencesDisplay
FX_PREFERENCES_DISPLAY_PROPERTIES(FX_PREFERENCE_PROPERTY_DEFINITION)
#undef FX_PREFERENCE_SECTION
