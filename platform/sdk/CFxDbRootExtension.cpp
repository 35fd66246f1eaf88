/*
 * Holds the root extension in one slot; installing another replaces the pointer.
 */
#include "CFxDbRootExtension.h"

namespace {
CFxDbRootExtension* g_extension = nullptr;
}

CFxDbRootExtension* GetFxDbRootExtension() {
    return g_extension;
}

void SetFxDbRootExtension(CFxDbRootExtension* extension) {
    g_extension = extension;
}
