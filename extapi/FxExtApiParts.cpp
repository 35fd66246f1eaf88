/*
 * Hooks the extension API into the kernel: a factory that makes a CKVTWrapper for a document, and
 * a pair of service callbacks that set up and take down what the API needs.
 */
#include "FxExtApiParts.h"

#include "CFxDocumentPartFactories.h"
#include "CFxBagFilerImpl.h"
#include "CKVTMouseReactor.h"
#include "CKVTWrapper.h"
#include "FxExtApiServices.h"

void FxRegisterExtApiParts() {
    GetFxDocumentPartFactories().api = [](CFxDocument* d) { return std::make_unique<CKVTWrapper>(d); };
    // Once per run of the services, however often they start.
    GetFxExtApiServices().startup = [] {
        // The class is registered only while it has no descriptor, so a repeated start does not
        // register it twice.
        if (!CFxBagFilerImpl::desc())
            CFxBagFilerImpl::rxInit();
        RegisterMouseHookCommand();
    };
    // Undoes the start-up in reverse order.
    GetFxExtApiServices().shutdown = [] {
        UnregisterMouseHookCommand();
        if (CFxBagFilerImpl::desc())
            CFxBagFilerImpl::rxUninit();
    };
}
