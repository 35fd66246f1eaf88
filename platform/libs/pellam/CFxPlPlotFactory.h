// Makes the plot engine. The library runs one plot at a time: while an engine exists (or the
// test recorder scripts it) the factory answers busy with a non-zero result and no engine.
#pragma once

#include "OdString.h"

class CFxPlPlotEngine;

class CFxPlPlotFactory {
public:
    // 0 with the new engine in `engine`, or non-zero (busy) with `engine` null.
    static int createPublishEngine(CFxPlPlotEngine*& engine);
    // The preview engine; flags, the second argument and the name are the caller's preview
    // options, which the library passes on to the preview it shows.
    static int createPreviewEngine(CFxPlPlotEngine*& engine, int flags, bool keepDialog,
                                   const OdString& name);

private:
    friend class CFxPlPlotEngine;
    static int Create(CFxPlPlotEngine*& engine, bool preview, const char* step);
    static void EngineReleased(CFxPlPlotEngine* engine);
};
