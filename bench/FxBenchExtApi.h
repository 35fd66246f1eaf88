#pragma once
// The set-up the extension API's benchmarks share: the API's parts registered before any document
// is made (so that a document's API object is the program's wrapper), the bag filer class the
// object chains write through, and one bench document of a given kind made active in stand-in
// system services.

#include "CFxBagFilerImpl.h"
#include "FxBenchServices.h"
#include "FxExtApiParts.h"

struct FxBenchExtApiParts {
    FxBenchExtApiParts() {
        FxRegisterExtApiParts();
        if (!odrxFindClass(OdString("CFxBagFilerImpl")))
            CFxBagFilerImpl::rxInit();
    }
};

// The one bench document of kind T, made on first use and active from then on.
template <class T> T& FxActiveBenchDocument() {
    static const FxBenchExtApiParts parts;
    static T bench;
    static FxBenchSystemServices services;
    if (services.documents.active != bench.document.get()) {
        services.documents.documents = {bench.document.get()};
        services.documents.active = bench.document.get();
        SetFxSystemServices(&services);
    }
    return bench;
}
