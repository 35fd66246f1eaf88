// Start and end of the plot library. Calls nest: only the first init and the matching last uninit
// change the state.
#pragma once

class CFxPlotMain {
public:
    static void init();
    static void uninit();
    static bool isInitialized();
};
