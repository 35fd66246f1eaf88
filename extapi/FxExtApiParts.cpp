#include "FxExtApiParts.h"

#include "CFxDocumentPartFactories.h"
#include "CFxBagFilerImpl.h"
#include "CKVTWrapper.h"
#include "FxExtApiServices.h"

void FxRegisterExtApiParts() {
    GetFxDocumentPartFactories().api = [](CFxDocument* d) { return std::make_unique<CKVTWrapper>(d); };
    GetFxExtApiServices().startup = [] { CFxBagFilerImpl::rxInit(); };
    GetFxExtApiServices().shutdown = [] { CFxBagFilerImpl::rxUninit(); };
}
