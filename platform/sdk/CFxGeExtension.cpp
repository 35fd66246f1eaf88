/*
 * One file-local pointer backs both functions; the setter simply overwrites it.
 */
#include "CFxGeExtension.h"

namespace {
CFxGeExtension* g_extension = nullptr;
}

CFxGeExtension* GetFxGeExtension() {
    return g_extension;
}

void SetFxGeExtension(CFxGeExtension* extension) {
    g_extension = extension;
}
