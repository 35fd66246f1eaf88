/*
 * One process-wide counter tracks nested starts; uninit at zero changes nothing.
 */
#include "CFxPlotMain.h"

namespace {

int g_initCount = 0;

} // namespace

void CFxPlotMain::init() {
    ++g_initCount;
}

void CFxPlotMain::uninit() {
    if (g_initCount > 0)
        --g_initCount;
}

bool CFxPlotMain::isInitialized() {
    return g_initCount > 0;
}
