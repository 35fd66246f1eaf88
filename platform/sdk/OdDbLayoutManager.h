#pragma once
// The host's manager of layouts, through which the current layout of a drawing is switched with
// notifications to the layout reactors, and the check of plot settings against the plot devices.
// The SDK asks the host services for both; a host without plotting hands out no validator.

#include "OdArray.h"
#include "OdDbObjectId.h"
#include "OdRxObject.h"
#include "OdString.h"

#include <vector>

class OdDbDatabase;

class OdDbLayoutManagerReactor : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdDbLayoutManagerReactor);

public:
    virtual void layoutToBeActivated(const OdString& /*name*/, const OdDbObjectId& /*layoutId*/) {}
    virtual void layoutActivated(const OdString& /*name*/, const OdDbObjectId& /*layoutId*/) {}
    // The drawing's current layout is now the named one.
    virtual void layoutSwitched(const OdString& /*name*/, const OdDbObjectId& /*layoutId*/) {}
};

class OdDbLayoutManager : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdDbLayoutManager);

public:
    ~OdDbLayoutManager() override = default;

    // Reactors are held without a reference, in the order they were added; adding one twice
    // keeps one entry. A reactor may remove itself while it is being told.
    void addReactor(OdDbLayoutManagerReactor* reactor);
    void removeReactor(OdDbLayoutManagerReactor* reactor);
    bool hasReactor(const OdDbLayoutManagerReactor* reactor) const;

    // Makes the named layout current: layoutToBeActivated, the switch, layoutActivated and
    // layoutSwitched. An unknown name raises eKeyNotFound and tells nobody.
    void setCurrentLayout(const OdString& name, OdDbDatabase* database);

private:
    template <class Fn> void notify(Fn fn);

    std::vector<OdDbLayoutManagerReactor*> m_reactors;
    int m_depth = 0;
};
typedef OdSmartPtr<OdDbLayoutManager> OdDbLayoutManagerPtr;

// The process-wide layout manager, which the program's host services hand out.
OdDbLayoutManager* odDbLayoutManager();

class OdDbPlotSettings;

class OdDbPlotSettingsValidator : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdDbPlotSettingsValidator);

public:
    ~OdDbPlotSettingsValidator() override = default;
    // Makes the style sheet the settings' current one; the settings are open for write. An
    // empty name leaves the settings without a style sheet.
    virtual OdResult setCurrentStyleSheet(OdDbPlotSettings* settings, const OdString& styleSheetName);
    // Brings the validator's lists (devices, media, style sheets) up to date for the settings.
    // The base's lists are fixed, so there is nothing to refresh.
    virtual void refreshLists(OdDbPlotSettings* settings);

    // The base knows a fixed set of devices: "None", which plots nothing and has no media, "PDF"
    // with ISO and ANSI paper sizes, and "PNG", raster images in pixel sizes. Media have a
    // canonical name ("ISO_A4_(210.00_x_297.00_MM)") and a locale name for display ("ISO A4
    // (210.00 x 297.00 mm)"). Device names match without regard to letter case.
    // The device names, in the validator's order; the pointers stay valid as long as the validator.
    virtual void plotDeviceList(OdArray<const OdChar*>& devices);
    // Names the device and the media of the settings (open for write): eOk, or eInvalidInput for
    // an unknown device, when the settings are left alone.
    virtual OdResult setPlotCfgName(OdDbPlotSettings* settings, const OdString& deviceName,
                                    const OdString& mediaName = OdString::kEmpty);
    // The canonical media names of the settings' device: eOk, eKeyNotFound for an unknown device,
    // eNotApplicable for a device without media (the list is left empty then).
    virtual OdResult canonicalMediaNameList(OdDbPlotSettings* settings, OdArray<const OdChar*>& media);
    // The locale name of a canonical media name of the settings' device; empty when it has none.
    virtual OdString getLocaleMediaName(OdDbPlotSettings* settings, const OdString& canonicalName);
};
typedef OdSmartPtr<OdDbPlotSettingsValidator> OdDbPlotSettingsValidatorPtr;

class OdDbPlotSettings;

// The extended validator: plot-settings changes that the plain validator lacks. Each answers
// eNotImplementedYet unless a plotting module provides it.
class OdDbPlotSettingsValidatorEx : public OdDbPlotSettingsValidator {
    ODRX_DECLARE_MEMBERS(OdDbPlotSettingsValidatorEx);

public:
    virtual OdResult setExtendedOption(OdDbPlotSettings* settings, OdInt32 value);
    virtual OdResult setExtendedOrigin(OdDbPlotSettings* settings, double x, double y);
    virtual OdResult setExtendedWindow(OdDbPlotSettings* settings, double xmin, double ymin, double xmax,
                                       double ymax);
    virtual OdResult setExtendedValue(OdDbPlotSettings* settings, OdInt32 value);
};
typedef OdSmartPtr<OdDbPlotSettingsValidatorEx> OdDbPlotSettingsValidatorExPtr;
