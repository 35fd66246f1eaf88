#include "CFxDocument.h"

#include "CFxAPI.h"
#include "CFxDocumentManager.h"
#include "CFxSystemServices.h"
#include "OdRxClass.h"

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
std::string g_callingModule;
}

const char* FxApiCallingModule() {
    return g_callingModule.c_str();
}

void FxApiSetCallingModule(const char* path) {
    g_callingModule = path ? path : "";
}
