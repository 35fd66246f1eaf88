/*
 * Owns the three extension objects while the SDK is given raw pointers to them, with g_dbExtension
 * doubling as the installed flag that both functions test.
 */
#include "FxDbExtensions.h"

#include "CFxDbExtensionImpl.h"
#include "CFxDbRootExtensionImpl.h"
#include "CFxGeExtensionImpl.h"

#include <memory>

namespace {
std::unique_ptr<CFxDbExtensionImpl> g_dbExtension;
std::unique_ptr<CFxGeExtensionImpl> g_geExtension;
std::unique_ptr<CFxDbRootExtensionImpl> g_rootExtension;
} // namespace

void InitDbExtensions() {
    if (g_dbExtension)
        return;
    g_dbExtension = std::make_unique<CFxDbExtensionImpl>();
    SetFxDbExtension(g_dbExtension.get());
    g_geExtension = std::make_unique<CFxGeExtensionImpl>();
    SetFxGeExtension(g_geExtension.get());
    g_rootExtension = std::make_unique<CFxDbRootExtensionImpl>();
    SetFxDbRootExtension(g_rootExtension.get());
}

void UninitDbExtensions() {
    if (!g_dbExtension)
        return;
    // The installed pointer is cleared before its object is deleted, so that it does not point at
    // freed memory; the other two pairs keep this order.
    SetFxDbExtension(nullptr);
    g_dbExtension.reset();
    SetFxGeExtension(nullptr);
    g_geExtension.reset();
    SetFxDbRootExtension(nullptr);
    g_rootExtension.reset();
}
