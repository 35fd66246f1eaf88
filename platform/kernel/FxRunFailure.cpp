#include "FxRunFailure.h"

#include <atomic>

namespace {
std::atomic<bool> g_failed{false};
} // namespace

void FxMarkRunFailed() {
    g_failed = true;
}

bool FxRunFailed() {
    return g_failed;
}
