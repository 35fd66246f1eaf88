// The open-and-save options of a profile (settings group "preferences_opensave"). ProxyImage and
// SaveAsType hold the values of their automation enumerations unchanged.
#pragma once

#include "CFxPreferences.h"
#include "FxPreferenceOptions.h"

class CFxPreferencesOpenSaveImpl : public CFxPreferencesOpenSave {
public:
    CFxPreferencesOpenSaveImpl();
    FX_PREFERENCES_OPEN_SAVE_SLOTS(FX_PREFERENCE_ACCESSORS)

    // The drawing templates of new metric and imperial drawings.
    FX_PREFERENCE_EXTRA_ACCESSORS(CFxString, MetricTemplate)
    FX_PREFERENCE_EXTRA_ACCESSORS(CFxString, ImperialTemplate)
    virtual void Load(CFxSettings* settings);
    virtual void Save(CFxSettings* settings);

    static const CFxString& SettingsGroup();

private:
    // Declared in the interface's order, then the two templates.
    FX_PREFERENCES_OPEN_SAVE_SLOTS(FX_PREFERENCE_MEMBER)
    CFxString m_MetricTemplate;
    CFxString m_ImperialTemplate;
};
