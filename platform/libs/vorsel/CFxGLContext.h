// The OpenGL context shared by the drawing views, with its texture cache.
#pragma once

class CFxGLContext {
public:
    // Frees every cached texture; views load them again when they next draw.
    static void DeleteTextureCache();
    // Textures now in the cache; a view adds one with AddCachedTexture.
    static int GetCachedTextureCount();
    static void AddCachedTexture();
};
