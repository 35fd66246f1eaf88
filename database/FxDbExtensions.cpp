#include "FxDbExtensions.h"

#include "CFxDbExtensionImpl.h"

#include <memory>

namespace {
std::unique_ptr<CFxDbExtensionImpl> g_dbExtension;
} // namespace

void InitDbExtensions() {
    if (g_dbExtension)
        return;
    g_dbExtension = std::make_unique<CFxDbExtensionImpl>();
    SetFxDbExtension(g_dbExtension.get());
}

void UninitDbExtensions() {
    if (!g_dbExtension)
        return;
    SetFxDbExtension(nullptr);
    g_dbExtension.reset();
}
