// Keeps a settings store open for the span of one step, also when an exception leaves.
#pragma once

#include "CFxSettings.h"

class FxOpenSettings {
public:
    explicit FxOpenSettings(CFxSettings& settings) : m_settings(settings) { m_settings.Open(); }
    ~FxOpenSettings() { m_settings.Close(); }
    FxOpenSettings(const FxOpenSettings&) = delete;
    FxOpenSettings& operator=(const FxOpenSettings&) = delete;

private:
    CFxSettings& m_settings;
};
