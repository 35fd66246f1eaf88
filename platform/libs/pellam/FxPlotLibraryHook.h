// A recorder that tests install in the plot library: every engine step, factory call and
// configuration-manager call is appended to `calls`, and the library answers as scripted (a busy
// engine, a failing step). Without a hook the library records nothing and answers normally.
#pragma once

#include <string>
#include <vector>

struct FxPlotLibraryHook {
    std::vector<std::string> calls;
    // The engine factories answer busy.
    bool busy = false;
    // The step of this name ("beginPlot", "validate", "beginDocument", ...) answers 1.
    std::string failingStep;
};

// Installs the hook (null removes it); the hook is not owned.
void SetPlotLibraryHook(FxPlotLibraryHook* hook);
FxPlotLibraryHook* GetPlotLibraryHook();

// Records the call; returns 1 when the hook scripts this step to fail, else 0.
int FxPlotLibraryRecord(const std::string& step, const std::string& detail = std::string());
