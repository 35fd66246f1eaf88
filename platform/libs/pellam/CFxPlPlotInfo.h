// What one layout plot prints: the layout and the page set-up that overrides the layout's own.
#pragma once

#include "OdDbObjectId.h"
#include "OdDbPlotSettings.h"

class CFxPlPlotInfo {
public:
    void setLayout(const OdDbObjectId& layoutId) { m_layoutId = layoutId; }
    OdDbObjectId layout() const { return m_layoutId; }
    // The settings are held for as long as the plot info lives.
    void setOverrideSettings(OdDbPlotSettings* settings) { m_settings = settings; }
    OdDbPlotSettings* overrideSettings() const { return m_settings.get(); }
    // Set by the validator once the info has passed it.
    bool isValidated() const { return m_validated; }
    void setValidated(bool validated) { m_validated = validated; }

private:
    OdDbObjectId m_layoutId;
    OdDbPlotSettingsPtr m_settings;
    bool m_validated = false;
};
