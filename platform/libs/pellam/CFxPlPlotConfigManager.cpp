#include "CFxPlPlotConfigManager.h"

#include "FxPlotLibraryHook.h"

#include <algorithm>

namespace {

// The library configures no printers of its own: only the device that plots nothing, which is
// what a new page set-up names.
const char* const kDevices[] = {"none_device"};

class PlotConfigManager : public CFxPlPlotConfigManager {};

} // namespace

std::vector<OdString> CFxPlPlotConfigManager::deviceNames() const {
    std::vector<OdString> names;
    for (const char* device : kDevices)
        names.push_back(OdString(device));
    return names;
}

int CFxPlPlotConfigManager::findDevice(const OdString& name) const {
    FxPlotLibraryRecord("findDevice", name.toUtf8());
    const std::vector<OdString> names = deviceNames();
    return std::find(names.begin(), names.end(), name) != names.end() ? 1 : 0;
}

int CFxPlPlotConfigManager::refreshDevices(int flags) {
    FxPlotLibraryRecord("refreshDevices", std::to_string(flags));
    return 0;
}

CFxPlPlotConfigManager* GetPlotConfigManager() {
    static PlotConfigManager manager;
    return &manager;
}
