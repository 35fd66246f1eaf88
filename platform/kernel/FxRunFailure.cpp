/*
 * Keeps two process-wide flags that start false and are never cleared, whoever sets them.
 */
#include "FxRunFailure.h"

#include <atomic>

namespace {
std::atomic<bool> g_failed{false};
std::atomic<bool> g_batch{false};
} // namespace

void FxMarkRunFailed() {
    g_failed = true;
}

bool FxRunFailed() {
    return g_failed;
}

void FxMarkBatchRun() {
    g_batch = true;
}

bool FxIsBatchRun() {
    return g_batch;
}
