#pragma once
// The host services of the drawing SDK's second generation: besides all of OdDbHostAppServices, the
// hatch pattern manager, the layout manager and the plot-settings validator.

#include "OdDbHostAppServices.h"
#include "OdDbLayoutManager.h"
#include "OdHatchPatternManager.h"

class OdDbHostAppServices2 : public OdDbHostAppServices {
    ODRX_DECLARE_MEMBERS(OdDbHostAppServices2);

public:
    // A flag the host may raise for the SDK; the base raises none.
    virtual bool QueryHostFlag() { return false; }
    // The host's pattern manager; the base has none.
    virtual OdHatchPatternManager* patternManager() { return nullptr; }
    // The base has no layout manager and no plot-settings validator.
    virtual OdDbLayoutManagerPtr layoutManager() { return OdDbLayoutManagerPtr(); }
    virtual OdDbPlotSettingsValidator* plotSettingsValidator() { return nullptr; }
};

typedef OdSmartPtr<OdDbHostAppServices2> OdDbHostAppServices2Ptr;
