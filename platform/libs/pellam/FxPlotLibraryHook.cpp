/*
 * Keeps one process-wide hook pointer; a call is stored before the failing step is compared, so a
 * failed step is listed too.
 */
#include "FxPlotLibraryHook.h"

namespace {

FxPlotLibraryHook* g_hook = nullptr;

} // namespace

void SetPlotLibraryHook(FxPlotLibraryHook* hook) {
    g_hook = hook;
}

FxPlotLibraryHook* GetPlotLibraryHook() {
    return g_hook;
}

int FxPlotLibraryRecord(const std::string& step, const std::string& detail) {
    if (!g_hook)
        return 0;
    g_hook->calls.push_back(detail.empty() ? step : step + " " + detail);
    return g_hook->failingStep == step ? 1 : 0;
}
