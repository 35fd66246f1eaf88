// The plot device configurations the library knows. The program asks it to get ready before
// listing or using devices (its third operation, with 0) and to look a device up by name.
#pragma once

#include "OdString.h"

#include <vector>

class CFxPlPlotConfigManager {
public:
    // The names of the known devices.
    virtual std::vector<OdString> deviceNames() const;
    // Non-zero when the device of that name is known.
    virtual int findDevice(const OdString& name) const;
    // Brings the list of devices up to date; flags 0 refreshes it. Answers 0.
    virtual int refreshDevices(int flags);

protected:
    ~CFxPlPlotConfigManager() = default;
};

// The library's one configuration manager.
CFxPlPlotConfigManager* GetPlotConfigManager();
