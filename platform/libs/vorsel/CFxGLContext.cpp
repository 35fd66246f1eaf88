#include "CFxGLContext.h"

#include <atomic>

namespace {

// Emptied by the crash callback, which may run on another thread.
std::atomic<int> g_cachedTextures{0};

} // namespace

void CFxGLContext::DeleteTextureCache() {
    g_cachedTextures = 0;
}

int CFxGLContext::GetCachedTextureCount() {
    return g_cachedTextures;
}

void CFxGLContext::AddCachedTexture() {
    ++g_cachedTextures;
}
