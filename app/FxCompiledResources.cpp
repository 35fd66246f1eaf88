#include "FxCompiledResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitTarvekResources() {
    Q_INIT_RESOURCE(tarvek);
}

static void CleanupTarvekResources() {
    Q_CLEANUP_RESOURCE(tarvek);
}

void RegisterCompiledResources() {
    InitTarvekResources();
}

void UnregisterCompiledResources() {
    CleanupTarvekResources();
}
