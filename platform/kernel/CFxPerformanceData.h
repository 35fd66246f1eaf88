#pragma once
// The kernel's performance counters: the incremental timers that measure the work on a drawing.

class CFxPerformanceData {
public:
    // Sets every timer back to zero, so that the next drawing's figures start afresh.
    static void Clear();
};
