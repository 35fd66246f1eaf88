/*
 * Holds the single slot for a running engine. Create fills it for either kind of engine, and the
 * engine's release empties it through EngineReleased; until then each further request answers 1.
 */
#include "CFxPlPlotFactory.h"

#include "CFxPlPlotEngine.h"
#include "FxPlotLibraryHook.h"

namespace {

// The engine that is running, if any.
CFxPlPlotEngine* g_running = nullptr;

} // namespace

int CFxPlPlotFactory::Create(CFxPlPlotEngine*& engine, bool preview, const char* step) {
    // Cleared first, so a busy answer never leaves the caller with an old pointer.
    engine = nullptr;
    FxPlotLibraryRecord(step);
    const FxPlotLibraryHook* hook = GetPlotLibraryHook();
    if (g_running || (hook && hook->busy))
        return 1;
    engine = g_running = new CFxPlPlotEngine(preview);
    return 0;
}

int CFxPlPlotFactory::createPublishEngine(CFxPlPlotEngine*& engine) {
    return Create(engine, false, "createPublishEngine");
}

int CFxPlPlotFactory::createPreviewEngine(CFxPlPlotEngine*& engine, int, bool, const OdString&) {
    return Create(engine, true, "createPreviewEngine");
}

void CFxPlPlotFactory::EngineReleased(CFxPlPlotEngine* engine) {
    // Only the engine in the slot can empty it.
    if (g_running == engine)
        g_running = nullptr;
}
