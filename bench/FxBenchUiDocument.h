// The set-up of the benchmarks that show the program's widgets: a document of the program with its
// window parts, active in stand-in system services that hand out the program's host services.
#pragma once

#include "CFxHostAppServicesImpl.h"
#include "FxBenchServices.h"
#include "FxUIParts.h"

struct FxBenchUiDocument : FxBenchDrawing {
    FxBenchUiDocument() {
        CFxDocumentOutput::Install(&output);
        CFxDocumentImpl::rxInit();
        FxRegisterInputParts();
        FxRegisterUIParts();
        document = CFxDocumentImpl::Create();
        document->Initialize();
        document->AttachDatabase(db.get());
        systemServices.host = &host;
        systemServices.documents.documents.push_back(document.get());
        systemServices.documents.active = document.get();
        SetFxSystemServices(&systemServices);
    }
    FxQuietOutput output;
    OdStaticRxObject<CFxHostAppServicesImpl> host;
    FxBenchSystemServices systemServices;
    CFxDocumentPtr document;
};
