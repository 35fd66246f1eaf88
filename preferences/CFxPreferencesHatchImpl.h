// The hatch option of a profile (settings group "preferences_hatch"): the colour number of the
// default gradient. The field is 32 bits wide, but the accessors take and give 16 bits, so that it
// always holds 0 to 65535; Load keeps the low 16 bits of the stored integer.
#pragma once

#include "CFxPreferences.h"
#include "FxPreferenceOptions.h"

class CFxPreferencesHatchImpl : public CFxPreferencesHatch {
public:
    CFxPreferencesHatchImpl();
    std::uint16_t GetDefaultGradientColor() const override {
        return static_cast<std::uint16_t>(m_DefaultGradientColor);
    }
    void SetDefaultGradientColor(const std::uint16_t& value) override { m_DefaultGradientColor = value; }

    virtual void Load(CFxSettings* settings);
    virtual void Save(CFxSettings* settings);

    static const CFxString& SettingsGroup();

private:
    std::uint32_t m_DefaultGradientColor;
};
