/*
 * Generates the accessors of the row list and adds by hand one switch that covers the whole
 * SHORTCUTMENU variable, whose single bits the SCM rows also expose.
 */
#include "CFxAcadPreferencesUser.h"

#include "FxPreferenceProperty.h"

HRESULT CFxAcadPreferencesUser::get_Application(IAcadApplication** pAppObj) {
    return FxPreferenceApplication(pAppObj);
}

#define FX_PREFERENCE_SECTION CFxAcadPreferencesUser
FX_PREFERENCES_USER_PROPERTIES(FX_PREFERENCE_PROPERTY_DEFINITION)
#undef FX_PREFERENCE_SECTION

namespace {
// SHORTCUTMENU with the default, edit-mode and command-mode menus on.
constexpr short kShortcutMenusOn = 11;
} // namespace

// The old value is ignored, so single bits are lost: 11 is 8 + 2 + 1, which leaves bit 16 of
// SCMTimeMode clear.
HRESULT CFxAcadPreferencesUser::put_ShortCutMenuDisplay(VARIANT_BOOL pVal) {
    return FxWritePreference(FX_PREF_HOST(SHORTCUTMENU),
                             [&](auto&) { return pVal == VARIANT_TRUE ? kShortcutMenusOn : short(0); });
}

HRESULT CFxAcadPreferencesUser::get_ShortCutMenuDisplay(VARIANT_BOOL* pVal) {
    return FxGetPreference(FxBool{}, FX_PREF_HOST(SHORTCUTMENU), pVal);
}
