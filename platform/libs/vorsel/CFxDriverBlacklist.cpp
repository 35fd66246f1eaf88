#include "CFxDriverBlacklist.h"

#include <atomic>

namespace {

// Read by the crash callback, which may run on another thread.
std::atomic<bool> g_glInfoReady{false};

} // namespace

void CFxDriverBlacklist::WriteGLInfoFile(bool) {
    g_glInfoReady = true;
}

bool CFxDriverBlacklist::WaitForGLInfoFileReady(int, bool) {
    return g_glInfoReady;
}

void CFxDriverBlacklist::ResetGLInfo() {
    g_glInfoReady = false;
}
