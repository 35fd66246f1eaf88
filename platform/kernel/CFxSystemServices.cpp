#include "CFxSystemServices.h"

namespace {
CFxSystemServices* g_systemServices = nullptr;
} // namespace

void SetFxSystemServices(CFxSystemServices* services) {
    g_systemServices = services;
}

CFxSystemServices* GetFxSystemServices() {
    return g_systemServices;
}
