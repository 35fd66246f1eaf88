/*
 * Counts nested initialisations; a surplus uninitialise is ignored, keeping the count from going
 * negative.
 */
#include "FxVorsel.h"

namespace {

int g_initCount = 0;

} // namespace

void VorselInitialize() {
    ++g_initCount;
}

void VorselUninitialize() {
    if (g_initCount > 0)
        --g_initCount;
}

bool VorselIsInitialized() {
    return g_initCount > 0;
}
