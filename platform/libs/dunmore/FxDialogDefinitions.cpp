/*
 * Tracks nested starts and ends in one shared counter.
 */
#include "FxDialogDefinitions.h"

namespace {

const int kRtNorm = 5100;
int g_initCount = 0;

} // namespace

int dlg_initialize() {
    ++g_initCount;
    return kRtNorm;
}

int dlg_uninitialize() {
    // A surplus end leaves zero, so the next start still counts.
    if (g_initCount > 0)
        --g_initCount;
    return kRtNorm;
}

bool dlg_is_initialized() {
    return g_initCount > 0;
}
