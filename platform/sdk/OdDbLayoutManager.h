#pragma once
// The host's manager of layouts and the check of plot settings against the plot devices. The SDK
// asks the host services for both; a host without plotting hands out none.

#include "OdRxObject.h"

class OdDbLayoutManager : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdDbLayoutManager);

public:
    ~OdDbLayoutManager() override = default;
};
typedef OdSmartPtr<OdDbLayoutManager> OdDbLayoutManagerPtr;

class OdDbPlotSettingsValidator : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdDbPlotSettingsValidator);

public:
    ~OdDbPlotSettingsValidator() override = default;
};
typedef OdSmartPtr<OdDbPlotSettingsValidator> OdDbPlotSettingsValidatorPtr;
