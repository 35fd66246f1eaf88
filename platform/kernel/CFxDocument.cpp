#include "CFxDocument.h"

#include "CFxAPI.h"
#include "CFxDocumentManager.h"
#include "CFxSystemServices.h"
#include "OdRxClass.h"

#include <dlfcn.h>

#include <string>

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(CFxDocument, OdRxObject)

CFxDocument* ACTIVE_DOCUMENT() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
    return manager ? manager->GetActiveDocument() : nullptr;
}

CFxAPI* FXAPI() {
    CFxDocument* document = ACTIVE_DOCUMENT();
    return document ? document->GetFxAPI() : nullptr;
}

namespace {
// The caller named by path (the program itself when empty), or by code address when one is set.
std::string g_callingModule;
const void* g_callingAddress = nullptr;
// The last address named through the loader: a loop of calls comes from one place.
const void* g_namedAddress = nullptr;
std::string g_addressModule;
} // namespace

const char* FxApiCallingModule() {
    if (!g_callingAddress)
        return g_callingModule.c_str();
    if (g_callingAddress != g_namedAddress) {
        Dl_info info{};
        g_addressModule = dladdr(g_callingAddress, &info) && info.dli_fname ? info.dli_fname : "";
        g_namedAddress = g_callingAddress;
    }
    return g_addressModule.c_str();
}

void FxApiSetCallingModule(const char* path) {
    g_callingAddress = nullptr;
    g_callingModule = path ? path : "";
}

const void* FxApiCallingAddress() {
    return g_callingAddress;
}

void FxApiSetCallingAddress(const void* address) {
    g_callingAddress = address;
    // Between calls a module may go and another come to the same address.
    if (!address)
        g_namedAddress = nullptr;
}
