/*
 * Keeps the extension in one file-local pointer shared by both functions.
 */
#include "CFxDbExtension.h"

namespace {
CFxDbExtension* g_extension = nullptr;
}

CFxDbExtension* GetFxDbExtension() {
    return g_extension;
}

void SetFxDbExtension(CFxDbExtension* extension) {
    g_extension = extension;
}
